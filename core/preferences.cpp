/*
 * Holds the single shared Preferences record and moves it to and from sections of the main
 * settings file. Read_ routines fill fields from the file, using defaults for missing keys; Write_
 * routines store fields back and return whether every write succeeded. Some fields are derived
 * from others (counts from their texts, active visibilities, current layout, phrase-length order),
 * and the Load_ routines and the writers recompute them after the raw values change.
 * Load_Preferences runs all readers at start, with the markers last.
 */
#include "core/preferences.h"

#include "core/install/environment.h"
#include "platform/settings/profile.h"

#include <climits>
#include <cstdint>
#include <vector>

namespace qx {

namespace {

// Number texts are read with this length as their limit, and Number_Text_Value looks at no more
// than this many characters.
constexpr size_t kNumberTextMax = 20;

// A function-local static built on first use; preferences() hands out this same object, and
// reset_preferences overwrites it with a default-built record.
Preferences& state()
{
    static Preferences prefs;
    return prefs;
}

// One section of the main settings file, read and written with the value forms of the preferences.
class IniSection {
public:
    // The file name is copied when the section object is made, so a section built while Main_Ini
    // is still empty keeps that empty name, and every write through it fails.
    explicit IniSection(const char* section) : file_(installation().Main_Ini), section_(section) {}

    // The default goes in as its letter, so that every value the file can hold, "###" too, is judged by its
    // first character alone.
    bool yn(const char* key, bool def) const
    {
        const std::string v = plat::get_profile_string(file_, section_, key, def ? "Y" : "N");
        // Only an upper-case 'Y' as the first character counts as on, so "Yes" is on, while "y",
        // "N" and an empty value are off.
        return !v.empty() && v[0] == 'Y';
    }
    int integer(const char* key, int def) const
    {
        const int v = plat::get_profile_int(file_, section_, key, def);
        // Negative numbers in the file are read as 0; a missing key yields the default, which
        // passes through the same clamp.
        return v < 0 ? 0 : v;
    }
    std::string text(const char* key, const std::string& def, size_t max_length) const
    {
        return plat::get_profile_string(file_, section_, key, def, max_length + 1);
    }
    // Font names and styles: an empty value counts as missing.
    std::string text_or_default(const char* key, const std::string& def, size_t max_length) const
    {
        std::string v = text(key, def, max_length);
        return v.empty() ? def : v;
    }
    std::string number_text(const char* key, const std::string& def) const
    {
        return text(key, def, kNumberTextMax);
    }

