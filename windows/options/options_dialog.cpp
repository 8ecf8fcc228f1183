// The dialog's routing, its opening and closing, and the marker grid. The pages' own rules are in
// option_pages.cpp.
#include "windows/options/options_dialog.h"

#include "core/glossary/active_glossaries.h"
#include "core/hints/hint_pauses.h"
#include "core/preferences.h"
#include "core/tables/decor.h"
#include "core/tables/panel.h"
#include "engine/advisories/advisory_tables.h"
#include "engine/engine_services.h"
#include "platform/desktop/desktop.h"
#include "platform/window/window.h"
#include "windows/layouts/layouts.h"
#include "windows/program/main_form.h"
#include "windows/options/option_samples.h"
#include "windows/program/window_services.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace qx {

namespace {

// Class name passed to create_window by the constructor.
constexpr const char* kDialogClass = "TOptionDlg";

struct PageInfo {
    const char* caption;
    int help;
};
// Indexed by page number minus one, in page-number order rather than kOptionTabOrder. For example,
// page 3 is kPages[2], "Advisories".
constexpr std::array<PageInfo, kOptionPageCount> kPages{{
    {"Elements", 2550},
    {"Layout", 2560},
    {"Advisories", 1100},
    {"Usage", 2890},
    {"Markers", 2230},
    {"Automatic", 2710},
    {"Compilation", 1340},
    {"Singles", 2680},
    {"Colors", 1070},
    {"Fonts", 1090},
    {"Details", 1080},
    {"Keys", 2730},
    {"Continuations", 1400},
}};

// `open` is set by FormCreate and cleared by FormClose or the destructor. Show_Options_Page checks
// it to bring an open dialog forward instead of making a second one.
struct DialogState {
    TOptionDlg* open = nullptr;
    OptionsRunner runner;
};

DialogState& state()
{
    static DialogState s;
    return s;
}

// Pages run from 1 to 13. Anything else gives the caption "" and help number 0.
bool valid_page(int page) { return page >= 1 && page <= kOptionPageCount; }

// Marker grid metrics.
constexpr int kMarkerColumns = 4;
constexpr int kKeyTextLength = 10;
constexpr int kKeyColumnUnits = 24;
constexpr int kCellPoints = 10;
constexpr int kCellWeight = 500;
constexpr int kMinimumMarkerRowHeight = 18;
constexpr std::uint32_t kMarkerPanelStyles = plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_BORDER | plat::WS_TABSTOP;
constexpr std::uint32_t kMarkerTableStyles = 0x40A00000;  // WS_CHILD | WS_BORDER | WS_VSCROLL
constexpr plat::ColorRef kWhite = 0xFFFFFF;

}  // namespace

// The rows are in grid order: 0 to 2 are the keys space, enter and tab, and row 3 onward maps to
// marker_letters[row - 3]. show_marker_row copies at most 9 characters of each name into the key
// cell.
const std::array<const char*, kMarkerRows> kMarkerRowNames{
    "space", "enter", "tab", "[", "]", "<", ">", "/", "\\", ";", ":", ",", ".", "*", "+",
    "=",     "`",     "!",   "#", "$", "&", "|", "{", "}",  "(", ")", "'", "\"", "?"};

const char* Option_Page_Caption(int page) { return valid_page(page) ? kPages[page - 1].caption : ""; }
int Option_Page_Help(int page) { return valid_page(page) ? kPages[page - 1].help : 0; }

// Example: " -42abc" skips the blank, notes the minus, reads 42 and stops at 'a', giving -42.
// "abc" gives 0.
int Leading_Number(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = std::min<long long>(value * 10 + (text[i] - '0'), 1000000000LL);
    return static_cast<int>(negative ? -value : value);
}

// No blanks are allowed. "" and "-" are false, and so is "12a". On false, value is left untouched.
// "-7" sets -7, with the sign read from text[0], where any sign must stand.
bool Strict_Number(const std::string& text, int& value)
{
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    if (i == text.size())
        return false;
    long long v = 0;
    for (std::size_t k = i; k < text.size(); ++k) {
        if (!std::isdigit(static_cast<unsigned char>(text[k])))
            return false;
        v = std::min<long long>(v * 10 + (text[k] - '0'), 1000000000LL);
    }
    value = static_cast<int>(text[0] == '-' ? -v : v);
    return true;
}

