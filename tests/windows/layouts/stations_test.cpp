// The stations: which panes the arrangement places where, the percentage room of the phrase and word lists, the
// limits that keep a collapsed station from squeezing its panes, and what a splitter drag leaves behind.
#include "windows/layouts/layout_fixture.h"

#include "windows/layouts/layout_forms.h"
#include "windows/layouts/layouts.h"
#include "windows/layouts/stations.h"

namespace {

// Drives the station forms through the shared layout fixture. Every arrangement goes through the
// active layout and Arrange_Stations rather than calling the forms directly, so the tests see what
// the program itself would place.
class Stations : public LayoutTest {
protected:
    static qx::Stations& st() { return *qx::stations(); }

    // Copies the active layout and changes only the alignment and the three list visibilities. It
    // then stores the layout, arranges, and pumps the queue, so the moves and shows are done
    // before the test reads any window rectangle.
    static void arrange(int alignment, bool words, bool phrases, bool glossary)
    {
        qx::ActiveLayout a = qx::Active_Layout();
        a.alignment = alignment;
        a.words_visible = words;
        a.phrases_visible = phrases;
        a.glossary_visible = glossary;
        qx::Set_Active_Layout(a);
        qx::Arrange_Stations();
        pump();
    }

    // The pane whose window lies in the panel, or null.
    static std::vector<plat::Hwnd> in_panel(plat::Hwnd panel) { return plat::child_windows(panel); }
};

TEST_F(Stations, ALoneListFillsTheWholeRow)
{
    shown();
    arrange(2, false, false, true);
    const qx::THorStationForm& row = *st().row;
    EXPECT_EQ(row.effective(0), nullptr);
    EXPECT_EQ(row.effective(1), st().glossaries.get());
    EXPECT_EQ(row.effective(2), nullptr);
    // With slots 0 and 2 empty, the middle panel takes the whole client width of the row, and the
    // empty first panel and its splitter are hidden.
    EXPECT_EQ(plat::window_rect(row.panel(1)).width(), plat::client_rect(row.window()).width());
    EXPECT_FALSE(plat::is_window_visible(row.panel(0)));
    EXPECT_FALSE(plat::is_window_visible(row.splitter(0)));
    EXPECT_EQ(plat::window_parent(st().glossaries->window()), row.panel(1));
    // The other lists are parked out of sight.
    EXPECT_EQ(plat::window_parent(st().words->window()), row.hidden_panel());
    EXPECT_EQ(plat::window_parent(st().phrases->window()), row.hidden_panel());
}

// The window is moved to 1200 wide so the row has room to share. The words and phrases start with
// percentage shares of 40 and 60.
TEST_F(Stations, AHiddenListGivesItsShareBackWhenItReturns)
{
    shown();
    const int height = plat::window_rect(handle()).height();
    plat::move_window(handle(), plat::Rect{0, 800, 1200, 800 + height});
    ASSERT_EQ(st().words->width, 40);
    ASSERT_EQ(st().phrases->width, 60);
    // With phrases hidden, the words take the whole share, 100. Bringing phrases back restores 40
    // and 60, so the split survives while one list is away.
    arrange(2, true, false, true);
    EXPECT_EQ(st().words->width, 100);
    EXPECT_EQ(st().row->effective(0), st().words.get());
    arrange(2, true, true, true);
    EXPECT_EQ(st().words->width, 40);
    EXPECT_EQ(st().phrases->width, 60);
    // Phrases, words, glossary from left to right; the phrase and word panels share the room 60 to 40.
    const qx::THorStationForm& row = *st().row;
    const int room = row.Room();
    // Worked: with a room of 500 pixels, the phrase panel gets 60 * 500 / 100 = 300, with integer
    // division. The glossary panel keeps its own width and takes no part in the share.
    EXPECT_EQ(plat::window_rect(row.panel(0)).width(), 60 * room / 100);
    EXPECT_EQ(plat::window_rect(row.panel(2)).width(), st().glossaries->width);
}

TEST_F(Stations, EachArrangementUsesItsLayoutsStation)
{
    shown();
    ASSERT_EQ(qx::Layout_Value(), qx::kLowerLayout);
    const plat::Hwnd editor = st().editor->window();
    // Which station each layout and alignment uses, and what its first two slots hold. In the
    // lower layout slot 0 stays empty and the advisories sit in the middle. In full screen,
    // alignments 1 and 3 put the advisories before the editor, and 2 and 4 put them after it.
    const struct {
        int layout;
        int alignment;
        const qx::TSplitterStation* station;
        const qx::TWindowOnPanel* first;
        const qx::TWindowOnPanel* middle;
    } cases[] = {
        {qx::kLowerLayout, 2, st().mini_stacked.get(), nullptr, st().hor_adv.get()},
        {qx::kLowerLayout, 3, st().mini_side.get(), nullptr, st().ver_adv.get()},
        {qx::kFullScreenLayout, 1, st().maxi_stacked.get(), st().hor_adv.get(), st().editor.get()},
        {qx::kFullScreenLayout, 2, st().maxi_stacked.get(), st().editor.get(), st().hor_adv.get()},
        {qx::kFullScreenLayout, 3, st().maxi_side.get(), st().ver_adv.get(), st().editor.get()},
        {qx::kFullScreenLayout, 4, st().maxi_side.get(), st().editor.get(), st().ver_adv.get()},
    };
    for (const auto& c : cases) {
        // The layout is noted before arranging, so the arrangement picks that layout's station for
        // the case.
        qx::Note_Layout_Value(c.layout);
        arrange(c.alignment, true, true, true);
        EXPECT_EQ(c.station->effective(0), c.first) << c.layout << " " << c.alignment;
        EXPECT_EQ(c.station->effective(1), c.middle) << c.layout << " " << c.alignment;
        EXPECT_TRUE(plat::is_window_visible(c.station->window()));
    }
    // Nothing shown: the editor alone in full screen, an empty strip in the lower layout.
    arrange(4, false, false, false);
    // With every list hidden, the full-screen side station holds the editor in its middle slot and
    // nothing before it.
    EXPECT_EQ(st().maxi_side->effective(1), st().editor.get());
    EXPECT_EQ(st().maxi_side->effective(0), nullptr);
    EXPECT_NE(editor, 0u);
}

TEST_F(Stations, WithTheWordListAloneTheStacksLowerPanelsStayEmpty)
{
    shown();
    arrange(3, true, false, false);
    const qx::TVerStackForm& stack = *st().stack;
    EXPECT_EQ(stack.effective(0), st().words.get());
    // in_panel returns every child window of the panel, so comparing with a one-element vector
    // proves the word list is the only window in panel 0.
    EXPECT_EQ(in_panel(stack.panel(0)), std::vector<plat::Hwnd>{st().words->window()});
    EXPECT_TRUE(in_panel(stack.panel(1)).empty());
    EXPECT_TRUE(in_panel(stack.panel(2)).empty());
    // The stack's minimum height and its first panel's height both equal the height of the
    // layout's word lines, and nothing is added for the empty lower panels.
    EXPECT_EQ(stack.min_height, qx::Lines_Height(qx::Active_Layout().word_lines));
    EXPECT_EQ(plat::window_rect(stack.panel(0)).height(), qx::Lines_Height(qx::Active_Layout().word_lines));
}

TEST_F(Stations, AStationBelowItsMinimumLeavesItsPanesAlone)
{
    shown();
    qx::Note_Layout_Value(qx::kFullScreenLayout);
    arrange(2, true, true, true);
    qx::TVerStationForm& station = *st().maxi_stacked;
    const int adv = st().hor_adv->height;
    const plat::Rect first = plat::window_rect(station.panel(0));
    plat::Rect small = plat::window_rect(station.window());
    // The station's window is cut to 10 pixels under its minimum height. The advisory pane's
    // recorded height and the first panel's height must stay as they were before the move.
    small.bottom = small.top + station.min_height - 10;
    plat::move_window(station.window(), small);
    EXPECT_EQ(st().hor_adv->height, adv) << "the advisory pane keeps its height";
    EXPECT_EQ(plat::window_rect(station.panel(0)).height(), first.height());
}

// A station with nothing but a fixed pane and a percentage pane, to drive its rules directly.
TEST_F(Stations, ASplitterDragRecordsTheNewSizesAndACollapsedRoomKeepsThePercent)
{
    shown();
    qx::TWindowOnPanel fixed, share;
    // By the checks below, the 'A' pane holds a pixel width kept between its minimum and maximum.
    // The 'P' pane holds a percent of the room that is left.
    fixed.width_mode = 'A';
    fixed.width = 100;
    fixed.min_width = 50;
    fixed.max_width = 300;
    share.width_mode = 'P';
    share.width = 100;
    share.min_width = 0;
    plat::WindowSpec spec;
    spec.rect = plat::Rect{0, 0, 400, 50};
    const plat::Hwnd host = plat::create_window(spec, {});
    qx::THorStationForm station(host, 0, {&fixed, &share});
    plat::move_window(station.window(), plat::Rect{0, 0, 400, 50});
    station.AssignPanes(1, 2, 0);
    station.ShowPanes();
    // The minimum is the fixed pane's minimum of 50 plus a 3-pixel splitter, since the share's
    // minimum is 0. The share panel then gets 400 - 100 - 3 = 297.
    EXPECT_EQ(station.min_width, 50 + 3);
    EXPECT_EQ(plat::window_rect(station.panel(0)).width(), 100);
    EXPECT_EQ(plat::window_rect(station.panel(1)).width(), 400 - 100 - 3);

    // Dragged right by 60, then past the fixed pane's maximum: it stops there.
    const auto at = [](int x) { return plat::make_lparam(static_cast<std::uint16_t>(x), 1); };
    // The messages go straight to the splitter's window routine, with x in the low word of the
    // lparam and y = 1. Pressing at 101 and moving to 161 drags the splitter 60 pixels right.
    plat::send_message(station.splitter(0), plat::WM_LBUTTONDOWN, 0, at(101));
    plat::send_message(station.splitter(0), plat::WM_MOUSEMOVE, 0, at(161));
    EXPECT_EQ(plat::window_rect(station.panel(0)).width(), 160) << "the panels follow the drag at once";
    EXPECT_EQ(fixed.width, 100) << "the panes only when the button is released";
    // Moving to 900 would give the fixed pane far more than its maximum of 300, so the release
    // records 300. The share keeps its percent of 100.
    plat::send_message(station.splitter(0), plat::WM_MOUSEMOVE, 0, at(900));
    plat::send_message(station.splitter(0), plat::WM_LBUTTONUP, 0, at(900));
    EXPECT_EQ(fixed.width, 300);
    EXPECT_EQ(share.width, 100);

    // A station as wide as its fixed pane and splitter leaves no room: the share keeps its percent.
    share.width = 40;
    // 303 is the fixed pane's 300 plus the 3-pixel splitter, so Room is 0. Splitter_Moved must
    // then leave the share's 40 percent as it was.
    plat::move_window(station.window(), plat::Rect{0, 0, 303, 50});
    EXPECT_EQ(station.Room(), 0);
    station.Splitter_Moved(0);
    EXPECT_EQ(share.width, 40);
    // The host window was made by this test and is not the fixture's, so the test destroys it
    // itself.
    plat::destroy_window(host);
}

}  // namespace
