// What each page of the options dialog loads, checks, stores and applies.
#include "windows/options/options_dialog.h"

#include "core/glossary/active_glossaries.h"
#include "core/dialogs/file_dialogs.h"
#include "core/glossary/glossary.h"
#include "core/install/environment.h"
#include "core/minidos/message_boxes.h"
#include "core/preferences.h"
#include "core/strings/string_table.h"
#include "core/tables/decor.h"
#include "core/tables/panel.h"
#include "engine/advisories/advisory_tables.h"
#include "engine/client/context_changed.h"
#include "engine/engine_services.h"
#include "core/program_services.h"
#include "platform/dialogs/message_box.h"
#include "platform/desktop/desktop.h"
#include "platform/files/files.h"
#include "platform/window/window.h"
#include "windows/layouts/layouts.h"
#include "windows/options/option_samples.h"

#include <algorithm>

namespace qx {

namespace {

// Stop-icon and exclamation-icon flags are kept apart so that only the marker page, whose missing
// marker blocks leaving, shows the stop icon; every other refusal here warns with the exclamation
// icon.
constexpr unsigned kExclamation = plat::MB_ICONEXCLAMATION;  // 48
constexpr unsigned kStop = plat::MB_ICONHAND;                // 16
// Every edit text loaded from the stored settings, and every bad value quoted back in a message
// box, is cut to this many characters.
constexpr std::size_t kEditTextLimit = 20;
// The singles path is cut to this length both when a page loads it and when a file is picked, so
// the edit never holds a longer path.
constexpr std::size_t kMaxSinglesPath = 260;
constexpr const char* kGeneralSingles = "Single10.glo";
constexpr const char* kMedicalSingles = "MedSingl.glo";

// The rows are listed in the same order as kSchemeNames, so a scheme tab's index picks both the
// name and its colours; each row is read by the code as highlight, table and odd-row colour.
const std::array<ColorScheme, kSchemeCount> kSchemes{{
    {0x600000, 0x808040, 0x808040},
    {0x600000, 0xE0FFFF, 0xE0FFFF},
    {0x808040, 0xF0FFF0, 0xF0FFF0},
    {0x600060, 0xFFFAFF, 0xFFFAFF},
    {0x606060, 0xF0F0F0, 0xF0F0F0},
    {0x000000, 0xFFFFFF, 0xFFFFFF},
}};

// The scheme shown lives for the whole run (Teal at start).
ColorScheme& shown()
{
    // Made once, on the first call, from the first scheme; the Colors page's load resets it
    // through ColorScheme_ChoiceChange(0), and the invert button changes it in place.
    static ColorScheme s = kSchemes[0];
    return s;
}

std::string number_text(int value) { return std::to_string(value); }
// Numbers shown on a page are clamped before they are turned into text, so a stored 150 shows as
// "100" and a stored -3 as "0"; the narrower range checks on leaving then decide whether the shown
// value can stay.
std::string page_number(int value) { return std::to_string(std::clamp(value, 0, 100)); }
OptionCheck check(bool on, bool enabled = true) { return OptionCheck{on, enabled}; }

// Read on every call from the stored marker settings, so the Advisories and Singles pages see the
// key choices as last written by the Markers page.
bool phrase_keys() { return Phrases_Accepted_By_Key(preferences().markers); }

// Builds a path inside the installation's glossary folder; both the empty-path fallback on load
// and the two default buttons use it.
std::string glossary_file(const char* name) { return installation().Glossary_Folder + "/" + name; }

// A strict number of an edit: a text that is not one is told at once and counts as -1, so that the range
// check that follows fails too.
int strict_edit(plat::Hwnd owner, const std::string& text)
{
    // Starts at zero so nothing unset is ever returned when Strict_Number succeeds.
    int value = 0;
    if (Strict_Number(text, value))
        return value;
    // The quoted text is cut to the edit limit, so a long paste yields a short message; the
    // caller's range message follows, and a bad entry thus brings two boxes.
    Res_Text_Message_Box(owner, kStrNotInteger, text.substr(0, kEditTextLimit), kExclamation,
                         kStrPreferencesCaption);
    return -1;
}

// Both ends are inclusive: in_range(2, 2, 12) and in_range(12, 2, 12) are both true.
bool in_range(int value, int low, int high) { return value >= low && value <= high; }

}  // namespace

// Indexed by the same tab number as kSchemes, so a tab's name and its colours always agree.
const std::array<const char*, kSchemeCount> kSchemeNames{"Teal", "Yellow", "Green", "Mauve", "Gray", "White"};

ColorScheme Scheme_For_Tab(int tab)
{
    // Any tab outside 0 to kSchemeCount - 1, such as -1 or 9, falls back to the first scheme
    // rather than reading past the table.
    return tab >= 0 && tab < kSchemeCount ? kSchemes[static_cast<std::size_t>(tab)] : kSchemes[0];
}

// One box per opening of the dialog tells that a page's values could not be written; the page is still
// left and its values hold for this run.
void TOptionDlg::wrote(bool ok)
{
    // Successful writes return at once; after the first failure, later failures in the same
    // opening are silent.
    if (ok || write_failure_told_)
        return;
    write_failure_told_ = true;
    // The message wraps the main settings file's path between two resource strings, so the user
    // sees which file could not be written.
    const std::string text = res_string(kStrNotSavedBefore) + installation().Main_Ini + res_string(kStrNotSavedAfter);
    plat::message_box(owner_, text, res_string(kStrPreferencesCaption), plat::MB_OK | kExclamation);
}

void TOptionDlg::load(int page)
{
    Preferences& p = preferences();
    switch (page) {
    // Each case fills the page's controls from the preferences, after the Read_ calls have
    // refreshed those preferences from storage; nothing is written back until leave.
    case kPageElements:
        Read_Element_Prefs();
        c.word_visible = check(p.words_visible);
        c.phrase_visible = check(p.phrases_visible);
        c.glossary_visible = check(p.glossary_visible);
        c.toolbar_visible = check(p.toolbar_visible);
        c.always_on_top = check(p.qx_on_top);
        break;
    case kPageLayout:
        Read_Layout_Prefs();
        // Stored positions count from 1 and list items from 0, so a stored order of 3 selects item
        // 2; any stored value outside 1 to 6, such as 7, selects item 0.
        c.order_item = in_range(p.advisories_order, 1, 6) ? p.advisories_order - 1 : 0;
        c.align_item = in_range(p.advisories_alignment, 1, 4) ? p.advisories_alignment - 1 : 0;
        break;
    case kPageAdvisories:
        Read_Phrase_Order_Prefs();
        // With a phrase key the phrases are always ordered by short-form length.
        c.sort_by_length = phrase_keys() ? check(true, false) : check(p.phrase_sorting);
        // Alphabetical sorting stays enabled whatever the phrase keys are; only the length sort is
        // forced on and greyed when a phrase key exists.
        c.sort_by_alphab = check(p.phrase_alphabetization);
        Read_Advisory_Line_Prefs();
        Read_Letter_Prefs();
        // Row and letter counts are loaded as the stored text, not as numbers, so leave_advisories
        // can read their leading numbers and then store clean digits.
        c.word_rows = p.sa_word_lines_text.substr(0, kEditTextLimit);
        c.phrase_rows = p.sa_phrase_lines_text.substr(0, kEditTextLimit);
        c.glossary_rows = p.sa_glossary_lines_text.substr(0, kEditTextLimit);
        c.advisory_lines = p.advisory_lines_text.substr(0, kEditTextLimit);
        c.min_glossary_word = p.glossary_word_letters_text.substr(0, kEditTextLimit);
        c.min_advisory_word = p.advisory_word_letters_text.substr(0, kEditTextLimit);
        // Remembered so that leaving the page can tell the user when the glossary word length has
        // been changed, because that change takes effect only later.
        loaded_glossary_letters_ = Leading_Number(c.min_glossary_word);
        break;
    case kPageUsage:
        Read_Usage_Prefs();
        c.start_client_layout = p.start_qx_lower;
        c.use_globally = check(p.use_qx_globally);
        c.correct_typos = check(p.correct_typos);
        c.save_editor = check(p.save_expansion);
        c.save_log = check(p.prompt_log);
        break;
    case kPageMarkers: {
        c.marker_letters = Get_Marker_Letters();
        const MarkerSettings& m = p.markers;
        // Each of the three keys shows 'X' when it is stored as expanding phrases and 'U'
        // otherwise; leave_markers reads only 'X' back as on.
        c.key_letters = {m.space_for_phrases ? 'X' : 'U', m.enter_for_phrases ? 'X' : 'U',
                         m.tab_for_phrases ? 'X' : 'U'};
        // Each activation builds a fresh grid in place of the previous one.
        marker_table_.reset();
        // The grid's parent window and rectangle come from the dialog's layout through place
        // before the table is built there.
        plat::Hwnd window = 0;
        plat::Rect rect;
        place(OptionPlace::markers, window, rect);
        marker_table_ = std::make_unique<Marker_Table>(window, rect);
        // The toggle callback captures this dialog, so the grid must not outlive it; each reload
        // replaces the grid, and with it the callback.
        marker_table_->on_toggle = [this](int row, int column) { Marker_Toggle(row, column); };
        show_marker_rows();
        break;
    }
    case kPageAutomatic: {
        c.auto_capitalize = check(p.auto_capitals);
        c.auto_space = check(p.auto_spaces);
        // Dependent checks take their parent's stored state as their enabled flag, so with auto
        // spaces off the optimize check and all six space edits load greyed.
        c.optimize_space = check(p.optimize_autospace, p.auto_spaces);
        c.caps_after_enter = check(p.caps_after_enter, p.auto_capitals);
        c.caps_after_tab = check(p.caps_after_tab, p.auto_capitals);
        c.caps_after_colon = check(p.caps_after_colon, p.auto_capitals);
        // The order here, dot, comma, colon, semicolon, question mark and exclamation mark, must
        // match the order that leave_automatic writes the six counts back in.
        const int counts[6] = {p.spaces_after_dot,  p.spaces_after_comma,    p.spaces_after_colon,
                               p.spaces_after_semi, p.spaces_after_question, p.spaces_after_exclam};
        for (std::size_t i = 0; i < 6; ++i) {
            c.spaces[i] = page_number(counts[i]);
            c.spaces_enabled[i] = p.auto_spaces;
        }
        break;
    }
    case kPageCompilation:
        c.include_frequencies = check(p.include_frequencies);
        c.hyphens_separate = check(p.hyphens_separate_words);
        c.first_group_lines = page_number(p.first_group_lines);
        c.dual_case_percent = page_number(p.percent_dual_case);
        c.enrich_min_word = page_number(p.enrich_word_frequency);
        c.enrich_max_phrase = page_number(p.enrich_phrase);
        break;
    case kPageSingles:
        // A stored path longer than the limit is cut, and an empty one falls back to the general
        // singles file in the glossary folder.
        c.singles_path = Read_Singles_Path().substr(0, kMaxSinglesPath);
        if (c.singles_path.empty())
            c.singles_path = glossary_file(kGeneralSingles);
        // Kept so that leave_singles reloads the singles glossary only when the path has really
        // changed.
        loaded_singles_path_ = c.singles_path;
        c.singles_in_phrases = check(p.display_singles_in_phrase_advisory);
        // Expanders reach the singles only when some key expands phrases.
        c.expander_singles = phrase_keys() ? check(p.expanders_for_singles) : check(false, false);
        // Shown without clamping, unlike the other number edits; the 0 to 20 check on leaving
        // catches an out-of-range value.
        c.singles_lines = number_text(p.singles_lines);
        break;
    case kPageColors: {
        Reload_Color_Samples();
        Reload_Font_Samples();
        plat::Hwnd window = 0;
        plat::Rect rect;
        place(OptionPlace::colors_sample, window, rect);
        Create_Sample_Table(window, rect);
        build_scheme_table();
        // The stored colours are captured before any scheme is shown, so the undo button restores
        // the colours the page opened with, not a scheme's.
        undo_ = ColorScheme{static_cast<plat::ColorRef>(p.highlight_color),
                            static_cast<plat::ColorRef>(p.advisory_color),
                            static_cast<plat::ColorRef>(p.odd_row_color)};
        // Each time the Colors page loads it shows the first scheme again, whatever scheme was
        // shown the last time.
        ColorScheme_ChoiceChange(0);
        break;
    }
    case kPageFonts: {
        Reload_Color_Samples();
        Reload_Font_Samples();
        plat::Hwnd window = 0;
        plat::Rect rect;
        place(OptionPlace::fonts_sample, window, rect);
        Create_Sample_Table(window, rect);
        break;
    }
    case kPageDetails: {
        // The unit bars are frozen while the page is rebuilt and unfrozen at the end, so that
        // setting the bars' positions during the build is held back until the page is whole.
        Decor_Freeze_Units();
        c.details_inner_page = 0;
        // The lambda reads the three checks when it is called, not now, so it sees the values set
        // just below and every later click.
        Set_Sample_Check_Boxes([this] {
            return SampleChecks{c.word_numbers.checked, c.phrase_numbers.checked, c.show_word_shorts.checked};
        });
        c.word_numbers = check(p.word_numbers);
        c.phrase_numbers = check(p.phrase_numbers);
        c.show_word_shorts = check(p.show_word_shorts);
        c.word_units = Init_Word_Units_Bar();
        c.phrase_units = Init_Phrase_Units_Bar();
        Reload_Color_Samples();
        Reload_Font_Samples();
        plat::Hwnd window = 0;
        plat::Rect rect;
        place(OptionPlace::details_sample, window, rect);
        Create_Sample_Table(window, rect);
        Decor_Unfreeze_Units();
        break;
    }
    case kPageKeys:
        c.shift_space = check(p.shift_space);
        c.function_keys = check(p.function_keys_reset_advisories);
        c.brasilian = check(p.brasilian);
        // Both key choices accept only 0, 1 or 2; any other stored value shows as choice 0.
        c.glossary_key = in_range(p.change_glossary_key, 0, 2) ? p.change_glossary_key : 0;
        c.focus_key = in_range(p.focus_key_usage, 0, 2) ? p.focus_key_usage : 0;
        break;
    case kPageContinuations:
        c.enable_continuations = check(p.continue_phrases);
        // The refine check and both number edits load enabled only when continuations are switched
        // on.
        c.refine_continuations = check(p.refine_continuations_upon_initial, p.continue_phrases);
        c.continuation_words = page_number(p.min_words_before_continue);
        c.continuation_chars = page_number(p.min_continue_length);
        c.continuation_edits_enabled = p.continue_phrases;
        break;
    default: break;
    }
}

bool TOptionDlg::leave(int page)
{
    Preferences& p = preferences();
    switch (page) {
    case kPageElements:
        // Elements, Layout, Usage, Details and Keys need no checks, so they store their controls
        // and always return true; a false return from leave keeps the user on the page.
        p.words_visible = c.word_visible.checked;
        p.phrases_visible = c.phrase_visible.checked;
        p.glossary_visible = c.glossary_visible.checked;
        p.toolbar_visible = c.toolbar_visible.checked;
        p.qx_on_top = c.always_on_top.checked;
        // Topmost only beside a client: in full screen the program is the user's main window.
        set_main_topmost(Layout_Value() == kLowerLayout && p.qx_on_top);
        wrote(Write_Element_Prefs());
        return true;
    case kPageLayout:
        // The 0-based list items go back to the 1-based stored form, the reverse of load.
        p.advisories_alignment = c.align_item + 1;
        p.advisories_order = c.order_item + 1;
        wrote(Write_Layout_Prefs());
        return true;
    case kPageAdvisories: return leave_advisories();
    case kPageUsage:
        p.start_qx_lower = c.start_client_layout;
        p.use_qx_globally = c.use_globally.checked;
        p.correct_typos = c.correct_typos.checked;
        p.save_expansion = c.save_editor.checked;
        p.prompt_log = c.save_log.checked;
        wrote(Write_Usage_Prefs());
        return true;
    case kPageMarkers: return leave_markers();
    case kPageAutomatic: return leave_automatic();
    case kPageCompilation: return leave_compilation();
    case kPageSingles: return leave_singles();
    case kPageColors:
        // When the colours are refused, the sample labels are redrawn and the page is not left;
        // only a successful save goes on to recolour the advisory rows.
        if (!Save_Advisory_Colors()) {
            if (option_samples().color_labels)
                option_samples().color_labels();
            return false;
        }
        Apply_Advisory_Row_Colors();
        return true;
    case kPageFonts: return leave_fonts();
    case kPageDetails:
        p.word_numbers = c.word_numbers.checked;
        p.show_word_shorts = c.show_word_shorts.checked;
        p.phrase_numbers = c.phrase_numbers.checked;
        // The widths of the short-form columns are set after the numbering and shorts choices are
        // applied, so the widths see the new settings.
        wrote(Write_Advisory_Number_Prefs());
        Apply_Word_Numbers();
        Apply_Show_Word_Shorts();
        Set_Word_Short_Width();
        Apply_Phrase_Numbers();
        Set_Phrase_Short_Width();
        return true;
    case kPageKeys:
        p.shift_space = c.shift_space.checked;
        p.function_keys_reset_advisories = c.function_keys.checked;
        p.brasilian = c.brasilian.checked;
        // The same 0 to 2 guard as on load, so a stray control value is stored as 0.
        p.change_glossary_key = in_range(c.glossary_key, 0, 2) ? c.glossary_key : 0;
        p.focus_key_usage = in_range(c.focus_key, 0, 2) ? c.focus_key : 0;
        wrote(Write_Special_Key_Prefs());
        return true;
    case kPageContinuations: return leave_continuations();
    default: return true;
    }
}

bool TOptionDlg::leave_advisories()
{
    // Leading_Number reads the number at the start of each edit; all four line counts must lie in
    // 1 to 20, and the first one outside that range refuses the page with one shared message.
    const int lines[4] = {Leading_Number(c.word_rows), Leading_Number(c.phrase_rows),
                          Leading_Number(c.glossary_rows), Leading_Number(c.advisory_lines)};
    for (int n : lines)
        if (!in_range(n, 1, 20)) {
            Res_Message_Box(owner_, kStrLineCountRange, kStrAdvisoryOptionsCaption, kExclamation);
            return false;
        }
    const int glossary_letters = Leading_Number(c.min_glossary_word);
    if (!in_range(glossary_letters, 2, 12)) {
        Res_Message_Box(owner_, kStrGlossaryLettersRange, kStrWordLengthCaption, kExclamation);
        return false;
    }
    // Only an information box: the new length is still accepted and stored, and the user learns
    // that it applies later.
    if (glossary_letters != loaded_glossary_letters_)
        Res_Message_Box(owner_, kStrGlossaryLettersLater, kStrAdvisoryOptionsCaption, 0);
    const int advisory_letters = Leading_Number(c.min_advisory_word);
    if (!in_range(advisory_letters, 2, 6)) {
        Res_Message_Box(owner_, kStrAdvisoryLettersRange, kStrWordLengthCaption, kExclamation);
        return false;
    }
    // The numbers checked are what is stored: a settings reader would make something else of "x5".
    bool ok = Write_Advisory_Line_Prefs(number_text(lines[0]), number_text(lines[1]), number_text(lines[2]),
                                        number_text(lines[3]));
    // The write is called before && ok so that it runs even when an earlier write failed; ok ends
    // false if any of the writes failed.
    ok = Write_Letter_Prefs(number_text(glossary_letters), number_text(advisory_letters)) && ok;
    Preferences& p = preferences();
    // A greyed length-sort check, forced on by a phrase key, leaves the stored sorting choice
    // untouched.
    if (c.sort_by_length.enabled)
        p.phrase_sorting = c.sort_by_length.checked;
    p.phrase_alphabetization = c.sort_by_alphab.checked;
    ok = Write_Phrase_Order_Prefs() && ok;
    // The phrase length order is worked out again from the marker letters, the marker settings and
    // the sorting choice, so it matches what was just stored.
    p.phrase_length_order = Apply_Marker_Classes(letters(), p.markers, p.phrase_sorting);
    wrote(ok);
    return true;
}

bool TOptionDlg::leave_singles()
{
    int kind = 0;
    // A path that is already a singles glossary passes; a pick-list, shorts or other special
    // glossary refuses the page with a message that names the kind of clash.
    if (Is_Special_Glossary(c.singles_path, kind) && kind != kSinglesGlossary) {
        const unsigned text = kind == kPickListGlossary ? kStrPickListCollision
                              : kind == kShortsGlossary ? kStrShortsCollision
                                                        : kStrTypoCollision;
        Res_Message_Box(owner_, text, kStrSinglesCaption, kExclamation);
        return false;
    }
    // Zero is allowed here, unlike the advisory line counts.
    int lines = Leading_Number(c.singles_lines);
    if (!in_range(lines, 0, 20)) {
        Res_Message_Box(owner_, kStrSinglesLinesRange, kStrSinglesCaption, kExclamation);
        return false;
    }
    Preferences& p = preferences();
    p.display_singles_in_phrase_advisory = c.singles_in_phrases.checked;
    p.expanders_for_singles = c.expander_singles.checked;
    // With expanders reaching the singles, more than one line is not kept: for example "5" is cut
    // to 1, stored and shown back in the edit.
    if (lines > 1 && p.expanders_for_singles) {
        Res_Message_Box(owner_, kStrSinglesOneLine, kStrSinglesCaption, kExclamation);
        lines = 1;
    }
    c.singles_lines = number_text(lines);
    wrote(Write_Singles_Prefs(c.singles_path, c.singles_lines));
    // The path is written on every leave, but the glossary is closed and reloaded only when it
    // differs from the path the page loaded.
    if (c.singles_path != loaded_singles_path_) {
        // The file may be open as an ordinary glossary; it is one or the other.
        Close_Glossary_By_Path(c.singles_path);
        Load_Singles_Glossary();
    }
    return true;
}

bool TOptionDlg::leave_automatic()
{
    // Nothing is stored until all six edits pass; the first bad one stops the loop, so later edits
    // are not checked or reported.
    int counts[6] = {};
    for (std::size_t i = 0; i < 6; ++i) {
        // A non-number becomes -1, which fails the 0 to 2 range, so it is refused like an
        // out-of-range count.
        counts[i] = strict_edit(owner_, c.spaces[i]);
        if (!in_range(counts[i], 0, 2)) {
            Res_Message_Box(owner_, kStrSpacesRange, kStrPreferencesCaption, kExclamation);
            return false;
        }
    }
    Preferences& p = preferences();
    p.auto_capitals = c.auto_capitalize.checked;
    p.auto_spaces = c.auto_space.checked;
    p.optimize_autospace = c.optimize_space.checked;
    // The switches that Ctrl+9 and Ctrl+0 toggle follow the stored choice.
    p.page_auto_capitals = p.auto_capitals;
    p.page_auto_spaces = p.auto_spaces;
    p.caps_after_enter = c.caps_after_enter.checked;
    p.caps_after_tab = c.caps_after_tab.checked;
    p.caps_after_colon = c.caps_after_colon.checked;
    p.spaces_after_dot = counts[0];
    p.spaces_after_comma = counts[1];
    p.spaces_after_colon = counts[2];
    p.spaces_after_semi = counts[3];
    p.spaces_after_question = counts[4];
    p.spaces_after_exclam = counts[5];
    wrote(Write_Spacing_Prefs());
    return true;
}

bool TOptionDlg::leave_compilation()
{
    // Each entry pairs an edit with its allowed range and the message that quotes the bad text, so
    // one loop checks all four edits.
    struct Edit {
        const std::string* text;
        int low, high;
        unsigned message;
    };
    // The ranges are narrower than the 0 to 100 clamp used on load: a shown "0" in the first edit
    // fails 1 to 15 and keeps the user on the page.
    const Edit edits[4] = {{&c.first_group_lines, 1, 15, kStrRange1To15},
                           {&c.dual_case_percent, 1, 100, kStrRange1To100},
                           {&c.enrich_min_word, 1, 15, kStrRange1To15},
                           {&c.enrich_max_phrase, 1, 15, kStrRange1To15}};
    int values[4] = {};
    for (std::size_t i = 0; i < 4; ++i) {
        values[i] = strict_edit(owner_, *edits[i].text);
        if (!in_range(values[i], edits[i].low, edits[i].high)) {
            Res_Text_Message_Box(owner_, edits[i].message, edits[i].text->substr(0, kEditTextLimit), kExclamation,
                                 kStrPreferencesCaption);
            return false;
        }
    }
    Preferences& p = preferences();
    p.include_frequencies = c.include_frequencies.checked;
    p.hyphens_separate_words = c.hyphens_separate.checked;
    p.first_group_lines = values[0];
    p.percent_dual_case = values[1];
    p.enrich_word_frequency = values[2];
    p.enrich_phrase = values[3];
    wrote(Write_Compile_Prefs());
    return true;
}

bool TOptionDlg::leave_continuations()
{
    // Words are checked before characters, and each is refused with its own message; nothing is
    // stored unless both pass, and the two checks run whether or not continuations are switched
    // on.
    const int words = strict_edit(owner_, c.continuation_words);
    if (!in_range(words, 2, 5)) {
        Res_Message_Box(owner_, kStrWordsRange, kStrContinuationsCaption, kExclamation);
        return false;
    }
    const int chars = strict_edit(owner_, c.continuation_chars);
    // For example "120" is refused, and its first twenty characters are quoted in the message.
    if (!in_range(chars, 1, 99)) {
        Res_Text_Message_Box(owner_, kStrRange1To99, c.continuation_chars.substr(0, kEditTextLimit), kExclamation,
                             kStrContinuationsCaption);
        return false;
    }
    Preferences& p = preferences();
    p.continue_phrases = c.enable_continuations.checked;
    p.min_words_before_continue = words;
    p.min_continue_length = chars;
    p.refine_continuations_upon_initial = c.refine_continuations.checked;
    wrote(Write_Continuation_Prefs());
    return true;
}

bool TOptionDlg::leave_markers()
{
    // Both a word marker and a phrase marker must appear among the marker letters; when both are
    // missing, the message names the word marker.
    const bool word = c.marker_letters.find('W') != std::string::npos;
    const bool phrase = c.marker_letters.find('P') != std::string::npos;
    if (!word || !phrase) {
        // This box is owned by the dialog's own window, not by owner_ like the other refusals.
        Res_Message_Box(handle_, word ? kStrNoPhraseMarker : kStrNoWordMarker, kStrMarkerCaption, kStop);
        return false;
    }
    MarkerSettings& m = preferences().markers;
    // Only 'X' counts as on, matching the letters that load writes for each key.
    m.space_for_phrases = c.key_letters[0] == 'X';
    m.enter_for_phrases = c.key_letters[1] == 'X';
    m.tab_for_phrases = c.key_letters[2] == 'X';
    wrote(Write_Marker_Prefs(c.marker_letters));
    return true;
}

bool TOptionDlg::leave_fonts()
{
    const AdvisoryFontChoice& f = option_samples().font;
    // The font is saved first and always accepted, so leaving the Fonts page never fails.
    Save_Advisory_Font(f.name, f.style, f.size);
    // A larger font leaves room for fewer lines: the horizontal count never asks for more than fit, and never
    // for fewer than one.
    int width = 0, height = 0;
    Primary_Work_Area_Size(width, height);
    // The count is held between 1 and 20; for example, if the layout has 8 horizontal lines and
    // only 6 fit, the layout is set to 6, while a fit of 10 leaves it at 8.
    const int fit = std::clamp(Lines_For_Full_Screen_Height(height), 1, 20);
    if (fit < Active_Layout().horizontal_lines)
        Set_Active_Horizontal_Lines(fit);
    Apply_Advisory_Fonts();
    return true;
}

// ---- handlers ----

void TOptionDlg::Auto_space_CheckboxClick(bool checked)
{
    // Each handler mirrors the click into the controls, sets the enabled state of the controls
    // that depend on it, and passes its page to changed.
    c.auto_space.checked = checked;
    c.optimize_space.enabled = checked;
    // All six space edits follow the auto-space check together, as on load.
    c.spaces_enabled.fill(checked);
    changed(kPageAutomatic);
}

void TOptionDlg::Auto_Capitalize_CheckboxClick(bool checked)
{
    c.auto_capitalize.checked = checked;
    c.caps_after_enter.enabled = checked;
    c.caps_after_tab.enabled = checked;
    c.caps_after_colon.enabled = checked;
    changed(kPageAutomatic);
}

void TOptionDlg::EnableContinuationsCheckBoxClick(bool checked)
{
    c.enable_continuations.checked = checked;
    c.continuation_edits_enabled = checked;
    c.refine_continuations.enabled = checked;
    changed(kPageContinuations);
}

void TOptionDlg::AdvLayoutChange(int align_item, int order_item)
{
    // The clamps match the list sizes that load assumes: four alignments and six orders.
    c.align_item = std::clamp(align_item, 0, 3);
    c.order_item = std::clamp(order_item, 0, 5);
    changed(kPageLayout);
}

// Alignment items 0 and 1 use base 710 and items 2 and 3 use base 720, and the order item is
// added: alignment 2 with order 3 gives 723.
int TOptionDlg::Layout_Picture() const { return (c.align_item < 2 ? 710 : 720) + c.order_item; }

void TOptionDlg::Select_Singles_Button_Click()
{
    std::string path = c.singles_path;
    // A cancelled picker leaves the path unchanged and does not pass the page to changed.
    if (Select_Glossary_File(handle_, "Select Singles Glossary", path)) {
        c.singles_path = path.substr(0, kMaxSinglesPath);
        changed(kPageSingles);
    }
}

namespace {
void default_singles(TOptionDlg& dialog, OptionControls& c, const char* name)
{
    // When the default file is missing, an information box is shown and the edit keeps its path;
    // the callers still pass the page to changed either way.
    const std::string path = glossary_file(name);
    if (!plat::file_exists(path)) {
        Res_Message_Box(dialog.handle(), kStrSinglesMissing, kStrSinglesChangeCaption, 0);
        return;
    }
    c.singles_path = path;
}
}  // namespace

void TOptionDlg::Default_Medical_Button_Click()
{
    default_singles(*this, c, kMedicalSingles);
    changed(kPageSingles);
}

void TOptionDlg::Default_General_Button_Click()
{
    default_singles(*this, c, kGeneralSingles);
    changed(kPageSingles);
}

// ---- the Colors page's schemes ----

const ColorScheme& TOptionDlg::shown_scheme() const { return shown(); }

void TOptionDlg::build_scheme_table()
{
    // The old table and panel are removed before the new ones are made, so a reload never leaves
    // two panels on the page.
    scheme_table_.reset();
    if (scheme_panel_)
        plat::destroy_window(scheme_panel_);
    scheme_panel_ = 0;
    plat::Hwnd window = 0;
    plat::Rect rect;
    place(OptionPlace::scheme, window, rect);
    scheme_panel_ = Create_Panel(window, rect, plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_BORDER);
    // If the panel or the table cannot be made, no table is kept, and show_scheme then skips
    // painting but still passes the page to changed.
    if (!scheme_panel_)
        return;
    auto table = std::make_unique<expansionTableT>();
    table->Create(scheme_panel_, plat::WS_CHILD | plat::WS_BORDER);
    if (!table->handle)
        return;
    // The table sits 2 pixels inside the panel's border on each side.
    plat::move_window(table->handle, plat::Rect{2, 2, rect.width() - 2, rect.height() - 2});
    table->Set_Up("Short", 20, 6, false, "Phrases", true);
    table->Set_Column_Width(1, 160);
    // Three fixed sample rows let the user see the table and highlight colours; last_row marks row
    // 2 as the last one filled.
    table->Put_Row(0, "awa", "as well as");
    table->Put_Row(1, "awp", "at which point");
    table->Put_Row(2, "awdt", "attention was drawn to");
    table->last_row = 2;
    table->Set_No_Highlight_Row(5);
    scheme_table_ = std::move(table);
}

void TOptionDlg::show_scheme()
{
    const ColorScheme& s = shown();
    if (scheme_table_ && scheme_table_->handle) {
        // The text colour of each row is derived from its background through Contrast_Text_Color,
        // and the same record is passed for both row kinds, so every row of the sample is painted
        // alike.
        const ColorRecord record{s.table, Contrast_Text_Color(s.table), s.highlight, Contrast_Text_Color(s.highlight)};
        scheme_table_->Set_Alternating_Row_Colors(record, record);
        scheme_table_->Highlight_Row(0);
    }
    changed(kPageColors);
}

void TOptionDlg::ColorScheme_ChoiceChange(int tab)
{
    // Out-of-range tabs select tab 0, just as Scheme_For_Tab falls back to the first scheme.
    c.scheme_tab = tab >= 0 && tab < kSchemeCount ? tab : 0;
    shown() = Scheme_For_Tab(tab);
    show_scheme();
}

void TOptionDlg::ApplyScheme_buttonClick()
{
    const ColorScheme& s = shown();
    // Only the samples take the scheme here; the colours are stored when the Colors page is left.
    Set_Sample_Colors(s.highlight, s.table, s.odd);
    if (option_samples().color_labels)
        option_samples().color_labels();
    changed(kPageColors);
}

void TOptionDlg::UndoScheme_buttonClick()
{
    // Restores the colours captured when the page loaded.
    Set_Sample_Colors(undo_.highlight, undo_.table, undo_.odd);
    if (option_samples().color_labels)
        option_samples().color_labels();
    changed(kPageColors);
}

void TOptionDlg::InvertScheme_buttonClick()
{
    ColorScheme& s = shown();
    // Swapping highlight and table colours and then copying the table colour to the odd rows
    // inverts the scheme that is shown; the change lasts until another tab is chosen or the page
    // loads again.
    std::swap(s.highlight, s.table);
    s.odd = s.table;
    show_scheme();
}

void TOptionDlg::HighlightColor_buttonClick()
{
    Choose_Highlight_Color();
    changed(kPageColors);
}

void TOptionDlg::EvenRowColor_buttonClick()
{
    Choose_Advisory_Color();
    changed(kPageColors);
}

void TOptionDlg::OddRowColor_buttonClick()
{
    Choose_Odd_Row_Color();
    changed(kPageColors);
}

void TOptionDlg::SyncColor_buttonClick()
{
    Odd_Row_Like_Advisory();
    if (option_samples().color_labels)
        option_samples().color_labels();
    changed(kPageColors);
}

void TOptionDlg::SelectFont_buttonClick()
{
    Choose_Advisory_Font();
    changed(kPageFonts);
}

void TOptionDlg::DefaultFont_buttonClick()
{
    Default_Advisory_Font();
    changed(kPageFonts);
}

void TOptionDlg::Word_Units(int position)
{
    c.word_units = Word_Units_Changed(position);
    changed(kPageDetails);
}

void TOptionDlg::Phrase_Units(int position)
{
    c.phrase_units = Phrase_Units_Changed(position);
    changed(kPageDetails);
}

void TOptionDlg::WordAndPhrase_OptionsChange(int inner_page)
{
    // Any value other than 1 is taken as 0; inner page 1 refreshes the word sample and inner page
    // 0 the phrase sample.
    c.details_inner_page = inner_page == 1 ? 1 : 0;
    if (c.details_inner_page == 1)
        Refresh_Word_Sample();
    else
        Refresh_Phrase_Sample();
    changed(kPageDetails);
}

void TOptionDlg::WordLineNums_checkboxClick(bool checked)
{
    c.word_numbers.checked = checked;
    Refresh_Word_Sample();
    changed(kPageDetails);
}

void TOptionDlg::Show_WordShorts_CheckboxClick(bool checked)
{
    c.show_word_shorts.checked = checked;
    // Unlike the line-number check, this click redraws the word sample through
    // Refresh_Word_Sample_Again.
    Refresh_Word_Sample_Again();
    changed(kPageDetails);
}

void TOptionDlg::PhraseLineNums_checkboxClick(bool checked)
{
    c.phrase_numbers.checked = checked;
    Refresh_Phrase_Sample();
    changed(kPageDetails);
}

}  // namespace qx
