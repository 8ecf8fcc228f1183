// The options dialog's pages over a scratch installation: every refusal with its message and caption (the page
// kept, nothing written), what each accepted page writes, the marker grid, the colour schemes, the font's line
// cut, the reload rule and the help topics.
#include "core/glossary/active_glossaries.h"
#include "core/install/environment.h"
#include "core/minidos/message_boxes.h"
#include "core/preferences.h"
#include "core/strings/string_table.h"
#include "core/tables/decor.h"
#include "core/tables/table_library.h"
#include "engine/client/context_changed.h"
#include "engine/engine_services.h"
#include "platform/desktop/desktop.h"
#include "platform/dialogs/message_box.h"
#include "platform/files/files.h"
#include "platform/settings/profile.h"
#include "support/temp_dir.h"
#include "windows/layouts/layouts.h"
#include "windows/options/option_samples.h"
#include "windows/options/options_dialog.h"
#include "windows/program/window_services.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

using qx::OptionControls;

// Runs the options dialog against a scratch installation, with a fixture that resets every shared
// service, points the settings file and glossary folder into a temporary directory, and loads
// preferences and the table library before each test. A test opens TOptionDlg on one page through
// open(), edits its OptionControls member c directly, then leaves the page with Tab_Change or
// OKBtnClick. It then checks the message boxes recorded by the scripted message-box service and
// the values found in the settings file. Box holds one message's text, caption and icon bits, so a
// whole sequence of messages compares in one EXPECT_EQ. Table-driven tests reuse one fixture for
// many cases, so each case closes its dialog with Cancel and FormClose before the next open()
// replaces it.
struct Box {
    std::string text;
    std::string caption;
    unsigned icon = 0;
    bool operator==(const Box&) const = default;
};

// Lets gtest print a mismatched Box as readable text instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Box& b)
{
    return out << "{" << b.text << " | " << b.caption << " | " << b.icon << "}";
}

// Builds the expected box from two string-table ids. The icon defaults to the exclamation mark
// that most refusals use; tests pass 0 or MB_ICONHAND where the dialog shows a different icon.
Box res_box(unsigned text, unsigned caption, unsigned icon = plat::MB_ICONEXCLAMATION)
{
    return {qx::res_string(text), qx::res_string(caption), icon};
}

// For messages whose text quotes what the user typed, formatted by Res_Text_Text; these always
// carry the exclamation icon.
Box text_box(unsigned text, const std::string& typed, unsigned caption)
{
    return {qx::Res_Text_Text(text, typed), qx::res_string(caption), plat::MB_ICONEXCLAMATION};
}

class OptionsDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clears global state left by any earlier test before anything reads it; scripted choosers
        // or handlers left over from a previous test would otherwise answer this one.
        plat::scripted_message_boxes().reset();
        qx::scripted_sample_choosers().reset();
        qx::reset_installation();
        qx::reset_preferences();
        qx::reset_window_services();
        qx::reset_engine_services();
        qx::reset_decor();
        qx::reset_option_samples();
        qx::Build_Letter_Tables();
        // The paths are set before the files are written and before Load_Preferences runs, so
        // everything the dialog reads or writes stays inside dir_.
        qx::installation().Main_Ini = dir_.file("Quillex.ini");
        qx::installation().Glossary_Folder = dir_.file("Glossary");
        // A placeholder file so the Glossary folder exists.
        dir_.write("Glossary/.keep", "");
        // The settings file starts with a single known value, so tests can compare its bytes
        // before and after, and the always-on-top test starts from N.
        dir_.write("Quillex.ini", "[Usage]\r\nQX On Top=N\r\n");
        qx::Load_Preferences();
        ASSERT_TRUE(qx::load_table_library(0));
        // Help requests and viewer refreshes are captured in fixture fields, so tests can count
        // them instead of opening help or a viewer.
        qx::window_services().help_topic = [this](int topic) { topics_.push_back(topic); };
        qx::window_services().viewer_refresh = [this] { ++viewer_refreshes_; };
    }

    void TearDown() override
    {
        // The dialog is released first, while the services it was built with are still set.
        dialog_.reset();
        // Clears the runner that the show-options test installs.
        qx::Set_Options_Runner({});
        qx::reset_option_samples();
        qx::reset_window_services();
        qx::reset_engine_services();
        qx::reset_installation();
        qx::release_table_library();
        plat::scripted_message_boxes().reset();
    }

    // Each call replaces any earlier dialog, which destroys it. FormCreate fills the controls from
    // the current preferences before SelectPage shows the wanted page.
    qx::TOptionDlg& open(int page)
    {
        dialog_ = std::make_unique<qx::TOptionDlg>(0);
        dialog_->FormCreate();
        dialog_->SelectPage(page);
        return *dialog_;
    }

    std::vector<Box> boxes() const
    {
        std::vector<Box> out;
        for (const auto& call : plat::scripted_message_boxes().calls())
            out.push_back({call.text, call.caption, call.flags & 0xF0});
        return out;
    }

    std::string ini() const { return qxtest::read_file(qx::installation().Main_Ini); }
    std::string value(const std::string& section, const std::string& key) const
    {
        // The "###" default makes a missing key read back as "###", so it cannot be mistaken for a
        // stored value.
        return plat::get_profile_string(qx::installation().Main_Ini, section, key, "###");
    }

    // Scratch directory that holds the settings file and glossaries for one test.
    qxtest::TempDir dir_;
    std::unique_ptr<qx::TOptionDlg> dialog_;
    std::vector<int> topics_;
    int viewer_refreshes_ = 0;
};

