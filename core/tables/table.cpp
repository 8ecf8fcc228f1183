/*
 * Wraps one table control window: every operation becomes a message through send, which sends
 * nothing and yields 0 when no handle was made. Many row, cell and colour messages act on the
 * control's current selection. Such operations send kSelect first, and a later message with no
 * target of its own acts on whatever was selected last. Flag and option changes read the control's
 * bits and write them back changed. The fields keep a local account of rows added, the highlight
 * and the last colour record, which the row operations update alongside the messages.
 */
#include "core/tables/table.h"

#include "platform/dialogs/message_box.h"
#include "platform/window/message_queue.h"
#include "platform/window/window.h"

namespace qx {
namespace {

using namespace plat::dtbl;
using plat::LParam;
using plat::WParam;

// OR'd into every style that Create is given.
constexpr std::uint32_t kControlStyles = 0xF0;
constexpr int kDefaultColumnWidth = 36;
// Length marker that tells define_column to send no length message at all.
constexpr int kNoLength = -1;

template <class T>
LParam address(const T* p)
{
    // The pointer travels as the integer message argument; what it points to must stay alive while
    // the control may read it.
    return reinterpret_cast<LParam>(p);
}

// Both ends are inclusive.
bool in_range(plat::LResult r, plat::LResult low, plat::LResult high) { return r >= low && r <= high; }

}  // namespace

plat::LResult Table::send(plat::MessageId message, WParam wparam, LParam lparam) const
{
    // A zero handle answers every query with 0, and each query then maps that 0 through its own
    // range check.
    return handle ? plat::send_message(handle, message, wparam, lparam) : 0;
}

void Table::Create(plat::Hwnd parent_window, std::uint32_t styles)
{
    parent = parent_window;
    // The control fills the parent's client area from its top-left corner.
    plat::Rect area = plat::client_rect(parent_window);
    plat::WindowSpec spec;
    spec.class_name = kClassName;
    spec.parent = parent_window;
    spec.style = styles | kControlStyles;
    spec.rect = plat::Rect{0, 0, area.width(), area.height()};
    handle = plat::create_window(spec);
    // On failure handle stays 0, so every later operation on this object sends nothing.
    if (!handle)
        plat::message_box(parent_window, "Table handle not established!", "Error", plat::MB_OK | plat::MB_ICONHAND);
}

void Table::Show()
{
    if (!handle)
        return;
    plat::show_window(handle, plat::SW_SHOW);
    // Shown first, then refreshed so the control draws its contents.
    send(kRefresh);
}

void Table::Redraw_Off() { send(plat::WM_SETREDRAW, 0, 0); }
void Table::Redraw_On() { send(plat::WM_SETREDRAW, 1, 0); }
void Table::Refresh() { send(kRefresh); }

void Table::Set_Column_Count(int count) { send(kSetColumnCount, static_cast<WParam>(count), 0); }

void Table::define_column(int col, std::uint32_t attributes, int length, int width, const std::string* title,
                          std::uint32_t flags)
{
    WParam c = static_cast<WParam>(col);
    send(kSetColumnAttributes, c, attributes);
    // Attributes always go first and flags last. Length, width and title are each sent only when
    // given: kNoLength, a negative width or a null title skips that message.
    if (length != kNoLength)
        send(kSetColumnLength, c, length);
    if (width >= 0)
        send(kSetColumnWidth, c, width);
    if (title)
        send(kSetColumnTitle, c, address(title->c_str()));
    send(kSetColumnFlags, c, flags);
}

void Table::Define_Text_Column(int col, const std::string& title, int length)
{
    // Titled text column at the default width of 36.
    define_column(col, kAttrText, length, kDefaultColumnWidth, &title, kFlagTitled);
}

void Table::Define_Untitled_Column(int col, int length)
{
    define_column(col, kAttrText, length, kDefaultColumnWidth, nullptr, 0);
}

void Table::Define_Sized_Column(int col, const std::string& title, int width, int length)
{
    define_column(col, kAttrText, length, width, &title, kFlagSized);
}

// Integer column with no length, width or title of its own, hidden from the start.
void Table::Define_Hidden_Column(int col) { define_column(col, kAttrInteger, kNoLength, -1, nullptr, kFlagHidden); }

void Table::Define_Hidden_Text_Column(int col, int length)
{
    define_column(col, kAttrText, length, -1, nullptr, kFlagHidden);
}

// Like Define_Sized_Column, but flagged with kFlag322 in place of kFlagSized.
void Table::Define_Flag322_Column(int col, const std::string& title, int width, int length)
{
    define_column(col, kAttrText, length, width, &title, kFlag322);
}

void Table::Define_Flag322_Unbounded_Column(int col, const std::string& title, int width)
{
    // Unbounded attribute, so no length is sent; only width, title and kFlag322 are.
    define_column(col, kAttrUnbounded, kNoLength, width, &title, kFlag322);
}

void Table::Set_Column_Title(int col, const std::string& title)
{
    send(kSetColumnTitle, static_cast<WParam>(col), address(title.c_str()));
}

void Table::Set_Column_Width(int col, int width) { send(kSetColumnWidth, static_cast<WParam>(col), width); }

void Table::change_column_flags(int col, std::uint32_t set, std::uint32_t clear)
{
    // Read-modify-write: bits in set are added, then bits in clear removed, so clear wins when a
    // bit is in both.
    auto flags = static_cast<std::uint32_t>(send(kGetColumnFlags, static_cast<WParam>(col), 0));
    send(kSetColumnFlags, static_cast<WParam>(col), (flags | set) & ~clear);
}

void Table::Set_Column_Flag_2000(int col) { change_column_flags(col, kFlag2000, 0); }
void Table::Show_Names_In_Column(int col) { send(kSetColumnNames, static_cast<plat::WParam>(col), 0); }
void Table::Show_Column(int col) { change_column_flags(col, 0, kFlagHidden); }
void Table::Hide_Column(int col) { change_column_flags(col, kFlagHidden, 0); }

void Table::Size_Row_Number_Column()
{
    // The row-number column gets the width of two characters and the row-number flag in place of
    // its old flags.
    send(kSetColumnWidth, kRowNumberColumn, Two_Char_Width());
    send(kSetColumnFlags, kRowNumberColumn, kFlagRowNumbers);
}

int Table::Two_Char_Width() const
{
    // Converts the pixel width of "20" in the default font to dialog units and adds 1. For
    // example, 14 pixels with a base unit of 7 gives mul_div(14, 4, 7) = 8, then 9.
    return plat::mul_div(plat::default_font_text_width("20"), 4, plat::dialog_base_unit_x()) + 1;
}

void Table::change_options(std::uint32_t set, std::uint32_t clear)
{
    // The same read-modify-write as for column flags. Set_Options goes through here with nothing
    // to clear, so it only ever adds bits.
    auto bits = static_cast<std::uint32_t>(send(kGetOptions));
    send(kSetOptions, 0, (bits | set) & ~clear);
}

void Table::Show_Vertical_Scroll_Bar() { change_options(kOptionVerticalScrollBar, 0); }
void Table::Hide_Vertical_Scroll_Bar() { change_options(0, kOptionVerticalScrollBar); }
void Table::Show_Row_Number_Column() { change_options(kOptionRowNumbers, 0); }
void Table::Hide_Row_Number_Column() { change_options(0, kOptionRowNumbers); }
void Table::Set_Options(std::uint32_t bits) { change_options(bits, 0); }

void Table::Set_Cell_Font(const plat::LogFont& font) { send(kSetCellFont, 0, address(&font)); }

void Table::Set_Cell_Font_Object(FontHandle font)
{
    if (font)
        Set_Cell_Font(*font);
}

void Table::Set_Header_Font(const plat::LogFont& font) { send(kSetHeaderFont, 0, address(&font)); }
void Table::Set_Header_Option() { send(kSetHeaderOption, 0, kHeaderOption); }
void Table::Set_Number_Font(const plat::LogFont& font) { send(kSetNumberFont, 0, address(&font)); }
void Table::Set_Row_Height(int pixels) { send(kSetRowHeight, static_cast<WParam>(pixels), 0); }

void Table::Set_Header_Height(int pixels)
{
    Select_Header();
    send(kSetHeaderHeight, 0, pixels);
}

void Table::Set_Table_Colors(const ColorRecord& record)
{
    // The record is copied into the member first, so the address sent points at an object that
    // lives as long as this Table.
    colors = record;
    send(kSetTableColors, 0, address(&colors));
}

void Table::Set_Row_Colors(const ColorRecord& record)
{
    colors = record;
    send(kSetRowColors, 0, address(&colors));
}

void Table::Set_Number_Colors(const ColorRecord& record)
{
    colors = record;
    send(kSetNumberColors, 0, address(&colors));
}

void Table::Set_Alternating_Row_Colors(const ColorRecord& odd_index, const ColorRecord& even_index)
{
    // Rows 0 up to no_highlight_row - 1, so the default of -1 colours nothing. Row 0 counts as
    // even and takes even_index.
    for (int r = 0; r < no_highlight_row; ++r) {
        Select_Row(r);
        colors = (r % 2 == 0) ? even_index : odd_index;
        send(kSetRowColors, 0, address(&colors));
    }
}

void Table::Set_Cell_Color(int row, int col, plat::ColorRef colour)
{
    // Selecting the cell makes it the target of the colour message that follows.
    Select_Cell(row, col);
    send(kSetCellColor, 0, static_cast<LParam>(colour));
}

void Table::Set_Cell_Picture(int row, int col, plat::WParam picture)
{
    Select_Cell(row, col);
    send(kSetCellPicture, picture, 0);
}

// kSelect takes the column (or kWholeRow) in wparam and the row in lparam; Select_Column sends row
// 0.
void Table::Select_Header() { send(kSelect, kWholeRow, kHeaderRow); }
void Table::Select_Row(int row) { send(kSelect, kWholeRow, row); }
void Table::Select_Column(int col) { send(kSelect, static_cast<WParam>(col), 0); }
void Table::Select_Cell(int row, int col) { send(kSelect, static_cast<WParam>(col), row); }
void Table::Select_All_Rows() { send(kSelect, kWholeRow, kAllRows); }
void Table::Set_Cursor_Cell(int row, int col) { send(kSetCursor, static_cast<WParam>(col), row); }

void Table::Append_Rows(int count, const void* record)
{
    for (int i = 0; i < count; ++i) {
        // Each copy of the same record is appended separately, and last_row counts every one of
        // them.
        send(kAddRow, kAppend, address(record));
        ++last_row;
    }
}

void Table::Insert_Row(int row, const void* record)
{
    // last_row changes before the message whatever the control does with it, so it counts
    // requests, not confirmed rows.
    ++last_row;
    Select_Row(row);
    send(kAddRow, kInsertBefore, address(record));
}

void Table::Delete_Row(int row)
{
    // Lowered before the row goes, just as Insert_Row raises it before it is added.
    --last_row;
    Select_Row(row);
    send(kDeleteRow);
}

void Table::Get_Row(int row, void* record)
{
    Select_Row(row);
    send(kReadRow, 0, address(record));
}

void Table::Put_Row(int row, const void* record)
{
    Select_Row(row);
    send(kWriteRow, 0, address(record));
}

// Writes to whatever row the last selection chose.
void Table::Put_Selected_Row(const void* record) { send(kWriteRow, 0, address(record)); }

void Table::Clear_Rows()
{
    // The fields go back to the values the class starts with.
    last_row = -1;
    highlighted_row = no_highlight_row;
    last_usable_row = 7;
    send(kDeleteAllRows);
    // Leaves the selection on all rows, so later colour messages do not act on a deleted row.
    Select_All_Rows();
}

void Table::Set_Highlight(int row, bool on) { send(kHighlightRow, on ? 1 : 0, row); }

void Table::Highlight_Row(int row)
{
    // The highlight is kept only for a row this object has added and only when the control answers
    // 0. For example, with last_row 4 a request for row 5 clears the highlight instead.
    if (row >= 0 && row <= last_row && send(kHighlightRow, 1, row) == 0) {
        highlighted_row = row;
        return;
    }
    Clear_Highlight();
}

void Table::Clear_Highlight()
{
    // Nothing to do when nothing is highlighted. Otherwise the highlight is moved to
    // no_highlight_row.
    if (highlighted_row == no_highlight_row)
        return;
    highlighted_row = no_highlight_row;
    send(kHighlightRow, 1, no_highlight_row);
}

void Table::Set_No_Highlight_Row(int row) { no_highlight_row = row; }

void Table::Set_Top_Row(int row)
{
    send(kSetTopRow, 0, row);
    // Leaves the selection on all rows after the top row moves.
    Select_All_Rows();
}

void Table::Scroll_To_Row(int row) { send(kScrollIntoView, 0, row); }
void Table::Set_Scroll_Rows(int rows) { send(kSetScrollRows, 0, rows); }

int Table::Top_Row() const
{
    plat::LResult r = send(kGetTopRow);
    // Answers outside 0..31999, including the 0 of a missing handle, become row 0.
    return in_range(r, 0, 31999) ? static_cast<int>(r) : 0;
}

int Table::Current_Row() const
{
    plat::LResult r = send(kGetCursorRow);
    return in_range(r, 0, 31999) ? static_cast<int>(r) : 0;
}

int Table::Visible_Row_Count() const
{
    plat::LResult r = send(kGetVisibleRows);
    // Valid answers start at 1, so 0 means the control gave nothing usable.
    return in_range(r, 1, 31999) ? static_cast<int>(r) : 0;
}

int Table::Clicked_Row()
{
    plat::LResult r = send(kGetClickedRow);
    // Answers from -3 to 31999 are kept as the highlighted row and returned. -4 is returned as is
    // and anything else as -5, and in both cases the highlight is reset.
    if (in_range(r, -3, 31999)) {
        highlighted_row = static_cast<int>(r);
        return highlighted_row;
    }
    highlighted_row = no_highlight_row;
    return r == -4 ? -4 : -5;
}

int Table::Clicked_Column() const
{
    plat::LResult r = send(kGetClickedColumn);
    // Any negative answer becomes -6.
    return r >= 0 ? static_cast<int>(r) : -6;
}

}  // namespace qx
