// The layouts' geometry: the rectangles of both layouts and of the other windows in [Layout], the height of the
// lower layout in whole advisory lines, the size limits and the monitors.
#include "windows/layouts/layout_fixture.h"

#include "core/tables/decor.h"
#include "platform/settings/profile.h"
#include "windows/layouts/layouts.h"
#include "windows/layouts/stations.h"

namespace {

class Layouts : public LayoutTest {
protected:
    void write_ini(const std::string& text) { dir_.write("Quillex.ini", "[Layout]\r\n" + text); }
    std::string layout_key(const std::string& key) const
    {
        return plat::get_profile_string(qx::installation().Main_Ini, "Layout", key, "###");
    }

    // Row height 16 and header height 20, as the advisory font would give them.
    static void rows_of_16()
    {
        qx::decor().header_height = 20;
        qx::Set_Layout_Row_Height(16);
    }

    static void show_lists(bool words, bool phrases, bool glossary, int lines = 5)
    {
        qx::ActiveLayout a = qx::Active_Layout();
        a.words_visible = words;
        a.phrases_visible = phrases;
        a.glossary_visible = glossary;
        a.horizontal_lines = lines;
        qx::Set_Active_Layout(a);
    }
};

TEST_F(Layouts, StoredRectanglesThatCannotBeSeenAreReplaced)
{
    shown();
    rows_of_16();
    const int frame = qx::Frame_Height();
    const struct {
        const char* ini;
        int layout;
        qx::LayoutRect expected;
    } cases[] = {
        // Off every monitor: the strip spans the primary work area at its bottom, as high as its lines.
        {"LowerLayoutX=-5000\r\nLowerLayoutY=300\r\nLowerLayoutW=600\r\nLowerLayoutH=90\r\n", qx::kLowerLayout,
         {0, 1040 - (frame + 13 + 6 * 16 + 21), 1920, frame + 13 + 6 * 16 + 21}},
        // Too narrow.
        {"LowerLayoutX=10\r\nLowerLayoutY=300\r\nLowerLayoutW=50\r\nLowerLayoutH=90\r\n", qx::kLowerLayout,
         {0, 1040 - (frame + 13 + 6 * 16 + 21), 1920, frame + 13 + 6 * 16 + 21}},
        // Visible: kept as it is (its height is never used).
        {"LowerLayoutX=10\r\nLowerLayoutY=300\r\nLowerLayoutW=600\r\nLowerLayoutH=90\r\n", qx::kLowerLayout,
         {10, 300, 600, 90}},
        // Its centre off the screen.
        {"SALayoutX=1800\r\nSALayoutY=10\r\nSALayoutW=600\r\nSALayoutH=400\r\n", qx::kFullScreenLayout,
         {0, 0, 1920, 1040}},
        {"SALayoutX=100\r\nSALayoutY=10\r\nSALayoutW=600\r\nSALayoutH=400\r\n", qx::kFullScreenLayout,
         {100, 10, 600, 400}},
        // Values that are not whole numbers take their defaults: no size, so the work area.
        {"SALayoutX=1e3\r\nSALayoutY=ten\r\nSALayoutW=600px\r\nSALayoutH=\r\n", qx::kFullScreenLayout,
         {0, 0, 1920, 1040}},
        // Never stored (a first start): the work area, and the strip at its bottom, not the smallest window.
        {"", qx::kFullScreenLayout, {0, 0, 1920, 1040}},
        {"", qx::kLowerLayout, {0, 1040 - (frame + 13 + 6 * 16 + 21), 1920, frame + 13 + 6 * 16 + 21}},
    };
    for (const auto& c : cases) {
        write_ini(c.ini);
        qx::Load_Layout_Rect(c.layout);
        const qx::LayoutRect& got = c.layout == qx::kLowerLayout ? qx::layout_state().lower : qx::layout_state().full;
        EXPECT_EQ(got, c.expected) << c.ini;
    }
}

TEST_F(Layouts, AFullScreenRectangleOnASecondMonitorHoldsUntilThatMonitorGoes)
{
    shown();
    const plat::Hmonitor right = plat::add_monitor(plat::Rect{1920, 0, 3200, 1024}, plat::Rect{1920, 0, 3200, 1000});
    write_ini("SALayoutX=2000\r\nSALayoutY=50\r\nSALayoutW=900\r\nSALayoutH=700\r\n");
    qx::Load_Layout_Rect(qx::kFullScreenLayout);
    EXPECT_EQ(qx::layout_state().full, (qx::LayoutRect{2000, 50, 900, 700}));
    plat::remove_monitor(right);
    qx::Load_Layout_Rect(qx::kFullScreenLayout);
    EXPECT_EQ(qx::layout_state().full, (qx::LayoutRect{0, 0, 1920, 1040}));
    // The other windows are centred on the primary work area instead.
    write_ini("ViewerX=2000\r\nViewerY=50\r\nViewerW=900\r\nViewerH=700\r\n");
    int x = 0, y = 0, w = 0, h = 0;
    qx::Read_Viewer_Rect(400, 300, 640, 480, x, y, w, h);
    EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{640, 280, 640, 480}));
}

