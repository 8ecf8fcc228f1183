/*
 * Exercises the preferences module against a real ini file in a temporary directory. It covers
 * loading with missing, malformed and out-of-range values, the number parser, writing each section
 * and reading it back, and the advisory-order text forms. Every test starts from a reset
 * installation, reset preferences and rebuilt letter tables. Loading the marker settings changes
 * the global typing classes, so those tables are part of what is checked.
 */
#include "core/preferences.h"

#include "core/install/environment.h"
#include "core/text/letters.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace qx;

namespace {

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The installation is reset first so that pointing Main_Ini at the temporary file is the
        // only change to it.
        reset_installation();
        installation().Main_Ini = dir_.file("Quillex.ini");
        reset_preferences();
        Build_Letter_Tables();
    }
    void TearDown() override
    {
        // Restores the globals so a later test in the same process does not inherit this test's
        // ini path, preferences or marker classes.
        reset_installation();
        reset_preferences();
        Build_Letter_Tables();
    }
    void write_ini(const std::string& text) { dir_.write("Quillex.ini", text); }
    std::string ini() const { return qxtest::read_file(dir_.file("Quillex.ini")); }

    qxtest::TempDir dir_;
    // Declared after dir_ because members are built in declaration order and this one uses dir_'s
    // path; it keeps any config-home lookup inside the temporary directory for the test's
    // lifetime.
    qxtest::ScopedEnv xdg_{"XDG_CONFIG_HOME", dir_.file("config")};
};

TEST_F(PreferencesTest, DefaultsWhenTheKeysAreMissing)
{
    // Only a section the module does not read, so every field below comes from its built-in
    // default.
    write_ini("[Other]\r\nx=1\r\n");
    Load_Preferences();
    const Preferences& p = preferences();
    EXPECT_TRUE(p.auto_capitals);
    EXPECT_FALSE(p.caps_after_tab);
    EXPECT_EQ(p.spaces_after_dot, 2);
    EXPECT_EQ(p.spaces_after_comma, 1);
    EXPECT_EQ(p.highlight_color, 0x600000);
    EXPECT_EQ(p.advisory_color, 0xE0FFFF);
    EXPECT_EQ(p.odd_row_color, 0xE0FFFF);
    EXPECT_EQ(p.font_name, "System");
    EXPECT_EQ(p.font_style, "Bold");
    EXPECT_EQ(p.font_size, 10);
    EXPECT_EQ(p.short_units, 32);
    EXPECT_EQ(p.word_units, 32);
    EXPECT_EQ(p.glossary_word_letters, 7);
    EXPECT_EQ(p.advisory_word_letters, 2);
    EXPECT_EQ(p.singles_lines, 6);
    EXPECT_EQ(p.phrase_lines, 6);
    EXPECT_TRUE(p.start_qx_lower);
    EXPECT_FALSE(p.qx_on_top);
    EXPECT_TRUE(p.continue_phrases);
    EXPECT_EQ(p.min_words_before_continue, 2);
    EXPECT_EQ(p.min_continue_length, 8);
    EXPECT_EQ(p.advisories_alignment, 2);
    EXPECT_EQ(p.advisories_order, 1);
    EXPECT_EQ(p.markers.letters, "WWUUUUPUUUUUUUUUUUUUUUUUUU");
    EXPECT_EQ(p.min_word_frequency, 10);
    EXPECT_EQ(p.max_glossary_phrase, 10);
    EXPECT_EQ(p.percent_dual_case, 40);
    EXPECT_TRUE(p.shift_space);
    EXPECT_EQ(p.focus_key_usage, 0);
    EXPECT_FALSE(p.phrase_length_order);
    // The first marker letter is W, so '[' is a word marker by default.
    EXPECT_EQ(letters().typing_class['['], kWordMarkerClass);
    EXPECT_EQ(ini(), "[Other]\r\nx=1\r\n");  // reading writes nothing
}

