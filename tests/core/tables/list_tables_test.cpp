/*
 * Tests the list tables built on the table library. The include table lists glossary base names in
 * a bordered panel. The move and text tables hold rows of a number, a short form and an expansion.
 * A top-level owner window is made per test, and each creator returns an owning pointer whose
 * table and measurements are read back through the table's inspected model. The panel tables keep
 * shared state such as the last laid-out row in omni_state, so it is reset with the preferences
 * before each test.
 */
#include "core/tables/list_tables.h"

#include "core/preferences.h"
#include "core/tables/table_library.h"
#include "platform/libs/dtbl32/table_model.h"
#include "platform/window/message_queue.h"
#include "platform/window/window.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace plat;

// With no parent this makes a top-level dialog window, otherwise a visible child panel that takes
// tab focus; the procedure handles nothing.
Hwnd make_window(Hwnd parent, const Rect& rect)
{
    WindowSpec spec;
    spec.class_name = parent ? "TPanel" : "TDialog";
    spec.parent = parent;
    spec.style = parent ? WS_CHILD | WS_VISIBLE | WS_TABSTOP : 0;
    spec.rect = rect;
    return create_window(spec, [](Hwnd, MessageId, WParam, LParam) { return LResult{0}; });
}

const dtbl::TableModel& model_of(const qx::Table& table)
{
    // The inspect message returns the model's address as its result.
    return *reinterpret_cast<const dtbl::TableModel*>(send_message(table.handle, dtbl::kInspectModel, 0, 0));
}

class ListTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_window_system();
        qx::reset_preferences();
        qx::reset_omni_state();
        // Tables can be created only once the library is loaded.
        ASSERT_TRUE(qx::load_table_library(0));
        owner = make_window(0, {0, 0, 600, 400});
    }
    void TearDown() override { reset_window_system(); }

    Hwnd owner = 0;
};

TEST_F(ListTables, IncludeTableShowsBaseNamesAndAnEmptyRowAfterThem)
{
    const Hwnd panel = make_window(owner, {10, 10, 210, 110});
    auto t = qx::Create_Include_Table(owner, panel);
    ASSERT_NE(t->table.handle, 0u);
    // The include table takes over the panel: the panel gets a border and leaves the tab order.
    EXPECT_TRUE(window_style(panel) & WS_BORDER);
    EXPECT_FALSE(window_style(panel) & WS_TABSTOP);
    EXPECT_EQ(window_rect(t->table.handle), (Rect{-1, -1, 197, 97}));
    const dtbl::TableModel& m = model_of(t->table);
    // 512 rows are laid out up front, however many names are filled in.
    EXPECT_EQ(m.rows.size(), 512u);
    EXPECT_EQ(m.row_height, 18);
    EXPECT_EQ(m.header_height, 1);
    EXPECT_EQ(m.cell_font.face(), "Arial");
    EXPECT_EQ(m.table_colors, t->normal);
    EXPECT_FALSE(m.options & dtbl::kOptionVerticalScrollBar);

    // Filling keeps only the base name: directories and everything from the first dot on are
    // dropped, so "legal.v2.glo" shows as "legal", and the row after the last name stays empty.
    qx::Include_Table_Fill(t.get(), {"/data/Glossary/Medical.glo", "C:\\Glossaries\\legal.v2.glo", "names"});
    EXPECT_EQ(t->items, 3);
    EXPECT_EQ(m.cell_text(0, 0), "Medical");
    EXPECT_EQ(m.cell_text(1, 0), "legal");
    EXPECT_EQ(m.cell_text(2, 0), "names");
    EXPECT_EQ(m.cell_text(3, 0), "");
    // The row record: the name, its terminator, then spaces.
    char record[qx::kIncludeRowBytes];
    // Each record is kIncludeRowBytes long: "Medical" and its terminator take 8 bytes and the rest
    // is spaces.
    t->table.Get_Row(0, record);
    EXPECT_EQ(std::string(record, 8), std::string("Medical\0", 8));
    EXPECT_EQ(std::string(record + 8, sizeof record - 8), std::string(sizeof record - 8, ' '));

    // Only row 1 takes the highlight colours; the others keep the normal record.
    qx::Include_Table_Highlight(t.get(), 1);
    EXPECT_EQ(m.colors_of_row(0), t->normal);
    EXPECT_EQ(m.colors_of_row(1), t->highlight);
    EXPECT_EQ(m.colors_of_row(2), t->normal);

    // Clearing empties the texts but keeps all 512 rows.
    qx::Include_Table_Clear(t.get());
    EXPECT_EQ(m.cell_text(0, 0), "");
    EXPECT_EQ(m.rows.size(), 512u);
}

