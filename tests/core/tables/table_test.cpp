/*
 * Tests the Table wrapper against the DataTbl32 control that the table library registers. The
 * fixture makes a 300 by 200 parent that records each WM_COMMAND as a note of its code and sender,
 * then creates a table with a short text column and a sized expansion column. model() reads the
 * control's internal TableModel through the kInspectModel message, so a test can check what each
 * wrapper call did inside the control. spy() slips a logging procedure in front of the control, to
 * count messages or to check that none is sent. TableLibraryTest starts from a released library,
 * to cover a failed load and the registering of the class.
 */
#include "core/tables/table.h"
#include "core/tables/table_library.h"
#include "platform/dialogs/message_box.h"
#include "platform/libs/dtbl32/table_model.h"
#include "platform/window/message_queue.h"
#include "platform/window/window.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace plat;
using qx::ColorRecord;
using qx::Table;

namespace {

// The field sizes equal the two column lengths, 8 and 24, which is why the control's record size
// equals sizeof(Record).
struct Record {
    char short_form[8];
    char text[24];
};

Record rec(const char* s, const char* t)
{
    // The record starts zeroed and strncpy copies at most size - 1 bytes, so the last byte of each
    // field stays 0 even when the source is longer.
    Record r{};
    std::strncpy(r.short_form, s, sizeof r.short_form - 1);
    std::strncpy(r.text, t, sizeof r.text - 1);
    return r;
}

struct Sent {
    MessageId message;
    WParam wparam;
    LParam lparam;
    ColorRecord colors;  // the record addressed by lParam for colour messages
};

class TableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_window_system();
        scripted_message_boxes().reset();
        // On failure the message names the folder taken from QX_PROGRAM_DIR, or "?" when it is
        // unset.
        ASSERT_TRUE(qx::load_table_library(0)) << "expected dtbl32.so in " << (getenv("QX_PROGRAM_DIR") ?: "?");
        WindowSpec spec;
        spec.class_name = "Parent";
        spec.rect = Rect{0, 0, 300, 200};
        parent = create_window(spec, [this](Hwnd, MessageId m, WParam w, LParam l) -> LResult {
            // The notification code is the high word of wParam; lParam carries the handle of the
            // control that sent it.
            if (m == WM_COMMAND)
                notifications.push_back({hiword(w), static_cast<Hwnd>(l)});
            return 0;
        });
        table.Create(parent, WS_CHILD | WS_VISIBLE);
        ASSERT_NE(table.handle, 0u);
        table.Set_Column_Count(2);
        table.Define_Text_Column(0, "Short", 8);
        // Column 0 is a text column of length 8; column 1 is 60 units wide and holds 24 bytes.
        table.Define_Sized_Column(1, "Expansion", 60, 24);
    }
    void TearDown() override { reset_window_system(); }

    const dtbl::TableModel& model() const
    {
        // The control answers kInspectModel with the address of its model as the message result.
        return *reinterpret_cast<const dtbl::TableModel*>(send_message(table.handle, dtbl::kInspectModel, 0, 0));
    }

    // Records every message the table gets from now on, then hands it to the control.
    void spy()
    {
        // The control's own procedure is read before it is replaced, so each message is logged and
        // then still handled as before.
        WindowProc control = window_proc(table.handle);
        set_window_proc(table.handle, [this, control](Hwnd h, MessageId m, WParam w, LParam l) {
            Sent s{m, w, l, {}};
            // For the two colour messages lParam points to a ColorRecord; the record is copied at
            // send time, so a later check sees the colours exactly as they were sent.
            if (m == dtbl::kSetRowColors || m == dtbl::kSetTableColors)
                s.colors = *reinterpret_cast<const ColorRecord*>(l);
            sent.push_back(s);
            return control(h, m, w, l);
        });
    }

    std::vector<std::string> short_forms() const
    {
        std::vector<std::string> out;
        // The row count is read again from the model on every pass.
        for (int r = 0; r < static_cast<int>(model().rows.size()); ++r)
            out.push_back(model().cell_text(r, 0));
        return out;
    }

    LResult click(MessageId kind, int x, int y)
    {
        // Mouse messages carry x in the low word and y in the high word of lParam; both are cut to
        // 16 bits.
        return send_message(table.handle, kind, 0, make_lparam(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y)));
    }

    struct Note {
        std::uint16_t code;
        Hwnd from;
        // The defaulted equality lets EXPECT_EQ compare whole vectors of notes.
        bool operator==(const Note&) const = default;
    };
    Hwnd parent = 0;
    Table table;
    std::vector<Note> notifications;
    std::vector<Sent> sent;
};