// ---- refusals ----

struct Refusal {
    // One refusal case: the page to open, the edit to its controls, and the messages expected, in
    // order, when the page is left.
    const char* name;
    int page;
    std::function<void(OptionControls&)> edit;
    std::function<std::vector<Box>()> boxes;
};

TEST_F(OptionsDialogTest, EveryRefusalShowsItsMessageKeepsThePageAndWritesNothing)
{
    using namespace qx;
    // The three line-count fields (word_rows, advisory_lines, glossary_rows) share one range
    // message and caption, so one list serves all three cases.
    const auto lines = [] { return std::vector<Box>{res_box(kStrLineCountRange, kStrAdvisoryOptionsCaption)}; };
    // The cases hit both ends of each range where the range has two, for example 0 and 21 lines, 1
    // and 13 glossary letters, and 0 and 101 per cent.
    const Refusal cases[] = {
        {"line count 0", kPageAdvisories, [](OptionControls& c) { c.word_rows = "0"; }, lines},
        {"line count 21", kPageAdvisories, [](OptionControls& c) { c.advisory_lines = "21"; }, lines},
        {"empty line count", kPageAdvisories, [](OptionControls& c) { c.glossary_rows = ""; }, lines},
        {"glossary letters 13", kPageAdvisories, [](OptionControls& c) { c.min_glossary_word = "13"; },
         [] { return std::vector<Box>{res_box(kStrGlossaryLettersRange, kStrWordLengthCaption)}; }},
        {"glossary letters 1", kPageAdvisories, [](OptionControls& c) { c.min_glossary_word = "1"; },
         [] { return std::vector<Box>{res_box(kStrGlossaryLettersRange, kStrWordLengthCaption)}; }},
        {"advisory letters 7", kPageAdvisories, [](OptionControls& c) { c.min_advisory_word = "7"; },
         [] { return std::vector<Box>{res_box(kStrAdvisoryLettersRange, kStrWordLengthCaption)}; }},
        {"advisory letters 1", kPageAdvisories, [](OptionControls& c) { c.min_advisory_word = "1"; },
         [] { return std::vector<Box>{res_box(kStrAdvisoryLettersRange, kStrWordLengthCaption)}; }},
        {"3 spaces after periods", kPageAutomatic, [](OptionControls& c) { c.spaces[0] = "3"; },
         [] { return std::vector<Box>{res_box(kStrSpacesRange, kStrPreferencesCaption)}; }},
        {"x after commas", kPageAutomatic, [](OptionControls& c) { c.spaces[1] = "x"; },
         [] {
             // A value that is not a number gives two messages: first that it is not an integer,
             // then the range message.
             return std::vector<Box>{text_box(kStrNotInteger, "x", kStrPreferencesCaption),
                                     res_box(kStrSpacesRange, kStrPreferencesCaption)};
         }},
        {"-1 after exclamation marks", kPageAutomatic, [](OptionControls& c) { c.spaces[5] = "-1"; },
         [] { return std::vector<Box>{res_box(kStrSpacesRange, kStrPreferencesCaption)}; }},
        {"16 first group lines", kPageCompilation, [](OptionControls& c) { c.first_group_lines = "16"; },
         [] { return std::vector<Box>{text_box(kStrRange1To15, "16", kStrPreferencesCaption)}; }},
        {"0 first group lines", kPageCompilation, [](OptionControls& c) { c.first_group_lines = "0"; },
         [] { return std::vector<Box>{text_box(kStrRange1To15, "0", kStrPreferencesCaption)}; }},
        {"0 upper-case percentage", kPageCompilation, [](OptionControls& c) { c.dual_case_percent = "0"; },
         [] { return std::vector<Box>{text_box(kStrRange1To100, "0", kStrPreferencesCaption)}; }},
        {"101 upper-case percentage", kPageCompilation, [](OptionControls& c) { c.dual_case_percent = "101"; },
         [] { return std::vector<Box>{text_box(kStrRange1To100, "101", kStrPreferencesCaption)}; }},
        {"16 enrich words", kPageCompilation, [](OptionControls& c) { c.enrich_min_word = "16"; },
         [] { return std::vector<Box>{text_box(kStrRange1To15, "16", kStrPreferencesCaption)}; }},
        {"enrich phrase 7a", kPageCompilation, [](OptionControls& c) { c.enrich_max_phrase = "7a"; },
         [] {
             // Unlike the line-count fields, where "7x" is stored as 7, a compilation field
             // refuses "7a", and its range message still quotes the typed "7a".
             return std::vector<Box>{text_box(kStrNotInteger, "7a", kStrPreferencesCaption),
                                     text_box(kStrRange1To15, "7a", kStrPreferencesCaption)};
         }},
        {"1 word before continuing", kPageContinuations, [](OptionControls& c) { c.continuation_words = "1"; },
         [] { return std::vector<Box>{res_box(kStrWordsRange, kStrContinuationsCaption)}; }},
        {"6 words before continuing", kPageContinuations, [](OptionControls& c) { c.continuation_words = "6"; },
         [] { return std::vector<Box>{res_box(kStrWordsRange, kStrContinuationsCaption)}; }},
        {"0 continuation characters", kPageContinuations, [](OptionControls& c) { c.continuation_chars = "0"; },
         [] { return std::vector<Box>{text_box(kStrRange1To99, "0", kStrContinuationsCaption)}; }},
        {"100 continuation characters", kPageContinuations, [](OptionControls& c) { c.continuation_chars = "100"; },
         [] { return std::vector<Box>{text_box(kStrRange1To99, "100", kStrContinuationsCaption)}; }},
        {"21 singles lines", kPageSingles, [](OptionControls& c) { c.singles_lines = "21"; },
         [] { return std::vector<Box>{res_box(kStrSinglesLinesRange, kStrSinglesCaption)}; }},
        {"no word marker", kPageMarkers, [](OptionControls& c) { c.marker_letters = "UUUUUUPUUUUUUUUUUUUUUUUUUU"; },
         [] { return std::vector<Box>{res_box(kStrNoWordMarker, kStrMarkerCaption, plat::MB_ICONHAND)}; }},
        {"no phrase marker", kPageMarkers, [](OptionControls& c) { c.marker_letters = "WWUUUUUUUUUUUUUUUUUUUUUUUU"; },
         [] { return std::vector<Box>{res_box(kStrNoPhraseMarker, kStrMarkerCaption, plat::MB_ICONHAND)}; }},
    };
    // SCOPED_TRACE names the failing case in the output, because all cases run in one test body.
    for (const Refusal& r : cases) {
        SCOPED_TRACE(r.name);
        // The record is cleared for each case, so boxes() sees only this case's messages.
        plat::scripted_message_boxes().reset();
        const std::string before = ini();
        auto& d = open(r.page);
        r.edit(d.c);
        // The target is any page other than the case's own; a refusal must return false and leave
        // the page in place.
        EXPECT_FALSE(d.Tab_Change(r.page == kPageKeys ? kPageLayout : kPageKeys));
        EXPECT_EQ(d.active_page(), r.page);
        EXPECT_EQ(boxes(), r.boxes());
        // Cleared again so that the refusal from OK does not pile up on the record.
        plat::scripted_message_boxes().reset();
        EXPECT_FALSE(d.OKBtnClick());  // OK refuses alike and the dialog stays
        EXPECT_FALSE(d.closed());
        // Neither the page change nor OK wrote anything, so the file still matches its bytes from
        // before the case.
        EXPECT_EQ(ini(), before);
        // Cancel and FormClose shut this dialog before the next case opens a new one.
        d.CancelBtnClick();
        d.FormClose();
    }
}