TEST_F(ListTables, IncludeTableHeightShowsTheScrollBarOnlyWhenTheNamesDoNotFit)
{
    const Hwnd panel = make_window(owner, {0, 0, 200, 100});
    auto t = qx::Create_Include_Table(owner, panel);
    qx::Include_Table_Fill(t.get(), {"a", "b", "c", "d", "e"});
    const dtbl::TableModel& m = model_of(t->table);
    struct Case {
        int wanted;
        int height;
        bool scroll_bar;
    };
    // With five names, 99 is the smallest height without a scroll bar, and any larger request is
    // cut to it. 98 or less needs the bar, and requests under 20 become 20.
    const Case cases[] = {{200, 99, false}, {60, 60, true}, {99, 99, false}, {98, 98, true}, {5, 20, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wanted);
        EXPECT_EQ(qx::Include_Table_Height(t.get(), c.wanted), c.height);
        EXPECT_EQ((m.options & dtbl::kOptionVerticalScrollBar) != 0, c.scroll_bar);
        // The column width is the panel's pixel width, less the scroll bar when shown, turned into
        // dialog units: pixels * 4 / base unit x.
        const int units = plat::mul_div(200 - (c.scroll_bar ? plat::vertical_scroll_bar_width() : 0), 4,
                                        plat::dialog_base_unit_x());
        EXPECT_EQ(m.columns[0].width, units);
    }
    // A null table gets the minimum height, 20.
    EXPECT_EQ(qx::Include_Table_Height(nullptr, 300), 20);
    qx::Include_Table_Resize(t.get(), 90);
    // Rows to show is the body height over the 18-pixel rows, less one row.
    EXPECT_EQ(t->rows_to_show, (90 - t->header_height) / 18 - 1);
    EXPECT_EQ(window_rect(t->table.handle), (Rect{-1, -1, 197, 87}));
}

class PanelTables : public ListTables {
protected:
    void fill(qx::Full_Table* t, int count)
    {
        // Entry i gets number 100 + i, short form "s" + i and expansion "entry " + i.
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(qx::Omni_Add_Entry(t, 100 + i, "s" + std::to_string(i), "entry " + std::to_string(i)));
    }
    static std::vector<int> numbers(qx::Full_Table* t)
    {
        std::vector<int> out;
        // Omni_Last_Row is the index of the last entry, so the loop includes it.
        for (int r = 0; r <= qx::Omni_Last_Row(t); ++r)
            out.push_back(qx::Omni_Row_Number(t, r));
        return out;
    }
};