TEST_F(Layouts, TheLowerLayoutIsAsHighAsItsWholeAdvisoryLines)
{
    shown();
    rows_of_16();
    const int base = qx::Frame_Height() + qx::kMiniStripHeight;
    show_lists(true, true, true, 5);
    EXPECT_EQ(qx::Station_Height(), base + 5 * 16 + 20 + 1);
    show_lists(false, false, true, 5);
    EXPECT_EQ(qx::Station_Height(), base + 5 * 16 + 20 + 1);
    show_lists(false, false, false, 5);
    EXPECT_EQ(qx::Station_Height(), base) << "all lists hidden";
    // Vertical advisories: the shown lists' heights one above the other.
    qx::ActiveLayout a = qx::Active_Layout();
    a = qx::ActiveLayout{3, 1, true, false, true, 5, 2, 9, 4};
    qx::Set_Active_Layout(a);
    EXPECT_EQ(qx::Station_Height(), base + (2 * 16 + 21) + (4 * 16 + 21));

    // A dragged height becomes the nearest whole number of lines not above it, from 1 to 20.
    const struct {
        int pixels;
        int lines;
    } drags[] = {{20 + 5 * 16, 5}, {20 + 5 * 16 + 15, 5}, {20 + 6 * 16 - 1, 5}, {20, 1}, {0, 1}, {2000, 20}};
    for (const auto& d : drags)
        EXPECT_EQ(qx::Height_To_Lines(d.pixels), d.lines) << d.pixels;
}

TEST_F(Layouts, BeforeTheMetricsNoRowHeightIsDividedBy)
{
    qx::reset_layouts();
    EXPECT_EQ(qx::Height_To_Lines(300), 1);
    EXPECT_EQ(qx::Lines_For_Full_Screen_Height(600), 0);
    rows_of_16();
    // Full screen: the editor's 200 pixels and one header come off, and the count is not clamped.
    EXPECT_EQ(qx::Lines_For_Full_Screen_Height(qx::Frame_Height() + 38 + 200 + 20 + 16 * 30), 30);
}

TEST_F(Layouts, TheEndOfAMoveWritesTheRectangleThatTheNextStartReads)
{
    auto& form = shown();
    const plat::Rect before = plat::window_rect(form.Handle());
    plat::user_move_window(form.Handle(), plat::Rect{37, 410, 37 + 700, 410 + before.height()});
    plat::send_message(form.Handle(), plat::WM_EXITSIZEMOVE, 0, 0);
    EXPECT_EQ(layout_key("LowerLayoutX"), "37");
    EXPECT_EQ(layout_key("LowerLayoutY"), "410");
    EXPECT_EQ(layout_key("LowerLayoutW"), "700");
    EXPECT_EQ(layout_key("LowerLayoutH"), std::to_string(qx::Station_Height()));
    // Negative places are written as such (and read back as off the screen).
    qx::Save_Layout_Rect(qx::kFullScreenLayout, -8, -8, 1936, 1056);
    EXPECT_EQ(layout_key("SALayoutX"), "-8");
    EXPECT_EQ(layout_key("SALayoutW"), "1936");
    qx::Save_Layout_Rect(qx::kFullScreenLayout, 10, 20, 1500, 900);

    // The next start reads them back.
    qx::reset_layouts();
    qx::Init_Layout_Metrics();
    EXPECT_EQ(qx::layout_state().lower, (qx::LayoutRect{37, 410, 700, qx::layout_state().lower.height}));
    EXPECT_EQ(qx::layout_state().full, (qx::LayoutRect{10, 20, 1500, 900}));
    // The client that the strip served remembers its place too.
    EXPECT_EQ(qx::Read_Word_Percent(), 40);
    qx::Write_Word_Percent(65);
    EXPECT_EQ(qx::Read_Word_Percent(), 65);
}

TEST_F(Layouts, SizeLimitsFollowTheStationOfTheArrangement)
{
    shown();
    rows_of_16();
    qx::Arrange_Stations();
    const int frame_w = qx::Frame_Width();
    const int frame_h = qx::Frame_Height();
    // The strip: as wide as the three lists' minimums with their splitters, one to twenty lines high.
    ASSERT_NE(qx::stations(), nullptr);
    EXPECT_EQ(qx::stations()->row->min_width, 200 + 3 + 160 + 3 + 136);
    EXPECT_EQ(qx::Layout_Min_Width(qx::kLowerLayout), frame_w + qx::stations()->row->min_width);
    EXPECT_EQ(qx::Layout_Min_Height(qx::kLowerLayout), frame_h + 13 + qx::Lines_Height(1));
    EXPECT_EQ(qx::Layout_Max_Height(qx::kLowerLayout), frame_h + 13 + qx::Lines_Height(20));
    int w = 10, h = 5000;
    qx::Clamp_Layout_Size(qx::kLowerLayout, w, h);
    EXPECT_EQ(w, qx::Layout_Min_Width(qx::kLowerLayout));
    EXPECT_EQ(h, qx::Layout_Max_Height(qx::kLowerLayout));
}

}  // namespace
