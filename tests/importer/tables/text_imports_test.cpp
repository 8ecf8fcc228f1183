// Word lists, formula lists and address lists become glossaries that quillex reads back entry for entry.
#include "importer/loaded_glossary.h"
#include "importer/kernel/build_short_form.h"
#include "importer/kernel/import_state.h"
#include "importer/tables/text_imports.h"
#include "importer/importer_fixture.h"
#include "platform/dialogs/common_dialogs.h"

namespace qxtest {
namespace {

using namespace qx::imp;
using Entries = std::set<Entry>;

// Separator that the expected address entries put between the lines of one block, so a three-line
// address is one phrase with two separators.
const std::string kPilcrow = "\xB6";

// Fixture for the text importers: each test starts with the short-form state and both scripted
// dialog queues emptied, so answers queued by one test never reach another.
class TextImportTest : public ImporterTest {
protected:
    TextImportTest()
    {
        reset_short_forms_state();
        scripted_short_forms().reset();
        plat::scripted_common_dialogs().reset();
    }
    // Emptying the queues again after the body means an answer pushed but never used cannot be
    // taken by the next test.
    ~TextImportTest() override
    {
        scripted_short_forms().reset();
        plat::scripted_common_dialogs().reset();
    }

    // The lines joined by the given line end, with a last line end.
    static std::string text(const std::vector<std::string>& lines, const std::string& end)
    {
        // For {"a", "", "b"} and "\n" this gives "a\n\nb\n"; empty lines are kept, which is how
        // the address cases mark the end of a block.
        std::string out;
        for (const auto& line : lines)
            out += line + end;
        return out;
    }

    // True when a recorded message box starts with the importer's completion title and text,
    // joined by "|", and also names the target path.
    static bool completed(const std::string& target)
    {
        // rfind with position 0 can only match at the start, so this is a starts-with test on each
        // recorded box.
        for (const auto& box : boxes())
            if (box.rfind("Importer|Conversion of the glossary is completed.", 0) == 0 &&
                box.find(target) != std::string::npos)
                return true;
        return false;
    }

    // The address list through the whole import: the dialog answered, the target chosen.
    LoadedGlossary import_addresses(const std::vector<std::string>& lines, ShortFormAnswer answer,
                                    const std::string& end = "\r\n")
    {
        // The source is rewritten on every call, so all cases can share one file name.
        const std::string source = dir.write("Clients.txt", text(lines, end));
        const std::string target = dir.file("Clients.glo");
        // Both replies are queued before the import: the short-form dialog comes first and the
        // save dialog second, each taking the next queued answer.
        scripted_short_forms().push_answer(answer);
        plat::scripted_common_dialogs().push_path(target);
        // 7 is the owner handed to the short-form dialog; the address test reads it back from the
        // recorded call.
        Import_Address_Text_File(7, source);
        return Load_In_Core(target);
    }
};

TEST_F(TextImportTest, LinesBecomeWordsAndPhrasesWhateverTheLineEnds)
{
    const std::vector<std::string> lines = {"  hello  ", "good morning", "", "   ", "Caf\xE9 au lait"};
    // All three line-end conventions must give the same entries and header.
    for (const std::string end : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(end == "\n" ? "LF" : end == "\r" ? "CR" : "CR LF");
        const std::string source = dir.write("Lines.txt", text(lines, end));
        const std::string target = dir.file("Lines.glo");
        // Removing the target first makes each pass check a glossary it wrote itself, not one left
        // by the previous line end.
        std::filesystem::remove(target);
        ASSERT_TRUE(Import_Text_Lines(source, target).written());
        const LoadedGlossary got = Load_In_Core(target);
        ASSERT_TRUE(got.loaded);
        // Surrounding spaces are trimmed, so "  hello  " becomes the only word, with short form
        // "h"; the empty and all-space lines give no entry.
        EXPECT_EQ(got.words, (Entries{{"h", "hello"}}));
        EXPECT_EQ(got.phrases, (Entries{{"gm", "good morning"}, {"cal", "Caf\xE9 au lait"}}));
        // The header names the glossary after the source file and ends in CR LF whatever line end
        // the source used.
        EXPECT_NE(read_file(target).find("[Glossary Lines   5   6]\r\n"), std::string::npos);
        EXPECT_TRUE(completed(target));
    }
}

TEST_F(TextImportTest, FormulasKeepOrReplaceTheirShortForms)
{
    struct Case {
        bool keep;
        std::vector<std::string> lines;
        Entries words;
        Entries phrases;
    };
    // With keep, the text before '=' is lowercased with its spaces removed and both sides trimmed,
    // so "G M = good morning" gives gm; lines without '=', or with nothing before it, are dropped,
    // as are "y=two words" and "ab=c". Without keep, short forms come from the expansion: "zz=good
    // morning" gives gm and "q=extra" gives e.
    const std::vector<Case> cases = {
        {true,
         {"G M = good morning", "x=extra", "no equals here", "y=two words", "ab=c", "=orphan", "pt =  patient  "},
         {{"x", "extra"}},
         {{"gm", "good morning"}, {"pt", "patient"}}},
        {false, {"zz=good morning", "q=extra", "no equals here", "w=a,b"}, {{"e", "extra"}}, {{"gm", "good morning"}}},
    };
    for (const Case& c : cases) {
        for (const std::string end : {"\r\n", "\n"}) {
            SCOPED_TRACE(std::string(c.keep ? "keep " : "new ") + (end == "\n" ? "LF" : "CR LF"));
            const std::string source = dir.write("Formulas.txt", text(c.lines, end));
            const std::string target = dir.file("Formulas.glo");
            // The keep flag is shared importer state, so it is set before each import rather than
            // once.
            state().Keep_Abbreviations = c.keep;
            ASSERT_TRUE(Import_Formulas(source, target).written());
            const LoadedGlossary got = Load_In_Core(target);
            EXPECT_EQ(got.words, c.words);
            EXPECT_EQ(got.phrases, c.phrases);
        }
    }
}

// Blocks end at an empty line, and the lines of a block are joined by the separator into one
// entry. The answer's second flag adds a separator after the last line; the third changes which
// name the short form takes from a line that starts with a title.
TEST_F(TextImportTest, AddressBlocksFollowTheDialogsChoices)
{
    using C = ShortFormChoice;
    const std::vector<std::string> clark = {"Anna B. Clark", "12 Elm Street", "Springfield", ""};
    const std::string three_lines = "Anna B. Clark" + kPilcrow + "12 Elm Street" + kPilcrow + "Springfield";
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        ShortFormAnswer answer;
        Entries words;
        Entries phrases;
        std::string end = "\r\n";
    };
    std::vector<std::string> twelve = {"Anna Clark"};
    for (int i = 2; i <= 11; ++i)
        twelve.push_back("line " + std::to_string(i));
    twelve.push_back("Zed Young");
    // The expected first entry: the first ten of those lines, joined by nine separators.
    std::string ten = "Anna Clark";
    for (int i = 2; i <= 10; ++i)
        ten += kPilcrow + "line " + std::to_string(i);

