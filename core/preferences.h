#pragma once
// The user's preferences: the option values of the main settings file's preference sections, read once at start
// (Load_Preferences) and written back section by section by the option pages.
//
// Contract:
// - `preferences()` holds the values; `reset_preferences()` gives the defaults (for tests). Every reader and
//   writer works on the main settings file `installation().Main_Ini`.
// - Value forms: Y/N (only a first character "Y" means on; written "Y"/"N"); integer (leading decimal digits,
//   0 when there are none or the value is negative); number text (at most 20 characters, see
//   Number_Text_Value); text (cut to its maximum). A missing key gives the default.
// - Each writer writes every key its reader reads and answers false when the file could not be written.
// - The marker preferences shape the typing classes of the character tables whenever they are read or written.
#include "core/collections/clause_index.h"
#include "core/collections/glossary_entry.h"
#include "core/text/letters.h"

#include <cstdint>
#include <string>

namespace qx {

// Colours are Windows COLORREF values (0x00BBGGRR).
constexpr int kDefaultHighlightColor = 0x600000;
constexpr int kDefaultAdvisoryColor = 0xE0FFFF;

// Where the advisory lists stand: 1 horizontal at the top, 2 at the bottom, 3 vertical at the left, 4 at the
// right.
enum AdvisoryAlignment : int { kAlignTop = 1, kAlignBottom = 2, kAlignLeft = 3, kAlignRight = 4 };

struct Preferences {
    // [Spacing]
    bool auto_capitals = true;
    bool auto_spaces = true;
    bool optimize_autospace = true;
    bool caps_after_enter = true;
    bool caps_after_colon = true;
    bool caps_after_tab = false;
    int spaces_after_comma = 1;
    int spaces_after_colon = 1;
    int spaces_after_semi = 1;
    int spaces_after_dot = 2;
    int spaces_after_question = 2;
    int spaces_after_exclam = 2;
    // The two values the spacing option page shows.
    bool page_auto_capitals = true;
    bool page_auto_spaces = true;

    // [Advisory]
    bool word_numbers = true;
    bool phrase_numbers = true;
    bool show_word_shorts = false;
    std::string singles_lines_text = "6";
    int highlight_color = kDefaultHighlightColor;
    int advisory_color = kDefaultAdvisoryColor;
    int odd_row_color = kDefaultAdvisoryColor;
    std::string font_name = "System";
    std::string font_style = "Bold";
    int font_size = 10;
    std::string sa_word_lines_text = "6";
    std::string sa_phrase_lines_text = "6";
    std::string sa_glossary_lines_text = "6";
    std::string advisory_lines_text = "6";
    int short_units = 32;
    int phrase_units = 32;
    int word_units = 32;
    std::string glossary_word_letters_text = "7";
    int glossary_word_letters = 7;
    std::string advisory_word_letters_text = "2";
    int advisory_word_letters = 2;
    bool phrase_sorting = false;
    bool phrase_alphabetization = false;

    // [Preferences]
    bool display_singles_in_phrase_advisory = false;
    bool expanders_for_singles = false;

    // [Elements]
    bool words_visible = true;
    bool phrases_visible = true;
    bool glossary_visible = true;
    bool toolbar_visible = true;
    bool tips_du_jour = false;
    int last_tip = 0;
    bool element_word_numbers = true;    // kept and written back; nothing else uses them
    bool element_phrase_numbers = true;

    // [Usage]
    bool qx_on_top = false;
    bool start_qx_lower = true;
    bool save_expansion = true;
    bool prompt_log = true;
    bool use_qx_globally = true;
    bool correct_typos = true;
    bool continue_phrases = true;
    int min_words_before_continue = 2;
    int min_continue_length = 8;
    bool refine_continuations_upon_initial = false;

    // [Layout]
    int advisories_alignment = kAlignBottom;
    int advisories_order = 1;  // 1 "PWG" ... 6 "GWP"

    // [Markers]
    MarkerSettings markers;