// ---- what accepted pages store ----

struct Stored {
    // One accepted case: the edit, and the section, key and exact text expected in the settings
    // file.
    const char* name;
    int page;
    std::function<void(OptionControls&)> edit;
    const char* section;
    const char* key;
    const char* written;
};

TEST_F(OptionsDialogTest, AcceptedPagesStoreTheNumbersTheyChecked)
{
    using namespace qx;
    // The cases show the parsing: "7x" in a line-count field is stored as 7, " 12" with a leading
    // space as 12, and both an empty singles field and "x5" as 0, which the singles page accepts.
    // Leaving the keys page with no glossary-key radio chosen (-1) stores 0.
    const Stored cases[] = {
        {"20 lines", kPageAdvisories, [](OptionControls& c) { c.advisory_lines = "20"; }, "Advisory", "Advisory Lines",
         "20"},
        {"7x read as 7", kPageAdvisories, [](OptionControls& c) { c.word_rows = "7x"; }, "Advisory", "SA Word Lines",
         "7"},
        {"12 glossary letters", kPageAdvisories, [](OptionControls& c) { c.min_glossary_word = " 12"; }, "Advisory",
         "Glossary Word Letters", "12"},
        {"6 advisory letters", kPageAdvisories, [](OptionControls& c) { c.min_advisory_word = "6"; }, "Advisory",
         "Advisory Word Letters", "6"},
        {"0 spaces", kPageAutomatic, [](OptionControls& c) { c.spaces[3] = "0"; }, "Spacing", "Spaces after semi",
         "0"},
        {"15 first group lines", kPageCompilation, [](OptionControls& c) { c.first_group_lines = "15"; },
         "Glossary Compile", "First Group Lines", "15"},
        {"100 upper case", kPageCompilation, [](OptionControls& c) { c.dual_case_percent = "100"; },
         "Glossary Compile", "Percent Dual Case", "100"},
        {"2 words", kPageContinuations, [](OptionControls& c) { c.continuation_words = "2"; }, "Usage",
         "Min Words before Continue", "2"},
        {"99 characters", kPageContinuations, [](OptionControls& c) { c.continuation_chars = "99"; }, "Usage",
         "Min Continue Length", "99"},
        {"empty singles lines", kPageSingles, [](OptionControls& c) { c.singles_lines = ""; }, "Advisory",
         "Singles Lines", "0"},
        {"x5 singles lines", kPageSingles, [](OptionControls& c) { c.singles_lines = "x5"; }, "Advisory",
         "Singles Lines", "0"},
        {"no glossary key radio", kPageKeys, [](OptionControls& c) { c.glossary_key = -1; }, "Special Keys",
         "Change Glossary Key", "0"},
        {"mouse-only focus key", kPageKeys, [](OptionControls& c) { c.focus_key = 2; }, "Special Keys",
         "Focus Key Usage", "2"},
        {"layout right GWP", kPageLayout,
         [](OptionControls& c) {
             c.align_item = 3;
             c.order_item = 5;
         },
         "Layout", "Advisories alignment", "4"},
    };
    for (const Stored& s : cases) {
        SCOPED_TRACE(s.name);
        auto& d = open(s.page);
        s.edit(d.c);
        // The value is read right after the page is left and before Cancel, so an accepted page
        // writes its values as soon as it is left, not only on OK.
        ASSERT_TRUE(d.Tab_Change(s.page == kPageElements ? kPageUsage : kPageElements));
        EXPECT_EQ(value(s.section, s.key), s.written);
        d.CancelBtnClick();
        d.FormClose();
    }
}