    void write_yn(const char* key, bool on) { write_text(key, on ? "Y" : "N"); }
    void write_int(const char* key, int value) { write_text(key, std::to_string(value)); }
    void write_text(const char* key, const std::string& value)
    {
        // ok_ comes last in the &&, so later keys are still written after a failure while the
        // result stays false; with no file name, nothing is written and the result is false.
        ok_ = !file_.empty() && plat::write_profile_string(file_, section_, key, value) && ok_;
    }
    bool ok() const { return ok_; }

private:
    std::string file_;
    std::string section_;
    bool ok_ = true;
};

// The value of one hexadecimal digit in either case, or -1 for any other character, which ends the
// number in Number_Text_Value.
int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// An order number is its position here plus one, so 1 is "PWG" and 6 is "GWP".
constexpr const char* kOrders[] = {"PWG", "PGW", "WPG", "WGP", "GPW", "GWP"};

void apply_markers()
{
    Preferences& p = state();
    // The value from Apply_Marker_Classes replaces whatever the phrase-order routines set earlier.
    p.phrase_length_order = Apply_Marker_Classes(letters(), p.markers, p.phrase_sorting);
}

void set_line_counts()
{
    Preferences& p = state();
    // The counts follow their texts, so they must be recomputed whenever a text changes, as
    // Load_Advisory_Line_Prefs and Write_Advisory_Line_Prefs do.
    p.word_lines = Number_Text_Value(p.sa_word_lines_text);
    p.phrase_lines = Number_Text_Value(p.sa_phrase_lines_text);
    p.glossary_lines = Number_Text_Value(p.sa_glossary_lines_text);
    p.horizontal_lines = Number_Text_Value(p.advisory_lines_text);
}

void set_active_visibilities()
{
    Preferences& p = state();
    // The active_ copies are reset to the stored visibilities after every read and every write of
    // [Elements].
    p.active_words_visible = p.words_visible;
    p.active_phrases_visible = p.phrases_visible;
    p.active_glossary_visible = p.glossary_visible;
}

void set_word_letters()
{
    Preferences& p = state();
    // The letter counts follow their texts and are recomputed by Load_Letter_Prefs and
    // Write_Letter_Prefs.
    p.glossary_word_letters = Number_Text_Value(p.glossary_word_letters_text);
    p.advisory_word_letters = Number_Text_Value(p.advisory_word_letters_text);
}

// A section of plain Y/N and integer keys, read and written from one list so reader and writer never part.
struct YnKey {
    const char* key;
    // A pointer to the bool member this key fills, so one loop serves every flag of a section.
    bool Preferences::*field;
    bool def;
};
struct IntKey {
    const char* key;
    int Preferences::*field;
    int def;
};
struct PlainSection {
    const char* section;
    std::vector<YnKey> flags;
    std::vector<IntKey> numbers;
};

using P = Preferences;

// The defaults in these lists apply only when a key is missing on read; a write always stores
// every key in the list.
const PlainSection kSpacing{"Spacing",
                            {{"Auto Capitals", &P::auto_capitals, true},
                             {"Auto Spaces", &P::auto_spaces, true},
                             {"Optimize AutoSpace", &P::optimize_autospace, true},
                             {"Caps after enter", &P::caps_after_enter, true},
                             {"Caps after colon", &P::caps_after_colon, true},
                             {"Caps after tab", &P::caps_after_tab, false}},
                            {{"Spaces after comma", &P::spaces_after_comma, 1},
                             {"Spaces after colon", &P::spaces_after_colon, 1},
                             {"Spaces after semi", &P::spaces_after_semi, 1},
                             {"Spaces after dot", &P::spaces_after_dot, 2},
                             {"Spaces after question", &P::spaces_after_question, 2},
                             {"Spaces after exclam", &P::spaces_after_exclam, 2}}};

const PlainSection kPhraseOrder{"Advisory",
                                {{"Phrase Sorting", &P::phrase_sorting, false},
                                 {"Phrase Alphabetization", &P::phrase_alphabetization, false}},
                                {}};

// [Elements] also holds the keys Read_Element_Prefs reads one by one; these two are kept apart
// from them.
const PlainSection kTips{"Elements", {{"Tips du Jour", &P::tips_du_jour, false}}, {{"Last Tip", &P::last_tip, 0}}};

const PlainSection kUsage{"Usage",
                          {{"Start QX Lower", &P::start_qx_lower, true},
                           {"Save Expansion", &P::save_expansion, true},
                           {"Prompt Log", &P::prompt_log, true},
                           {"Use QX globally", &P::use_qx_globally, true},
                           {"Correct typos", &P::correct_typos, true}},
                          {}};

const PlainSection kCompile{"Glossary Compile",
                            {{"Include Frequencies", &P::include_frequencies, false},
                             {"Hyphens Separate Words", &P::hyphens_separate_words, false}},
                            {{"Enrich Word Frequency", &P::enrich_word_frequency, 2},
                             {"Enrich Phrase", &P::enrich_phrase, 7},
                             {"First Group Lines", &P::first_group_lines, 8},
                             {"Percent Dual Case", &P::percent_dual_case, 40}}};

const PlainSection kSpecialKeys{"Special Keys",
                                {{"Shift Space", &P::shift_space, true},
                                 {"Function Keys reset Advisories", &P::function_keys_reset_advisories, false},
                                 {"Brasilian", &P::brasilian, false}},
                                {{"Change Glossary Key", &P::change_glossary_key, 0},
                                 {"Focus Key Usage", &P::focus_key_usage, 0}}};

void read_plain(const PlainSection& section)
{
    Preferences& p = state();
    const IniSection s(section.section);
    for (const YnKey& k : section.flags)
        p.*k.field = s.yn(k.key, k.def);
    for (const IntKey& k : section.numbers)
        p.*k.field = s.integer(k.key, k.def);
}

bool write_plain(const PlainSection& section)
{
    const Preferences& p = state();
    IniSection s(section.section);
    for (const YnKey& k : section.flags)
        s.write_yn(k.key, p.*k.field);
    for (const IntKey& k : section.numbers)
        s.write_int(k.key, p.*k.field);
    // True only when every key of the section was written.
    return s.ok();
}

}  // namespace

Preferences& preferences()
{
    return state();
}

void reset_preferences()
{
    state() = Preferences{};
}

// Reads a signed whole number in decimal or hexadecimal after leading spaces. Examples: " 10"
// gives 10, "-12" gives -12, "$1F", "x1f" and "0x1F" give 31, "12ab" gives 12, since a and b are
// not decimal digits, and an empty text gives 0.
int Number_Text_Value(std::string_view text)
{
    text = text.substr(0, kNumberTextMax);
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        const int d = hex_digit(text[i]);
        if (d < 0 || d >= base)
            break;
        value = value * base + d;
        if (value > INT_MAX)
            value = INT_MAX;  // a runaway value stays large instead of wrapping round
    }
    // The sign is applied after the cap, so a runaway negative text gives -INT_MAX.
    return static_cast<int>(negative ? -value : value);
}

