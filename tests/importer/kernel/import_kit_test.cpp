/*
 * Checks the importer kernel's shared routines against the global import state. Most routines read
 * their input from state() buffers (entry_buffer, line_buffer, short_buffer) or the current input
 * stream, and leave their result there, so each case fills those buffers before the call and reads
 * them after. A failure is reported as a box, which the fixture's boxes() records as
 * "caption|text", or in quiet mode as a line on stderr. Other cases cover pure helpers (brace
 * stripping, key names, the byte search and the one-pass expansion scan), completion messages and
 * the titles list read from the installation's data root.
 */
#include "core/install/environment.h"
#include "importer/kernel/conversion_run.h"
#include "importer/kernel/glossary_builder.h"
#include "importer/kernel/import_kit.h"
#include "importer/kernel/importer_boxes.h"
#include "importer/tables/titles.h"
#include "importer/importer_fixture.h"

namespace qxtest {
namespace {

using namespace qx::imp;

class ImportKitTest : public ImporterTest {
protected:
    // The conversion buffers are allocated once, in the constructor, so every test body finds them
    // in place before it touches the state buffers.
    ImportKitTest() { Alloc_Conversion_Buffers(); }

    // The source as the current input.
    void input(const std::string& bytes)
    {
        // Each call replaces the input stream with a new one and rewrites the same source file, so
        // a case in a loop never reads what an earlier case left.
        state().input = std::make_unique<TTextStream>();
        ASSERT_TRUE(state().input->Load_From_File(dir.write("source.txt", bytes)));
    }

