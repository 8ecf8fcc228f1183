/*
 * Carries out the table's window messages against its TableModel and keeps any attached view
 * informed. handle is the single entry: lifecycle and query messages are answered in place, input
 * goes to handle_input, row edits to handle_row_message, and everything else to
 * handle_look_message. Messages that act on a row or cell use the target last stored by kSelect,
 * so a caller selects first and then reads, writes or colours. Most changes end in changed(),
 * which repaints through the view only while redraw is on. Clicks, keys and focus are also
 * reported to the parent as WM_COMMAND notifications.
 */
#include "platform/libs/dtbl32/table_control.h"

#include "platform/window/message_queue.h"

#include <algorithm>

namespace plat::dtbl {
namespace {

constexpr std::uint32_t kVkPrior = 0x21;
constexpr std::uint32_t kVkNext = 0x22;
constexpr std::uint32_t kVkEnd = 0x23;
constexpr std::uint32_t kVkHome = 0x24;
constexpr std::uint32_t kVkUp = 0x26;
constexpr std::uint32_t kVkDown = 0x28;

template <class T>
const T* record_at(LParam lparam)
{
    // The lParam is the address of a caller-owned record; every caller tests lParam for zero
    // before reading through it.
    return reinterpret_cast<const T*>(lparam);
}

}  // namespace

TableControl::TableControl(Hwnd self, Hwnd parent) : self_(self), parent_(parent) {}

int TableControl::target_row() const
{
    LParam r = model_.target.row;
    // kAllRows, kHeaderRow and rows made stale by deletions all count as none here.
    return (r >= 0 && r < static_cast<LParam>(model_.rows.size())) ? static_cast<int>(r) : -1;
}

void TableControl::changed()
{
    // With redraw off nothing is repainted; WM_SETREDRAW with a non-zero wParam calls changed()
    // again, so the view catches up in one repaint.
    if (view_ && model_.redraw)
        view_->model_changed();
}

void TableControl::notify(std::uint16_t code)
{
    // Without a parent the notification is dropped; sent synchronously, it has been handled by the
    // parent when this returns.
    if (parent_)
        send_message(parent_, WM_COMMAND, make_wparam(0, code), static_cast<LParam>(self_));
}

void TableControl::move_cursor(int row)
{
    int count = static_cast<int>(model_.rows.size());
    // An empty table ignores cursor moves.
    if (count == 0)
        return;
    model_.cursor_row = std::clamp(row, 0, count - 1);
    // Clamps into the rows and scrolls as little as keeps the cursor in view: with 20 visible rows
    // and top_row 0, moving to row 25 sets top_row to 6.
    int visible = std::max(1, model_.visible_row_count());
    if (model_.cursor_row < model_.top_row)
        model_.top_row = model_.cursor_row;
    else if (model_.cursor_row >= model_.top_row + visible)
        model_.top_row = model_.cursor_row - visible + 1;
    changed();
}

void TableControl::click(LParam point, std::uint16_t code)
{
    // Read as signed 16-bit words, so a point left of or above the table gives a negative x or y.
    int x = static_cast<std::int16_t>(loword(static_cast<std::uintptr_t>(point)));
    int y = static_cast<std::int16_t>(hiword(static_cast<std::uintptr_t>(point)));
    auto [row, column] = model_.hit_test(x, y);
    model_.last_click_row = row;
    model_.last_click_column = column;
    // A negative row leaves the cursor alone but is still recorded and notified; the cursor column
    // follows only a real column, never the row-number column.
    if (row >= 0) {
        model_.cursor_row = static_cast<int>(row);
        if (column >= 0 && column != kRowNumberColumn)
            model_.cursor_column = static_cast<int>(column);
    }
    changed();
    notify(code);
}

LResult TableControl::handle_row_message(MessageId message, WParam wparam, LParam lparam)
{
    auto& m = model_;
    // Resolved once, before the switch, from the current selection.
    int row = target_row();
    switch (message) {
    case kDeleteAllRows:
        m.rows.clear();
        // Cell pictures go with the rows; row and cell colours stay until kResetColors.
        m.cell_picture.clear();
        m.highlighted = -1;
        m.top_row = 0;
        m.cursor_row = 0;
        break;
    case kReadRow:
        if (row < 0 || !lparam)
            return -1;
        // Writes into the caller's buffer and returns 0 without repainting; -1 when no row is
        // selected or no buffer is given.
        m.row_to_record(m.rows[row], reinterpret_cast<unsigned char*>(lparam));
        return 0;
    case kWriteRow:
        if (row < 0 || !lparam)
            return -1;
        m.rows[row] = m.row_from_record(record_at<unsigned char>(lparam));
        break;
    case kAddRow: {
        // A null record adds an empty row. It goes at the end for kAppend or when no row is
        // selected; any other wParam inserts before the selected row. With row 3 selected the row
        // lands at 3, and a highlight on row 3 or later moves down one.
        Row added = lparam ? m.row_from_record(record_at<unsigned char>(lparam)) : m.empty_row();
        int at = static_cast<int>(m.rows.size());
        if (wparam != kAppend && row >= 0)
            at = row;
        m.rows.insert(m.rows.begin() + at, std::move(added));
        if (m.highlighted >= at)
            ++m.highlighted;
        changed();
        // Answers the new row's index.
        return at;
    }
    case kDeleteRow:
        if (row < 0)
            return -1;
        m.rows.erase(m.rows.begin() + row);
        // Keeps the highlight on the same record: deleting it clears it, deleting an earlier row
        // moves it up one. The cursor is pulled back to the new last row, or 0 when the table
        // empties.
        if (m.highlighted == row)
            m.highlighted = -1;
        else if (m.highlighted > row)
            --m.highlighted;
        m.cursor_row = std::min(m.cursor_row, std::max(0, static_cast<int>(m.rows.size()) - 1));
        m.clamp_top_row();
        break;
    case kHighlightRow: {
        int wanted = static_cast<int>(lparam);
        // Only the low byte of wParam switches on or off. Switching off clears the highlight only
        // when it is on the named row.
        bool on = (wparam & 0xFF) != 0;
        if (!on) {
            if (m.highlighted == wanted)
                m.highlighted = -1;
            changed();
            return 0;
        }
        // One row at a time: a row that does not exist leaves none highlighted.
        bool exists = wanted >= 0 && wanted < static_cast<int>(m.rows.size());
        m.highlighted = exists ? wanted : -1;
        changed();
        return exists ? 0 : 1;
    }
    default:
        return 0;
    }
    changed();
    return 0;
}

LResult TableControl::handle_look_message(MessageId message, WParam wparam, LParam lparam)
{
    auto& m = model_;
    const Target& t = m.target;
    switch (message) {
    case kSetTableColors:
        if (lparam)
            m.table_colors = *record_at<ColorRecord>(lparam);
        break;
    case kSetRowColors: {
        if (!lparam)
            return -1;
        ColorRecord colors = *record_at<ColorRecord>(lparam);
        // kAllRows copies the record to each row that exists now, so rows added later get none. A
        // non-negative row is coloured even if it does not exist yet; other negative targets
        // change nothing but still repaint.
        if (t.row == kHeaderRow)
            m.header_colors = colors;
        else if (t.row == kAllRows)
            for (int r = 0; r < static_cast<int>(m.rows.size()); ++r)
                m.row_colors[r] = colors;
        else if (t.row >= 0)
            m.row_colors[static_cast<int>(t.row)] = colors;
        break;
    }
    case kSetNumberColors:
        if (lparam)
            m.number_colors = *record_at<ColorRecord>(lparam);
        break;
    case kSetCellColors:
        // Needs a single cell: a real row and a column, not kWholeRow.
        if (lparam && t.row >= 0 && !t.whole_row())
            m.cell_colors[{static_cast<int>(t.row), static_cast<int>(t.column)}] = *record_at<ColorRecord>(lparam);
        break;
    case kSetCellColor:
        if (t.row >= 0 && !t.whole_row())
            m.cell_color[{static_cast<int>(t.row), static_cast<int>(t.column)}] = static_cast<ColorRef>(lparam);
        break;
    case kSetCellPicture:
        if (t.row >= 0 && !t.whole_row()) {
            const std::pair<int, int> cell{static_cast<int>(t.row), static_cast<int>(t.column)};
            // kPictureNone removes the entry, so the map holds only cells that show a picture.
            if (wparam == kPictureNone)
                m.cell_picture.erase(cell);
            else
                m.cell_picture[cell] = static_cast<std::uint32_t>(wparam);
        }
        break;
    case kResetColors:
        // Only row and cell colours go; table, header and number colours and cell pictures stay.
        m.row_colors.clear();
        m.cell_colors.clear();
        m.cell_color.clear();
        break;
    case kSetHeaderFont:
    case kSetNumberFont:
    case kSetCellFont: {
        if (!lparam)
            return -1;
        LogFont font = *record_at<LogFont>(lparam);
        (message == kSetHeaderFont ? m.header_font : message == kSetNumberFont ? m.number_font : m.cell_font) = font;
        break;
    }
    case kSetRowHeight:
        // Non-positive row heights are ignored, so row_height stays above zero; the header height
        // may be set to 0.
        if (static_cast<int>(wparam) > 0)
            m.row_height = static_cast<int>(wparam);
        break;
    case kSetHeaderHeight:
        if (lparam >= 0)
            m.header_height = static_cast<int>(lparam);
        break;
    case kSetHeaderOption:
        m.header_option = static_cast<std::uint32_t>(lparam);
        break;
    default:
        // Unknown messages answer 0 without repainting.
        return 0;
    }
    changed();
    return 0;
}

LResult TableControl::handle_input(MessageId message, WParam wparam, LParam lparam)
{
    auto& m = model_;
    switch (message) {
    case WM_LBUTTONDOWN: click(lparam, kNotifyClick); return 0;
    case WM_LBUTTONDBLCLK: click(lparam, kNotifyDoubleClick); return 0;
    case WM_RBUTTONDOWN: click(lparam, kNotifyContextClick); return 0;
    case WM_KEYDOWN: {
        m.last_key = static_cast<std::uint32_t>(wparam);
        // A page is the visible row count, at least 1.
        int page = std::max(1, m.visible_row_count());
        switch (m.last_key) {
        case kVkUp: move_cursor(m.cursor_row - 1); break;
        case kVkDown: move_cursor(m.cursor_row + 1); break;
        case kVkPrior: move_cursor(m.cursor_row - page); break;
        case kVkNext: move_cursor(m.cursor_row + page); break;
        case kVkHome: move_cursor(0); break;
        case kVkEnd: move_cursor(static_cast<int>(m.rows.size()) - 1); break;
        default: break;
        }
        // Every key, whether it moved the cursor or not, is kept for kGetLastKey and notified.
        notify(kNotifyKey);
        return 0;
    }
    case WM_MOUSEWHEEL: {
        // A notch (120) scrolls by the table's scroll step.
        int notches = static_cast<std::int16_t>(hiword(wparam)) / 120;
        m.top_row -= notches * m.scroll_rows;
        m.clamp_top_row();
        changed();
        return 0;
    }
    case WM_SETFOCUS: notify(kNotifyFocusGained); return 0;
    case WM_KILLFOCUS: notify(kNotifyFocusLost); return 0;
    default: return 0;
    }
}

LResult TableControl::handle(MessageId message, WParam wparam, LParam lparam)
{
    auto& m = model_;
    switch (message) {
    case WM_CREATE: return 0;
    case WM_DESTROY:
        // The view deletes itself in window_destroyed; view_ is cleared afterwards so no later
        // message reaches it.
        if (view_)
            view_->window_destroyed();
        view_ = nullptr;
        return 0;
    case WM_SIZE:
        // WM_SIZE's lParam carries the client width and height, which the model uses for its
        // visible row count.
        m.client_width = loword(static_cast<std::uintptr_t>(lparam));
        m.client_height = hiword(static_cast<std::uintptr_t>(lparam));
        if (view_)
            view_->place(window_rect(self_));
        changed();
        return 0;
    case WM_MOVE:
        if (view_)
            view_->place(window_rect(self_));
        return 0;
    case WM_SHOWWINDOW:
        if (view_)
            view_->set_shown(wparam != 0);
        return 0;
    case WM_SETREDRAW:
        m.redraw = wparam != 0;
        changed();
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_KEYDOWN:
    case WM_MOUSEWHEEL:
    case WM_SETFOCUS:
    case WM_KILLFOCUS: return handle_input(message, wparam, lparam);
    case kRefresh: changed(); return 0;
    case kGetOptions: return static_cast<LResult>(m.options);
    case kSetOptions:
        m.options = static_cast<std::uint32_t>(lparam);
        changed();
        return 0;
    case kSetColumnCount:
        // At most 1000 columns.
        m.set_column_count(std::min<WParam>(wparam, 1000));
        changed();
        return 0;
    case kGetColumnFlags: {
        Column* c = m.column(static_cast<std::uint32_t>(wparam));
        return c ? static_cast<LResult>(c->flags) : -1;
    }
    case kSetColumnFlags:
    case kSetColumnAttributes:
    case kSetColumnLength:
    case kSetColumnWidth:
    case kSetColumnTitle: {
        Column* c = m.column(static_cast<std::uint32_t>(wparam));
        if (!c)
            return -1;
        auto value = static_cast<std::uint32_t>(lparam);
        if (message == kSetColumnFlags)
            c->flags = value;
        else if (message == kSetColumnAttributes)
            c->attributes = value;
        else if (message == kSetColumnLength)
            c->length = std::min<std::uint32_t>(value, 1 << 20);
        else if (message == kSetColumnWidth)
            c->width = static_cast<int>(value);
        else
            c->title = lparam ? reinterpret_cast<const char*>(lparam) : "";
        m.fit_rows();
        changed();
        return 0;
    }
    case kGetTopRow: return m.top_row;
    case kSetTopRow:
        m.top_row = static_cast<int>(lparam);
        m.clamp_top_row();
        changed();
        return 0;
    case kGetCursorRow: return m.cursor_row;
    case kSetCursor:
        m.cursor_column = static_cast<int>(wparam);
        // Stored as given, without the clamping or scrolling that move_cursor does.
        m.cursor_row = static_cast<int>(lparam);
        changed();
        return 0;
    case kSelect:
        // Any wParam whose low 32 bits are negative counts as a whole-row column. lParam is kept
        // as given, so kAllRows and kHeaderRow reach the colour messages; selecting alone does not
        // repaint.
        m.target = Target{wparam == kWholeRow || static_cast<std::int32_t>(wparam) < 0 ? kWholeRow : wparam, lparam};
        return 0;
    case kGetVisibleRows: return m.visible_row_count();
    case kScrollIntoView: {
        int row = static_cast<int>(lparam);
        // Scrolls as move_cursor does but leaves the cursor; the clamp afterwards handles rows out
        // of range.
        int visible = std::max(1, m.visible_row_count());
        if (row < m.top_row)
            m.top_row = row;
        else if (row >= m.top_row + visible)
            m.top_row = row - visible + 1;
        m.clamp_top_row();
        changed();
        return 0;
    }
    case kSetScrollRows:
        // At least 1. Only later wheel turns and the scroll bar's step use it, so nothing is
        // repainted.
        m.scroll_rows = std::max(1, static_cast<int>(lparam));
        return 0;
    case kGetClickedRow: return m.last_click_row;
    case kGetClickedColumn: return m.last_click_column;
    case kGetLastKey: return m.last_key;
    case kAnswerNotification: return 0;
    // The model's address, valid for as long as this control lives.
    case kInspectModel: return reinterpret_cast<LResult>(&model_);
    case kSetColumnNames: {
        Column* c = m.column(static_cast<std::uint32_t>(wparam));
        if (!c)
            return -1;
        // Nothing clears the flag once it is set.
        c->names = true;
        changed();
        return 0;
    }
    case kDeleteAllRows:
    case kReadRow:
    case kWriteRow:
    case kAddRow:
    case kDeleteRow:
    case kHighlightRow: return handle_row_message(message, wparam, lparam);
    // Everything else, colours and fonts included, goes to handle_look_message, which answers 0 to
    // messages it does not know.
    default: return handle_look_message(message, wparam, lparam);
    }
}

}  // namespace plat::dtbl
