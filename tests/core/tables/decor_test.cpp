/*
 * Tests the advisory-table decoration: contrast text colour, row heights from font sizes, and the
 * advisory, header and number fonts. It also covers custom colour palettes and applying colours
 * and metrics to a real table from the table library. The sample-table colour and width controls
 * of the preferences dialog are checked, along with saving colours and the font to the Advisory
 * section of the ini. Each test resets the installation, preferences, decor state, window system
 * and scripted message boxes, so no global carries over.
 */
#include "core/install/environment.h"
#include "core/preferences.h"
#include "core/tables/decor.h"
#include "core/tables/table_library.h"
#include "platform/dialogs/message_box.h"
#include "platform/libs/dtbl32/table_model.h"
#include "platform/settings/profile.h"
#include "platform/window/message_queue.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using namespace plat;
using namespace qx;

namespace {

class DecorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_installation();
        installation().Main_Ini = dir_.file("Quillex.ini");
        reset_preferences();
        reset_decor();
        reset_window_system();
        scripted_message_boxes().reset();
    }
    void TearDown() override
    {
        reset_installation();
        reset_preferences();
        reset_decor();
        reset_window_system();
        scripted_message_boxes().reset();
    }

    // A word table as the advisory lists set it up: rows 0..5 filled, no-highlight row 6.
    Table& advisory_table()
    {
        // The table library must load before a table window can be created; the parent is a plain
        // window whose procedure handles nothing.
        EXPECT_TRUE(load_table_library(0));
        WindowSpec spec;
        spec.class_name = "Station";
        spec.rect = Rect{0, 0, 200, 150};
        Hwnd parent = create_window(spec, [](Hwnd, MessageId, WParam, LParam) -> LResult { return 0; });
        table_.Create(parent, WS_CHILD);
        table_.Set_Column_Count(1);
        table_.Define_Text_Column(0, "Words", 64);
        table_.Append_Rows(7, nullptr);
        // Row 6 is the empty row that never highlights, so only rows 0 to 5 act as advisory lines.
        table_.Set_No_Highlight_Row(6);
        return table_;
    }
    const dtbl::TableModel& model() const
    {
        // The inspect message returns the address of the table's model as its result, which lets
        // the test read rows, colours and columns directly.
        return *reinterpret_cast<const dtbl::TableModel*>(send_message(table_.handle, dtbl::kInspectModel, 0, 0));
    }
    std::string ini(const char* key) const
    {
        // Reads straight from the ini file; "###" comes back when the key was never written.
        return get_profile_string(dir_.file("Quillex.ini"), "Advisory", key, "###");
    }

    qxtest::TempDir dir_;
    qxtest::ScopedEnv xdg_{"XDG_CONFIG_HOME", dir_.file("config")};
    Table table_;
};