// Only a text of exactly three characters is compared, without regard to case, so "wgp" gives 4;
// any other text, "PW" or "PWGX" too, gives 1.
int Advisory_Order_From_Text(std::string_view text)
{
    if (text.size() == 3)
        for (int i = 0; i < 6; ++i)
            if (starts_with_nocase(text, kOrders[i]))
                return i + 1;
    return 1;
}

std::string Advisory_Order_Text(int order)
{
    // Order 1 and every number outside 2..6 give "PWG", so this function and
    // Advisory_Order_From_Text map 1..6 onto each other both ways.
    return order >= 2 && order <= 6 ? kOrders[order - 1] : kOrders[0];
}

// ---- [Spacing] ----

void Read_Spacing_Prefs()
{
    read_plain(kSpacing);
    Preferences& p = state();
    // The page_ copies are set equal to the stored settings after each read; writing leaves them
    // as they are.
    p.page_auto_capitals = p.auto_capitals;
    p.page_auto_spaces = p.auto_spaces;
}

bool Write_Spacing_Prefs()
{
    return write_plain(kSpacing);
}

// ---- [Advisory] ----

void Read_Advisory_Number_Prefs()
{
    Preferences& p = state();
    const IniSection s("Advisory");
    p.word_numbers = s.yn("Word Numbers", true);
    p.phrase_numbers = s.yn("Phrase Numbers", true);
    p.show_word_shorts = s.yn("Show Word Shorts", false);
    p.short_units = s.integer("Short units", 32);
    // Phrase and word units fall back to the short units just read, so Short units must be read
    // first.
    p.phrase_units = s.integer("Phrase units", p.short_units);
    p.word_units = s.integer("Word units", p.short_units);
}

bool Write_Advisory_Number_Prefs()
{
    const Preferences& p = state();
    IniSection s("Advisory");
    s.write_yn("Word Numbers", p.word_numbers);
    s.write_yn("Phrase Numbers", p.phrase_numbers);
    s.write_yn("Show Word Shorts", p.show_word_shorts);
    s.write_int("Short units", p.short_units);
    s.write_int("Phrase units", p.phrase_units);
    s.write_int("Word units", p.word_units);
    return s.ok();
}

void Read_Singles_Prefs()
{
    Preferences& p = state();
    // The singles path comes from [Active Glossaries], its line count from [Advisory] and its two
    // flags from [Preferences].
    p.singles_path = IniSection("Active Glossaries").text("Singles", "", kMaxPath);
    p.singles_lines_text = IniSection("Advisory").number_text("Singles Lines", "6");
    p.singles_lines = Number_Text_Value(p.singles_lines_text);
    const IniSection s("Preferences");
    p.display_singles_in_phrase_advisory = s.yn("Display Singles in Phrase Advisory", false);
    p.expanders_for_singles = s.yn("Expanders for Singles", false);
}

bool Write_Singles_Prefs(const std::string& singles_path, const std::string& singles_lines_text)
{
    Preferences& p = state();
    p.singles_path = singles_path;
    p.singles_lines_text = singles_lines_text;
    // The record is updated first, then the three sections are written; the result is true only
    // when all three succeeded.
    p.singles_lines = Number_Text_Value(singles_lines_text);
    IniSection glossaries("Active Glossaries");
    glossaries.write_text("Singles", singles_path);
    IniSection advisory("Advisory");
    advisory.write_text("Singles Lines", singles_lines_text);
    IniSection s("Preferences");
    s.write_yn("Display Singles in Phrase Advisory", p.display_singles_in_phrase_advisory);
    s.write_yn("Expanders for Singles", p.expanders_for_singles);
    return glossaries.ok() && advisory.ok() && s.ok();
}