    // Traced examples: "Anna B. Clark" gives abc, annaclark or clarkanna depending on the choice.
    // A one-word name gives a one-character short form, so that block is skipped while the next is
    // kept. Trailing ", " is cut from the name line only. In "(Ann\xE9) O'Neil-Smith" the
    // parentheses and apostrophe are dropped and the hyphen is kept. The word-entry choice keeps
    // only the first line, under short form "a".
    const std::vector<Case> cases = {
        {"initials", clark, {C::Initials, false, false}, {}, {{"abc", three_lines}}},
        {"LF alone", {"Anna B. Clark", "12 Elm Street", "Springfield", "", "Bo Li"}, {C::Initials}, {},
         {{"abc", three_lines}, {"bl", "Bo Li"}}, "\n"},
        {"CR alone", {"Anna B. Clark", "12 Elm Street", "Springfield", "", "Bo Li"}, {C::Initials}, {},
         {{"abc", three_lines}, {"bl", "Bo Li"}}, "\r"},
        {"end with line break", clark, {C::Initials, true, false}, {}, {{"abc", three_lines + kPilcrow}}},
        {"first name", clark, {C::First_Name}, {}, {{"anna", three_lines}}},
        {"last name", clark, {C::Last_Name}, {}, {{"clark", three_lines}}},
        {"first and last", clark, {C::First_Last}, {}, {{"annaclark", three_lines}}},
        {"last and first", clark, {C::Last_First}, {}, {{"clarkanna", three_lines}}},
        {"word entry", {"Anna B. Clark", "12 Elm Street"}, {C::Word_Entry}, {{"a", "Anna B. Clark"}}, {}},
        {"title kept in the short form",
         {"Dr. Anna Clark", "1 Main St"},
         {C::Last_Name, false, false},
         {},
         {{"anna", "Dr. Anna Clark" + kPilcrow + "1 Main St"}}},
        {"title ignored",
         {"Dr. Anna Clark", "1 Main St"},
         {C::Last_Name, false, true},
         {},
         {{"clark", "Dr. Anna Clark" + kPilcrow + "1 Main St"}}},
        {"one word gives one character: skipped", {"Anna", "1 Main St", "", "Bo Li"}, {C::Initials}, {},
         {{"bl", "Bo Li"}}},
        {"trailing commas", {"Anna Clark, ", "Elm Street,", "", ""}, {C::Initials}, {},
         {{"ac", "Anna Clark" + kPilcrow + "Elm Street,"}}},
        {"ten lines; the eleventh is lost", twelve, {C::Initials}, {}, {{"ac", ten}, {"zy", "Zed Young"}}},
        {"odd characters never reach a short form",
         {"(Ann\xE9) O'Neil-Smith"},
         {C::Last_First},
         {},
         {{"oneil-smithanne", "(Ann\xE9) O'Neil-Smith"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LoadedGlossary got = import_addresses(c.lines, c.answer, c.end);
        ASSERT_TRUE(got.loaded);
        EXPECT_EQ(got.words, c.words);
        EXPECT_EQ(got.phrases, c.phrases);
    }
    // Recorded calls pile up across all cases; the first one is checked for the owner passed by
    // import_addresses.
    ASSERT_FALSE(scripted_short_forms().calls().empty());
    EXPECT_EQ(scripted_short_forms().calls()[0].owner, 7u);
    EXPECT_TRUE(scripted_short_forms().calls()[0].trailing_visible);
    // The last common dialog was a save dialog, and its recorded file name matches the target's.
    const auto& save = plat::scripted_common_dialogs().calls().back();
    EXPECT_EQ(save.kind, plat::DialogKind::save_file);
    EXPECT_EQ(save.file.file_name, "Clients.glo");
}

TEST_F(TextImportTest, AnAddressReachingTwentyThousandCharactersEndsBeforeThatLine)
{
    const std::string long_line(19000, 'x');
    // "Anna Clark", one separator and 19,000 x make 19,011 characters. Another separator and 1,000
    // y would give 20,012, so the block stops before the y line.
    const LoadedGlossary got = import_addresses({"Anna Clark", long_line, std::string(1000, 'y'), "Bob Stone"},
                                          {ShortFormChoice::Initials});
    // The entry of 19,011 characters is too long for quillex and is named; the 1,000 y are dropped and the next
    // line starts an entry of its own.
    EXPECT_EQ(got.phrases, (Entries{{"bs", "Bob Stone"}}));
    // The loss report counts the left-out entry and names it by its short form, ac.
    EXPECT_NE(boxes().back().find("1 entry was left out"), std::string::npos);
    EXPECT_NE(boxes().back().find("Short forms: ac"), std::string::npos);
}

TEST_F(TextImportTest, CancellingEitherDialogWritesNothing)
{
    const std::string source = dir.write("Clients.txt", "Anna Clark\r\n1 Main St\r\n");
    const std::string target = dir.file("Clients.glo");

    scripted_short_forms().push_answer(std::nullopt);  // closed without Import
    plat::scripted_common_dialogs().push_path(target);
    // With the short-form dialog closed, the save dialog is never shown and nothing is written.
    EXPECT_FALSE(Import_Address_Text_File(0, source).written());
    EXPECT_TRUE(plat::scripted_common_dialogs().calls().empty());

    plat::scripted_common_dialogs().reset();
    // Second round: the short-form dialog is accepted with a default answer, and then the save
    // dialog is cancelled.
    scripted_short_forms().push_answer(ShortFormAnswer{});
    plat::scripted_common_dialogs().push_cancel();
    EXPECT_FALSE(Import_Address_Text_File(0, source).written());

    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_TRUE(boxes().empty());
    // An empty source path fails before any dialog, which is why only two short-form calls are
    // recorded.
    EXPECT_TRUE(Import_Address_Text_File(0, "").written() == false);
    EXPECT_EQ(scripted_short_forms().calls().size(), 2u);
}

TEST_F(TextImportTest, AMissingSourceWritesNothingAndALongLineIsLeftOut)
{
    const std::string target = dir.file("Out.glo");
    const std::string missing = dir.file("missing.txt");
    EXPECT_FALSE(Import_Text_Lines(missing, target).written());
    // The box joins the missing path and the error text with "|"; no glossary is created.
    EXPECT_EQ(boxes(), (std::vector<std::string>{missing + "|Error opening file: there is no such file"}));
    EXPECT_FALSE(std::filesystem::exists(target));

    plat::scripted_common_dialogs().reset();
    // Beside a line that makes an entry in every mode (a formula too): a list of nothing else is refused.
    const std::string too_long =
        dir.write("Long.txt", "pt=the patient\r\n" + std::string(32001, 'a') + "\r\nafter\r\n");
    for (int mode = 0; mode < 3; ++mode) {
        SCOPED_TRACE(mode);
        // Message boxes are cleared for each mode, so the single expected box is this mode's own
        // report.
        plat::scripted_message_boxes().reset();
        ConversionResult result;
        if (mode == 0)
            result = Import_Text_Lines(too_long, target);
        else if (mode == 1)
            result = Import_Formulas(too_long, target);
        else
            result = Import_Address_Lines(too_long, target);
        // The long line is left out, but the other lines still make entries, so the result is
        // written with losses rather than refused.
        EXPECT_EQ(result.status, ConversionStatus::Written_With_Losses);
        // Line numbers count from 1, so the 32,001-byte line, the second in the file, is reported
        // as 2.
        EXPECT_EQ(result.records.long_lines, std::vector<std::size_t>{2});
        ASSERT_EQ(boxes().size(), 1U);
        EXPECT_NE(boxes()[0].find("\r\nline 2 (longer than 32000 bytes)"), std::string::npos) << boxes()[0];
    }
}

}  // namespace
}  // namespace qxtest