TEST_F(TableTest, NewTableCoversItsParentAndStartsEmpty)
{
    EXPECT_EQ(window_class(table.handle), "DataTbl32");
    EXPECT_EQ(window_parent(table.handle), parent);
    // A new table takes the whole client rectangle of its 300 by 200 parent.
    EXPECT_EQ(window_rect(table.handle), (Rect{0, 0, 300, 200}));
    EXPECT_EQ(window_style(table.handle), WS_CHILD | WS_VISIBLE | 0xF0u);
    EXPECT_EQ(table.last_row, -1);
    // A new table starts with no rows (last_row -1), 7 as its last usable row and no highlight.
    EXPECT_EQ(table.last_usable_row, 7);
    EXPECT_EQ(table.highlighted_row, -1);
    EXPECT_EQ(table.no_highlight_row, -1);
}

TEST_F(TableTest, AppendInsertBeforeSelectedReadWriteAndDelete)
{
    Record a = rec("awa", "as well as"), b = rec("awp", "at which point"), c = rec("awdt", "attention was drawn");
    // Insert_Row(1) puts b before c, which sits at row 1, so the order becomes awa, awp, awdt and
    // last_row is 2.
    table.Append_Rows(1, &a);
    table.Append_Rows(1, &c);
    table.Insert_Row(1, &b);
    EXPECT_EQ(table.last_row, 2);
    EXPECT_EQ(short_forms(), (std::vector<std::string>{"awa", "awp", "awdt"}));

    Record got{};
    table.Get_Row(2, &got);
    EXPECT_STREQ(got.text, "attention was drawn");
    Record changed = rec("aw", "as wide as");
    table.Put_Row(0, &changed);
    table.Get_Row(0, &got);
    EXPECT_STREQ(got.short_form, "aw");
    EXPECT_STREQ(got.text, "as wide as");

    // Deleting row 1 moves the rows below it up, so last_row drops to 1.
    table.Delete_Row(1);
    EXPECT_EQ(table.last_row, 1);
    EXPECT_EQ(short_forms(), (std::vector<std::string>{"aw", "awdt"}));

    // A null record appends blank rows: 2 + 3 = 5 rows, last_row 4.
    table.Append_Rows(3, nullptr);
    EXPECT_EQ(table.last_row, 4);
    EXPECT_EQ(model().rows.size(), 5u);
    // A laid-out table with a highlight: clearing starts it over as a new one.
    table.last_usable_row = 3;
    table.Set_No_Highlight_Row(20);
    table.Highlight_Row(2);
    table.Select_Row(1);
    table.Clear_Rows();
    EXPECT_TRUE(model().rows.empty());
    EXPECT_EQ(table.last_row, -1);
    EXPECT_EQ(table.last_usable_row, 7);
    EXPECT_EQ(table.Highlighted_Row(), 20);
    EXPECT_EQ(model().target.row, dtbl::kAllRows) << "all rows selected afterwards";
}

TEST_F(TableTest, RecordFieldsKeepTheirDeclaredLengthsWithTerminator)
{
    Record long_one{};
    // All 8 bytes of the short form are filled, with no terminator; the record must still come
    // back byte for byte, so whole fields are copied, not strings.
    std::memset(long_one.short_form, 'x', sizeof long_one.short_form);  // no terminator inside the field
    std::strcpy(long_one.text, "next");
    table.Append_Rows(1, &long_one);
    Record got{};
    table.Get_Row(0, &got);
    EXPECT_EQ(std::memcmp(&got, &long_one, sizeof got), 0) << "the record comes back byte for byte";
    EXPECT_EQ(model().record_size(), sizeof(Record));
}