// A changed minimum glossary word length is accepted and stored, with one notice that carries no
// icon. The reload test shows that this change alone does not refresh the viewer.
TEST_F(OptionsDialogTest, GlossaryLetterChangeIsToldOnceAndStored)
{
    auto& d = open(qx::kPageAdvisories);
    EXPECT_EQ(d.c.min_glossary_word, "7");
    d.c.min_glossary_word = "5";
    ASSERT_TRUE(d.Tab_Change(qx::kPageUsage));
    EXPECT_EQ(boxes(), (std::vector<Box>{res_box(qx::kStrGlossaryLettersLater, qx::kStrAdvisoryOptionsCaption, 0)}));
    EXPECT_EQ(value("Advisory", "Glossary Word Letters"), "5");
}

TEST_F(OptionsDialogTest, PhraseKeysFixTheLengthSortAndDisableExpandersOtherwise)
{
    // With the default preferences, sort-by-length stays editable, and the singles page disables
    // and unchecks its expander box.
    auto& d = open(qx::kPageAdvisories);
    EXPECT_TRUE(d.c.sort_by_length.enabled);
    d.Tab_Change(qx::kPageSingles);
    EXPECT_FALSE(d.c.expander_singles.enabled);
    EXPECT_FALSE(d.c.expander_singles.checked);
    d.CancelBtnClick();
    d.FormClose();

    // Once space is a phrase key and phrase sorting is off, sort-by-length is greyed and shown
    // checked. Leaving the page still keeps the stored Phrase Sorting at N, and the singles
    // expander box becomes available.
    qx::preferences().markers.space_for_phrases = true;
    qx::preferences().phrase_sorting = false;
    auto& e = open(qx::kPageAdvisories);
    EXPECT_FALSE(e.c.sort_by_length.enabled);
    EXPECT_TRUE(e.c.sort_by_length.checked);
    ASSERT_TRUE(e.Tab_Change(qx::kPageSingles));
    EXPECT_EQ(value("Advisory", "Phrase Sorting"), "N");  // kept as it was
    EXPECT_TRUE(e.c.expander_singles.enabled);
}