void Read_Advisory_Colors()
{
    Preferences& p = state();
    const IniSection s("Advisory");
    p.highlight_color = s.integer("Highlight Color", kDefaultHighlightColor);
    p.advisory_color = s.integer("Advisory Color", kDefaultAdvisoryColor);
    // The odd-row colour defaults to the advisory colour just read, so the order of these reads
    // matters.
    p.odd_row_color = s.integer("Advisory Odd Row Color", p.advisory_color);
    // A highlight that cannot be told from the rows would hide the candidate.
    if (p.highlight_color == p.advisory_color || p.highlight_color == p.odd_row_color) {
        // Example: a highlight stored with the same number as the advisory colour puts all three
        // colours back to their defaults, the odd row included.
        p.highlight_color = kDefaultHighlightColor;
        p.advisory_color = kDefaultAdvisoryColor;
        p.odd_row_color = kDefaultAdvisoryColor;
    }
}

bool Write_Advisory_Colors()
{
    const Preferences& p = state();
    IniSection s("Advisory");
    s.write_int("Highlight Color", p.highlight_color);
    s.write_int("Advisory Color", p.advisory_color);
    s.write_int("Advisory Odd Row Color", p.odd_row_color);
    return s.ok();
}

void Read_Advisory_Font()
{
    Preferences& p = state();
    const IniSection s("Advisory");
    // A name or style stored as an empty value falls back to "System" or "Bold", as a missing one
    // does.
    p.font_name = s.text_or_default("Advisory Font Name", "System", 31);
    p.font_style = s.text_or_default("Advisory Font Style", "Bold", 31);
    p.font_size = s.integer("Advisory Font Size", 10);
}

bool Write_Advisory_Font()
{
    const Preferences& p = state();
    IniSection s("Advisory");
    s.write_text("Advisory Font Name", p.font_name);
    s.write_text("Advisory Font Style", p.font_style);
    s.write_int("Advisory Font Size", p.font_size);
    return s.ok();
}

void Read_Advisory_Line_Prefs()
{
    Preferences& p = state();
    const IniSection s("Advisory");
    // Only the texts are read here; Load_Advisory_Line_Prefs derives the counts.
    p.sa_word_lines_text = s.number_text("SA Word Lines", "6");
    p.sa_phrase_lines_text = s.number_text("SA Phrase Lines", "6");
    p.sa_glossary_lines_text = s.number_text("SA Glossary Lines", "6");
    p.advisory_lines_text = s.number_text("Advisory Lines", "6");
}

void Load_Advisory_Line_Prefs()
{
    Read_Advisory_Line_Prefs();
    set_line_counts();
}

bool Write_Advisory_Line_Prefs(const std::string& sa_word_lines, const std::string& sa_phrase_lines,
                               const std::string& sa_glossary_lines, const std::string& advisory_lines)
{
    // The record changes before the file is written, so the new texts and counts hold in memory
    // even when the write fails.
    Preferences& p = state();
    p.sa_word_lines_text = sa_word_lines;
    p.sa_phrase_lines_text = sa_phrase_lines;
    p.sa_glossary_lines_text = sa_glossary_lines;
    p.advisory_lines_text = advisory_lines;
    IniSection s("Advisory");
    s.write_text("SA Word Lines", sa_word_lines);
    s.write_text("SA Phrase Lines", sa_phrase_lines);
    s.write_text("SA Glossary Lines", sa_glossary_lines);
    s.write_text("Advisory Lines", advisory_lines);
    set_line_counts();
    return s.ok();
}

void Read_Letter_Prefs()
{
    Preferences& p = state();
    const IniSection s("Advisory");
    // Texts only; the counts are derived by set_word_letters.
    p.glossary_word_letters_text = s.number_text("Glossary Word Letters", "7");
    p.advisory_word_letters_text = s.number_text("Advisory Word Letters", "2");
}

void Load_Letter_Prefs()
{
    Read_Letter_Prefs();
    set_word_letters();
}

