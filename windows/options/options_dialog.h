#pragma once
// The options dialog: thirteen pages that edit the user's preferences. The dialog only routes: the page that
// becomes active loads its controls from the preferences; the page about to be left checks its entries and,
// when they are right, stores them, writes its section of the main settings file and applies them. Leaving a
// page stores it for good: a later Cancel does not take it back.
//
// Contract:
// - `TOptionDlg` is the plain dialog: its controls are plain state (`OptionControls`) that a view shows and
//   writes the user's changes into; the routines below are what the view calls. Message boxes go through the
//   string-table boxes (owner: the main window unless said otherwise).
// - Pages are named by number (1 "Elements" ... 13 "Continuations"); `kOptionTabOrder` is their tab order.
// - At most one dialog is up: `Show_Options_Page` while it is up brings it forward and opens nothing.
// - A settings file that cannot be written does not keep the user on the page: the values hold for this run,
//   and one box per opening names the file and says the options were not saved.
// - Main thread only. The Qt view is installed with `Set_Options_Runner`; without a runner the dialog is
//   made, its page selected and then closed as by Cancel.
#include "core/text/letters.h"
#include "core/tables/table.h"
#include "platform/window/messages.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qx {

enum OptionPage : int {
    kPageElements = 1,
    kPageLayout = 2,
    kPageAdvisories = 3,
    kPageUsage = 4,
    kPageMarkers = 5,
    kPageAutomatic = 6,
    kPageCompilation = 7,
    kPageSingles = 8,
    kPageColors = 9,
    kPageFonts = 10,
    kPageDetails = 11,
    kPageKeys = 12,
    kPageContinuations = 13,
};
constexpr int kOptionPageCount = 13;
// Tabs from left to right.
constexpr std::array<int, kOptionPageCount> kOptionTabOrder{
    kPageAdvisories, kPageColors, kPageFonts,     kPageDetails, kPageUsage, kPageElements,     kPageLayout,
    kPageMarkers,    kPageAutomatic, kPageContinuations, kPageSingles, kPageKeys, kPageCompilation};
const char* Option_Page_Caption(int page);
int Option_Page_Help(int page);

// Text numbers of the pages' boxes.
constexpr unsigned kStrAdvisoryOptionsCaption = 560;
constexpr unsigned kStrWordLengthCaption = 561;
constexpr unsigned kStrLineCountRange = 562;
constexpr unsigned kStrGlossaryLettersRange = 563;
constexpr unsigned kStrAdvisoryLettersRange = 564;
constexpr unsigned kStrMarkerCaption = 565;
constexpr unsigned kStrNoWordMarker = 566;
constexpr unsigned kStrNoPhraseMarker = 567;
constexpr unsigned kStrGlossaryLettersLater = 572;
constexpr unsigned kStrSinglesLinesRange = 576;
constexpr unsigned kStrPreferencesCaption = 577;
constexpr unsigned kStrSpacesRange = 578;
constexpr unsigned kStrNotInteger = 579;
constexpr unsigned kStrRange1To15 = 580;
constexpr unsigned kStrRange1To100 = 581;
constexpr unsigned kStrSinglesMissing = 584;
constexpr unsigned kStrSinglesChangeCaption = 585;
constexpr unsigned kStrSinglesCaption = 587;
constexpr unsigned kStrContinuationsCaption = 588;
constexpr unsigned kStrRange1To99 = 589;
constexpr unsigned kStrSinglesOneLine = 590;
constexpr unsigned kStrWordsRange = 591;
constexpr unsigned kStrPickListCollision = 840;
constexpr unsigned kStrShortsCollision = 860;
constexpr unsigned kStrTypoCollision = 870;
constexpr unsigned kStrNotSavedBefore = 2397;
constexpr unsigned kStrNotSavedAfter = 2398;

struct OptionCheck {
    bool checked = false;
    bool enabled = true;
};

// The colour schemes of the Colors page, by tab.
struct ColorScheme {
    plat::ColorRef highlight = 0;
    plat::ColorRef table = 0;
    plat::ColorRef odd = 0;
    bool operator==(const ColorScheme&) const = default;
};
constexpr int kSchemeCount = 6;
extern const std::array<const char*, kSchemeCount> kSchemeNames;
ColorScheme Scheme_For_Tab(int tab);  // any other index: Teal

// The marker grid: 29 rows (space, enter, tab, then the 26 marker characters), four columns.
constexpr int kMarkerRows = 29;
constexpr int kMarkerRowsShown = 11;
constexpr plat::ColorRef kMarkerUnusedColor = 0x00DAE2E6;
extern const std::array<const char*, kMarkerRows> kMarkerRowNames;