TEST_F(OptionsDialogTest, SinglesWithExpandersTakeOneLine)
{
    // With expanders on singles, more than one singles line is cut to 1. Here 3 becomes 1, with a
    // message, in the settings file and in the edit box as well.
    qx::preferences().markers.space_for_phrases = true;
    auto& d = open(qx::kPageSingles);
    d.c.expander_singles.checked = true;
    d.c.singles_lines = "3";
    ASSERT_TRUE(d.Tab_Change(qx::kPageKeys));
    EXPECT_EQ(boxes(), (std::vector<Box>{res_box(qx::kStrSinglesOneLine, qx::kStrSinglesCaption)}));
    EXPECT_EQ(value("Advisory", "Singles Lines"), "1");
    EXPECT_EQ(value("Preferences", "Expanders for Singles"), "Y");
    EXPECT_EQ(d.c.singles_lines, "1");
}

TEST_F(OptionsDialogTest, DefaultSinglesButtonsNeedTheirFile)
{
    // Before the medical file exists, the button shows a notice without an icon and keeps the
    // general default path. Once MedSingl.glo is written, the same click switches to it, and
    // leaving the page stores it under Active Glossaries.
    auto& d = open(qx::kPageSingles);
    const std::string general = dir_.file("Glossary") + "/Single10.glo";
    EXPECT_EQ(d.c.singles_path, general);  // no key: the general default
    d.Default_Medical_Button_Click();
    EXPECT_EQ(boxes(), (std::vector<Box>{res_box(qx::kStrSinglesMissing, qx::kStrSinglesChangeCaption, 0)}));
    EXPECT_EQ(d.c.singles_path, general);
    dir_.write("Glossary/MedSingl.glo", "[Glossary MedSingl]\r\n\r\n[Words]\r\n\r\np\tpatient\r\n\r\n[end]\r\n");
    d.Default_Medical_Button_Click();
    EXPECT_EQ(d.c.singles_path, dir_.file("Glossary") + "/MedSingl.glo");
    ASSERT_TRUE(d.Tab_Change(qx::kPageKeys));
    EXPECT_EQ(value("Active Glossaries", "Singles"), dir_.file("Glossary") + "/MedSingl.glo");
}

// ---- markers ----

TEST_F(OptionsDialogTest, MarkerPresetsAndTogglesReachTheMarkersSection)
{
    // The marker grid needs a real table handle before presets and clicks can work on it.
    auto& d = open(qx::kPageMarkers);
    ASSERT_TRUE(d.marker_table() && d.marker_table()->table().handle);
    d.Classic_buttonClick();
    EXPECT_EQ(d.c.key_letters, "XUU");
    // "/" is the only word marker, "`" the only phrase marker; * + = # $ & unused; the rest expand.
    std::string classic;
    // Builds the classic letters from kMarkerChars, one letter for each marker character, instead
    // of writing them out, so the expected string follows the character order.
    for (unsigned char ch : qx::kMarkerChars)
        classic += ch == '/' ? 'W' : ch == '`' ? 'P' : std::string("*+=#$&").find(char(ch)) != std::string::npos ? 'U' : 'X';
    EXPECT_EQ(d.c.marker_letters, classic);
    ASSERT_TRUE(d.Tab_Change(qx::kPageKeys));
    EXPECT_EQ(value("Markers", "Markers"), classic);
    EXPECT_EQ(value("Markers", "Space for Phrases"), "Y");
    EXPECT_EQ(value("Markers", "Enter for Phrases"), "N");
    // Choosing the classic preset also turns on ordering phrases by length.
    EXPECT_TRUE(qx::preferences().phrase_length_order);  // expanders order phrases by length

    ASSERT_TRUE(d.Tab_Change(qx::kPageMarkers));
    d.DefaultQX_buttonClick();
    EXPECT_EQ(d.c.key_letters, "UUU");
    EXPECT_EQ(d.c.marker_letters, "WWUUUUPUUUUUUUUUUUUUUUUUUU");
    // The space row flips whichever column is clicked; a marker row takes the clicked column's letter.
    for (int column : {1, 2, 3}) {
        d.Marker_Toggle(0, column);
        EXPECT_EQ(d.Marker_Row_Letter(0), column % 2 ? 'X' : 'U') << column;
    }
    d.Marker_Toggle(7, 3);  // "/" becomes an expander
    EXPECT_EQ(d.Marker_Row_Letter(7), 'X');
    d.Marker_Toggle(7, 3);
    EXPECT_EQ(d.Marker_Row_Letter(7), 'U');
    d.Marker_Toggle(3, 2);  // "[" from word to phrase marker
    EXPECT_EQ(d.Marker_Row_Letter(3), 'P');
    d.Marker_Toggle(2, 0);  // the key column toggles nothing
    EXPECT_EQ(d.Marker_Row_Letter(2), 'U');
    // After the clicks, the space row ends at X, which is stored as Space for Phrases Y, as with
    // the classic preset's XUU. Set against the QX default, only the first marker letter changed,
    // W to P, from the click on row 3. The two clicks on row 7 cancelled out.
    EXPECT_TRUE(d.OKBtnClick());
    EXPECT_EQ(value("Markers", "Markers"), "PWUUUUPUUUUUUUUUUUUUUUUUUU");
    EXPECT_EQ(value("Markers", "Space for Phrases"), "Y");
}