    // [Glossary Compile]
    int min_word_frequency = 10;
    int max_glossary_phrase = 10;
    bool include_frequencies = false;
    bool hyphens_separate_words = false;
    int enrich_word_frequency = 2;
    int enrich_phrase = 7;
    int first_group_lines = 8;
    int percent_dual_case = 40;

    // [Special Keys]
    bool shift_space = true;
    bool function_keys_reset_advisories = false;
    bool brasilian = false;
    int change_glossary_key = 0;  // 0 hot key without Shift, 1 with Shift, 2 mouse only
    int focus_key_usage = 0;

    // [Active Glossaries] "Singles"
    std::string singles_path;

    // Values the program changes while it runs, set from the settings when they are read or written.
    bool phrase_length_order = false;  // "Phrase Sorting", or forced by the markers
    bool active_words_visible = true;
    bool active_phrases_visible = true;
    bool active_glossary_visible = true;
    int current_alignment = kAlignBottom;
    int current_order = 1;
    int word_lines = 6;        // vertical alignments
    int phrase_lines = 6;
    int glossary_lines = 6;
    int horizontal_lines = 6;  // all lists in the horizontal alignments
    int singles_lines = 6;

    PhraseOrder phrase_order() const { return {phrase_length_order, phrase_alphabetization}; }
    ClauseRules clause_rules() const { return {min_words_before_continue, min_continue_length}; }
};

Preferences& preferences();
void reset_preferences();

// A number text as the settings hold it: leading spaces skipped, an optional sign, "$", "x" or "0x" before
// hexadecimal digits; the value of the digits up to the first other character (0 when there are none).
int Number_Text_Value(std::string_view text);
// "PWG" 1, "PGW" 2, "WPG" 3, "WGP" 4, "GPW" 5, "GWP" 6 (without regard to case); anything else 1.
int Advisory_Order_From_Text(std::string_view text);
// The three letters of an order ("PWG" for any value outside 2 to 6).
std::string Advisory_Order_Text(int order);

void Load_Preferences();

void Read_Spacing_Prefs();
bool Write_Spacing_Prefs();
void Read_Advisory_Number_Prefs();
bool Write_Advisory_Number_Prefs();
void Read_Singles_Prefs();
bool Write_Singles_Prefs(const std::string& singles_path, const std::string& singles_lines_text);
void Read_Advisory_Colors();
bool Write_Advisory_Colors();
void Read_Advisory_Font();
bool Write_Advisory_Font();
void Read_Element_Prefs();
bool Write_Element_Prefs();
void Read_Tip_Prefs();
bool Write_Tip_Prefs();
void Read_Layout_Prefs();
bool Write_Layout_Prefs();
void Read_Advisory_Line_Prefs();
void Load_Advisory_Line_Prefs();
bool Write_Advisory_Line_Prefs(const std::string& sa_word_lines, const std::string& sa_phrase_lines,
                               const std::string& sa_glossary_lines, const std::string& advisory_lines);
void Read_Letter_Prefs();
void Load_Letter_Prefs();
bool Write_Letter_Prefs(const std::string& glossary_word_letters, const std::string& advisory_word_letters);
void Read_Phrase_Order_Prefs();
bool Write_Phrase_Order_Prefs();
void Read_Usage_Prefs();
bool Write_Usage_Prefs();
void Read_Continuation_Prefs();
bool Write_Continuation_Prefs();
void Read_Marker_Key_Prefs();
void Load_Marker_Prefs();
// The 26 marker letters as the settings hold them now.
std::string Get_Marker_Letters();
// Stores the letters (and the three phrase keys held in preferences().markers), writes [Markers] and applies
// them to the typing classes.
bool Write_Marker_Prefs(const std::string& letters);
void Read_Compile_Limits();
// Limits for one compilation (not written).
void Set_Compile_Limits(int min_word_frequency, int max_glossary_phrase);
void Read_Compile_Prefs();
bool Write_Compile_Prefs();
void Read_Special_Key_Prefs();
bool Write_Special_Key_Prefs();
// [Spacing], the [Glossary Compile] flags and numbers, the [Advisory] numbers, colours and font.
void Read_Base_Prefs();

}  // namespace qx