TEST_F(TableTest, TopRowCursorAndVisibleRows)
{
    table.Set_Row_Height(16);
    table.Set_Header_Height(20);
    table.Append_Rows(30, nullptr);
    // (200 - 20) / 16 = 11 whole rows fit under the header.
    EXPECT_EQ(table.Visible_Row_Count(), (200 - 20) / 16);
    table.Set_Top_Row(12);
    EXPECT_EQ(table.Top_Row(), 12);
    // 500 is past the last of the 30 rows, so the top row stops at row 29.
    table.Set_Top_Row(500);
    EXPECT_EQ(table.Top_Row(), 29) << "the top row stays on a row";
    table.Set_Cursor_Cell(5, 1);
    EXPECT_EQ(table.Current_Row(), 5);
    table.Set_Top_Row(0);
    table.Scroll_To_Row(20);
    // With 11 visible rows, bringing row 20 to the bottom line gives a top row of 20 - 11 + 1 =
    // 10.
    EXPECT_EQ(table.Top_Row(), 20 - 11 + 1) << "scrolling brings the row to the bottom line";
    table.Set_Scroll_Rows(3);
    // The wheel delta sits in the high word of wParam; -240 is two notches of 120 toward the user.
    // At 3 rows a notch, the top moves from 10 to 16.
    send_message(table.handle, WM_MOUSEWHEEL, make_wparam(0, static_cast<std::uint16_t>(-240)), 0);
    EXPECT_EQ(table.Top_Row(), 10 + 2 * 3) << "two notches down scroll twice the scroll step";
}

TEST_F(TableTest, HighlightOneRowAtATime)
{
    table.Append_Rows(4, nullptr);
    table.Highlight_Row(1);
    EXPECT_EQ(table.Highlighted_Row(), 1);
    EXPECT_EQ(model().highlighted, 1);
    table.Highlight_Row(3);
    EXPECT_EQ(model().highlighted, 3) << "a new highlight replaces the old one";

    // Beyond the last row this object added: the highlight is cleared instead.
    table.Set_No_Highlight_Row(20);
    // Row 4 is past last_row 3, so the control's highlight is cleared (-1) and Highlighted_Row
    // reports the no-highlight row 20.
    table.Highlight_Row(4);
    EXPECT_EQ(table.Highlighted_Row(), 20);
    EXPECT_EQ(model().highlighted, -1);

    // The spy starts only now, so only messages sent by Clear_Highlight are logged.
    spy();
    table.Clear_Highlight();
    EXPECT_TRUE(sent.empty()) << "no message when the no-highlight row is already the highlighted row";
}

TEST_F(TableTest, AlternatingRowColorsFollowTheNoHighlightRow)
{
    ColorRecord odd{0x111111, 0, 0x600000, 0xFFFFFF}, even{0x222222, 0, 0x600000, 0xFFFFFF};
    table.Append_Rows(8, nullptr);
    spy();
    // With the no-highlight row at -1 there are no rows to colour, so not one message is sent.
    table.Set_Alternating_Row_Colors(odd, even);
    EXPECT_TRUE(sent.empty()) << "no-highlight row -1 sends nothing";

    table.Set_No_Highlight_Row(5);
    // With the no-highlight row at 5, rows 0 to 4 each get one message: even rows take the even
    // record, so row 0 is 0x222222, row 1 0x111111, and so on.
    table.Set_Alternating_Row_Colors(odd, even);
    std::vector<ColorRef> backgrounds;
    for (const auto& s : sent)
        if (s.message == dtbl::kSetRowColors)
            backgrounds.push_back(s.colors.background);
    EXPECT_EQ(backgrounds, (std::vector<ColorRef>{0x222222, 0x111111, 0x222222, 0x111111, 0x222222}));
    EXPECT_EQ(model().colors_of_row(0).background, 0x222222u);
    EXPECT_EQ(model().colors_of_row(1).background, 0x111111u);
    EXPECT_EQ(model().colors_of_row(5), model().table_colors) << "rows from the no-highlight row on keep the table colours";
}