// ---- colours and fonts ----

TEST_F(OptionsDialogTest, SchemesInvertUndoAndEqualColoursRefuse)
{
    // The page opens on the scheme for tab 0.
    auto& d = open(qx::kPageColors);
    EXPECT_EQ(d.shown_scheme(), qx::Scheme_For_Tab(0));
    d.ColorScheme_ChoiceChange(1);  // Yellow
    d.InvertScheme_buttonClick();
    // After inverting the chosen scheme, the first colour is 0xE0FFFF and the other two are both
    // 0x600000.
    EXPECT_EQ(d.shown_scheme(), (qx::ColorScheme{0xE0FFFF, 0x600000, 0x600000}));
    // Apply copies the shown scheme into the decor samples, and Undo puts the default highlight
    // and advisory colours back.
    d.ApplyScheme_buttonClick();
    EXPECT_EQ(qx::decor().sample_highlight, 0xE0FFFFu);
    EXPECT_EQ(qx::decor().sample_advisory, 0x600000u);
    d.UndoScheme_buttonClick();
    EXPECT_EQ(qx::decor().sample_highlight, qx::kDefaultHighlight);
    EXPECT_EQ(qx::decor().sample_advisory, qx::kDefaultAdvisory);

    // The highlight chooser is scripted to return 0xE0FFFF. On leaving the page this is refused
    // with the colours-must-differ message, nothing is written, and the refusal also restores the
    // default sample highlight.
    qx::scripted_sample_choosers().push_color(0xE0FFFF);
    d.HighlightColor_buttonClick();
    const std::string before = ini();
    EXPECT_FALSE(d.Tab_Change(qx::kPageFonts));
    EXPECT_EQ(boxes(), (std::vector<Box>{res_box(qx::kStrColorsMustDiffer, qx::kStrColorsCaption)}));
    EXPECT_EQ(d.active_page(), qx::kPageColors);
    EXPECT_EQ(ini(), before);
    EXPECT_EQ(qx::decor().sample_highlight, qx::kDefaultHighlight);  // the defaults are back

    qx::scripted_sample_choosers().push_color(0x123456);
    d.OddRowColor_buttonClick();
    // The odd-row chooser offers colours around the even rows' colour.
    EXPECT_EQ(qx::scripted_sample_choosers().color_calls().back().custom,
              qx::Build_Custom_Colors(qx::decor().sample_advisory));
    ASSERT_TRUE(d.Tab_Change(qx::kPageFonts));
    // Colours are stored as decimal text, so 0x123456 reads back as "1193046".
    EXPECT_EQ(value("Advisory", "Advisory Odd Row Color"), std::to_string(0x123456));
}