class Marker_Table {
public:
    // Builds the panel and its table on `owner` at `rect` (the place of the markers panel).
    Marker_Table(plat::Hwnd owner, const plat::Rect& rect);
    ~Marker_Table();
    Marker_Table(const Marker_Table&) = delete;
    Marker_Table& operator=(const Marker_Table&) = delete;

    plat::Hwnd panel() const { return panel_; }
    Table& table() { return table_; }
    int row_height() const { return row_height_; }
    // What the table's notifications ask for: on a click (11 or 18) the clicked cell is toggled.
    std::function<void(int row, int column)> on_toggle;

private:
    plat::LResult proc(plat::Hwnd hwnd, plat::MessageId message, plat::WParam wparam, plat::LParam lparam);

    plat::Hwnd panel_ = 0;
    Table table_;
    int row_height_ = 18;
};

// Every control of the thirteen pages as plain state.
struct OptionControls {
    // Elements.
    OptionCheck word_visible, phrase_visible, glossary_visible, toolbar_visible, always_on_top;
    // Layout: radio items (alignment 0 top ... 3 right, order 0 "PWG" ... 5 "GWP").
    int align_item = 0;
    int order_item = 0;
    // Advisories.
    std::string advisory_lines, word_rows, phrase_rows, glossary_rows, min_glossary_word, min_advisory_word;
    OptionCheck sort_by_length, sort_by_alphab;
    // Usage.
    bool start_client_layout = true;  // false: with the built-in editor
    OptionCheck use_globally, correct_typos, save_editor, save_log;
    // Markers: 26 marker letters and the three key letters (space, enter, tab).
    std::string marker_letters;
    std::string key_letters = "UUU";
    // Automatic.
    OptionCheck auto_space, optimize_space, auto_capitalize, caps_after_enter, caps_after_tab, caps_after_colon;
    std::array<std::string, 6> spaces;  // after period, comma, colon, semicolon, question mark, exclamation mark
    std::array<bool, 6> spaces_enabled{true, true, true, true, true, true};
    // Compilation.
    OptionCheck include_frequencies, hyphens_separate;
    std::string first_group_lines, dual_case_percent, enrich_min_word, enrich_max_phrase;
    // Singles.
    std::string singles_path;
    std::string singles_lines;
    OptionCheck expander_singles, singles_in_phrases;
    // Colors: the scheme tab and the scheme shown.
    int scheme_tab = 0;
    // Details.
    OptionCheck word_numbers, phrase_numbers, show_word_shorts;
    int word_units = 32;
    int phrase_units = 32;
    int details_inner_page = 0;  // 0 phrase advisory, 1 word advisory
    // Keys: the radios' checked item, -1 when none is checked.
    OptionCheck shift_space, function_keys, brasilian;
    int glossary_key = 0;
    int focus_key = 0;
    // Continuations.
    OptionCheck enable_continuations, refine_continuations;
    std::string continuation_words, continuation_chars;
    bool continuation_edits_enabled = true;
};

// The six values remembered at creation that decide at closing whether the glossaries are loaded again.
struct ReloadValues {
    bool phrase_keys = false;
    bool phrase_length = false;
    bool alphabetization = false;
    bool continue_phrases = false;
    int min_words = 0;
    int min_length = 0;
    bool operator==(const ReloadValues&) const = default;
};
ReloadValues Current_Reload_Values();

class expansionTableT;
enum class OptionPlace { markers, colors_sample, fonts_sample, details_sample, scheme };

class TOptionDlg {
public:
    explicit TOptionDlg(plat::Hwnd owner);
    ~TOptionDlg();
    TOptionDlg(const TOptionDlg&) = delete;
    TOptionDlg& operator=(const TOptionDlg&) = delete;

    void FormCreate();
    void FormClose();

    // Routing.
    void SelectPage(int page);
    void Options_Change();
    bool Options_Changing() { return Change_Allowed(active_page_); }
    bool Change_Allowed(int page);
    // The user picks a tab: the page left must allow it, then the new one loads. False: the page stays.
    bool Tab_Change(int page);
    bool FormCloseQuery();
    // OK: closes unless the active page refuses. Cancel: closes, dropping the active page's entries.
    bool OKBtnClick();
    void CancelBtnClick();
    // F1 anywhere in the dialog; true when the key was taken.
    bool FormKeyDown(int vk);
    void HelpBtnClick();

    int active_page() const { return active_page_; }
    int modal_result() const { return modal_result_; }
    bool closed() const { return closed_; }
    plat::Hwnd owner() const { return owner_; }
    plat::Hwnd handle() const { return handle_; }
    const ReloadValues& remembered() const { return remembered_; }