// Snapshot taken at FormCreate and compared at FormClose to decide whether the glossaries are
// reloaded.
ReloadValues Current_Reload_Values()
{
    const Preferences& p = preferences();
    return ReloadValues{Phrases_Accepted_By_Key(p.markers), p.phrase_length_order,  p.phrase_alphabetization,
                        p.continue_phrases,                 p.min_words_before_continue, p.min_continue_length};
}

// ---- the marker grid ----

Marker_Table::Marker_Table(plat::Hwnd owner, const plat::Rect& rect)
{
    // The lambda captures `this`. The class is neither copyable nor movable, and the destructor
    // destroys the panel, so the procedure never outlives the object.
    panel_ = Create_Panel(owner, rect, kMarkerPanelStyles,
                          [this](plat::Hwnd h, plat::MessageId m, plat::WParam w, plat::LParam l) {
                              return proc(h, m, w, l);
                          });
    // An early return leaves the object without a panel or without a table handle. show_marker_row
    // checks the handle before using the table.
    if (!panel_)
        return;
    table_.Create(panel_, kMarkerTableStyles);
    if (!table_.handle)
        return;
    plat::LogFont font;
    font.height = -Points_To_Pixels(kCellPoints);
    font.weight = kCellWeight;
    font.set_face("MS Sans Serif");
    // Row height is max(18, pixels + padding - 1).
    row_height_ = std::max(kMinimumMarkerRowHeight, Points_To_Pixels(kCellPoints) + Row_Padding(kCellPoints) - 1);
    table_.Set_Cell_Font(font);
    table_.Set_Row_Height(row_height_);

    // The panel shows 11 rows under a header of two lines; the table fills it less its border.
    const int header = 2 * decor().header_height;
    // Example: with a row height of 18 and header 32, the height is 11 * 18 + 2 * 32 + 4 = 266.
    // The panel keeps rect's left, top and right, and the table is 4 pixels smaller each way.
    const int height = kMarkerRowsShown * row_height_ + 2 * header + 4;
    plat::move_window(panel_, plat::Rect{rect.left, rect.top, rect.right, rect.top + height});
    plat::move_window(table_.handle, plat::Rect{0, 0, rect.width() - 4, height - 4});

    table_.Set_Column_Count(kMarkerColumns);
    const int short_units = preferences().short_units;
    table_.Define_Flag322_Column(0, "\nKey", short_units, kKeyTextLength);
    table_.Define_Flag322_Unbounded_Column(1, "Word\nMarker", short_units);
    table_.Define_Flag322_Unbounded_Column(2, "Phrase\nMarker", short_units);
    table_.Define_Flag322_Unbounded_Column(3, "Phrase\nExpander", short_units);
    for (int col = 0; col < kMarkerColumns; ++col)
        table_.Set_Column_Flag_2000(col);
    Apply_Header_Colors(&table_);
    Apply_Header_Font(&table_);
    table_.Set_Header_Height(header);
    table_.Set_Table_Colors(ColorRecord{kMarkerUnusedColor, 0, kMarkerUnusedColor, 0});
    table_.Select_All_Rows();
    std::vector<unsigned char> empty(kKeyTextLength + 3 * sizeof(const char*), 0);
    // All 29 rows come from one zeroed record; show_marker_row writes their contents later.
    table_.Append_Rows(kMarkerRows, empty.data());
    table_.Show_Vertical_Scroll_Bar();
    table_.Show();

    // Dialog units: three equal check columns and the key column share the width beside the scroll bar.
    const int b = std::max(1, plat::dialog_base_unit_x());
    const int w = rect.width() - 4 - plat::vertical_scroll_bar_width();
    // Pixels to horizontal dialog units: w * 4 / b. Example: w 260 and b 8 give 130 units; u =
    // (130 - 24) / 3 = 35; column 0 gets 130 - 105 = 25, so column 0 takes the remainder and the
    // four columns add up to the width.
    const int units = (w * 4) / b;
    const int u = (units - kKeyColumnUnits) / 3;
    table_.Set_Column_Width(0, units - 3 * u);
    for (int col = 1; col < kMarkerColumns; ++col)
        table_.Set_Column_Width(col, u);
}