TEST_F(OptionsDialogTest, ALargerFontCutsTheHorizontalLinesToWhatFits)
{
    qx::reset_context_tracking();
    qx::reset_layouts();
    // Metrics and the row-height hook are set up so that the font's row height feeds the line
    // count used by the full-screen layout.
    qx::Init_Advisory_Metrics();
    qx::Init_Layout_Metrics();
    qx::decor().layout_row_height = &qx::Set_Layout_Row_Height;
    constexpr int kFontSize = 14;
    qx::Set_Advisory_Row_Height(kFontSize);
    // A primary monitor whose work area holds exactly 8 full-screen lines of that font.
    int eight = 100;
    // Searches upward from 100 pixels for the smallest work-area height that holds 8 lines at the
    // 14-point row height, so the case does not depend on how rows are measured.
    while (qx::Lines_For_Full_Screen_Height(eight) < 8)
        ++eight;
    // The row height goes back to the stored font size, so the dialog starts from the preference
    // and not from 14.
    qx::Set_Advisory_Row_Height(qx::preferences().font_size);
    struct Case {
        const char* name;
        int work_height;
        int lines_before;
        int lines_after;
    };
    // 12 lines are cut to the 8 that fit and 6 stay as they are. At 40 pixels nothing fits, yet
    // the result is 1 line, not 0.
    const Case cases[] = {
        {"12 cut to 8", eight, 12, 8},
        {"6 stay", eight, 6, 6},
        {"nothing fits: 1", 40, 12, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // One primary monitor whose whole area and work area are 1024 wide and the case's height.
        ASSERT_TRUE(plat::set_monitors({plat::MonitorInfo{plat::Rect{0, 0, 1024, k.work_height},
                                                          plat::Rect{0, 0, 1024, k.work_height}, true}}));
        qx::Set_Active_Horizontal_Lines(k.lines_before);
        auto& d = open(qx::kPageFonts);
        qx::scripted_sample_choosers().push_font({"Arial", "Bold", kFontSize});
        d.SelectFont_buttonClick();
        // Choosing the font alone changes nothing; the cut happens only when the page is left.
        EXPECT_EQ(qx::Active_Layout().horizontal_lines, k.lines_before);  // nothing before the page is left
        ASSERT_TRUE(d.Tab_Change(qx::kPageKeys));
        EXPECT_EQ(value("Advisory", "Advisory Font Size"), std::to_string(kFontSize));
        EXPECT_EQ(value("Advisory", "Advisory Font Name"), "Arial");
        EXPECT_EQ(qx::Active_Layout().horizontal_lines, k.lines_after);
        d.CancelBtnClick();
        d.FormClose();
        // Restores the 10-point font, so the next case again sees the 14-point choice as a change.
        qx::preferences().font_size = 10;
        qx::Set_Advisory_Row_Height(10);
    }
    // Restores the desktop, which set_monitors changed.
    plat::reset_desktop();
}

// ---- the dialog ----

TEST_F(OptionsDialogTest, KeysThenLayoutWritesAndCancelKeepsIt)
{
    // Cancel without leaving the page writes nothing: the file is the same byte for byte and
    // Brasilian is not stored.
    const std::string before = ini();
    auto& d = open(qx::kPageKeys);
    d.c.brasilian.checked = true;
    d.CancelBtnClick();
    d.FormClose();
    EXPECT_EQ(ini(), before);  // byte for byte

    auto& e = open(qx::kPageKeys);
    e.c.brasilian.checked = true;
    // Leaving the page stores Brasilian in the file and in preferences, and the later Cancel does
    // not undo it.
    ASSERT_TRUE(e.Tab_Change(qx::kPageLayout));
    e.CancelBtnClick();
    e.FormClose();
    EXPECT_EQ(value("Special Keys", "Brasilian"), "Y");
    EXPECT_TRUE(qx::preferences().brasilian);
}

TEST_F(OptionsDialogTest, GlossariesAreReloadedOnceWhenOneOfTheSixValuesChanged)
{
    struct Case {
        const char* name;
        int page;
        std::function<void(OptionControls&)> edit;
        int reloads;
    };
    // Only some values cause a refresh. An unchanged page and the Brasilian key give none;
    // continuation length, turning off continuations and alphabetization give exactly one. A
    // glossary-letter change gives none, since it is only announced for later.
    const Case cases[] = {
        {"nothing changed", qx::kPageContinuations, [](OptionControls&) {}, 0},
        {"another value", qx::kPageKeys, [](OptionControls& c) { c.brasilian.checked = true; }, 0},
        {"continuation length", qx::kPageContinuations, [](OptionControls& c) { c.continuation_chars = "5"; }, 1},
        {"continue phrases", qx::kPageContinuations, [](OptionControls& c) { c.enable_continuations.checked = false; },
         1},
        {"alphabetization", qx::kPageAdvisories, [](OptionControls& c) { c.sort_by_alphab.checked = true; }, 1},
        {"glossary letters", qx::kPageAdvisories, [](OptionControls& c) { c.min_glossary_word = "4"; }, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Preferences are reloaded for each case, so a value a previous case stored through OK is
        // not seen as a change here.
        qx::reset_preferences();
        qx::Load_Preferences();
        viewer_refreshes_ = 0;
        auto& d = open(k.page);
        k.edit(d.c);
        ASSERT_TRUE(d.OKBtnClick());
        d.FormClose();
        EXPECT_EQ(viewer_refreshes_, k.reloads);
    }
}

TEST_F(OptionsDialogTest, F1AndHelpOpenThePageTopic)
{
    auto& d = open(qx::kPageSingles);
    // 112 is the Windows virtual-key code for F1, which the form handles and reports true. F2
    // (113) is not handled, so only two topics are recorded, both from the singles page.
    EXPECT_TRUE(d.FormKeyDown(112));
    d.HelpBtnClick();
    EXPECT_FALSE(d.FormKeyDown(113));
    EXPECT_EQ(topics_, (std::vector<int>{2680, 2680}));
}

TEST_F(OptionsDialogTest, ShowOptionsPageBringsAnOpenDialogForwardAndGivesTheFocusBack)
{
    int runs = 0;
    int forward = 0;
    int page_seen = 0;
    // The runner takes the place of showing the dialog and performs the user's actions while it is
    // up.
    qx::Set_Options_Runner([&](qx::TOptionDlg& d, int page) {
        ++runs;
        d.on_bring_forward = [&] { ++forward; };
        d.SelectPage(page);
        page_seen = d.active_page();
        // A second options command while the dialog is open brings it forward once (forward is 1)
        // and starts no second run (runs stays 1), even though it asks for another page.
        qx::Cmd_Options_Singles();  // a second command while it is up
        d.CancelBtnClick();
    });
    // The page seen is the automatic page asked for by the first command, and this command returns
    // -1 once the dialog is cancelled.
    EXPECT_EQ(qx::Cmd_Options_Automatic_Capitalization(), -1);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(forward, 1);
    EXPECT_EQ(page_seen, qx::kPageAutomatic);
    EXPECT_EQ(qx::Open_Options_Dialog(), nullptr);
}

TEST_F(OptionsDialogTest, AnUnwritableSettingsFileIsToldOncePerOpening)
{
    // A settings file whose folder is a plain file cannot be written, whoever runs the test.
    dir_.write("blocked", "");
    // dir_.write made "blocked" a plain file, so a settings path inside it can never be created.
    qx::installation().Main_Ini = dir_.file("blocked/Quillex.ini");
    auto& d = open(qx::kPageKeys);
    d.c.brasilian.checked = true;
    // A failed write does not hold the page: both page changes and OK still succeed.
    EXPECT_TRUE(d.Tab_Change(qx::kPageUsage));  // the page is still left
    EXPECT_TRUE(d.Tab_Change(qx::kPageElements));
    EXPECT_TRUE(d.OKBtnClick());
    const auto& calls = plat::scripted_message_boxes().calls();
    // Three write attempts give only one message, which names the settings path and uses the
    // preferences caption.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NE(calls[0].text.find(qx::installation().Main_Ini), std::string::npos);
    EXPECT_EQ(calls[0].caption, qx::res_string(qx::kStrPreferencesCaption));
    // The change still holds in memory for this run even though the file could not be written.
    EXPECT_TRUE(qx::preferences().brasilian);  // holds for this run
    d.FormClose();

    plat::scripted_message_boxes().reset();
    auto& e = open(qx::kPageKeys);
    // OK with no edits still tries to write, and the message appears once more because this is a
    // new opening.
    EXPECT_TRUE(e.OKBtnClick());
    EXPECT_EQ(plat::scripted_message_boxes().calls().size(), 1u);  // told again at the next opening
}

TEST_F(OptionsDialogTest, EnableBoxesSwitchTheirControls)
{
    auto& d = open(qx::kPageAutomatic);
    // Clearing auto-spacing disables the optimise box and every per-punctuation spaces edit;
    // setting it again turns optimise back on.
    d.Auto_space_CheckboxClick(false);
    EXPECT_FALSE(d.c.optimize_space.enabled);
    for (bool e : d.c.spaces_enabled)
        EXPECT_FALSE(e);
    d.Auto_space_CheckboxClick(true);
    EXPECT_TRUE(d.c.optimize_space.enabled);
    d.Auto_Capitalize_CheckboxClick(false);
    EXPECT_FALSE(d.c.caps_after_tab.enabled);
    d.Tab_Change(qx::kPageContinuations);
    d.EnableContinuationsCheckBoxClick(false);
    EXPECT_FALSE(d.c.continuation_edits_enabled);
    EXPECT_FALSE(d.c.refine_continuations.enabled);
}

TEST_F(OptionsDialogTest, TheLayoutPictureFollowsAlignmentAndOrder)
{
    auto& d = open(qx::kPageLayout);
    struct Case {
        int align, order, picture;
    };
    // Each alignment and order pair selects one layout picture id; the four pairs fix the ids the
    // dialog must show.
    for (const Case& k : {Case{0, 0, 710}, Case{1, 5, 715}, Case{2, 0, 720}, Case{3, 3, 723}}) {
        d.AdvLayoutChange(k.align, k.order);
        EXPECT_EQ(d.Layout_Picture(), k.picture);
    }
}

}  // namespace

namespace {

TEST_F(OptionsDialogTest, AlwaysOnTopOnlyBesideAClient)
{
    std::vector<bool> topmost;
    // Records each topmost request sent to the main window, so the last one can be checked after
    // OK.
    qx::engine_services().set_main_topmost = [&](bool on) { topmost.push_back(on); };
    struct Case {
        int layout;
        bool on_top;
        bool topmost;
    };
    // Topmost is requested only for the lower layout with the box checked. With the full-screen
    // layout a checked box still requests false, yet QX On Top is stored as Y in every checked
    // case.
    for (const Case& k : {Case{qx::kLowerLayout, true, true}, Case{qx::kLowerLayout, false, false},
                          Case{qx::kFullScreenLayout, true, false}}) {
        qx::Note_Layout_Value(k.layout);
        auto& d = open(qx::kPageElements);
        d.c.always_on_top.checked = k.on_top;
        ASSERT_TRUE(d.OKBtnClick());
        d.FormClose();
        ASSERT_FALSE(topmost.empty());
        EXPECT_EQ(topmost.back(), k.topmost) << k.layout << " " << k.on_top;
        EXPECT_EQ(value("Usage", "QX On Top"), k.on_top ? "Y" : "N");
    }
}

}  // namespace