    // The pages' handlers.
    void Auto_space_CheckboxClick(bool checked);
    void Auto_Capitalize_CheckboxClick(bool checked);
    void EnableContinuationsCheckBoxClick(bool checked);
    void AdvLayoutChange(int align_item, int order_item);
    // The picture the Layout page shows: 710-715 above or below the editor, 720-725 left or right of it.
    int Layout_Picture() const;
    void Select_Singles_Button_Click();
    void Default_Medical_Button_Click();
    void Default_General_Button_Click();
    void Marker_Toggle(int row, int column);
    void DefaultQX_buttonClick();
    void Classic_buttonClick();
    // A row's letter (the key letter for rows 0 to 2).
    char Marker_Row_Letter(int row) const;
    void ColorScheme_ChoiceChange(int tab);
    void ApplyScheme_buttonClick();
    void UndoScheme_buttonClick();
    void InvertScheme_buttonClick();
    const ColorScheme& shown_scheme() const;
    const ColorScheme& undo_colors() const { return undo_; }
    void HighlightColor_buttonClick();
    void EvenRowColor_buttonClick();
    void OddRowColor_buttonClick();
    void SyncColor_buttonClick();
    void SelectFont_buttonClick();
    void DefaultFont_buttonClick();
    void Word_Units(int position);
    void Phrase_Units(int position);
    // The Details page: its inner page (0 phrase, 1 word advisory) and its three check boxes.
    void WordAndPhrase_OptionsChange(int inner_page);
    void WordLineNums_checkboxClick(bool checked);
    void Show_WordShorts_CheckboxClick(bool checked);
    void PhraseLineNums_checkboxClick(bool checked);

    OptionControls c;

    // The windows of the view that mark where the marker grid, the sample tables and the scheme table stand
    // (each takes its window's whole client area). Without a view they stand on the dialog's own window.
    std::function<plat::Hwnd(OptionPlace place)> place_window;
    // The grid built at the last activation of the Markers page, and the scheme table of the Colors page.
    Marker_Table* marker_table() { return marker_table_.get(); }
    expansionTableT* scheme_table() { return scheme_table_.get(); }

    // The view: redraw the controls of a page after its load or a handler; bring the window forward; close.
    std::function<void(int page)> on_page_shown;
    std::function<void()> on_bring_forward;
    std::function<void()> on_close;

private:
    void load(int page);
    bool leave(int page);
    bool leave_advisories();
    bool leave_singles();
    bool leave_automatic();
    bool leave_compilation();
    bool leave_continuations();
    bool leave_markers();
    bool leave_fonts();
    void show_marker_rows();
    void show_marker_row(int row);
    void place(OptionPlace where, plat::Hwnd& window, plat::Rect& rect) const;
    void build_scheme_table();
    void show_scheme();
    void wrote(bool ok);
    void changed(int page);

    plat::Hwnd owner_;
    plat::Hwnd handle_ = 0;
    int active_page_ = kPageAdvisories;
    int modal_result_ = 0;
    bool closed_ = false;
    bool write_failure_told_ = false;
    ReloadValues remembered_;
    int loaded_glossary_letters_ = 0;
    std::string loaded_singles_path_;
    ColorScheme undo_{};
    std::unique_ptr<Marker_Table> marker_table_;
    std::unique_ptr<expansionTableT> scheme_table_;
    plat::Hwnd scheme_panel_ = 0;
};

// The open dialog, or null.
TOptionDlg* Open_Options_Dialog();

// The runner shows the dialog modally; it selects the page (SelectPage) once its view stands.
using OptionsRunner = std::function<void(TOptionDlg& dialog, int page)>;
void Set_Options_Runner(OptionsRunner runner);

// The entry of every Options command: the dialog on that page (1 to 13), then the main window re-arranged
// and the focus given back. -1.
int Show_Options_Page(int page);

// The Options menu's and popups' launchers.
int Cmd_Options_Advisories();
int Cmd_Options_Advisory_Colors();
int Cmd_Options_Advisory_Fonts();
int Cmd_Options_Advisory_Details();
int Cmd_Options_Usage();
int Cmd_Options_Screen_Elements();
int Cmd_Options_Screen_Layout();
int Cmd_Options_Markers();
int Cmd_Options_Automatic_Spacing();
int Cmd_Options_Automatic_Capitalization();
int Cmd_Options_Continuations();
int Cmd_Options_Singles();
int Cmd_Options_Special_Keys();
int Cmd_Options_Glossary_Compilation();

// Fills window_services().show_options_page (the main window's creation calls it).
void Connect_Options_Dialog();

// A number typed into an edit of the pages that read leniently: leading blanks, a sign, then the leading
// decimal digits; none gives 0.
int Leading_Number(const std::string& text);
// A number read strictly: the whole text one decimal integer (a sign allowed), else nothing.
bool Strict_Number(const std::string& text, int& value);

}  // namespace qx