TEST_F(PreferencesTest, ValueForms)
{
    // Each case writes one key into one section. "Yes" and "Y" read as true, while lowercase
    // "yes", empty and "###" read as false. A negative count reads as 0, and letters after the
    // digits are ignored. Alignment 7 and order "XYZ" fall back to the defaults 2 and 1, while 4
    // and "WPGX" are kept. " 0x1F" and "$10" read as hexadecimal 31 and 16, and a 40-character
    // font name keeps 31.
    struct Case {
        const char* section;
        const char* key;
        std::string value;
        // Checked against the whole loaded preferences, so a case can also test fields derived
        // from its key, such as page_auto_capitals, current_order or the letter tables.
        std::function<bool(const Preferences&)> holds;
    } cases[] = {
        {"Spacing", "Auto Capitals", "yes", [](const Preferences& p) { return !p.auto_capitals; }},
        {"Spacing", "Auto Capitals", "Yes", [](const Preferences& p) { return p.auto_capitals && p.page_auto_capitals; }},
        {"Spacing", "Caps after tab", "Y", [](const Preferences& p) { return p.caps_after_tab; }},
        {"Spacing", "Auto Spaces", "", [](const Preferences& p) { return !p.auto_spaces; }},
        {"Spacing", "Auto Spaces", "###", [](const Preferences& p) { return !p.auto_spaces; }},
        {"Spacing", "Spaces after dot", "-3", [](const Preferences& p) { return p.spaces_after_dot == 0; }},
        {"Spacing", "Spaces after dot", "3x", [](const Preferences& p) { return p.spaces_after_dot == 3; }},
        {"Spacing", "Spaces after dot", "x", [](const Preferences& p) { return p.spaces_after_dot == 0; }},
        {"Layout", "Advisories alignment", "7", [](const Preferences& p) { return p.advisories_alignment == 2; }},
        {"Layout", "Advisories alignment", "4", [](const Preferences& p) { return p.current_alignment == 4; }},
        {"Layout", "Advisories order", "gwp", [](const Preferences& p) { return p.advisories_order == 6; }},
        {"Layout", "Advisories order", "WPGX", [](const Preferences& p) { return p.current_order == 3; }},
        {"Layout", "Advisories order", "XYZ", [](const Preferences& p) { return p.advisories_order == 1; }},
        {"Advisory", "Singles Lines", " 0x1F", [](const Preferences& p) { return p.singles_lines == 31; }},
        {"Advisory", "SA Phrase Lines", "$10", [](const Preferences& p) { return p.phrase_lines == 16; }},
        {"Advisory", "Advisory Lines", "+5abc", [](const Preferences& p) { return p.horizontal_lines == 5; }},
        {"Advisory", "SA Word Lines", "lots", [](const Preferences& p) { return p.word_lines == 0; }},
        {"Advisory", "Advisory Font Name", "", [](const Preferences& p) { return p.font_name == "System"; }},
        {"Advisory", "Advisory Font Name", std::string(40, 'F'),
         [](const Preferences& p) { return p.font_name == std::string(31, 'F'); }},
        {"Advisory", "Short units", "40", [](const Preferences& p) { return p.phrase_units == 40 && p.word_units == 40; }},
        {"Advisory", "Advisory Color", "255", [](const Preferences& p) { return p.odd_row_color == 255; }},
        {"Advisory", "Highlight Color", "14745599",
         [](const Preferences& p) { return p.highlight_color == 0x600000 && p.advisory_color == 0xE0FFFF; }},
        {"Usage", "Min Words before Continue", "3", [](const Preferences& p) { return p.clause_rules().min_words == 3; }},
        {"Glossary Compile", "Min Word Frequency", " 25", [](const Preferences& p) { return p.min_word_frequency == 25; }},
        {"Markers", "Enter for Phrases", "Y",
         [](const Preferences& p) { return p.phrase_length_order && letters().typing_class['\r'] == kPhraseKeyClass; }},
        {"Markers", "Markers", "P",
         [](const Preferences& p) {
             return letters().typing_class['['] == kPhraseMarkerClass && letters().phrase_marker == '[' &&
                    letters().typing_class[']'] == kSymbolClass && letters().typing_class[';'] == kPunctuationClass;
         }},
    };
    for (const auto& c : cases) {
        // Letter tables are rebuilt apart from the preferences, so both are reset before each case
        // to keep a Markers case from leaking into the next.
        reset_preferences();
        Build_Letter_Tables();
        // The ini holds only the one key, with CRLF line ends like the other files these tests
        // write.
        write_ini(std::string("[") + c.section + "]\r\n" + c.key + "=" + c.value + "\r\n");
        Load_Preferences();
        EXPECT_TRUE(c.holds(preferences())) << c.key << "=" << c.value;
    }
}

TEST_F(PreferencesTest, HighlightEqualToOddRowsResetsAllThree)
{
    // A highlight equal to the odd-row colour (100) is rejected on load even though the advisory
    // colour differs, and all three colours return to their defaults; 14745599 in ValueForms is
    // 0xE0FFFF, the default odd-row colour, and is rejected the same way.
    write_ini("[Advisory]\r\nHighlight Color=100\r\nAdvisory Color=200\r\nAdvisory Odd Row Color=100\r\n");
    Load_Preferences();
    EXPECT_EQ(preferences().highlight_color, 0x600000);
    EXPECT_EQ(preferences().advisory_color, 0xE0FFFF);
    EXPECT_EQ(preferences().odd_row_color, 0xE0FFFF);
}