TEST_F(TableTest, TableHeaderNumberAndCellColors)
{
    ColorRecord table_colors{0x000080, 0xE0FFFF, 0xE0FFFF, 0x000080};
    ColorRecord header{0xC8D0D4, 0, 0xC8D0D4, 0};
    table.Set_Table_Colors(table_colors);
    // The wrapper keeps its own copy of the table colours, and the same record reaches the
    // control.
    EXPECT_EQ(table.colors, table_colors);
    EXPECT_EQ(model().table_colors, table_colors);
    // Once the header is selected, Set_Row_Colors sets the header's colours and not those of a
    // data row.
    table.Select_Header();
    table.Set_Row_Colors(header);
    EXPECT_EQ(model().header_colors, header);
    table.Set_Number_Colors(header);
    EXPECT_EQ(model().number_colors, header);
    table.Append_Rows(2, nullptr);
    // Cell colours are kept per (row, column) pair, here row 1 column 0.
    table.Set_Cell_Color(1, 0, 0x00FF00);
    EXPECT_EQ(model().cell_color.at({1, 0}), 0x00FF00u);
}

TEST_F(TableTest, ColumnTitlesWidthsFlagsAndRowNumbers)
{
    EXPECT_EQ(model().columns[0].title, "Short");
    EXPECT_EQ(model().columns[0].width, 36);
    EXPECT_EQ(model().columns[1].width, 60);
    // Title and width change in the model.
    table.Set_Column_Title(1, "Phrases");
    table.Set_Column_Width(1, 150);
    EXPECT_EQ(model().columns[1].title, "Phrases");
    EXPECT_EQ(model().columns[1].width, 150);

    table.Hide_Column(0);
    EXPECT_TRUE(model().columns[0].hidden());
    table.Show_Column(0);
    EXPECT_FALSE(model().columns[0].hidden());
    table.Set_Column_Flag_2000(1);
    // Column 1 already has the sized flag from Define_Sized_Column; the call adds kFlag2000 and
    // keeps it.
    EXPECT_EQ(model().columns[1].flags, dtbl::kFlagSized | dtbl::kFlag2000);

    // The expected width works out as 16 * 4 / 8 + 1 = 9.
    EXPECT_EQ(table.Two_Char_Width(), 16 * 4 / 8 + 1);
    table.Show_Row_Number_Column();
    table.Size_Row_Number_Column();
    EXPECT_TRUE(model().row_numbers_shown());
    EXPECT_EQ(model().number_column.width, table.Two_Char_Width());
    // Hiding the row number column after Set_Options must leave options equal to kOptionPlain.
    table.Set_Options(dtbl::kOptionPlain);
    table.Hide_Row_Number_Column();
    EXPECT_EQ(model().options, dtbl::kOptionPlain) << "each option change keeps the other bits";
}

TEST_F(TableTest, ClicksAndKeysReachTheParentWithTheirCodes)
{
    table.Set_Row_Height(16);
    table.Set_Header_Height(20);
    table.Append_Rows(5, nullptr);
    // Column 0 is 36 units (72 pixels) wide; row 2 lies from y 52 to 67.
    click(WM_LBUTTONDOWN, 100, 60);
    EXPECT_EQ(table.Clicked_Row(), 2);
    EXPECT_EQ(table.Highlighted_Row(), 2) << "the clicked row is remembered";
    EXPECT_EQ(table.Clicked_Column(), 1);
    // y 25 falls in row 0 and x 10 in column 0.
    click(WM_LBUTTONDBLCLK, 10, 25);
    EXPECT_EQ(table.Clicked_Row(), 0);
    EXPECT_EQ(table.Clicked_Column(), 0);
    // y 5 is inside the 20 pixel header, which Clicked_Row reports as -4.
    click(WM_RBUTTONDOWN, 10, 5);
    // After the header click, Highlighted_Row equals the newly set no-highlight row 5, as when no
    // row is highlighted.
    table.Set_No_Highlight_Row(5);
    EXPECT_EQ(table.Clicked_Row(), -4) << "the header row";
    EXPECT_EQ(table.Highlighted_Row(), 5);
    // x 290 is past both columns, 72 plus 120 pixels, so Clicked_Column reports -6.
    click(WM_LBUTTONDOWN, 290, 60);
    EXPECT_EQ(table.Clicked_Column(), -6) << "right of the last column";

    // 0x28 is the Down arrow virtual key; kGetLastKey returns the last key the control got.
    send_message(table.handle, WM_KEYDOWN, 0x28, 0);
    EXPECT_EQ(send_message(table.handle, dtbl::kGetLastKey, 0, 0), 0x28);
    EXPECT_EQ(table.Current_Row(), 3) << "Down moves the cursor on from the last clicked row 2";
    send_message(table.handle, WM_SETFOCUS, 0, 0);
    send_message(table.handle, WM_KILLFOCUS, 0, 0);

    // One note for each message sent above, in order: the four clicks, the key, focus gained and
    // focus lost, all from the table's own handle.
    std::vector<Note> want{{28, table.handle}, {11, table.handle}, {26, table.handle}, {28, table.handle},
                           {35, table.handle}, {4, table.handle},  {5, table.handle}};
    EXPECT_EQ(notifications, want);
}