Marker_Table::~Marker_Table()
{
    if (panel_)
        plat::destroy_window(panel_);
}

plat::LResult Marker_Table::proc(plat::Hwnd, plat::MessageId message, plat::WParam wparam, plat::LParam lparam)
{
    if (message == plat::WM_COMMAND && table_.handle && static_cast<plat::Hwnd>(lparam) == table_.handle) {
        // The notification code is in the high word of wparam. A double-click on column 0 still
        // reaches on_toggle, and Marker_Toggle ignores it.
        const auto code = static_cast<std::uint16_t>((wparam >> 16) & 0xFFFF);
        if (code == plat::dtbl::kNotifyDoubleClick || code == plat::dtbl::kNotifyDoubleClickPair) {
            const int row = table_.Clicked_Row();
            const int column = table_.Clicked_Column();
            if (on_toggle)
                on_toggle(row, column);
        }
    }
    // Every message returns 0.
    return 0;
}

char TOptionDlg::Marker_Row_Letter(int row) const
{
    if (row < 0 || row >= kMarkerRows)
        return 'U';
    // A missing letter reads as 'U', like an out-of-range row.
    if (row < 3)
        return row < static_cast<int>(c.key_letters.size()) ? c.key_letters[row] : 'U';
    const std::size_t i = static_cast<std::size_t>(row - 3);
    return i < c.marker_letters.size() ? c.marker_letters[i] : 'U';
}

void TOptionDlg::show_marker_row(int row)
{
    if (!marker_table_ || !marker_table_->table().handle)
        return;
    Table& t = marker_table_->table();
    const char letter = Marker_Row_Letter(row);
    t.Select_Row(row);
    // Rows with 'U' get the unused colour and all other rows get white.
    const plat::ColorRef back = letter == 'U' ? kMarkerUnusedColor : kWhite;
    t.Set_Row_Colors(ColorRecord{back, 0, back, 0});
    // Static, so the three pointers copied into the record stay valid after the call returns.
    static const char* const kEmpty = "";
    std::vector<unsigned char> record(kKeyTextLength + 3 * sizeof(const char*), 0);
    std::strncpy(reinterpret_cast<char*>(record.data()), kMarkerRowNames[static_cast<std::size_t>(row)],
                 kKeyTextLength - 1);
    for (int col = 0; col < 3; ++col)
        std::memcpy(record.data() + kKeyTextLength + col * sizeof(const char*), &kEmpty, sizeof(const char*));
    t.Put_Row(row, record.data());
    // 'W' checks column 1, 'P' column 2 and 'X' column 3. Any other letter gives 0, so no column
    // is checked.
    const int checked = letter == 'W' ? 1 : letter == 'P' ? 2 : letter == 'X' ? 3 : 0;
    for (int col = 1; col <= 3; ++col)
        t.Set_Cell_Picture(row, col, col == checked ? plat::dtbl::kPictureCheckMark : plat::dtbl::kPictureNone);
}

void TOptionDlg::show_marker_rows()
{
    for (int row = 0; row < kMarkerRows; ++row)
        show_marker_row(row);
    // One change notice for the whole refill, not one per row.
    changed(kPageMarkers);
}

void TOptionDlg::Marker_Toggle(int row, int column)
{
    if (row < 0 || row >= kMarkerRows || column < 1 || column > 3)
        return;
    // Indexing is unchecked. It relies on key_letters holding three letters and marker_letters one
    // letter per marker row, as DefaultQX_buttonClick and Classic_buttonClick set them.
    if (row < 3) {
        // Space, enter and tab can only be phrase keys: any column flips them.
        char& k = c.key_letters[static_cast<std::size_t>(row)];
        k = k == 'X' ? 'U' : 'X';
    } else {
        static constexpr char kColumnLetter[4] = {'U', 'W', 'P', 'X'};
        char& m = c.marker_letters[static_cast<std::size_t>(row - 3)];
        // Clicking the column already set clears the row to 'U'; clicking another column moves the
        // row to it. For example, a 'W' row clicked in column 2 becomes 'P'. A row keeps one
        // letter, so it shows at most one check mark.
        m = m == kColumnLetter[column] ? 'U' : kColumnLetter[column];
    }
    show_marker_row(row);
    changed(kPageMarkers);
}

