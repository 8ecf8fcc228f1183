/*
 * Builds two kinds of list tables and runs them. The include list is one column of file names in a
 * panel its caller supplies, recoloured row by row and sized to that panel. The panel tables are
 * created with a panel of their own and three columns: a hidden number, a short form and an
 * expansion. Their rows are pre-laid as blanks in batches of 60, tracked by the shared omni_state
 * count. Entries are filled in row order through last_row. Navigation and moves all end in
 * Omni_Select, which sets current_row, highlights the row and scrolls it into view.
 */
#include "core/tables/list_tables.h"

#include "core/minidos/file_routines.h"
#include "core/preferences.h"
#include "core/tables/decor.h"
#include "core/tables/panel.h"
#include "platform/desktop/desktop.h"
#include "platform/text/codepage.h"
#include "platform/window/gdi.h"
#include "platform/window/window.h"

#include <algorithm>
#include <cstring>

namespace qx {
namespace {

bool usable(const Table* table) { return table && table->handle != 0; }

// Uses decor's header height once Init_Advisory_Metrics has made it positive; otherwise it
// computes the same 8-point formula, so tables made before decor is set up still get a sensible
// height.
int common_header_height()
{
    const int kept = decor().header_height;
    return kept > 0 ? kept : Points_To_Pixels(8) + 3;
}

// One pixel less padding than advisory rows, with 18 as the floor. At 96 pixels per inch, 12
// points gives 16 + 6 - 1 = 21, while 9 points gives 16 and is raised to 18.
int table_row_height(int points) { return std::max(18, Points_To_Pixels(points) + Row_Padding(points) - 1); }

plat::LogFont font_of(const char* face, int points, int weight)
{
    plat::LogFont font;
    font.set_face(face);
    font.height = -Points_To_Pixels(points);
    font.weight = weight;
    return font;
}

// Turns pixels into horizontal dialog units, the unit column widths are given in; with a base unit
// of 8, 200 pixels become 100 units.
int to_units(int pixels) { return plat::mul_div(pixels, 4, plat::dialog_base_unit_x()); }

// Copies at most size-1 bytes and always writes a terminator, so size must be at least 1; bytes
// after the terminator are left as they were.
void copy_text(char* out, size_t size, const std::string& text)
{
    const size_t n = std::min(text.size(), size - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

// The include table's column spans the panel, less the scroll bar while it is shown.
void fit_include_column(Include_SimpleTable* t)
{
    // The outer window width of the panel, borders included, is the width measured.
    const int width = plat::window_rect(t->panel).width();
    if (t->scroll_bar_shown) {
        t->table.Show_Vertical_Scroll_Bar();
        t->table.Set_Column_Width(0, to_units(width - plat::vertical_scroll_bar_width()));
    } else {
        t->table.Hide_Vertical_Scroll_Bar();
        t->table.Set_Column_Width(0, to_units(width));
    }
}

// An all-zero row record, used both to lay blank rows and to clear the row after the last name.
const char kBlankIncludeRow[kIncludeRowBytes] = {};

void lay_include_rows(Include_SimpleTable* t) { t->table.Append_Rows(kIncludeBlankRows, kBlankIncludeRow); }

}  // namespace

std::unique_ptr<Include_SimpleTable> Create_Include_Table(plat::Hwnd owner, plat::Hwnd panel)
{
    auto t = std::make_unique<Include_SimpleTable>();
    t->panel = panel;
    // The panel gets a border and drops out of the tab order; the table inside is what the user
    // works with.
    plat::set_window_style(panel, (plat::window_style(panel) | plat::WS_BORDER) & ~plat::WS_TABSTOP);
    t->table.Create(panel, plat::WS_CHILD | plat::WS_VISIBLE);
    // When the table window could not be made, the object is still returned. Every Include_
    // routine checks usable() and does nothing for it.
    if (!usable(&t->table))
        return t;
    const plat::Rect area = plat::client_rect(panel);
    plat::move_window(t->table.handle, {-1, -1, -1 + area.width() - 2, -1 + area.height() - 2});
    t->font_points = 8;
    t->font = font_of("Arial", t->font_points, plat::FW_NORMAL);
    t->row_height = table_row_height(t->font_points);
    // Half again the common height; it is used only to work out rows_to_show, since the table's
    // own header is set to 1 pixel below.
    t->header_height = common_header_height() * 3 / 2;
    t->table.Set_Cell_Font(t->font);
    t->table.Set_Row_Height(t->row_height);
    t->table.Set_Column_Count(1);
    // The single column holds the whole row record, kIncludeRowBytes bytes.
    t->table.Define_Untitled_Column(0, static_cast<int>(sizeof t->row));
    t->table.Set_Column_Flag_2000(0);
    // The rows are names of files, shown as they are written.
    t->table.Show_Names_In_Column(0);
    t->table.Set_Header_Height(1);
    t->table.Set_Options(plat::dtbl::kOptionPlain);
    t->table.Set_Table_Colors(t->normal);
    // Blank rows are laid before the column is fitted, so the table has rows to show at its first
    // paint.
    lay_include_rows(t.get());
    fit_include_column(t.get());
    return t;
}

void Include_Table_Clear(Include_SimpleTable* t)
{
    if (!t || !usable(&t->table))
        return;
    t->table.Clear_Rows();
    lay_include_rows(t);
}

void Include_Table_Resize(Include_SimpleTable* t, int height)
{
    if (!t || !usable(&t->table))
        return;
    // For example, with a height of 200, a header of 15 and rows of 18, (185/18) - 1 = 9 rows.
    t->rows_to_show = (height - t->header_height) / t->row_height - 1;
    const int width = plat::window_rect(t->panel).width();
    plat::move_window(t->table.handle, {-1, -1, -1 + width - 2, -1 + height - 2});
    fit_include_column(t);
}

namespace {

// Every file's row in its colour, `highlighted` (when a row) in the highlight.
void colour_include_rows(Include_SimpleTable* t, int highlighted)
{
    for (int r = 0; r < t->items; ++r) {
        t->table.Select_Row(r);
        // The highlight takes precedence over own_row; only rows 0 to items-1 are recoloured.
        t->table.Set_Row_Colors(r == highlighted ? t->highlight : r == t->own_row ? t->own : t->normal);
    }
}

}  // namespace

void Include_Table_Fill(Include_SimpleTable* t, const std::vector<std::string>& paths)
{
    if (!t || !usable(&t->table))
        return;
    t->items = static_cast<int>(paths.size());
    // One empty row follows the names; rows beyond the laid ones are laid first.
    while (t->table.last_row < t->items)
        t->table.Append_Rows(1, kBlankIncludeRow);
    for (int i = 0; i < t->items; ++i) {
        std::string folder, name, extension;
        Split_File_Name(paths[static_cast<size_t>(i)], folder, name, extension);
        // The row is filled with spaces first; copy_text then writes the name and its terminator,
        // so the rest of the record stays spaces.
        std::memset(t->row, ' ', sizeof t->row);
        // Only the name part from Split_File_Name is shown, cut by utf8_prefix to at most
        // kIncludeNameLength characters.
        copy_text(t->row, sizeof t->row, std::string(plat::utf8_prefix(name, kIncludeNameLength)));
        t->table.Put_Row(i, t->row);
    }
    t->table.Put_Row(t->items, kBlankIncludeRow);
    // With -1 no row matches the highlight, so each row gets own or normal.
    colour_include_rows(t, -1);
    t->table.Select_Row(0);
}

void Include_Table_Highlight(Include_SimpleTable* t, int row)
{
    if (!t || !usable(&t->table))
        return;
    colour_include_rows(t, row);
    t->table.Select_Row(row);
    t->table.Scroll_To_Row(row);
}

int Include_Table_Height(Include_SimpleTable* t, int wanted)
{
    if (!t || !usable(&t->table))
        return 20;
    // The full height is all rows plus half a row. For example, 10 items of 18 pixels give 189:
    // asking for 150 shows the scroll bar and answers 150, while asking for 300 hides it and
    // answers 189.
    const int full = t->items * t->row_height + t->row_height / 2;
    int height;
    if (wanted < full) {
        t->scroll_bar_shown = true;
        height = wanted;
    } else {
        t->scroll_bar_shown = false;
        height = full;
    }
    // The column is refitted because showing or hiding the scroll bar changes the width left for
    // it; the answer is never below 20.
    fit_include_column(t);
    return std::max(height, 20);
}

OmniState& omni_state()
{
    // A single state shared by every panel table, so its count of laid rows is kept once for the
    // unit.
    static OmniState state;
    return state;
}

void reset_omni_state() { omni_state() = OmniState{}; }

namespace {

bool omni_usable(const Full_Table* t) { return t && usable(&t->table); }

void lay_omni_rows(Full_Table* t)
{
    static const OmniRow blank{};
    t->table.Append_Rows(kOmniRowsPerLay, &blank);
}

template <typename T>
std::unique_ptr<T> create_panel_table(plat::Hwnd owner)
{
    auto t = std::make_unique<T>();
    const plat::Rect area = plat::client_rect(owner);
    // The panel passes its table's notifications on to whoever listens to the panel table.
    T* self = t.get();
    t->panel = Create_Panel(owner, {0, 0, area.width(), area.height()}, plat::WS_BORDER | plat::WS_TABSTOP,
                            [self](plat::Hwnd, plat::MessageId m, plat::WParam w, plat::LParam l) {
                                // Under the WM_COMMAND convention the control's handle arrives in
                                // lParam and its notification code in the high word of wParam;
                                // only notifications from this panel's own table are passed on.
                                if (m == plat::WM_COMMAND && self->table.handle &&
                                    static_cast<plat::Hwnd>(l) == self->table.handle && self->on_notify)
                                    self->on_notify(static_cast<std::uint16_t>((w >> 16) & 0xFFFF));
                                return plat::LResult{0};
                            });
    t->page_rows = kOmniRowsPerLay;
    t->last_row = -1;
    t->current_row = -1;
    t->table.Create(t->panel, plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_BORDER | plat::WS_VSCROLL);
    // Setup_Columns is virtual and runs after the object is fully built, so the move or text
    // layout is chosen by the created type.
    if (usable(&t->table))
        t->Setup_Columns();
    return t;
}

// Takes the row out and inserts it at the target index among the remaining rows. Moving row 0 down
// in A,B,C deletes A to give B,C, then inserts at 1 to give B,A,C.
void put_moved_row(Full_Table* t, int from, int to)
{
    OmniRow row{};
    t->table.Get_Row(from, &row);
    t->table.Delete_Row(from);
    t->table.Insert_Row(to, &row);
    Omni_Select(t, to);
}

bool has_current(const Full_Table* t) { return omni_usable(t) && t->current_row >= 0; }

}  // namespace

void Full_Table::setup(bool text_table)
{
    header_height = common_header_height() * 3 / 2;
    font_points = 10;
    font = font_of("MS Sans Serif", font_points, plat::FW_NORMAL);
    row_height = table_row_height(font_points);
    table.Set_Cell_Font(font);
    table.Set_Row_Height(row_height);
    table.Set_Column_Count(3);
    table.Define_Hidden_Column(0);
    if (text_table) {
        // The text table hides the short form and shows the expansion untitled; its header is 1
        // pixel high below.
        table.Define_Hidden_Text_Column(1, static_cast<int>(sizeof(OmniRow::short_form)));
        table.Define_Untitled_Column(2, static_cast<int>(sizeof(OmniRow::text)));
    } else {
        // Column 1 is short_units + 12 wide, and Table_for_Move::Fit_Columns gives column 2 the
        // panel width minus the same amount, so the two fill the panel.
        table.Define_Sized_Column(1, "Short", preferences().short_units + 12,
                                  static_cast<int>(sizeof(OmniRow::short_form)));
        table.Define_Text_Column(2, "Expansion", static_cast<int>(sizeof(OmniRow::text)));
    }
    for (int col = 0; col < 3; ++col)
        table.Set_Column_Flag_2000(col);
    Apply_Header_Colors(&table);
    Apply_Header_Font(&table);
    table.Set_Header_Height(text_table ? 1 : header_height);
    // Blank rows are laid before fitting and showing, so the table opens with its first batch of
    // 60 rows ready.
    lay_omni_rows(this);
    Fit_Columns();
    table.Set_Options(plat::dtbl::kOptionPlain);
    table.Set_Table_Colors(kOmniTableColors);
    table.Show();
}

void Table_for_Move::Setup_Columns() { setup(false); }
void Table_for_Text::Setup_Columns() { setup(true); }

void Table_for_Move::Fit_Columns()
{
    const int width = to_units(plat::window_rect(panel).width());
    // The expansion column is at least 1 unit wide even when the panel is narrower than the short
    // column.
    table.Set_Column_Width(2, std::max(1, width - (preferences().short_units + 12)));
}

void Table_for_Text::Fit_Columns() { table.Set_Column_Width(2, std::max(1, to_units(plat::window_rect(panel).width()))); }

std::unique_ptr<Table_for_Move> Create_Move_Table(plat::Hwnd owner) { return create_panel_table<Table_for_Move>(owner); }
std::unique_ptr<Table_for_Text> Create_Text_Table(plat::Hwnd owner) { return create_panel_table<Table_for_Text>(owner); }

void Omni_Clear(Full_Table* t)
{
    if (!omni_usable(t))
        return;
    t->table.Clear_Rows();
    lay_omni_rows(t);
    t->last_row = -1;
    t->current_row = -1;
    // Matches the 60 rows just laid; since the count is shared, clearing any panel table resets it
    // for all.
    omni_state().last_laid_row = kOmniRowsPerLay - 1;
}

namespace {

bool add_row(Full_Table* t, int number, const std::string& short_form, const std::string& expansion)
{
    OmniRow row{};
    row.number = number;
    copy_text(row.short_form, sizeof row.short_form, short_form);
    copy_text(row.text, sizeof row.text, expansion);
    // Rows are filled in order: each entry goes to the row after the last filled one.
    ++t->last_row;
    t->table.Put_Row(t->last_row, &row);
    // When 10 or fewer laid rows remain past the last filled row, 60 more are laid. For example,
    // with the last laid row at 59, filling row 49 leaves 10, so rows up to 119 get laid.
    if (omni_state().last_laid_row - t->last_row <= 10) {
        lay_omni_rows(t);
        omni_state().last_laid_row += kOmniRowsPerLay;
    }
    return true;
}

}  // namespace

bool Omni_Add_Entry(Full_Table* t, int number, const std::string& short_form, const std::string& expansion)
{
    // Nothing is added and false is answered when either text is empty; a short form longer than
    // 63 bytes or an expansion longer than 999 is cut.
    if (!omni_usable(t) || short_form.empty() || expansion.empty())
        return false;
    return add_row(t, number, short_form, expansion);
}

bool Omni_Add_Text(Full_Table* t, int number, const std::string& expansion)
{
    if (!omni_usable(t) || expansion.empty())
        return false;
    // A text entry has an empty short form, which the text table keeps hidden.
    return add_row(t, number, "", expansion);
}

int Omni_Row_Number(Full_Table* t, int row)
{
    if (!omni_usable(t))
        return 0;
    OmniRow record{};
    t->table.Get_Row(row, &record);
    // Answers 0 both for a missing table and for a blank laid row.
    return record.number;
}

const std::string& Omni_Row_Text(Full_Table* t, int row)
{
    // The answer refers to one shared buffer, so the next call overwrites text a caller still
    // holds.
    std::string& text = omni_state().row_text;
    text.clear();
    if (omni_usable(t)) {
        OmniRow record{};
        t->table.Get_Row(row, &record);
        // strnlen stops at the record's end, so an expansion that fills all 1000 bytes is still
        // read safely.
        text.assign(record.text, strnlen(record.text, sizeof record.text));
    }
    return text;
}

int Omni_Current_Row(const Full_Table* t) { return t ? t->current_row : -1; }
int Omni_Last_Row(const Full_Table* t) { return t ? t->last_row : -1; }

void Omni_Move_Up(Full_Table* t)
{
    // Moving up needs a current row inside the filled range that is not already the first.
    if (has_current(t) && t->current_row > 0 && t->current_row <= t->last_row)
        put_moved_row(t, t->current_row, t->current_row - 1);
}

void Omni_Move_Down(Full_Table* t)
{
    if (has_current(t) && t->current_row < t->last_row)
        put_moved_row(t, t->current_row, t->current_row + 1);
}

void Omni_Move_Top(Full_Table* t)
{
    if (has_current(t) && t->current_row > 0 && t->current_row <= t->last_row)
        put_moved_row(t, t->current_row, 0);
}

void Omni_Move_Bottom(Full_Table* t)
{
    if (has_current(t) && t->current_row < t->last_row)
        put_moved_row(t, t->current_row, t->last_row);
}

void Omni_Delete_Row(Full_Table* t)
{
    // Deleting needs a current row within the filled rows; blank laid rows are not touched.
    if (!has_current(t) || t->current_row > t->last_row)
        return;
    const int row = t->current_row;
    t->table.Delete_Row(row);
    --t->last_row;
    // The selection moves to the row above. When row 0 is deleted, the new row 0 is selected, or
    // current_row becomes -1 if no filled rows remain.
    if (row > 0)
        Omni_Select(t, row - 1);
    else if (t->last_row < 0)
        t->current_row = -1;
    else
        Omni_Select(t, 0);
}

void Omni_Go_First(Full_Table* t)
{
    if (omni_usable(t) && t->last_row >= 0)
        Omni_Select(t, 0);
}

void Omni_Go_Last(Full_Table* t)
{
    if (omni_usable(t) && t->last_row >= 0)
        Omni_Select(t, t->last_row);
}

void Omni_Go_Next(Full_Table* t)
{
    if (omni_usable(t) && t->current_row < t->last_row)
        Omni_Select(t, t->current_row + 1);
}

void Omni_Go_Previous(Full_Table* t)
{
    if (omni_usable(t) && t->current_row > 0)
        Omni_Select(t, t->current_row - 1);
}

void Omni_Page_Up(Full_Table* t)
{
    if (omni_usable(t) && t->last_row >= 0)
        Omni_Select(t, std::max(0, t->current_row - t->page_rows));
}

void Omni_Page_Down(Full_Table* t)
{
    // With no current row, paging starts from row 0. For example, current row 5, page 20 and last
    // row 12 give min(12, 25) = 12.
    if (omni_usable(t) && t->last_row >= 0)
        Omni_Select(t, std::min(t->last_row, std::max(t->current_row, 0) + t->page_rows));
}

void Omni_Select(Full_Table* t, int row)
{
    if (!omni_usable(t))
        return;
    // The row is not checked against last_row; callers pass rows in range.
    t->current_row = row;
    t->table.Highlight_Row(row);
    const int top = t->table.Top_Row();
    const int visible = std::max(1, t->table.Visible_Row_Count());
    // For example, with top row 10 and 15 visible rows, rows 10 to 24 show; selecting row 30 sets
    // the top to 16.
    if (top > row)
        t->table.Set_Top_Row(row);
    else if (row > top + visible - 1)
        t->table.Set_Top_Row(row - visible + 1);  // the row comes in at the foot of the page
}

void Omni_Mark_Row(Full_Table* t, int row)
{
    if (!omni_usable(t))
        return;
    // Colours the given row with the marked colours without making it the current row.
    t->table.Select_Row(row);
    t->table.Set_Row_Colors(kOmniMarkedRow);
}

void Omni_Focus(Full_Table* t)
{
    if (omni_usable(t))
        plat::set_focus(t->table.handle);
}

void Omni_Resize(Full_Table* t, int width, int height)
{
    if (!omni_usable(t))
        return;
    // Same page-size formula as Include_Table_Resize; the table is 4 pixels smaller than the panel
    // in each direction.
    t->page_rows = (height - t->header_height) / t->row_height - 1;
    plat::move_window(t->panel, {0, 0, width, height});
    plat::move_window(t->table.handle, {0, 0, std::max(0, width - 4), std::max(0, height - 4)});
    t->Fit_Columns();
}

void Omni_Fit_Rows(Full_Table* t)
{
    if (!omni_usable(t))
        return;
    t->page_rows = t->table.Visible_Row_Count();
    const int fit = plat::work_area().height() / std::max(1, t->row_height);
    // Sets the scroll range to the larger of a work-area's worth of rows and the filled rows, plus
    // half a work area. For example, 1000 pixels at 20 per row gives 50, and with 80 filled rows
    // the range is 80 + 25 = 105.
    t->table.Set_Scroll_Rows(std::max(fit, t->last_row + 1) + fit / 2);
}

// Appends in place and returns the same string, so calls can be chained.
std::string& Str_Cat(std::string& destination, const std::string& source) { return destination += source; }

}  // namespace qx