    // A failed read ends the loop without adding a line, so a caller compares only the lines read
    // before the failure.
    std::vector<std::string> read_lines()
    {
        std::vector<std::string> lines;
        while (!state().input->At_End()) {
            if (!Read_Input_Line("source.txt"))
                break;
            lines.push_back(state().line_buffer);
        }
        return lines;
    }
};

// Make_Short_Form returns the index of the short form's last character, its length minus one. For
// example, "2 weeks later" gives "n2wl", four characters, and returns 3, while the blank text
// gives "" and returns -1.
TEST_F(ImportKitTest, MakeShortFormTakesInitialsOfWords)
{
    struct Case {
        std::string text;
        std::string short_form;
    };
    std::string sixty_four_words;
    // Sixty-four words is one more than the 63-character cap, so the cut shows.
    for (int i = 0; i < 64; ++i)
        sixty_four_words += "word ";
    const Case cases[] = {
        {"Patient was seen today", "pwst"},
        {"2 weeks later", "n2wl"},
        {"\xC7" "a va", "cv"},                  // the folded letter of an accented capital
        {"(see) the \"chart\"", "stc"},         // signs before a word are skipped
        {"follow-up visit", "fv"},              // a hyphen belongs to its word
        {"a - b", "a-b"},                        // a lone hyphen is a short-form character
        {"  ", ""},
        {sixty_four_words, std::string(63, 'w')},
        {"1 " + sixty_four_words, "n1" + std::string(61, 'w')},  // the "n" counts among the 63
    };
    for (const Case& c : cases) {
        state().entry_buffer = c.text;
        // The expected return value is derived from the expected short form, so a case needs only
        // its text and short form.
        EXPECT_EQ(Make_Short_Form(), static_cast<int>(c.short_form.size()) - 1) << c.text;
        EXPECT_EQ(state().short_buffer, c.short_form) << c.text;
    }
}

// The file name passed to Read_Input_Line only names the file in any box. The last check shows
// that well-formed input raises no box at all.
TEST_F(ImportKitTest, ReadInputLineFollowsTheFilesLineEnds)
{
    struct Case {
        const char* bytes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"one\r\ntwo\nlines\r\nthree", {"one", "two\nlines", "three"}},  // a lone LF is kept in a CR LF file
        {"one\ntwo\n\nthree\n", {"one", "two", "", "three"}},            // without any CR each LF ends a line
        {"a\rb\r\nc\r", {"ab", "c"}},                                     // a lone CR is dropped
        {"\r\n\r\nx", {"", "", "x"}},
    };
    for (const Case& c : cases) {
        input(c.bytes);
        EXPECT_EQ(read_lines(), c.lines) << c.bytes;
    }
    EXPECT_TRUE(boxes().empty());
}

// The first line of 32000 bytes is read whole, and the second line of 32001 bytes fails with one
// box. This puts the limit at 32000 bytes inclusive.
TEST_F(ImportKitTest, LineOf32001BytesIsImproperFormat)
{
    input(std::string(32000, 'x') + "\r\n" + std::string(32001, 'y') + "\r\n");
    ASSERT_TRUE(Read_Input_Line("big.txt"));
    EXPECT_EQ(state().line_buffer.size(), 32000u);
    EXPECT_FALSE(Read_Input_Line("big.txt"));
    EXPECT_EQ(boxes(), std::vector<std::string>{"big.txt|Improper file format"});
}

// Ten bytes are loaded. Reading 4 leaves 6, so a request of 7 fails as a short read, and a request
// of 32001 fails as over the limit. Each failure adds its own box.
TEST_F(ImportKitTest, ReadInputBlockNeedsExactlyTheBytesAskedFor)
{
    input("0123456789");
    ASSERT_TRUE(Read_Input_Block("blocks.dat", 4));
    EXPECT_EQ(state().line_buffer, "0123");
    EXPECT_FALSE(Read_Input_Block("blocks.dat", 32001));
    EXPECT_FALSE(Read_Input_Block("blocks.dat", 7));
    EXPECT_EQ(boxes(), (std::vector<std::string>{"blocks.dat|Improper file format",
                                                 "blocks.dat|Improper file format"}));
}

// Each case sets Keep_Abbreviations, line_buffer and short_buffer, then calls one builder. The
// added flag says whether that builder put an entry into the glossary.
TEST_F(ImportKitTest, EntryBuildersMakeWordsAndPhrases)
{
    TGlossary g;
    g.Init(dir.file("out.glo"));
    struct Case {
        const char* line;
        bool phrase;
        bool keep;
        const char* kept_short;
        bool added;
    };
    const Case cases[] = {
        {"\xC9tude", false, false, "", true},                     // keyed by the folded lower-case letter
        {"x", false, false, "", true},                            // a one-character word
        {"!bang", false, false, "", false},                       // no short-form character first
        {"Call {Ctrl Alt Del} now", true, false, "", true},      // initials without the brace group: cn
        {"kept form", true, true, "kf", true},
        {"nothing kept", true, true, "", false},                  // keeping an empty short form adds nothing
        {"", true, false, "", false},
    };
    for (const Case& c : cases) {
        state().Keep_Abbreviations = c.keep;
        state().line_buffer = c.line;
        state().short_buffer = c.kept_short;
        EXPECT_EQ(c.phrase ? Add_Phrase_Entry(&g) : Add_Word_Entry(&g), c.added) << c.line;
    }
    // A null glossary is refused.
    EXPECT_FALSE(Add_Word_Entry(nullptr));
    // Of the seven cases, only the first two words and the phrases "Call {Ctrl Alt Del} now" and
    // "kept form" were added. Failed cases leave no entry behind.
    ASSERT_EQ(g.Words().Count(), 2);
    EXPECT_EQ(g.Words()[0].short_form, 'e');
    EXPECT_EQ(g.Words()[0].expansion, "\xC9tude");
    EXPECT_EQ(g.Words()[0].count, 5);
    ASSERT_EQ(g.Phrases().Count(), 2);
    EXPECT_EQ(g.Phrases()[0].short_form, "cn");
    EXPECT_EQ(g.Phrases()[0].expansion, "Call {Ctrl Alt Del} now");
    EXPECT_EQ(g.Phrases()[1].short_form, "kf");
    // A phrase that takes its kept short form gets weight 0.
    EXPECT_EQ(g.Phrases()[1].weight, 0);

    // From a line: initials always, braces and all.
    state().Keep_Abbreviations = true;
    state().line_buffer = "{x} marks";
    ASSERT_TRUE(Add_Phrase_From_Line(&g));
    EXPECT_EQ(state().short_buffer, "xm");

    // The section title comes from the file name up to its first dot: "Cardio.ab.txt" gives
    // "Cardio". A path that ends in a separator has no name and is refused, so only one section is
    // added.
    EXPECT_TRUE(Add_Title_Section(&g, "C:\\Lists\\Cardio.ab.txt"));
    EXPECT_FALSE(Add_Title_Section(&g, "C:\\Lists\\"));
    ASSERT_EQ(g.Sections().size(), 1u);
    EXPECT_EQ(Section_Line_Text(g.Sections()[0]), "[Glossary Cardio   5   6]");
}

TEST_F(ImportKitTest, SmallTextRoutines)
{
    // Strip_Brace_Groups copies line_buffer to entry_buffer without brace groups. In "a{b}c}d{e",
    // the group {b} goes, the stray "}" is dropped, and the unclosed "{e" is dropped to the end,
    // which leaves "acd".
    state().line_buffer = "a{b}c}d{e";
    Strip_Brace_Groups();
    EXPECT_EQ(state().entry_buffer, "acd");

    std::string text = "{Ctrl p}";
    state().line_buffer = "scratch";
    // The marker goes in front of the text, and line_buffer is emptied as a side effect.
    Prefix_Command_Marker(text);
    EXPECT_EQ(text, "{Command}{Ctrl p}");
    EXPECT_EQ(state().line_buffer, "");

    std::string keys = "x";
    // Append_Key_Name returns the length of the piece it appends. Bits 4|2 name "Alt Ctrl", so
    // "{Alt Ctrl Del}" is 14 characters. Adding bit 1 puts "Shift" first, so "{Shift Alt Ctrl F1}"
    // is 19.
    EXPECT_EQ(Append_Key_Name(keys, 4 | 2, "Del"), 14);
    EXPECT_EQ(Append_Key_Name(keys, 1 | 2 | 4, "F1"), 19);
    EXPECT_EQ(keys, "x{Alt Ctrl Del}{Shift Alt Ctrl F1}");

    // A single word may be empty, may contain a hyphen, and may contain bytes above ASCII. A blank
    // or a comma makes two words.
    EXPECT_TRUE(Is_Single_Word("caf\xE9"));
    EXPECT_TRUE(Is_Single_Word(""));
    EXPECT_FALSE(Is_Single_Word("two words"));
    EXPECT_TRUE(Is_Single_Word("co-op"));
    EXPECT_FALSE(Is_Single_Word("co,op"));
    // Has_Blank looks only for a space; a tab does not count.
    EXPECT_TRUE(Has_Blank("a b"));
    EXPECT_FALSE(Has_Blank("a\tb"));
    // The check ignores case and needs the closing brace of "{command}", while "{\rtf1" counts as
    // a prefix.
    EXPECT_TRUE(Is_Command_Or_Rtf("{COMMAND}{Enter}"));
    EXPECT_TRUE(Is_Command_Or_Rtf("{\\RTF1 x}"));
    EXPECT_FALSE(Is_Command_Or_Rtf("{command"));
}

// The readers' search for the bytes that end a run: eight bytes at a time, the last few in a word that overlaps
// bytes already passed.
TEST_F(ImportKitTest, FindAnyGivesTheFirstOfItsBytes)
{
    // When no stop byte is found, the result is the text's size. A start past the end also gives
    // the size, so "abc" from 7 gives 3.
    const struct {
        std::string text;
        std::size_t from;
        std::size_t found;
    } cases[] = {
        {"", 0, 0},
        {"abc\"", 0, 3},
        {"abc", 7, 3},
        {"ab\rc\"efghijk", 0, 2},
        {"abcdefgh\"", 0, 8},
        {"abcdefghij\"k\r", 2, 10},
        {"abcdefghijklm", 3, 13},
        // A byte found before `from`, in the overlapping word, and the byte after it one above the one sought.
        {"abc\"#efghij", 4, 11},
        {"abc\"#efghi\r", 4, 10},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Find_Any(c.text, c.from, '"', '\r'), c.found) << c.text << " from " << c.from;
}

// For every text and for starts 0 and 2, Scan_Expansion must give the same end, initials and shape
// as Find_Any followed by Initials_And_Shape on the cut text.
TEST_F(ImportKitTest, ScanningAnExpansionFindsItsEndInitialsAndShapeInOneLook)
{
    std::string many_words;
    for (int i = 0; i < 70; ++i)
        many_words += "w{x} ";
    // A stop ends the look as cutting the text there does: each text up to its first stop ("^" or CR), as Find_Any
    // and Initials_And_Shape (the look without stops) take it.
    const std::string texts[] = {
        "", "^", "word", "Patient was seen today^x y", "2 weeks\rlater", "a - b", "--a  b--c", "(see) \"chart\"",
        "\xC7" "a va\xFF \xD7x", "tab\there\r", "Call {Ctrl Alt Del} now", "x^", "  lead", "1word2 3",
        many_words + "end", many_words + "^ z",
        // Words longer than eight bytes, with bytes other than ASCII letters and digits inside them.
        "examinations follow-up_notes1234 caf\xE9terias\xFF" "ABCDEFGHIJ z", "abcdefgh\x80zz", "Zz09aAzZ9@q`w[e{r/s:t",
    };
    // The stop bytes are the same two that are passed to Find_Any.
    const Byte_Kinds kinds(std::string_view("^\r"));
    for (const std::string& text : texts) {
        for (const std::size_t from : {std::size_t{0}, std::size_t{2}}) {
            // Start 2 is skipped for texts shorter than two bytes, such as "" and "^".
            if (from > text.size())
                continue;
            const std::size_t end = Find_Any(text, from, '^', '\r');
            std::string initials;
            const Text_Shape shape = Initials_And_Shape(std::string_view(text).substr(from, end - from), initials);
            Scanned_Expansion scanned;
            Scan_Expansion(text, from, kinds, scanned);
            EXPECT_EQ(scanned.end, end) << text << " from " << from;
            EXPECT_EQ(scanned.Initials(), initials) << text << " from " << from;
            EXPECT_EQ(scanned.shape.separator, shape.separator) << text << " from " << from;
            EXPECT_EQ(scanned.shape.blank, shape.blank) << text << " from " << from;
            EXPECT_EQ(scanned.shape.brace, shape.brace) << text << " from " << from;
        }
    }
}

// In window mode, the box is shown with extra flags added and returns the scripted answer. In
// quiet mode, nothing is shown: "caption: text" goes to stderr, ID_OK is returned whatever buttons
// were asked for, and the call count stays at 1.
TEST_F(ImportKitTest, QuietMessageBoxAnswersOkUnseenInCommandLineMode)
{
    EXPECT_EQ(QuietMessageBox(0, "Shown", "Caption", plat::MB_YESNO), plat::ID_YES);
    ASSERT_EQ(plat::scripted_message_boxes().calls().size(), 1u);
    EXPECT_EQ(plat::scripted_message_boxes().calls()[0].flags, plat::MB_YESNO | 0x12000u);

    state().Quiet_Mode = true;
    testing::internal::CaptureStderr();
    EXPECT_EQ(QuietMessageBox(0, "Not shown", "Caption", plat::MB_YESNO), plat::ID_OK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Caption: Not shown\n");
    EXPECT_EQ(plat::scripted_message_boxes().calls().size(), 1u);
}

// Each Show_* routine raises one box captioned "Importer". Show_Transform_Done names only the
// file's last path part, while the others give the full path.
TEST_F(ImportKitTest, CompletionMessages)
{
    const std::string file = "/data/Glossary/Cardio.glo";
    struct Case {
        void (*show)(const std::string&);
        std::string text;
    };
    const std::string transform =
        "Conversion of the glossary is completed.\r\n\r\nThe resulting glossary can be used as the starting point "
        "of other\r\ntransforms. You can also save it in its current form: \r\n\r\n";
    const Case cases[] = {
        {Show_Conversion_Done,
         "Conversion of the glossary is completed.\r\nThe converted glossary is the file:\r\n\r\n" + file},
        {Show_Repair_Done,
         "Repair of the glossary is completed.\r\n\r\nThe resulting glossary can be used as the starting point of "
         "other\r\ntransforms. You can also save it in its current form: \r\n\r\n" + file},
        {Show_Produce_Done, "Producing of the glossary is completed.\r\nThe produced file is:\r\n\r\n" + file},
        {Show_File_Conversion_Done, "Conversion of the file is completed.\r\nThe converted file is:\r\n\r\n" + file},
        {Show_Transform_Done, transform + "Cardio.glo"},
    };
    for (const Case& c : cases) {
        // The reset makes calls()[0] this case's box.
        plat::scripted_message_boxes().reset();
        c.show(file);
        EXPECT_EQ(boxes(), std::vector<std::string>{"Importer|" + c.text});
        EXPECT_EQ(plat::scripted_message_boxes().calls()[0].flags, 0x12000u);
    }
    plat::scripted_message_boxes().reset();
    Show_Transform_Done_Count(file, 3);
    Show_Macro_Conversion_Done(file, "/data/Glossary/Cardio2.glo");
    // A 1100-character name makes a message that is cut, so the box text ends up 1023 characters
    // long.
    Show_Macro_Conversion_Done(std::string(1100, 'p'), "/x.glo");
    const auto shown = boxes();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], "Importer|" + transform + "Cardio.glo\r\n\r\n3 entries weren't converted.");
    EXPECT_EQ(shown[1],
              "Importer|Conversion of the glossary is completed.\r\nThe converted glossary is the file:\r\n\r\n" +
                  file +
                  "\n\n\r\nThe conversion also generated a supplemental glossary\r\ncontaining other macros that "
                  "may require further editing:\n\n/data/Glossary/Cardio2.glo");
    EXPECT_EQ(shown[2].size(), std::string("Importer|").size() + 1023);
}

TEST_F(ImportKitTest, TitlesComeFromTheDataRootOrTheSixDefaults)
{
    // The installation is reset before and after the test so that this Data_Root does not carry
    // into other tests.
    qx::reset_installation();
    qx::installation().Data_Root = dir.str();
    std::vector<std::string> titles;
    Load_Titles(titles);
    EXPECT_EQ(titles, (std::vector<std::string>{"Mr.", "Dr.", "Mrs.", "Ms.", "MD", "M.D."}));
    // Lines may end in CR LF or LF, and the file's titles replace the defaults. An empty file
    // falls back to the six defaults.
    dir.write("Importer/titles.txt", "Prof.\r\nRev.\nSr.");
    Load_Titles(titles);
    EXPECT_EQ(titles, (std::vector<std::string>{"Prof.", "Rev.", "Sr."}));
    dir.write("Importer/titles.txt", "");
    Load_Titles(titles);
    EXPECT_EQ(titles.size(), 6u);
    qx::reset_installation();
}

}  // namespace
}  // namespace qxtest