void TOptionDlg::DefaultQX_buttonClick()
{
    // Every key and marker starts as unused. Then '[' and ']' become word markers and ';' a phrase
    // marker.
    c.key_letters = "UUU";
    c.marker_letters = std::string(kMarkerCount, 'U');
    for (int i = 0; i < kMarkerCount; ++i) {
        const unsigned char ch = kMarkerChars[static_cast<std::size_t>(i)];
        if (ch == '[' || ch == ']')
            c.marker_letters[static_cast<std::size_t>(i)] = 'W';
        else if (ch == ';')
            c.marker_letters[static_cast<std::size_t>(i)] = 'P';
    }
    show_marker_rows();
}

void TOptionDlg::Classic_buttonClick()
{
    // Space is a phrase key. Every marker starts as 'X', then '/' becomes 'W', '`' becomes 'P',
    // and the six characters in the strchr list become unused.
    c.key_letters = "XUU";
    c.marker_letters = std::string(kMarkerCount, 'X');
    for (int i = 0; i < kMarkerCount; ++i) {
        const unsigned char ch = kMarkerChars[static_cast<std::size_t>(i)];
        char& letter = c.marker_letters[static_cast<std::size_t>(i)];
        if (ch == '/')
            letter = 'W';
        else if (ch == '`')
            letter = 'P';
        else if (std::strchr("*+=#$&", ch))
            letter = 'U';
    }
    show_marker_rows();
}

// ---- the dialog ----

TOptionDlg::TOptionDlg(plat::Hwnd owner) : owner_(owner)
{
    plat::WindowSpec spec;
    spec.class_name = kDialogClass;
    spec.title = "Options";
    spec.owner = owner;
    spec.rect = plat::Rect{0, 0, 456, 420};
    // handle_ stays whatever create_window returns. The destructor destroys it only when it is
    // non-zero.
    handle_ = plat::create_window(spec);
}

TOptionDlg::~TOptionDlg()
{
    // Cleared only when it points at this dialog. The tables go before their windows, and the
    // dialog window goes last.
    if (state().open == this)
        state().open = nullptr;
    marker_table_.reset();
    scheme_table_.reset();
    if (scheme_panel_)
        plat::destroy_window(scheme_panel_);
    if (handle_)
        plat::destroy_window(handle_);
}

void TOptionDlg::FormCreate()
{
    state().open = this;
    decor().options_dialog = handle_;
    // FormClose compares against this snapshot, so FormCreate must run first.
    remembered_ = Current_Reload_Values();
}

void TOptionDlg::FormClose()
{
    // The glossaries reload only when at least one of the six values differs.
    if (Current_Reload_Values() != remembered_) {
        Reload_All_Glossaries();
        if (window_services().viewer_refresh)
            window_services().viewer_refresh();
    }
    if (state().open == this)
        state().open = nullptr;
    decor().options_dialog = 0;
    reset_option_samples();
}

void TOptionDlg::SelectPage(int page)
{
    if (!valid_page(page))
        return;
    // The Advisories page first, as the tab control starts there; setting a page raises no change event.
    active_page_ = kPageAdvisories;
    active_page_ = page;
    // Unlike Tab_Change, selecting a page does not ask the current page to leave.
    Options_Change();
}

void TOptionDlg::Options_Change()
{
    load(active_page_);
    changed(active_page_);
}

// leave(page) checks the page's entries and, when they are accepted, stores them.
bool TOptionDlg::Change_Allowed(int page) { return leave(page); }

bool TOptionDlg::Tab_Change(int page)
{
    if (!valid_page(page))
        return false;
    // Reselecting the active page succeeds without running leave.
    if (page == active_page_)
        return true;
    if (!Options_Changing())
        return false;
    active_page_ = page;
    Options_Change();
    return true;
}

bool TOptionDlg::FormCloseQuery()
{
    // Cancel (2) closes without checking or storing the active page.
    if (modal_result_ == 2)
        return true;
    return Change_Allowed(active_page_);
}