TEST_F(TableTest, RowNumberColumnClickAnswers65531)
{
    table.Set_Row_Height(16);
    table.Set_Header_Height(20);
    table.Append_Rows(2, nullptr);
    table.Show_Row_Number_Column();
    table.Size_Row_Number_Column();
    // x 3 lies inside the row number column shown at its two-character width.
    click(WM_LBUTTONDOWN, 3, 25);
    EXPECT_EQ(table.Clicked_Column(), 65531);
}

class TableLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_window_system();
        scripted_message_boxes().reset();
        // The library is released first, so each test starts with it unloaded.
        qx::release_table_library();
    }
    void TearDown() override
    {
        reset_window_system();
        scripted_message_boxes().reset();
    }
};

TEST_F(TableLibraryTest, MissingLibraryShowsTheBoxAndEndsTheLoop)
{
    qxtest::TempDir empty_program_folder;
    // QX_PROGRAM_DIR points at an empty folder for the length of the test, so the library file is
    // not found there.
    qxtest::ScopedEnv folder("QX_PROGRAM_DIR", empty_program_folder.str());
    EXPECT_FALSE(qx::load_table_library(0x1234));
    EXPECT_FALSE(qx::table_library_loaded());
    // The failed load shows exactly one box, owned by the handle passed to load_table_library.
    ASSERT_EQ(scripted_message_boxes().calls().size(), 1u);
    const auto& box = scripted_message_boxes().calls()[0];
    EXPECT_EQ(box.text, "Table DLL not loaded!");
    EXPECT_EQ(box.caption, "Quillex");
    EXPECT_EQ(box.flags, 0x12010u);
    EXPECT_EQ(box.owner, 0x1234u);
    // The failed load also asks the message loop to quit, and the table class stays unregistered.
    EXPECT_TRUE(quit_requested()) << "the message loop ends as soon as it starts";
    EXPECT_FALSE(is_class_registered("DataTbl32"));

    // Without the class a table cannot be made.
    WindowSpec spec;
    spec.class_name = "Parent";
    Hwnd parent = create_window(spec, [](Hwnd, MessageId, WParam, LParam) -> LResult { return 0; });
    Table t;
    // With no class, Create shows a second box and leaves the handle at 0; calls on the handleless
    // table then go on without effect, and Top_Row reads 0.
    t.Create(parent, WS_CHILD);
    EXPECT_EQ(t.handle, 0u);
    ASSERT_EQ(scripted_message_boxes().calls().size(), 2u);
    EXPECT_EQ(scripted_message_boxes().calls()[1].text, "Table handle not established!");
    t.Append_Rows(2, nullptr);
    EXPECT_EQ(t.Top_Row(), 0);
}

TEST_F(TableLibraryTest, LoadedLibraryRegistersTheClassUntilReleased)
{
    ASSERT_TRUE(qx::load_table_library(0));
    // A second load returns true and shows no box.
    EXPECT_TRUE(qx::load_table_library(0)) << "a second load is harmless";
    EXPECT_TRUE(is_class_registered("DataTbl32"));
    EXPECT_TRUE(scripted_message_boxes().calls().empty());
    EXPECT_FALSE(quit_requested());
    // Releasing unregisters the class, and a later load registers it again.
    qx::release_table_library();
    EXPECT_FALSE(is_class_registered("DataTbl32"));
    ASSERT_TRUE(qx::load_table_library(0));
}

}  // namespace