TEST_F(PanelTables, MovesAtTheEndsAndWithoutACurrentRowChangeNothing)
{
    auto t = qx::Create_Move_Table(owner);
    fill(t.get(), 4);
    using Move = void (*)(qx::Full_Table*);
    struct Case {
        const char* name;
        int from;  // -1: no current row
        Move move;
        std::vector<int> order;
        int current;
    };
    // A move at an end or with no current row changes neither the order nor the current row.
    // Deleting makes the row before current (2 becomes 1), except at the first row, which keeps 0.
    const Case cases[] = {
        {"up from the top", 0, &qx::Omni_Move_Up, {100, 101, 102, 103}, 0},
        {"down from the bottom", 3, &qx::Omni_Move_Down, {100, 101, 102, 103}, 3},
        {"top from the top", 0, &qx::Omni_Move_Top, {100, 101, 102, 103}, 0},
        {"bottom from the bottom", 3, &qx::Omni_Move_Bottom, {100, 101, 102, 103}, 3},
        {"up", 2, &qx::Omni_Move_Up, {100, 102, 101, 103}, 1},
        {"down", 1, &qx::Omni_Move_Down, {100, 102, 101, 103}, 2},
        {"top", 3, &qx::Omni_Move_Top, {103, 100, 101, 102}, 0},
        {"bottom", 0, &qx::Omni_Move_Bottom, {101, 102, 103, 100}, 3},
        {"up, none current", -1, &qx::Omni_Move_Up, {100, 101, 102, 103}, -1},
        {"down, none current", -1, &qx::Omni_Move_Down, {100, 101, 102, 103}, -1},
        {"bottom, none current", -1, &qx::Omni_Move_Bottom, {100, 101, 102, 103}, -1},
        {"delete, none current", -1, &qx::Omni_Delete_Row, {100, 101, 102, 103}, -1},
        {"delete", 2, &qx::Omni_Delete_Row, {100, 101, 103}, 1},
        {"delete the first", 0, &qx::Omni_Delete_Row, {101, 102, 103}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh table of four entries, numbered 100 to 103.
        qx::Omni_Clear(t.get());
        fill(t.get(), 4);
        if (c.from >= 0)
            qx::Omni_Select(t.get(), c.from);
        c.move(t.get());
        EXPECT_EQ(numbers(t.get()), c.order);
        EXPECT_EQ(qx::Omni_Current_Row(t.get()), c.current);
    }
    // The moved row carries its texts.
    qx::Omni_Clear(t.get());
    fill(t.get(), 3);
    qx::Omni_Select(t.get(), 2);
    qx::Omni_Move_Top(t.get());
    EXPECT_EQ(qx::Omni_Row_Text(t.get(), 0), "entry 2");
    // Column 1 holds the short form; the moved row stays highlighted at its new place.
    EXPECT_EQ(model_of(t->table).cell_text(0, 1), "s2");
    EXPECT_EQ(model_of(t->table).highlighted, 0);
}

TEST_F(PanelTables, The50thEntryLaysSixtyMoreRows)
{
    auto t = qx::Create_Move_Table(owner);
    qx::Omni_Clear(t.get());
    // A cleared table lays out 60 rows.
    EXPECT_EQ(model_of(t->table).rows.size(), 60u);
    fill(t.get(), 49);
    EXPECT_EQ(qx::omni_state().last_laid_row, 59);
    EXPECT_EQ(model_of(t->table).rows.size(), 60u);
    // With 49 entries in rows 0 to 48, the 50th lays out 60 more rows, so the last laid row goes
    // from 59 to 119.
    ASSERT_TRUE(qx::Omni_Add_Entry(t.get(), 149, "s49", "the 50th"));
    EXPECT_EQ(qx::omni_state().last_laid_row, 119);
    EXPECT_EQ(model_of(t->table).rows.size(), 120u);
    EXPECT_EQ(qx::Omni_Last_Row(t.get()), 49);
    // An entry needs both its texts; a text table's rows need only the expansion.
    EXPECT_FALSE(qx::Omni_Add_Entry(t.get(), 1, "", "text"));
    EXPECT_FALSE(qx::Omni_Add_Entry(t.get(), 1, "short", ""));
    // Rejected entries leave the table unchanged.
    EXPECT_EQ(qx::Omni_Last_Row(t.get()), 49);
    qx::Omni_Clear(t.get());
    // Clearing goes back to 60 laid rows and leaves no current row (-1).
    EXPECT_EQ(qx::omni_state().last_laid_row, 59);
    EXPECT_EQ(qx::Omni_Current_Row(t.get()), -1);
}

TEST_F(PanelTables, MoveAndTextTablesLayOutTheirColumns)
{
    auto move = qx::Create_Move_Table(owner);
    const dtbl::TableModel& m = model_of(move->table);
    ASSERT_EQ(m.columns.size(), 3u);
    // The first column is hidden, and the Short column is 12 units wider than the short_units
    // preference.
    EXPECT_TRUE(m.columns[0].hidden());
    EXPECT_EQ(m.columns[1].title, "Short");
    EXPECT_EQ(m.columns[1].width, qx::preferences().short_units + 12);
    EXPECT_EQ(m.columns[2].title, "Expansion");
    EXPECT_EQ(m.columns[2].length, 1000u);
    EXPECT_EQ(m.table_colors, qx::kOmniTableColors);
    // The move table's panel takes the owner's whole area and joins the tab order.
    EXPECT_EQ(window_rect(move->panel), (Rect{0, 0, 600, 400}));
    EXPECT_TRUE(window_style(move->panel) & WS_TABSTOP);

    auto text = qx::Create_Text_Table(owner);
    const dtbl::TableModel& tm = model_of(text->table);
    // The text table hides the short column and leaves the expansion untitled, with a header of
    // height 1.
    EXPECT_TRUE(tm.columns[1].hidden());
    EXPECT_EQ(tm.columns[2].title, "");
    EXPECT_EQ(tm.header_height, 1);
    // A text row needs only a number and an expansion.
    ASSERT_TRUE(qx::Omni_Add_Text(text.get(), 7, "only text"));
    EXPECT_EQ(qx::Omni_Row_Number(text.get(), 0), 7);
    EXPECT_EQ(qx::Omni_Row_Text(text.get(), 0), "only text");

    // Resizing gives the panel the requested size and makes the table 4 pixels smaller each way.
    // The page becomes the rows that fit, less one.
    qx::Omni_Resize(move.get(), 400, 300);
    EXPECT_EQ(window_rect(move->panel), (Rect{0, 0, 400, 300}));
    EXPECT_EQ(window_rect(move->table.handle), (Rect{0, 0, 396, 296}));
    EXPECT_EQ(move->page_rows, (300 - move->header_height) / move->row_height - 1);
    // The expansion column takes the panel width in dialog units minus the short column; the text
    // table, having no short column, gets all of it.
    EXPECT_EQ(m.columns[2].width, plat::mul_div(400, 4, plat::dialog_base_unit_x()) - m.columns[1].width);
    qx::Omni_Resize(text.get(), 400, 300);
    EXPECT_EQ(tm.columns[2].width, plat::mul_div(400, 4, plat::dialog_base_unit_x()));
}

TEST_F(PanelTables, WalkingKeepsTheCurrentRowInView)
{
    auto t = qx::Create_Move_Table(owner);
    qx::Omni_Resize(t.get(), 400, 200);
    fill(t.get(), 30);
    const dtbl::TableModel& m = model_of(t->table);
    const int visible = m.visible_row_count();
    ASSERT_GT(visible, 2);
    // Going last selects and highlights row 29 and scrolls until it lies between the top row and
    // the last visible row.
    qx::Omni_Go_Last(t.get());
    EXPECT_EQ(qx::Omni_Current_Row(t.get()), 29);
    EXPECT_EQ(m.highlighted, 29);
    EXPECT_LE(m.top_row, 29);
    EXPECT_GE(m.top_row + visible - 1, 29);
    qx::Omni_Go_First(t.get());
    EXPECT_EQ(m.top_row, 0);
    // Previous at row 0 stays there, as Next and Page Down at the last row do.
    qx::Omni_Go_Previous(t.get());
    EXPECT_EQ(qx::Omni_Current_Row(t.get()), 0);
    qx::Omni_Page_Down(t.get());
    // Page Down moves by page_rows, capped at the last row; Page Up moves back by page_rows,
    // floored at 0.
    EXPECT_EQ(qx::Omni_Current_Row(t.get()), std::min(29, t->page_rows));
    qx::Omni_Go_Last(t.get());
    qx::Omni_Go_Next(t.get());
    EXPECT_EQ(qx::Omni_Current_Row(t.get()), 29);
    qx::Omni_Page_Down(t.get());
    EXPECT_EQ(qx::Omni_Current_Row(t.get()), 29);
    qx::Omni_Page_Up(t.get());
    EXPECT_EQ(qx::Omni_Current_Row(t.get()), std::max(0, 29 - t->page_rows));
    qx::Omni_Mark_Row(t.get(), 3);
    // A marked row gets the fixed marked-row colours.
    EXPECT_EQ(m.colors_of_row(3), qx::kOmniMarkedRow);
    std::string text = "one";
    // Str_Cat appends in place and returns its first argument.
    EXPECT_EQ(&qx::Str_Cat(text, " two"), &text);
    EXPECT_EQ(text, "one two");
}

}  // namespace