TEST_F(DecorTest, ContrastTextIsBlackOnLightAndWhiteOnDark)
{
    // Text is black when red + green + blue is at least 450. 0x969696 is 150 three times, exactly
    // 450, while 0x969695 has 149 in its low byte, sums to 449 and gets white.
    struct Case { ColorRef background, text; } cases[] = {
        {0xE0FFFF, 0x000000}, {0x600000, 0xFFFFFF}, {0x969696, 0x000000},  // sum 450 exactly is light
        {0x969695, 0xFFFFFF}, {0xFFFFFF, 0x000000}, {0x000000, 0xFFFFFF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Contrast_Text_Color(c.background), c.text) << std::hex << c.background;
}

TEST_F(DecorTest, RowHeightsFollowTheFontSize)
{
    // Each height is the font's pixel height plus the padding, as the 14-point case of the
    // font-saving test spells out: 19 + 7 = 26.
    struct Case { int points, padding, height; } cases[] = {
        {6, 4, 12},  {8, 4, 15},  {9, 5, 17},  {11, 5, 20}, {12, 6, 22},
        {13, 6, 23}, {14, 7, 26}, {16, 8, 29}, {18, 9, 33},
    };
    int handed_on = 0;
    // The callback receives each new height so the layout can follow it.
    decor().layout_row_height = [&](int h) { handed_on = h; };
    for (const auto& c : cases) {
        EXPECT_EQ(Row_Padding(c.points), c.padding) << c.points;
        Set_Advisory_Row_Height(c.points);
        EXPECT_EQ(decor().advisory_row_height, c.height) << c.points << " points";
        EXPECT_EQ(handed_on, c.height);
    }
    Init_Advisory_Metrics();
    EXPECT_EQ(decor().header_height, 11 + 3);
}

TEST_F(DecorTest, FontsFromThePreferences)
{
    auto& p = preferences();
    p.font_name = "Tahoma";
    p.font_size = 12;
    // Weight 700 is bold and 400 normal; each style text is pinned to the exact pair it must
    // produce.
    struct Case { const char* style; int weight; int italic; } cases[] = {
        {"Bold", 700, 0}, {"bold italic", 700, 1}, {"Bold Italic", 700, 1},
        {"Italic", 400, 1}, {"Regular", 400, 0}, {"BOLD", 400, 0},
    };
    for (const auto& c : cases) {
        p.font_style = c.style;
        LogFont f = Advisory_Font();
        EXPECT_EQ(f.weight, c.weight) << c.style;
        EXPECT_EQ(f.italic, c.italic) << c.style;
        EXPECT_EQ(f.face(), "Tahoma");
        // 12 points gives -16, the character height in pixels as a negative value (12 * 4 / 3).
        EXPECT_EQ(f.height, -16);
    }
    EXPECT_EQ(Header_Font().face(), "Arial");
    EXPECT_EQ(Header_Font().weight, 700);
    EXPECT_EQ(Number_Font().face(), "Arial") << "without Arial Narrow on the system";
    // The lookup decides which families count as installed; it is cleared afterwards so later
    // tests see the default again.
    set_font_family_lookup([](std::string_view f) { return f == "Arial Narrow"; });
    EXPECT_EQ(Number_Font().face(), "Arial Narrow");
    EXPECT_EQ(Number_Font().weight, 500);
    set_font_family_lookup(nullptr);
}

TEST_F(DecorTest, CustomColorsStayOnTheSameSideOf450)
{
    // 0xE0FFFF: red 255, green 255, blue 224; only combinations that stay light and within 0..255 count.
    auto light = Build_Custom_Colors(0xE0FFFF);
    EXPECT_EQ(light[0], 0xE0FFFFu);
    EXPECT_EQ(light[1], 0xCCFFFFu) << "blue - 20 next (blue innermost)";
    EXPECT_EQ(light[2], 0xF4FFFFu);
    EXPECT_EQ(light[3], 0xE0EBFFu) << "then green - 20";
    for (ColorRef c : light)
        EXPECT_GE(red_of(c) + green_of(c) + blue_of(c), 450u) << std::hex << c;

    // A dark colour keeps dark neighbours; fewer than 16 fit, and the rest is white.
    auto dark = Build_Custom_Colors(0x000000);
    // From black only +20 fits in each channel, so there are 2 x 2 x 2 = 8 colours, indices 0 to 7
    // ending with 0x141414, and slots 8 to 15 are white.
    EXPECT_EQ(dark[0], 0x000000u);
    EXPECT_EQ(dark[1], 0x140000u);
    EXPECT_EQ(dark[7], 0x141414u);
    EXPECT_EQ(dark[8], 0xFFFFFFu);
    EXPECT_EQ(dark[15], 0xFFFFFFu);
}

TEST_F(DecorTest, OddRowsAndAdvisoryRowsAlternateOnTheTable)
{
    auto& p = preferences();
    p.highlight_color = 0x600000;
    p.advisory_color = 0xE0FFFF;
    p.odd_row_color = 0xC1FFC1;
    // The colours are set in the preferences and taken in by Init_Advisory_Colors before any
    // Apply_ call paints them.
    Init_Advisory_Colors();
    Table& t = advisory_table();
    Apply_Row_Colors(&t);
    // A record is background, text, highlight background and highlight text. Rows alternate,
    // starting with the odd-row colour on row 0, and the text colours follow the contrast rule.
    EXPECT_EQ(model().colors_of_row(0), (ColorRecord{0xC1FFC1, 0x000000, 0x600000, 0xFFFFFF})) << "first line";
    EXPECT_EQ(model().colors_of_row(1), (ColorRecord{0xE0FFFF, 0x000000, 0x600000, 0xFFFFFF})) << "second line";
    EXPECT_EQ(model().colors_of_row(2).background, 0xC1FFC1u) << "third line";

    Apply_Header_Colors(&t);
    EXPECT_EQ(model().header_colors, (ColorRecord{0xC8D0D4, 0, 0xC8D0D4, 0}));
    Apply_Table_Colors(&t);
    EXPECT_EQ(model().table_colors, (ColorRecord{0x000080, 0xE0FFFF, 0xE0FFFF, 0x000080}));
    Apply_Number_Font(&t);
    EXPECT_EQ(model().number_colors, decor().header_colors);
    // The row height is applied from the metrics, so they are initialised first.
    Init_Advisory_Metrics();
    Apply_Advisory_Font(&t);
    EXPECT_EQ(model().row_height, decor().advisory_row_height);
    Apply_Header_Height(&t);
    EXPECT_EQ(model().header_height, 14);
    Apply_Header_Font(&t);
    EXPECT_EQ(model().header_option, dtbl::kHeaderOption);

    Apply_Row_Colors(nullptr);  // a missing table is no error
    // A table whose window was never created is accepted too.
    Table never_made;
    Apply_Header_Font(&never_made);
}

TEST_F(DecorTest, SampleColorChangesRecolourTheSampleTable)
{
    Table& t = advisory_table();
    // The sample functions work on decor().sample_table, so it must point at a live table before
    // they run.
    decor().sample_table = &t;
    Show_Color_Samples();
    Set_Sample_Odd_Row(0x808040);
    // 0x808040 sums to 128 + 128 + 64 = 320, under 450, so its text is white; the highlight
    // colours are the defaults.
    EXPECT_EQ(decor().odd_rows, (ColorRecord{0x808040, 0xFFFFFF, 0x600000, 0xFFFFFF}));
    EXPECT_EQ(model().colors_of_row(0).background, 0x808040u);
    EXPECT_EQ(model().highlighted, 0) << "row 0 highlighted after each change";
    Set_Sample_Highlight(0xFFFFC1);
    // 0xFFFFC1 is light, so the highlight text turns black in both records.
    EXPECT_EQ(decor().advisory_rows.highlight_background, 0xFFFFC1u) << "the highlight goes into both records";
    EXPECT_EQ(decor().odd_rows.highlight_text, 0x000000u);
    // Copies the advisory sample colour to the odd rows, in the sample state only.
    Odd_Row_Like_Advisory();
    EXPECT_EQ(decor().sample_odd, decor().sample_advisory);
    EXPECT_EQ(preferences().odd_row_color, 0xE0FFFF) << "nothing is a preference before saving";
}

TEST_F(DecorTest, SavingColoursNeedsAHighlightDifferentFromBoth)
{
    struct Case { ColorRef highlight, advisory, odd; bool saved; } cases[] = {
        {0x800000, 0xFFFFE0, 0xC1FFC1, true},
        {0xC1FFC1, 0xFFFFE0, 0xC1FFC1, false},  // same as the odd-row colour
        {0xFFFFE0, 0xFFFFE0, 0xC1FFC1, false},  // same as the advisory colour
    };
    for (const auto& c : cases) {
        reset_preferences();
        scripted_message_boxes().reset();
        // The three sample colours are what Save_Advisory_Colors checks and writes.
        Set_Sample_Colors(c.highlight, c.advisory, c.odd);
        EXPECT_EQ(Save_Advisory_Colors(), c.saved);
        if (c.saved) {
            EXPECT_EQ(preferences().highlight_color, int(c.highlight));
            // Colours are written to the ini as decimal numbers.
            EXPECT_EQ(ini("Highlight Color"), std::to_string(c.highlight));
            EXPECT_EQ(ini("Advisory Odd Row Color"), std::to_string(c.odd));
            EXPECT_TRUE(scripted_message_boxes().calls().empty());
            continue;
        }
        // A rejected save shows exactly one warning box and puts samples and preferences back to
        // the defaults.
        ASSERT_EQ(scripted_message_boxes().calls().size(), 1u);
        const auto& box = scripted_message_boxes().calls()[0];
        EXPECT_EQ(box.caption, "Preferences - Colors");
        EXPECT_EQ(box.text,
                  "The highlight colors and the table color must be different.\nPressing OK will reset the default colors.");
        EXPECT_EQ(box.flags & MB_ICONMASK, MB_ICONEXCLAMATION);
        EXPECT_EQ(decor().sample_highlight, 0x600000u) << "the defaults come back";
        EXPECT_EQ(decor().sample_advisory, 0xE0FFFFu);
        EXPECT_EQ(decor().sample_odd, 0xE0FFFFu);
        EXPECT_EQ(preferences().highlight_color, 0x600000);
    }
}

TEST_F(DecorTest, SavingTheFontWritesAdvisoryAndFollowsWithTheRowHeight)
{
    Save_Advisory_Font("Verdana", "Bold Italic", 14);
    EXPECT_EQ(preferences().font_name, "Verdana");
    EXPECT_EQ(preferences().font_size, 14);
    // 14 points: a 19-pixel font plus padding 7.
    EXPECT_EQ(decor().advisory_row_height, 19 + 7);
    EXPECT_EQ(ini("Advisory Font Name"), "Verdana");
    EXPECT_EQ(ini("Advisory Font Style"), "Bold Italic");
    EXPECT_EQ(ini("Advisory Font Size"), "14");
}

TEST_F(DecorTest, WidthBarsKeepTheirRangeAndSetTheSampleColumn)
{
    auto& p = preferences();
    // The bars open at the preference when it lies in 20 to 80, otherwise at 32.
    struct Case { int preference, opening; } openings[] = {{45, 45}, {20, 20}, {80, 80}, {19, 32}, {81, 32}};
    for (const auto& c : openings) {
        p.word_units = c.preference;
        p.phrase_units = c.preference;
        EXPECT_EQ(Init_Word_Units_Bar(), c.opening) << c.preference;
        EXPECT_EQ(Init_Phrase_Units_Bar(), c.opening) << c.preference;
    }

    Table& t = advisory_table();
    decor().sample_table = &t;
    p.word_units = 40;
    // A change in range is stored, returned for the bar and applied as the width of the sample
    // table's first column.
    EXPECT_EQ(Word_Units_Changed(55), 55);
    EXPECT_EQ(p.word_units, 55);
    EXPECT_EQ(model().columns[0].width, 55);
    EXPECT_EQ(Word_Units_Changed(90), 55) << "out of range: the bar goes back to the preference";
    EXPECT_EQ(p.word_units, 55);

    // While frozen, word-unit changes are dropped; phrase units are not affected.
    Decor_Freeze_Units();
    Word_Units_Changed(60);
    EXPECT_EQ(p.word_units, 55) << "ignored while the dialog loads";
    p.phrase_units = 30;
    Phrase_Units_Changed(33);
    EXPECT_EQ(p.phrase_units, 33) << "phrase units are not frozen";
    Decor_Unfreeze_Units();
    Word_Units_Changed(60);
    EXPECT_EQ(p.word_units, 60);
}

}  // namespace
