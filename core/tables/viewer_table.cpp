/*
 * Shows one glossary's words followed by its phrases as a single run of indexes in a fixed number
 * of control rows. An index below words_ is a word, and the rest are phrases counted from words_.
 * top_index_ is the glossary index in row 0. Every move works out a new top and cursor row, then
 * Show_From fills the rows, colours them, updates the scroll bar state and runs after_show, which
 * colours pick lists and reports the highlighted pair. The panel's procedure receives the
 * control's notifications and scroll requests, while the control's own procedure is replaced to
 * hold back Alt keys and answer static colouring. Free search helpers at the end find the next
 * entry that contains a text.
 */
#include "core/tables/viewer_table.h"

#include "core/text/letters.h"
#include "core/main_window_messages.h"
#include "core/program_services.h"
#include "core/preferences.h"
#include "core/tables/decor.h"
#include "platform/desktop/desktop.h"
#include "platform/window/gdi.h"
#include "platform/window/message_queue.h"

#include <algorithm>
#include <cstring>

namespace qx {
namespace {

// Converted rich text is cut to this many characters before it is searched.
constexpr int kRtfPlainLimit = 16000;
// When case is ignored, text and pattern are cut to these lengths before lowering.
constexpr int kLowerTextLimit = 16000;
constexpr int kLowerPatternLimit = 255;

ViewerPanelMaker& panel_maker()
{
    static ViewerPanelMaker maker;
    return maker;
}

int common_header_height()
{
    // A header height kept in decor is used when positive; otherwise 8 points plus 3 pixels.
    const int kept = decor().header_height;
    return kept > 0 ? kept : Points_To_Pixels(8) + 3;
}

void copy_text(char* out, size_t size, std::string_view text)
{
    // At most size - 1 bytes are copied and a terminator is always written, so size must be at
    // least 1. For example, an 8-byte field takes 7 characters of a 12-character text.
    const size_t n = std::min(text.size(), size - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

ViewerRow row_of(const pairT* entry)
{
    ViewerRow row{};
    if (entry) {
        copy_text(row.short_form, sizeof row.short_form, entry->short_form);
        // A non-empty display form is shown in place of the long form; a null entry gives a blank
        // row.
        copy_text(row.text, sizeof row.text, entry->display_form.empty() ? entry->long_form : entry->display_form);
    }
    return row;
}

bool starts_rtf(std::string_view text)
{
    // The first five characters are compared case-blind, so "{\RTF1..." counts as rich text.
    static const char kHeader[] = "{\\rtf";
    if (text.size() < 5)
        return false;
    for (size_t i = 0; i < 5; ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != kHeader[i])
            return false;
    return true;
}

std::string lowered(std::string_view text, size_t limit)
{
    // The text is cut to limit before lowering, so the result is never longer than limit.
    std::string out(text.substr(0, limit));
    for (char& c : out)
        c = static_cast<char>(lower_char(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

void Set_Viewer_Panel_Maker(ViewerPanelMaker maker) { panel_maker() = std::move(maker); }

viewerTableT::viewerTableT(plat::Hwnd owner)
{
    // The procedure captures this, so the object has to outlive the panel's messages; the
    // destructor replaces the procedure for that reason.
    plat::WindowProc proc = [this](plat::Hwnd h, plat::MessageId m, plat::WParam w, plat::LParam l) {
        return panel_message(h, m, w, l);
    };
    if (panel_maker()) {
        // Only the maker can set view_. With a plain window it stays as it was, and updates to the
        // scroll bar and placement go nowhere.
        panel_ = panel_maker()(owner, proc, &view_);
    } else {
        plat::WindowSpec spec;
        spec.class_name = "TViewerPanel";
        spec.parent = owner;
        spec.style = plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_BORDER;
        spec.rect = {0, 0, 400, 300};
        panel_ = plat::create_window(spec, proc);
    }

    // The control is made inside the panel and fills its client area.
    table_.Create(panel_, plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_BORDER);
    if (table_.handle) {
        // The previous procedure is kept, both to forward messages to and to restore it in the
        // destructor.
        control_proc_ = plat::set_window_proc(
            table_.handle, [this](plat::Hwnd h, plat::MessageId m, plat::WParam w, plat::LParam l) {
                return control_message(h, m, w, l);
            });
    }

    // One and a half times the common height; a common height of 14 gives 21.
    header_height_ = common_header_height() * 3 / 2;
    font_points_ = 10;
    font_.set_face("MS Sans Serif");
    font_.height = -Points_To_Pixels(font_points_);
    font_.weight = plat::FW_MEDIUM;
    // At least 18 pixels, whatever the font size.
    row_height_ = std::max(18, Points_To_Pixels(font_points_) + Row_Padding(font_points_) - 1);

    // Dialog units for the short column; short_width_ turns them into pixels. For example, a
    // preference of 40 gives 52 units, which is 104 pixels at a base unit of 8.
    const int short_units = preferences().short_units + 12;
    short_width_ = plat::mul_div(short_units, plat::dialog_base_unit_x(), 4);
    table_.Set_Column_Count(2);
    // Each column's length is the size of its field in ViewerRow, terminator included.
    table_.Define_Sized_Column(0, "Short", short_units, static_cast<int>(sizeof(ViewerRow::short_form)));
    table_.Define_Text_Column(1, "Expansion", static_cast<int>(sizeof(ViewerRow::text)));
    table_.Set_Column_Flag_2000(0);
    table_.Set_Column_Flag_2000(1);
    table_.Set_Cell_Font(font_);
    table_.Set_Row_Height(row_height_);
    Apply_Header_Colors(&table_);
    Apply_Header_Font(&table_);
    table_.Set_Header_Height(header_height_);
    table_.Set_Options(plat::dtbl::kOptionPlain);
    table_.Set_Table_Colors(kViewerPlain);
    set_control_rows(visible_rows_);
    table_.Set_Cursor_Cell(0, 1);
    table_.Highlight_Row(0);
    // A starting state that set_scroll_range replaces once a glossary or a size arrives.
    scroll_ = ScrollBarState{0, 200, visible_rows_, 0};
    update_scroll_bar();
}

viewerTableT::~viewerTableT()
{
    // The control may outlive this object (it goes with the panel's parent): give it its own procedure back.
    if (table_.handle && control_proc_ && plat::is_window(table_.handle))
        plat::set_window_proc(table_.handle, control_proc_);
    // From here on the panel answers every message with 0, without touching this object.
    if (panel_ && plat::is_window(panel_))
        plat::set_window_proc(panel_, [](plat::Hwnd, plat::MessageId, plat::WParam, plat::LParam) {
            return plat::LResult{0};
        });
}

void viewerTableT::set_control_rows(int rows)
{
    static const ViewerRow blank{};
    // Rows are added or removed at the end until the control holds exactly rows rows. Delete_Row
    // lowers last_row, which keeps the second loop finite.
    while (table_.last_row + 1 < rows)
        table_.Append_Rows(1, &blank);
    while (table_.last_row + 1 > rows)
        table_.Delete_Row(table_.last_row);
}

// For example, 50 entries in 15 rows give 35; with fewer entries than rows it is 0.
int viewerTableT::last_top_index() const { return std::max(0, total_ - visible_rows_); }

const pairT* viewerTableT::Pair_At_Index(int index) const
{
    if (!glossary_ || index < 0 || index >= total_)
        return nullptr;
    // Words take the indexes first, and phrases follow them.
    if (index < words_)
        return &(*glossary_->words)[index];
    return &(*glossary_->phrases)[index - words_];
}

const pairT* viewerTableT::Pair_At_Row(int row) const
{
    if (row < 0 || row >= visible_rows_)
        return nullptr;
    // Rows outside the visible count give nullptr, as do indexes past the end.
    return Pair_At_Index(top_index_ + row);
}

const pairT* viewerTableT::Current_Pair() const { return Pair_At_Row(table_.Current_Row()); }

int viewerTableT::Current_Index() const { return top_index_ + table_.Current_Row(); }

void viewerTableT::Set_Glossary(glossaryT* glossary)
{
    table_.Redraw_Off();
    glossary_ = glossary;
    // A missing glossary or list counts as 0 entries.
    words_ = glossary && glossary->words ? glossary->words->Count() : 0;
    phrases_ = glossary && glossary->phrases ? glossary->phrases->Count() : 0;
    total_ = words_ + phrases_;
    top_index_ = 0;
    set_scroll_range();
    table_.Set_Cursor_Cell(0, 1);
    Show_From(0);
    table_.Highlight_Row(0);
    table_.Redraw_On();
}

void viewerTableT::Set_Size(int width, int height)
{
    // A panel too small for one row still shows one, and no panel shows more rows than the control keeps.
    visible_rows_ = std::clamp((height - header_height_ - 4) / row_height_, 1, kViewerRowLimit);
    const int panel_height = visible_rows_ * row_height_ + header_height_ + 4;
    const plat::Rect panel{0, 0, width, panel_height};
    if (view_)
        view_->place(panel, {width - kViewerScrollBarRoom + 2, header_height_,
                             width - kViewerScrollBarRoom + 2 + kViewerScrollBarWidth, panel_height - 2});
    plat::move_window(panel_, panel);
    // The table leaves the bar's room free at the right, and its width never goes below 0.
    plat::move_window(table_.handle, {0, 0, std::max(0, width - kViewerScrollBarRoom), panel_height});
    const int width_units = plat::mul_div(width, 4, plat::dialog_base_unit_x());
    // The expansion column takes the panel's width in dialog units, less the short column's units,
    // and at least 1.
    table_.Set_Column_Width(1, std::max(1, width_units - (preferences().short_units + 12)));
    set_control_rows(visible_rows_);
    // Fewer rows than before would leave the cursor below the last row, so it moves up to the last
    // one.
    if (table_.Current_Row() >= visible_rows_)
        table_.Set_Cursor_Cell(visible_rows_ - 1, 1);
    set_scroll_range();
    Show_From(top_index_);
}

void viewerTableT::set_scroll_range()
{
    scroll_.minimum = 0;
    // With more entries than rows the maximum is the last top, for example 50 - 15 = 35; when
    // everything fits it is 1, not 0.
    scroll_.maximum = total_ > visible_rows_ ? total_ - visible_rows_ : 1;
    scroll_.page = visible_rows_;
    scroll_.position = std::min(top_index_, scroll_.maximum);
    update_scroll_bar();
}

void viewerTableT::update_scroll_bar()
{
    if (view_)
        view_->scroll_bar_changed(scroll_);
}

void viewerTableT::fill_rows()
{
    for (int row = 0; row < visible_rows_; ++row) {
        const ViewerRow record = row_of(Pair_At_Row(row));
        table_.Put_Row(row, &record);
    }
}

void viewerTableT::colour_rows()
{
    // -1 when there is no glossary, which matches neither colouring rule below.
    const int kind = glossary_ ? glossary_->kind() : -1;
    // The own file is wherever the glossary's list has it: an include read before the first own entry, or the
    // shorts merged in ahead of it, comes first.
    const int own = glossary_ ? glossary_->own_file_index() : kOwnFileNumber;
    for (int row = 0; row < visible_rows_; ++row) {
        const pairT* entry = Pair_At_Row(row);
        ColorRecord colours = kViewerPlain;
        // In a singles glossary the first byte of the short decides: an odd digit, or a lowercase
        // letter with an even code, takes the alternate colours. For example '3' and 'b' do, while
        // 'a' and '4' stay plain.
        if (entry && kind == kSinglesGlossary) {
            const unsigned char c = entry->short_form.empty() ? 0 : static_cast<unsigned char>(entry->short_form[0]);
            const bool odd_digit = c >= '0' && c <= '9' && (c & 1);
            const bool even_letter = c >= 'a' && c <= 'z' && !(c & 1);
            if (odd_digit || even_letter)
                colours = kViewerAlternate;
        } else if (entry && kind != kPickListGlossary && kind >= 0) {
            if (entry->number != own && entry->number != kMergedShortsNumber)
                colours = kViewerOtherFile;
        }
        if (kind == kPickListGlossary)
            continue;  // the after-show step colours pick lists
        set_row_colours(row, colours);
    }
}

void viewerTableT::set_row_colours(int row, const ColorRecord& colours)
{
    // The last record sent for each row is cached, and an unchanged one is not sent again; row
    // must lie within row_colours_.
    std::optional<ColorRecord>& shown = row_colours_[static_cast<size_t>(row)];
    if (shown == colours)
        return;
    table_.Select_Row(row);
    table_.Set_Row_Colors(colours);
    shown = colours;
}

void viewerTableT::Show_From(int index)
{
    if (index < 0)
        return;
    // A negative index is ignored; any other is held at the last top, so the last page is always
    // full when there are enough entries.
    top_index_ = std::min(index, last_top_index());
    fill_rows();
    colour_rows();
    // Moves the bar's position only; the range stays as set_scroll_range left it.
    scroll_.position = std::min(top_index_, scroll_.maximum);
    update_scroll_bar();
    after_show(table_.Current_Row());
}

void viewerTableT::after_show(int row)
{
    // In a pick list each row whose short equals that of the chosen row is coloured, and every
    // other row goes back to plain.
    if (glossary_ && glossary_->kind() == kPickListGlossary) {
        const pairT* chosen = Pair_At_Row(row);
        for (int r = 0; r < visible_rows_; ++r) {
            const pairT* entry = Pair_At_Row(r);
            const bool same = chosen && entry && entry->short_form == chosen->short_form;
            set_row_colours(r, same ? kViewerSameShort : kViewerPlain);
        }
    }
    if (OnHighlightPair)
        OnHighlightPair(Pair_At_Row(row));
}

void viewerTableT::select_row(int row, int column)
{
    table_.Set_Cursor_Cell(row, column);
    table_.Highlight_Row(row);
}

void viewerTableT::Show_And_Select(int top, int index)
{
    const int last_top = last_top_index();
    int row;
    // There are three cases. Take 50 entries, 10 rows and a last top of 40, with top 5. Index 8
    // keeps top 5 and uses row 3. Index 30 makes 30 the top and uses row 0. Index 45 makes 40 the
    // top and uses row 5 when last_index() is at least 45.
    if (index < last_top && index >= top && index < top + visible_rows_) {
        row = index - top;
    } else if (index < last_top) {
        top = index;
        row = 0;
    } else {
        top = last_top;
        // The min with last_index() keeps the row on an existing entry, and the max with 0 keeps
        // the index from going negative when the glossary is empty.
        row = std::min(index, std::max(last_index(), 0)) - last_top;
    }
    row = std::clamp(row, 0, visible_rows_ - 1);
    table_.Set_Cursor_Cell(row, 1);
    Show_From(top);
    table_.Highlight_Row(row);
}

void viewerTableT::Go_First() { Show_And_Select(0, 0); }
void viewerTableT::Go_Last() { Show_And_Select(last_top_index(), last_index()); }
void viewerTableT::Go_Words() { Show_And_Select(0, 0); }
void viewerTableT::Go_Phrases() { Show_And_Select(words_, words_); }
// A negative index becomes 0; the current top is offered so that an index already in view does not
// scroll.
void viewerTableT::Go_Index(int index) { Show_And_Select(top_index_, std::max(index, 0)); }
void viewerTableT::Go_Phrase_Index(int phrase) { Go_Index(words_ + phrase); }

void viewerTableT::Go_Phrase_Short(const std::string& text)
{
    if (!glossary_ || !glossary_->phrases)
        return;
    const std::string folded = fold_text(text);
    const phraseCollectionT& phrases = *glossary_->phrases;
    // The collection is sorted by short form: the first entry not before the text.
    int low = 0, high = phrases.Count();
    while (low < high) {
        const int mid = (low + high) / 2;
        if (phrases[mid].short_form < folded)
            low = mid + 1;
        else
            high = mid;
    }
    // A text past every short goes to the last phrase, and an empty collection goes to phrase 0.
    Go_Phrase_Index(std::min(low, std::max(phrases.Count() - 1, 0)));
}

void viewerTableT::Show_Phrase_Pair(const pairT* entry)
{
    if (!entry || !glossary_ || !glossary_->phrases)
        return;
    // Entries are matched by address, not by content; a pair not in the list changes nothing.
    for (int j = 0; j < phrases_; ++j)
        if (&(*glossary_->phrases)[j] == entry)
            return Go_Phrase_Index(j);
}

void viewerTableT::Show_Word_Pair(const pairT* entry)
{
    if (!entry || !glossary_ || !glossary_->words)
        return;
    for (int i = 0; i < words_; ++i)
        if (&(*glossary_->words)[i] == entry)
            return Go_Index(i);
}

void viewerTableT::Row_Up()
{
    const int row = table_.Current_Row();
    // The cursor moves within the view when it can; at row 0 the list scrolls one entry instead
    // and the highlight stays on row 0.
    if (row > 0) {
        select_row(row - 1, 1);
        after_show(row - 1);
    } else if (top_index_ > 0) {
        Show_From(top_index_ - 1);
        table_.Highlight_Row(0);
    }
}

void viewerTableT::Row_Down()
{
    const int row = table_.Current_Row();
    // Nothing happens on the last entry.
    if (top_index_ + row >= last_index())
        return;
    if (row < visible_rows_ - 1) {
        select_row(row + 1, 1);
        after_show(row + 1);
    } else {
        Show_From(top_index_ + 1);
        // After scrolling the cursor row is still the bottom row, and it gets the highlight again.
        table_.Highlight_Row(row);
    }
}

void viewerTableT::Scroll_Up()
{
    if (top_index_ > 0)
        Show_From(top_index_ - 1);
}

void viewerTableT::Scroll_Down()
{
    if (top_index_ < last_top_index())
        Show_From(top_index_ + 1);
}

void viewerTableT::Page_Up() { Show_From(std::max(0, top_index_ - visible_rows_)); }

void viewerTableT::Page_Down() { Show_From(std::min(last_top_index(), top_index_ + visible_rows_)); }

void viewerTableT::Focus()
{
    if (table_.handle)
        plat::set_focus(table_.handle);
}

void viewerTableT::Reselect()
{
    Focus();
    const int row = table_.Current_Row();
    table_.Set_Cursor_Cell(row, 0);
    table_.Set_Cursor_Cell(row, 1);
    table_.Highlight_Row(row);
}

void viewerTableT::Clear_Visible_Rows()
{
    static const ViewerRow blank{};
    for (int row = 0; row < visible_rows_; ++row)
        table_.Put_Row(row, &blank);
}

bool viewerTableT::Search(const std::string& text, int direction, bool ignore_case, bool whole_word)
{
    int index = -1;
    // The search starts from the entry under the cursor and moves away from it in the given
    // direction.
    const int found = Search_Entries(glossary_, text, direction, index, Current_Index(), ignore_case, whole_word);
    if (found == kFoundNothing)
        return false;
    Show_And_Select(top_index_, index);
    const int row = table_.Current_Row();
    // The cursor lands on the short column when the short matched, and on the expansion column
    // otherwise.
    table_.Set_Cursor_Cell(row, found == kFoundInShort ? 0 : 1);
    return true;
}

void viewerTableT::On_Scroll(int code, int position)
{
    switch (code) {
    case SB_LINEUP: Scroll_Up(); break;
    case SB_LINEDOWN: Scroll_Down(); break;
    case SB_PAGEUP: Page_Up(); break;
    case SB_PAGEDOWN: Page_Down(); break;
    case SB_THUMBPOSITION:
    // The position is held within 0 to the last top.
    case SB_THUMBTRACK: Show_From(std::clamp(position, 0, last_top_index())); break;
    case SB_TOP: Go_First(); break;
    case SB_BOTTOM: Go_Last(); break;
    default: break;
    }
}

void viewerTableT::move_pointer_to_row(int row)
{
    const plat::Rect panel = plat::window_rect(panel_);
    const plat::Point origin = plat::client_to_screen(panel_, {0, 0});
    const plat::Point now = plat::cursor_pos();
    // The pointer keeps its x while it is within the panel's width and otherwise moves to the
    // middle. Its y is header plus (row + 1) rows, so row 0 with a header of 21 and rows of 18
    // lands 39 pixels below the origin.
    const int x = now.x >= origin.x && now.x < origin.x + panel.width() ? now.x : origin.x + panel.width() / 2;
    const int y = origin.y + header_height_ + (row + 1) * row_height_;
    plat::set_cursor_pos({x, y});
}

void viewerTableT::notification(std::uint16_t code)
{
    switch (code) {
    case plat::dtbl::kNotifyFocusGained:
        if (OnSetFocus)
            OnSetFocus();
        break;
    case plat::dtbl::kNotifyFocusLost:
        if (OnKillFocus)
            OnKillFocus();
        break;
    case plat::dtbl::kNotifyClick: {
        const int row = table_.Clicked_Row();
        // A click counts only on a row that holds an entry; negative click results are ignored.
        if (row >= 0 && row <= kViewerRowLimit && Pair_At_Row(row)) {
            // The clicked row is the one the viewer acts on: it takes the highlight as well as the cursor.
            table_.Highlight_Row(row);
            after_show(row);
        }
        break;
    }
    case plat::dtbl::kNotifyDoubleClick:
    case plat::dtbl::kNotifyContextClick: {
        const int row = table_.Clicked_Row();
        const pairT* entry = Pair_At_Row(row);
        if (!entry)
            break;
        table_.Highlight_Row(row);
        const auto& event = code == plat::dtbl::kNotifyDoubleClick ? OnDoubleClickPair : OnContextMenuPair;
        if (event)
            event(entry);
        break;
    }
    case plat::dtbl::kNotifyKey: {
        // The key that raised the notification is asked from the control; only kVkApps on a row
        // with an entry opens the menu.
        const auto key = plat::send_message(table_.handle, plat::dtbl::kGetLastKey, 0, 0);
        const int row = table_.Current_Row();
        const pairT* entry = Pair_At_Row(row);
        if (key == kVkApps && entry) {
            move_pointer_to_row(row);
            if (OnContextMenuPair)
                OnContextMenuPair(entry);
        }
        break;
    }
    case 45:
    case 46:
    case 47: plat::send_message(table_.handle, plat::dtbl::kAnswerNotification, 0, 1); break;
    default: break;
    }
}

plat::LResult viewerTableT::panel_message(plat::Hwnd hwnd, plat::MessageId message, plat::WParam wparam,
                                          plat::LParam lparam)
{
    // A command from the table carries its notification code in the high word of wparam.
    if (message == plat::WM_COMMAND && table_.handle && static_cast<plat::Hwnd>(lparam) == table_.handle) {
        notification(plat::hiword(wparam));
        return 0;
    }
    if (message == kWmVScroll) {
        // The position travels as 16 unsigned bits and is read back signed. A value of 40000
        // therefore arrives as -25536, which On_Scroll clamps to 0 for thumb codes.
        On_Scroll(static_cast<int>(plat::loword(wparam)), static_cast<std::int16_t>(plat::hiword(wparam)));
        return 0;
    }
    // Every other panel message is answered with 0.
    return 0;
}

plat::LResult viewerTableT::control_message(plat::Hwnd hwnd, plat::MessageId message, plat::WParam wparam,
                                            plat::LParam lparam)
{
    // Alt key combinations belong to the viewer's menu, not to the table.
    if (message == plat::WM_SYSKEYDOWN)
        return 0;
    // The control's own procedure runs first, and its result is returned for every message except
    // the two handled here.
    const plat::LResult result = control_proc_ ? control_proc_(hwnd, message, wparam, lparam) : 0;
    if (message == kWmCtlColorStatic) {
        // wParam: the background colour of the painting context.
        if (auto* background = reinterpret_cast<plat::ColorRef*>(wparam))
            *background = 0xFFFFFF;
        static const plat::ColorRef brush = kViewerStaticBrush;
        // Static, so the address stays valid after the return.
        return reinterpret_cast<plat::LResult>(&brush);
    }
    return result;
}

bool Is_Word_Char(unsigned char c) { return class_of(c) < 4 && c != '_' && c != '-'; }

bool Entry_Contains(std::string_view text, const std::string& pattern, bool whole_word, bool ignore_case)
{
    if (pattern.empty())
        return false;
    std::string plain;
    std::string_view haystack = text;
    // Rich text is converted through the main window and cut to kRtfPlainLimit; without a main
    // window the raw text is searched.
    if (starts_rtf(text)) {
        if (const plat::Hwnd main = program_services().main_window) {
            // The main window's message reads a std::string.
            const std::string rich(text);
            plat::send_message(main, kMsgRichTextToPlain, reinterpret_cast<plat::WParam>(&rich),
                               reinterpret_cast<plat::LParam>(&plain));
            if (plain.size() > static_cast<size_t>(kRtfPlainLimit))
                plain.resize(kRtfPlainLimit);
            haystack = plain;
        }
    }
    std::string lowered_text, lowered_pattern;
    std::string_view needle = pattern;
    if (ignore_case) {
        lowered_text = lowered(haystack, kLowerTextLimit);
        lowered_pattern = lowered(pattern, kLowerPatternLimit);
        haystack = lowered_text;
        needle = lowered_pattern;
    }
    const std::string_view t = haystack;
    const std::string_view p = needle;
    // Checked again because the pattern is what remains after lowering and cutting.
    if (p.empty())
        return false;
    const bool first_is_word = Is_Word_Char(static_cast<unsigned char>(p.front()));
    const bool last_is_word = Is_Word_Char(static_cast<unsigned char>(p.back()));
    // Every occurrence is tried: one that fails the word test ("as" in "has") does not hide a later one.
    for (size_t at = t.find(p); at != std::string::npos; at = t.find(p, at + 1)) {
        if (!whole_word)
            return true;
        // A boundary counts when the neighbour differs in kind from the pattern's edge character.
        // "as" in "has" fails because 'h' and 'a' are both word characters. ".com" in "site.com"
        // passes because 'e' is a word character and '.' is not.
        const bool before_ok = at == 0 || Is_Word_Char(static_cast<unsigned char>(t[at - 1])) != first_is_word;
        const size_t end = at + p.size();
        const bool after_ok = end >= t.size() || Is_Word_Char(static_cast<unsigned char>(t[end])) != last_is_word;
        if (before_ok && after_ok)
            return true;
    }
    return false;
}

int Search_Entries(const glossaryT* glossary, const std::string& text, int direction, int& index, int start,
                   bool ignore_case, bool whole_word)
{
    if (!glossary)
        return kFoundNothing;
    const int words = glossary->words ? glossary->words->Count() : 0;
    const int total = words + (glossary->phrases ? glossary->phrases->Count() : 0);
    if (total == 0)
        return kFoundNothing;
    const int last = total - 1;
    // The start entry itself is never tested: with 5 entries and start 3, a forward search tries
    // 4, 0, 1 and 2 and then stops at 3.
    start = std::clamp(start, 0, last);
    int at = start;
    while (true) {
        if (direction == kSearchForward)
            at = at >= last ? 0 : at + 1;
        else
            at = at <= 0 ? last : at - 1;
        if (at == start)
            return kFoundNothing;
        const pairT& entry = at < words ? (*glossary->words)[at] : (*glossary->phrases)[at - words];
        int found = kFoundNothing;
        // The short is tried first, then a non-empty display form, then the long form; the first
        // field that matches sets the result.
        if (Entry_Contains(entry.short_form, text, whole_word, ignore_case))
            found = kFoundInShort;
        else if (!entry.display_form.empty() && Entry_Contains(entry.display_form, text, whole_word, ignore_case))
            found = kFoundInDisplay;
        else if (Entry_Contains(entry.long_form, text, whole_word, ignore_case))
            found = kFoundInExpansion;
        if (found != kFoundNothing) {
            index = at;
            return found;
        }
    }
}

}  // namespace qx