TEST_F(PreferencesTest, NumberTexts)
{
    // Leading spaces and a sign are accepted, and '$', 'x' and '0x' in either case start
    // hexadecimal. Parsing stops at the first character that is not a digit. Text with no digits
    // gives 0, and a value past the int range is clamped to 2147483647.
    struct Case { const char* text; int value; } cases[] = {
        {"12", 12}, {"  12", 12}, {"-4", -4}, {"+7", 7}, {"$ff", 255}, {"x1A", 26}, {"0x10", 16}, {"0X10", 16},
        {"12abc", 12}, {"", 0}, {"abc", 0}, {"0x", 0}, {"99999999999", 2147483647},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Number_Text_Value(c.text), c.value) << c.text;
}

TEST_F(PreferencesTest, EverySectionWrittenReadsBack)
{
    // Changes are made in memory first; each Write_ function below saves its own section and
    // returns false if the file cannot be written.
    Preferences& p = preferences();
    p.auto_capitals = false;
    p.spaces_after_dot = 1;
    p.show_word_shorts = true;
    p.phrase_units = 50;
    p.highlight_color = 0x123456;
    p.font_name = "Sans";
    p.font_size = 12;
    p.words_visible = false;
    p.qx_on_top = true;
    p.tips_du_jour = true;
    p.last_tip = 9;
    p.advisories_alignment = 3;
    p.advisories_order = 5;
    p.phrase_alphabetization = true;
    p.correct_typos = false;
    p.continue_phrases = false;
    p.min_continue_length = 12;
    p.hyphens_separate_words = true;
    p.percent_dual_case = 55;
    p.brasilian = true;
    p.focus_key_usage = 2;
    p.expanders_for_singles = true;
    p.markers.tab_for_phrases = true;
    ASSERT_TRUE(Write_Spacing_Prefs());
    ASSERT_TRUE(Write_Advisory_Number_Prefs());
    ASSERT_TRUE(Write_Advisory_Colors());
    ASSERT_TRUE(Write_Advisory_Font());
    ASSERT_TRUE(Write_Element_Prefs());
    ASSERT_TRUE(Write_Tip_Prefs());
    ASSERT_TRUE(Write_Layout_Prefs());
    ASSERT_TRUE(Write_Phrase_Order_Prefs());
    ASSERT_TRUE(Write_Usage_Prefs());
    ASSERT_TRUE(Write_Continuation_Prefs());
    ASSERT_TRUE(Write_Compile_Prefs());
    ASSERT_TRUE(Write_Special_Key_Prefs());
    // Some writers take their values as strings, as typed into a dialog, rather than from the
    // preferences.
    ASSERT_TRUE(Write_Singles_Prefs("/g/singles.glo", "9"));
    ASSERT_TRUE(Write_Letter_Prefs("4", "3"));
    // Arguments are the word, phrase, glossary and horizontal line counts, as the read-back below
    // shows.
    ASSERT_TRUE(Write_Advisory_Line_Prefs("5", "7", "8", "4"));
    ASSERT_TRUE(Write_Marker_Prefs("WP"));
    // Order 5 is written as its letters, GPW, and alignment and order sit together in the Layout
    // section in that sequence.
    EXPECT_NE(ini().find("[Layout]\r\nAdvisories alignment=3\r\nAdvisories order=GPW\r\n"), std::string::npos);
    EXPECT_NE(ini().find("Markers=WPUUUUUUUUUUUUUUUUUUUUUUUU\r\n"), std::string::npos);

    // Resetting before loading makes every value below come from the file, not from memory.
    reset_preferences();
    Build_Letter_Tables();
    Load_Preferences();
    const Preferences& q = preferences();
    EXPECT_FALSE(q.auto_capitals);
    EXPECT_EQ(q.spaces_after_dot, 1);
    EXPECT_TRUE(q.show_word_shorts);
    EXPECT_EQ(q.phrase_units, 50);
    EXPECT_EQ(q.highlight_color, 0x123456);
    EXPECT_EQ(q.font_name, "Sans");
    EXPECT_EQ(q.font_size, 12);
    EXPECT_FALSE(q.words_visible);
    // active_words_visible was not set above; it follows words_visible on load.
    EXPECT_FALSE(q.active_words_visible);
    EXPECT_TRUE(q.qx_on_top);
    EXPECT_TRUE(q.tips_du_jour);
    EXPECT_EQ(q.last_tip, 9);
    // Loading puts the saved alignment and order into the current_ fields.
    EXPECT_EQ(q.current_alignment, 3);
    EXPECT_EQ(q.current_order, 5);
    EXPECT_TRUE(q.phrase_alphabetization);
    EXPECT_FALSE(q.correct_typos);
    EXPECT_FALSE(q.continue_phrases);
    EXPECT_EQ(q.min_continue_length, 12);
    EXPECT_TRUE(q.hyphens_separate_words);
    EXPECT_EQ(q.percent_dual_case, 55);
    EXPECT_TRUE(q.brasilian);
    EXPECT_EQ(q.focus_key_usage, 2);
    EXPECT_TRUE(q.expanders_for_singles);
    EXPECT_EQ(q.singles_path, "/g/singles.glo");
    EXPECT_EQ(q.singles_lines, 9);
    EXPECT_EQ(q.glossary_word_letters, 4);
    EXPECT_EQ(q.advisory_word_letters, 3);
    EXPECT_EQ(q.word_lines, 5);
    EXPECT_EQ(q.phrase_lines, 7);
    EXPECT_EQ(q.glossary_lines, 8);
    EXPECT_EQ(q.horizontal_lines, 4);
    EXPECT_TRUE(q.markers.tab_for_phrases);
    EXPECT_TRUE(q.phrase_length_order);  // a phrase key forces the length order
    // From the saved markers "WP": the second marker character, ']', becomes a phrase marker.
    EXPECT_EQ(letters().typing_class[']'], kPhraseMarkerClass);
    EXPECT_EQ(Get_Marker_Letters(), "WPUUUUUUUUUUUUUUUUUUUUUUUU");
}

