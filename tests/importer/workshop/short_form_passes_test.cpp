// The passes that make short forms: two-word phrase shorts, words to phrases and the ABCZ conversion.
#include "core/install/environment.h"
#include "importer/workshop/residuals.h"
#include "importer/workshop/two_word_phrases.h"
#include "importer/workshop/words_to_phrases.h"
#include "importer/workshop/workshop_fixture.h"
#include "platform/settings/profile.h"

#include <filesystem>
#include <vector>

namespace qxtest {
namespace {

using namespace qx::imp;
namespace fs = std::filesystem;

// Each test starts from a fresh installation whose main ini is Quillex.ini in the test folder, so
// hyphens_separate controls the hyphen setting the passes read; the destructor resets again so the
// next test does not inherit that ini.
class ShortFormPassTest : public WorkshopTest {
protected:
    ShortFormPassTest()
    {
        // Resetting comes first so the Main_Ini assignment below is made on the fresh
        // installation.
        qx::reset_installation();
        qx::installation().Main_Ini = dir.file("Quillex.ini");
    }
    ~ShortFormPassTest() override { qx::reset_installation(); }

    // Writes "Hyphens Separate Words" under "Glossary Compile"; as the cases below show, "N" keeps
    // heart-rate as one word and "Y" splits it at the hyphen.
    void hyphens_separate(const char* value) const
    {
        plat::write_profile_string(dir.file("Quillex.ini"), "Glossary Compile", "Hyphens Separate Words", value);
    }
};

// Every case reads the same copied source and overwrites out.glo, so the source must still match
// two_words.glo at the end, and Two_Word_Counts must describe only the latest run.
TEST_F(ShortFormPassTest, TwoWordPhrasesGetLettersOfBothWords)
{
    struct Case {
        TwoWordPattern pattern;
        const char* hyphens;
        const char* expected;
        // before and after are the Two_Word_Counts the case expects once its conversion has run.
        int before;
        int after;
    };
    const Case cases[] = {
        // heart-rate is one word, so "heart-rate monitor" is two
        {{2, 0, 2, 0}, "N", "two_words_fahi.glo", 2, 0},
        {{1, 1, 1, 0}, "N", "two_words_fyh.glo", 2, 0},
        // heart-rate monitor is three words now; fh stays fh, and both fh phrases still share it
        {{1, 0, 1, 0}, "Y", "two_words_hyphens.glo", 2, 2},
    };
    const std::string source = copy_of("two_words.glo");
    for (const Case& c : cases) {
        hyphens_separate(c.hyphens);
        const std::string target = dir.file("out.glo");
        ASSERT_TRUE(Convert_Two_Word_Phrases(source, target, c.pattern)) << c.expected;
        EXPECT_EQ(read_file(target), data(c.expected)) << c.expected;
        EXPECT_EQ(Two_Word_Counts().not_converted, 1) << "the {command} phrase keeps its short form";
        EXPECT_EQ(Two_Word_Counts().before, c.before) << c.expected;
        EXPECT_EQ(Two_Word_Counts().after, c.after) << c.expected;
    }
    // No case may raise a message box, whatever its pattern or hyphen setting.
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(read_file(source), data("two_words.glo"));
}

// As the cases read, the four numbers give leading and trailing letter counts for the first word,
// then for the second: {2,0,2,0} on "family history" takes "fa" and "hi" to give "fahi", while
// {1,1,1,1} takes first and last letters, "f"+"y" and "h"+"y", skipping the punctuation. The short
// form stays as given when the expansion is not two words, when it is not two letters, or when the
// pattern would give a single letter.
TEST_F(ShortFormPassTest, NewShortForms)
{
    struct Case {
        TwoWordPattern pattern;
        const char* short_form;
        const char* expansion;
        const char* converted;
    };
    const Case cases[] = {
        {{2, 0, 2, 0}, "fh", "family history", "fahi"},
        {{1, 1, 1, 1}, "fh", "Family, History!", "fyhy"},
        {{3, 0, 1, 0}, "ee", "\xC9t\xE9 \xE9t\xE9", "etee"},  // accented letters fold
        {{1, 0, 1, 0}, "fh", "family history today", "fh"},  // three words
        {{1, 0, 1, 0}, "fhx", "family history", "fhx"},      // not a two-letter short form
        {{0, 0, 1, 0}, "fh", "family history", "fh"},        // a one-letter short form would read as a word
    };
    for (const Case& c : cases) {
        Short_Manager manager(c.pattern, false, false);
        EXPECT_EQ(manager.Converted_Short(c.short_form, c.expansion), c.converted) << c.expansion;
    }
}

TEST_F(ShortFormPassTest, TwoWordPreviewsGroupTheSharedShortForms)
{
    hyphens_separate("N");
    const std::string source = copy_of("two_words.glo");
    const std::string view = dir.file("view.txt");
    ASSERT_TRUE(Preview_Phrases_Before(source, view, {1, 0, 1, 0}));
    // The view keeps the glossary's title line and CRLF line ends and sets the two fh phrases off
    // as one group between blank lines.
    EXPECT_EQ(read_file(view), "[Glossary Medical  40  6 ]\r\n[Phrases]\r\n\r\n"
                               "fh\tfamily history\r\nfh\tfree hand\r\n\r\n[end]\r\n");
    EXPECT_EQ(Two_Word_Counts().before, 2);

    // The After view groups by a list that nothing fills.
    ASSERT_TRUE(Preview_Phrases_After(source, view, {1, 0, 1, 0}));
    EXPECT_EQ(read_file(view), "[Glossary Medical  40  6 ]\r\n[Phrases]\r\n\r\n[end]\r\n");
}

// Convert_Word takes front letters and end letters of a word, replaces a known prefix or ending
// with its short part, and returns an empty string when the result would not be shorter than the
// word.
TEST_F(ShortFormPassTest, ShortFormsOfWords)
{
    const WordParts none;
    // Each WordParts holds long forms and, at the same place in its second list, the short part
    // that replaces them.
    const WordParts trans{{"trans", "tran"}, {"x", "y"}};
    const WordParts ness{{"ness", "s", "ed"}, {"s", "z", "d"}};
    struct Case {
        int front;
        int end;
        // The cases hold references to the WordParts above, which outlive the array.
        const WordParts& prefixes;
        const WordParts& endings;
        const char* word;
        const char* short_form;
    };
    const Case cases[] = {
        {2, 2, none, none, "patient", "pant"},
        {2, 2, none, none, "pa", ""},  // not shorter than the word
        {1, 0, trans, none, "transfer", "xf"},  // the longer of two prefixes
        {2, 2, none, ness, "darkness", "daks"},
        {2, 1, none, ness, "darkness", "das"},
        {3, 3, none, ness, "darkness", "dars"},  // r = 8 - 3 - 3 < 3: the end part loses its first letter
        {3, 3, none, ness, "illness", "ill"},
        {1, 2, none, ness, "needed", "ned"},     // "ed" is first met before the end: no ending
        {2, 2, none, none, "O'Neil-Smith", "onth"},
        {4, 0, none, none, "Abc", ""},
    };
    for (const Case& c : cases) {
        Word_Converter converter(c.front, c.end, c.prefixes, c.endings, 0);
        EXPECT_EQ(converter.Convert_Word(c.word), c.short_form) << c.word;
    }
}

// One converter keeps the short forms it has already given out, so the repeats of "pant" from
// patient, patent and pageant get nothing, a number from 1, or a letter from a, according to the
// mode.
TEST_F(ShortFormPassTest, RepeatedShortFormsBySuffixMode)
{
    const WordParts none;
    struct Case {
        int mode;
        std::vector<std::string> shorts;
    };
    const Case cases[] = {
        {0, {"pant", "pant", "pant"}},
        {1, {"pant", "pant1", "pant2"}},
        {2, {"pant", "panta", "pantb"}},
    };
    for (const Case& c : cases) {
        Word_Converter converter(2, 2, none, none, c.mode);
        std::vector<std::string> shorts;
        for (const char* word : {"patient", "patent", "pageant"})
            shorts.push_back(converter.Convert_Word(word));
        EXPECT_EQ(shorts, c.shorts) << "mode " << c.mode;
    }
    // Letters end at z: the 27th repeat gets none.
    Word_Converter converter(2, 2, none, none, 2);
    std::string short_form;
    // Each i gives a different word, since i / 26 adds more x's once the letters wrap, and front 2
    // with end 2 shortens every one to "pant"; i = 0 is the first use and i = 1 to 26 take a to z,
    // so i = 27 finds no letter left.
    for (int i = 0; i <= 27; ++i)
        short_form = converter.Convert_Word("pa" + std::string(1, static_cast<char>('a' + i % 26)) +
                                            std::string(i / 26 + 1, 'x') + "nt");
    EXPECT_EQ(short_form, "pant");
}

// Without keep_words the word entries are replaced by phrases; the second run keeps the words and
// also uses a prefix and an ending.
TEST_F(ShortFormPassTest, WordsBecomePhrases)
{
    const std::string source = copy_of("words.glo");
    WordsToPhrasesOptions options;
    options.front = 2;
    options.end = 2;
    ASSERT_TRUE(Convert_Words_To_Phrases(source, dir.file("pant.glo"), options));
    EXPECT_EQ(read_file(dir.file("pant.glo")), data("words_pant.glo"));

    // Kept words stay as they were; their phrases come in a second phrase section before "[end]".
    options.keep_words = true;
    options.prefixes = {{"trans"}, {"x"}};
    options.endings = {{"ness"}, {"s"}};
    ASSERT_TRUE(Convert_Words_To_Phrases(source, dir.file("keep.glo"), options));
    EXPECT_EQ(read_file(dir.file("keep.glo")), data("words_keep.glo"));
    // The residuals question stays hidden because ask_residuals is never set.
    EXPECT_EQ(window_runner<ResidualsChoice>().Shown(), 0);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(ShortFormPassTest, HeldPhrasesOfAGlossaryWithoutEndAreWrittenAtItsEnd)
{
    const std::string source = dir.write("open.glo", "[Words]\r\n{  12}\tp\tpatient\r\n{  99999}\td\tdoctor\r\n");
    WordsToPhrasesOptions options;
    options.front = 2;
    options.end = 2;
    options.keep_words = true;
    ASSERT_TRUE(Convert_Words_To_Phrases(source, dir.file("out.glo"), options));
    // One blank between the numbers whatever their widths.
    EXPECT_EQ(read_file(dir.file("out.glo")), "[Words]\r\n{  12}\tp\tpatient\r\n{  99999}\td\tdoctor\r\n"
                                              "[Phrases]\r\n{  12     0} pant\tpatient\r\n{ 99999     0} door\tdoctor\r\n\r\n");
}

TEST_F(ShortFormPassTest, ResidualModeIsAskedWhenWanted)
{
    // patient and patent both shorten to "pant" with front 2 and end 2, which makes them a
    // duplicate for the residuals question.
    const std::string source = dir.write("twins.glo", "[Words]\r\np\tpatient\r\np\tpatent\r\n[end]\r\n");
    WordsToPhrasesOptions options;
    options.front = 2;
    options.end = 2;
    options.ask_residuals = true;
    // A pushed action runs when the question is shown; choosing 2 and pressing Ok gives letter
    // suffixes, so patent becomes "panta".
    window_runner<ResidualsChoice>().Push_Action([](ResidualsChoice& choice) {
        choice.Check(2);
        choice.Ok();
    });
    ASSERT_TRUE(Convert_Words_To_Phrases(source, dir.file("out.glo"), options));
    EXPECT_EQ(read_file(dir.file("out.glo")), "[Phrases]\r\npant\tpatient\r\npanta\tpatent\r\n[end]\r\n\r\n");

    // Closing the question leaves duplicates as they are.
    window_runner<ResidualsChoice>().Push_Action([](ResidualsChoice& choice) { choice.Check(1); });
    ASSERT_TRUE(Convert_Words_To_Phrases(source, dir.file("out.glo"), options));
    EXPECT_EQ(read_file(dir.file("out.glo")), "[Phrases]\r\npant\tpatient\r\npant\tpatent\r\n[end]\r\n\r\n");
    // Both runs showed the question once, including the one closed without Ok.
    EXPECT_EQ(window_runner<ResidualsChoice>().Shown(), 2);
}

TEST_F(ShortFormPassTest, WordsPreview)
{
    // The preview drops the frequencies in braces and everything after "[end]", but it keeps the
    // title line.
    const std::string source = dir.write("preview.glo", "[Glossary T]\r\n[Words]\r\n{  12}\tp\tpatient\r\n"
                                                        "{   3}\tp\tpatio\r\n[end]\r\n[Include other.glo]\r\n");
    // With 3 letters in front and 3 at the end, "patient" becomes "pat" plus "ent".
    ASSERT_TRUE(Preview_Words_To_Phrases(source, dir.file("view.txt"), 3, 3));
    // patio: length - F = 2 < E, so its end part "io" loses E - 2 = 1 letter
    EXPECT_EQ(read_file(dir.file("view.txt")), "[Glossary T]\r\n[Phrases]\r\npatent\tpatient\r\npato\tpatio\r\n"
                                               "[end]\r\n\r\n");
}

TEST_F(ShortFormPassTest, AbczConversion)
{
    hyphens_separate("N");
    const std::string source = copy_of("abcz.glo");
    ASSERT_TRUE(Convert_To_Abcz(source, dir.file("abcz_out.glo")));
    EXPECT_EQ(read_file(dir.file("abcz_out.glo")), data("abcz_expected.glo"));
    // One entry of abcz.glo is left as it was.
    EXPECT_EQ(Abcz_Not_Converted(), 1);
}

TEST_F(ShortFormPassTest, FailuresWriteNothing)
{
    const std::string missing = dir.file("gone.glo");
    const std::string target = dir.file("target.glo");
    // An empty source name ends the pass before the default pattern is used.
    EXPECT_FALSE(Convert_Two_Word_Phrases("", target, {}));
    EXPECT_FALSE(Convert_Words_To_Phrases(copy_of("words.glo"), "", {}));
    EXPECT_TRUE(boxes().empty()) << "empty names end silently";
    EXPECT_FALSE(Convert_Two_Word_Phrases(missing, target, {}));
    EXPECT_FALSE(Convert_To_Abcz(missing, target));
    EXPECT_FALSE(fs::exists(target));
    // Each box text is its caption and message joined by "|"; each missing-source pass adds
    // exactly one.
    EXPECT_EQ(boxes(), std::vector<std::string>(2, "Attempt to open Glossary fails|Cannot find file: " + missing))
        << "one box per pass";

    // A preview that could not sweep says so, and an older view file is left as it was, never shown as this one.
    const std::string view = dir.write("view.txt", "an older view\r\n");
    EXPECT_FALSE(Preview_Phrases_Before(missing, view, {1, 0, 1, 0}));
    EXPECT_FALSE(Preview_Phrases_After(missing, view, {1, 0, 1, 0}));
    EXPECT_FALSE(Preview_Words_To_Phrases(missing, view, 2, 2));
    EXPECT_EQ(read_file(view), "an older view\r\n");
}

}  // namespace
}  // namespace qxtest