bool Write_Letter_Prefs(const std::string& glossary_word_letters, const std::string& advisory_word_letters)
{
    Preferences& p = state();
    p.glossary_word_letters_text = glossary_word_letters;
    p.advisory_word_letters_text = advisory_word_letters;
    set_word_letters();
    IniSection s("Advisory");
    s.write_text("Glossary Word Letters", glossary_word_letters);
    s.write_text("Advisory Word Letters", advisory_word_letters);
    return s.ok();
}

void Read_Phrase_Order_Prefs()
{
    read_plain(kPhraseOrder);
    Preferences& p = state();
    // On when phrase sorting is on or when the marker settings accept phrases by key, judged on
    // the markers the record holds at this moment.
    p.phrase_length_order = p.phrase_sorting || Phrases_Accepted_By_Key(p.markers);
}

bool Write_Phrase_Order_Prefs()
{
    Preferences& p = state();
    p.phrase_length_order = p.phrase_sorting || Phrases_Accepted_By_Key(p.markers);
    // The derived order is recomputed but not stored; only the two flags of kPhraseOrder go to the
    // file.
    return write_plain(kPhraseOrder);
}

// ---- [Elements], [Layout] ----

void Read_Element_Prefs()
{
    Preferences& p = state();
    const IniSection s("Elements");
    p.words_visible = s.yn("Words Visible", true);
    p.phrases_visible = s.yn("Phrases Visible", true);
    p.glossary_visible = s.yn("Glossary Visible", true);
    p.toolbar_visible = s.yn("Toolbar Visible", true);
    p.element_word_numbers = s.yn("Word Numbers", true);
    p.element_phrase_numbers = s.yn("Phrase Numbers", true);
    // QX On Top lives in [Usage] but is read with the element settings.
    p.qx_on_top = IniSection("Usage").yn("QX On Top", false);
    set_active_visibilities();
}

bool Write_Element_Prefs()
{
    const Preferences& p = state();
    IniSection s("Elements");
    s.write_yn("Words Visible", p.words_visible);
    s.write_yn("Phrases Visible", p.phrases_visible);
    s.write_yn("Glossary Visible", p.glossary_visible);
    s.write_yn("Toolbar Visible", p.toolbar_visible);
    s.write_yn("Word Numbers", p.element_word_numbers);
    s.write_yn("Phrase Numbers", p.element_phrase_numbers);
    IniSection usage("Usage");
    usage.write_yn("QX On Top", p.qx_on_top);
    // The active visibilities are reset even when a write failed.
    set_active_visibilities();
    return s.ok() && usage.ok();
}

void Read_Tip_Prefs()
{
    read_plain(kTips);
}

bool Write_Tip_Prefs()
{
    return write_plain(kTips);
}

void Read_Layout_Prefs()
{
    Preferences& p = state();
    const IniSection s("Layout");
    const int alignment = s.integer("Advisories alignment", kAlignBottom);
    // An alignment outside kAlignTop..kAlignRight falls back to kAlignBottom.
    p.advisories_alignment = alignment >= kAlignTop && alignment <= kAlignRight ? alignment : kAlignBottom;
    // The order is stored as its letters and held in the record as its number, 1 to 6.
    p.advisories_order = Advisory_Order_From_Text(s.text("Advisories order", "PWG", 3));
    p.current_alignment = p.advisories_alignment;
    p.current_order = p.advisories_order;
}

bool Write_Layout_Prefs()
{
    Preferences& p = state();
    IniSection s("Layout");
    s.write_int("Advisories alignment", p.advisories_alignment);
    s.write_text("Advisories order", Advisory_Order_Text(p.advisories_order));
    // The current_ copies follow the stored layout after each write, as they do after each read.
    p.current_alignment = p.advisories_alignment;
    p.current_order = p.advisories_order;
    return s.ok();
}

// ---- [Usage] ----

void Read_Usage_Prefs()
{
    read_plain(kUsage);
}

bool Write_Usage_Prefs()
{
    return write_plain(kUsage);
}