bool TOptionDlg::OKBtnClick()
{
    // Set before the query so FormCloseQuery takes the leave path. On refusal it goes back to 0,
    // so a later query does not see a stale OK.
    modal_result_ = 1;
    if (!FormCloseQuery()) {
        modal_result_ = 0;
        return false;
    }
    closed_ = true;
    if (on_close)
        on_close();
    return true;
}

void TOptionDlg::CancelBtnClick()
{
    modal_result_ = 2;
    closed_ = true;
    if (on_close)
        on_close();
}

bool TOptionDlg::FormKeyDown(int vk)
{
    if (vk != 112)  // F1
        return false;
    HelpBtnClick();
    return true;
}

void TOptionDlg::HelpBtnClick()
{
    if (window_services().help_topic)
        window_services().help_topic(Option_Page_Help(active_page_));
}

void TOptionDlg::changed(int page)
{
    if (on_page_shown)
        on_page_shown(page);
}

void TOptionDlg::place(OptionPlace where, plat::Hwnd& window, plat::Rect& rect) const
{
    // A view window supplies the place, and its whole client area is the rectangle. Without one,
    // the fixed rectangles below are on the dialog's own window, and the three sample places share
    // the default.
    window = place_window ? place_window(where) : 0;
    if (window) {
        rect = plat::client_rect(window);
        return;
    }
    // Without a view: the places of the design's form.
    window = handle_;
    switch (where) {
    case OptionPlace::markers: rect = plat::Rect{150, 40, 435, 241}; break;
    case OptionPlace::scheme: rect = plat::Rect{230, 190, 440, 300}; break;
    default: rect = plat::Rect{10, 40, 220, 180}; break;
    }
}

TOptionDlg* Open_Options_Dialog() { return state().open; }

void Set_Options_Runner(OptionsRunner runner) { state().runner = std::move(runner); }

int Show_Options_Page(int page)
{
    // While a dialog is open, this only brings it forward, by the view's callback or else
    // bring_window_to_top, and returns -1.
    if (TOptionDlg* open = state().open) {
        if (open->on_bring_forward)
            open->on_bring_forward();
        else
            plat::bring_window_to_top(open->handle());
        return -1;
    }
    // Long hint pauses stay on while the dialog runs and are restored before FormClose.
    Set_Long_Hint_Pauses();
    {
        TOptionDlg dialog(engine_services().main_window);
        dialog.FormCreate();
        if (state().runner) {
            state().runner(dialog, page);
        } else {
            dialog.SelectPage(page);
            // Without a runner the dialog closes at once, as by Cancel, after its page loads.
            dialog.CancelBtnClick();
        }
        Restore_Hint_Pauses();
        dialog.FormClose();
    }
    Apply_Options_Change();
    Return_Focus();
    return -1;
}

int Cmd_Options_Advisories() { return Show_Options_Page(kPageAdvisories); }
int Cmd_Options_Advisory_Colors() { return Show_Options_Page(kPageColors); }
int Cmd_Options_Advisory_Fonts() { return Show_Options_Page(kPageFonts); }
int Cmd_Options_Advisory_Details() { return Show_Options_Page(kPageDetails); }
int Cmd_Options_Usage() { return Show_Options_Page(kPageUsage); }
int Cmd_Options_Screen_Elements() { return Show_Options_Page(kPageElements); }
int Cmd_Options_Screen_Layout() { return Show_Options_Page(kPageLayout); }
int Cmd_Options_Markers() { return Show_Options_Page(kPageMarkers); }
int Cmd_Options_Automatic_Spacing() { return Show_Options_Page(kPageAutomatic); }
// Spacing and capitalization share the Automatic page.
int Cmd_Options_Automatic_Capitalization() { return Show_Options_Page(kPageAutomatic); }
int Cmd_Options_Continuations() { return Show_Options_Page(kPageContinuations); }
int Cmd_Options_Singles() { return Show_Options_Page(kPageSingles); }
int Cmd_Options_Special_Keys() { return Show_Options_Page(kPageKeys); }
int Cmd_Options_Glossary_Compilation() { return Show_Options_Page(kPageCompilation); }

void Connect_Options_Dialog()
{
    WindowServices& s = window_services();
    // Fills the slot only when it is empty, so a handler installed earlier is kept.
    if (!s.show_options_page)
        s.show_options_page = &Show_Options_Page;
}

}  // namespace qx