TEST_F(PreferencesTest, SavingTheLineCountsKeepsEachListsOwnCount)
{
    // A write also updates the preferences in memory, each count going to its own list rather than
    // to one shared value.
    ASSERT_TRUE(Write_Advisory_Line_Prefs("3", "11", "4", "5"));
    EXPECT_EQ(preferences().phrase_lines, 11);
    EXPECT_EQ(preferences().word_lines, 3);
    EXPECT_EQ(preferences().glossary_lines, 4);
    EXPECT_EQ(preferences().horizontal_lines, 5);
}

TEST_F(PreferencesTest, MarkerLettersDecideTheLengthOrder)
{
    // An 'X' in a marker position makes that character ('<' here) a phrase key, which turns the
    // length order on; without one it goes off unless phrase_sorting asks for it.
    ASSERT_TRUE(Write_Marker_Prefs("WWX"));
    EXPECT_TRUE(preferences().phrase_length_order);
    EXPECT_EQ(letters().typing_class['<'], kPhraseKeyClass);
    ASSERT_TRUE(Write_Marker_Prefs("WW"));
    EXPECT_FALSE(preferences().phrase_length_order);
    preferences().phrase_sorting = true;
    ASSERT_TRUE(Write_Marker_Prefs("WW"));
    EXPECT_TRUE(preferences().phrase_length_order);
}

TEST_F(PreferencesTest, AnUnwritableFileIsReportedAndLeftAlone)
{
    write_ini("[Spacing]\r\nAuto Capitals=Y\r\n");
    std::filesystem::permissions(dir_.file("Quillex.ini"), std::filesystem::perms::owner_read);
    preferences().auto_capitals = false;
    // A failed write returns false and leaves the old text in the file, not a partial rewrite.
    EXPECT_FALSE(Write_Spacing_Prefs());
    std::filesystem::permissions(dir_.file("Quillex.ini"), std::filesystem::perms::owner_all);
    EXPECT_EQ(ini(), "[Spacing]\r\nAuto Capitals=Y\r\n");
}

TEST_F(PreferencesTest, AdvisoryOrderTexts)
{
    // Across these tests, 2 is PGW, 3 WPG, 4 WGP, 5 GPW and 6 GWP. The out-of-range values 0 and 7
    // give PWG, and lowercase letters are accepted when reading.
    EXPECT_EQ(Advisory_Order_Text(4), "WGP");
    EXPECT_EQ(Advisory_Order_Text(7), "PWG");
    EXPECT_EQ(Advisory_Order_Text(0), "PWG");
    EXPECT_EQ(Advisory_Order_From_Text("pgw"), 2);
}

}  // namespace