void Read_Continuation_Prefs()
{
    Preferences& p = state();
    const IniSection s("Usage");
    p.continue_phrases = s.yn("Continue Phrases", true);
    // Read as number texts, so "$10" gives 16; the writer stores both as decimal numbers.
    p.min_words_before_continue = Number_Text_Value(s.number_text("Min Words before Continue", "2"));
    p.min_continue_length = Number_Text_Value(s.number_text("Min Continue Length", "8"));
    p.refine_continuations_upon_initial = s.yn("Refine Continuations Upon Initial", false);
}

bool Write_Continuation_Prefs()
{
    const Preferences& p = state();
    IniSection s("Usage");
    s.write_yn("Continue Phrases", p.continue_phrases);
    s.write_int("Min Words before Continue", p.min_words_before_continue);
    s.write_int("Min Continue Length", p.min_continue_length);
    s.write_yn("Refine Continuations Upon Initial", p.refine_continuations_upon_initial);
    return s.ok();
}

// ---- [Markers] ----

void Read_Marker_Key_Prefs()
{
    Preferences& p = state();
    const IniSection s("Markers");
    p.markers.space_for_phrases = s.yn("Space for Phrases", false);
    p.markers.enter_for_phrases = s.yn("Enter for Phrases", false);
    p.markers.tab_for_phrases = s.yn("Tab for Phrases", false);
}

std::string Get_Marker_Letters()
{
    // The stored letters, or kDefaultMarkerLetters when the key is missing, pass through
    // Pad_Marker_Letters before use.
    return Pad_Marker_Letters(
        IniSection("Markers").text("Markers", std::string(kDefaultMarkerLetters), kMarkerCount));
}

void Load_Marker_Prefs()
{
    // The key flags and the letters must both be in the record before apply_markers derives the
    // phrase-length order from them.
    Read_Marker_Key_Prefs();
    state().markers.letters = Get_Marker_Letters();
    apply_markers();
}

bool Write_Marker_Prefs(const std::string& letters)
{
    Preferences& p = state();
    // The letters are padded before they are written, so the file holds what the record holds.
    p.markers.letters = Pad_Marker_Letters(letters);
    IniSection s("Markers");
    s.write_text("Markers", p.markers.letters);
    s.write_yn("Space for Phrases", p.markers.space_for_phrases);
    s.write_yn("Enter for Phrases", p.markers.enter_for_phrases);
    s.write_yn("Tab for Phrases", p.markers.tab_for_phrases);
    apply_markers();
    return s.ok();
}

// ---- [Glossary Compile] ----

void Read_Compile_Limits()
{
    Preferences& p = state();
    const IniSection s("Glossary Compile");
    // The default " 10" has a leading space, which Number_Text_Value skips, giving 10.
    p.min_word_frequency = Number_Text_Value(s.number_text("Min Word Frequency", " 10"));
    p.max_glossary_phrase = Number_Text_Value(s.number_text("Max Glossary Phrase", " 10"));
}

void Set_Compile_Limits(int min_word_frequency, int max_glossary_phrase)
{
    // Sets the limits in memory only; nothing is written.
    state().min_word_frequency = min_word_frequency;
    state().max_glossary_phrase = max_glossary_phrase;
}

void Read_Compile_Prefs()
{
    read_plain(kCompile);
}

bool Write_Compile_Prefs()
{
    return write_plain(kCompile);
}

// ---- [Special Keys] ----

void Read_Special_Key_Prefs()
{
    read_plain(kSpecialKeys);
}

bool Write_Special_Key_Prefs()
{
    return write_plain(kSpecialKeys);
}

// ---- start ----

void Read_Base_Prefs()
{
    Read_Spacing_Prefs();
    Read_Compile_Prefs();
    Read_Advisory_Number_Prefs();
    Read_Advisory_Colors();
    Read_Advisory_Font();
}

void Load_Preferences()
{
    // The Load_ forms are used for the line and letter settings so their counts are derived as
    // well as read.
    Read_Compile_Limits();
    Read_Element_Prefs();
    Read_Tip_Prefs();
    Read_Layout_Prefs();
    Read_Base_Prefs();
    Read_Compile_Prefs();
    Read_Continuation_Prefs();
    Read_Usage_Prefs();
    Read_Special_Key_Prefs();
    Load_Advisory_Line_Prefs();
    Read_Singles_Prefs();
    Read_Phrase_Order_Prefs();
    Load_Letter_Prefs();
    // Last: the markers may force the phrase-length order on.
    Load_Marker_Prefs();
}

}  // namespace qx
