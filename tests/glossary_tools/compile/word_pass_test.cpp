// The word pass: counting, the starters, the case merge, the [Words] section and the word-code file.
#include "glossary_tools/compile/compile_fixture.h"

#include "core/program_services.h"
#include "glossary_tools/compile/compile_driver.h"
#include "glossary_tools/compile/compile_log.h"
#include "glossary_tools/compile/word_codes.h"
#include "glossary_tools/compile/word_pass.h"

#include <cstdio>

using namespace qx;
using Lines = std::vector<std::string>;
using Codes = std::vector<int>;

namespace {

class WordPassTest : public qxtest::CompileTest {
protected:
    WordPassTest()
    {
        Open_Compile_Log(temp("$gloss$.log"));
        Meter_Open(0, "test", 20);
    }
    ~WordPassTest() override { Close_Compile_Log(); }

    // Runs the pass on the text with minimum frequency `f`; the word table or null.
    std::unique_ptr<Word_Table> run(const std::string& text, int f, bool keep_all = false)
    {
        preferences().min_word_frequency = f;
        preferences().include_frequencies = true;
        Load_Compile_Options(keep_all);
        return Compile_Words(dir.write("in.txt", text), temp("$gloss$.$p1"), temp("$gloss$.glo"));
    }
    // The [Words] lines of the output.
    Lines word_lines() const
    {
        const Lines all = lines_of(temp("$gloss$.glo"));
        Lines out;
        for (std::size_t i = 4; i < all.size() && !all[i].empty(); ++i)
            out.push_back(all[i]);
        return out;
    }
    // The word-code file as codes.
    Codes codes() const
    {
        const std::string bytes = qxtest::read_file(temp("$gloss$.$p1"));
        Codes out;
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
            out.push_back(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8));
        return out;
    }
    static std::string repeat(const std::string& words, int times)
    {
        std::string out;
        for (int i = 0; i < times; ++i)
            out += words + " ";
        return out;
    }
};

}  // namespace

TEST_F(WordPassTest, CapitalsFoldIntoTheLowerCaseWordUnlessTheyReachThePercentDualCase)
{
    // (capitalised occurrences of 10, with P = 40): below 40 % the capitals were sentence starts; from 40 % on
    // the capitalised word is a name of its own.
    struct Case {
        int capitals;
        Lines expected;
    } cases[] = {
        {1, {"{  10}\tw\t walker"}},
        {3, {"{  10}\tw\t walker"}},
        {4, {"{   4}\tw\t Walker", "{   6}\tw\t walker"}},
        {9, {"{   9}\tw\t Walker", "{   1}\tw\t walker"}},
    };
    for (const Case& c : cases) {
        reset_compile_state();
        const auto table = run(repeat("Walker", c.capitals) + repeat("walker", 10 - c.capitals), 1);
        ASSERT_TRUE(table) << c.capitals;
        EXPECT_EQ(word_lines(), c.expected) << c.capitals << " capitals in 10";
    }
}

TEST_F(WordPassTest, APercentAbove100FoldsACapitalisedWordIntoALowerCaseWordItCreates)
{
    // Only a Percent Dual Case above 100 folds a word whose lower-case form the text never has: the lower-case
    // word is made for it, and no neighbouring word takes its count.
    preferences().percent_dual_case = 150;
    ASSERT_TRUE(run("Walker waits. Walker walks.", 1));
    EXPECT_EQ(word_lines(), (Lines{"{   1}\tw\t waits", "{   2}\tw\t walker", "{   1}\tw\t walks"}));
}

TEST_F(WordPassTest, StartersLoseTheirCapitalAndShoutedWordsJoinTheirOtherForms)
{
    const std::string text = "The cat sat. The dog ran. NASA flew. IBM and Ibm. SHOUT shout. I said. ONLYCAPS.";
    ASSERT_TRUE(run(text, 1));
    // "I", a word of one character, would be its own short form: it has no line.
    EXPECT_EQ(word_lines(), (Lines{"{   1}\ta\t and", "{   1}\tc\t cat", "{   1}\td\t dog", "{   1}\tf\t flew",
                                   "{   2}\ti\t Ibm", "{   1}\tn\t NASA", "{   1}\to\t ONLYCAPS",
                                   "{   1}\tr\t ran", "{   1}\ts\t said", "{   1}\ts\t sat", "{   2}\ts\t shout",
                                   "{   2}\tt\t the"}));
}

TEST_F(WordPassTest, StarterListComesFromTheOptionFolderWhenThereIsOne)
{
    String_Collection_Object built_in(50, 10);
    Load_Starter_Words(built_in);
    EXPECT_EQ(built_in.Count(), 66);
    EXPECT_TRUE(built_in.Contains("The"));
    EXPECT_TRUE(built_in.Contains("Whereas"));

    dir.write("data/Option/Starters.txt",
              "cat\r\nThe end\r\nx.y\r\n\r\nsemi;colon\r\n" + std::string(81, 'z') + "\r\n" + std::string(80, 'y') + "\r\nDog");
    String_Collection_Object from_file(50, 10);
    Load_Starter_Words(from_file);
    Lines got;
    from_file.For_Each([&](const std::string* s) { got.push_back(*s); });
    EXPECT_EQ(got, (Lines{"Cat", "Dog", "Y" + std::string(79, 'y')}));

    ASSERT_TRUE(run("Cat naps. The cat.", 1));
    EXPECT_EQ(word_lines(), (Lines{"{   2}\tc\t cat", "{   1}\tn\t naps", "{   1}\tt\t The"}));
}

TEST_F(WordPassTest, RareWordsEndRunsAndAreWrittenOnlyWhenAllWordsAreKept)
{
    const std::string text = "big red rare dog. big red dog. big red rare dog.";
    ASSERT_TRUE(run(text, 3));
    EXPECT_EQ(word_lines(), (Lines{"{   3}\tb\t big", "{   3}\td\t dog", "{   3}\tr\t red"}));
    // "," 257, big 258, dog 259, red 260; 0 ends a run, 1 the file.
    EXPECT_EQ(codes(), (Codes{258, 260, 0, 259, 0, 258, 260, 259, 0, 258, 260, 0, 259, 0, 1}));

    reset_compile_state();
    ASSERT_TRUE(run(text, 3, true));
    EXPECT_EQ(word_lines(), (Lines{"{   3}\tb\t big", "{   3}\td\t dog", "{   2}\tr\t rare", "{   3}\tr\t red"}));
}

TEST_F(WordPassTest, OneWordInputIsOneRunWithoutAPhrase)
{
    ASSERT_TRUE(run("solitary", 1));
    EXPECT_EQ(codes(), (Codes{258, 0, 1}));
    reset_compile_state();
    ASSERT_TRUE(run("solitary", 2));
    EXPECT_EQ(codes(), (Codes{0, 1}));
}

TEST_F(WordPassTest, CommasJoinRunsAndThePositionsPast254SkipTheZeroByte)
{
    // Words w000 to w299 at positions 1 to 300 ("," is 0).
    std::string text;
    for (int i = 0; i < 300; ++i) {
        char word[8];
        std::snprintf(word, sizeof word, "w%03d", i);
        text += std::string(word) + (i == 253 ? ", " : ". ");
    }
    ASSERT_TRUE(run(text, 1));
    const std::string bytes = qxtest::read_file(temp("$gloss$.$p1"));
    // w253 (position 254) and w254 (position 255) in one run through the comma, then the run's end.
    const std::size_t at = 253 * 4;
    ASSERT_GE(bytes.size(), at + 10);
    EXPECT_EQ(bytes.substr(at, 8), std::string("\xFF\x01\x01\x01\x01\x02\x00\x00", 8));
    EXPECT_EQ(Encode_Word_Code(254), 511);
    EXPECT_EQ(Encode_Word_Code(255), 513);
}

TEST_F(WordPassTest, AWordPastTheLastCodeEndsItsRun)
{
    // 65010 words: the last ones lie beyond position 65000, which is the last that has a 16-bit code.
    std::string text;
    for (int i = 0; i < 65010; ++i) {
        char word[12];
        std::snprintf(word, sizeof word, "w%06d. ", i);
        text += word;
    }
    text += "w064998 w064999 w065000 w065001 w065002.";
    ASSERT_TRUE(run(text, 1));
    const Codes written = codes();
    ASSERT_GE(written.size(), 7u);
    const Codes tail(written.end() - 7, written.end());
    // Positions 64999 and 65000 in one run; 65001 ends it without a code; 65002 is a run of no code.
    EXPECT_EQ(tail, (Codes{0, Encode_Word_Code(64999), Encode_Word_Code(65000), 0, 0, 0, 1}));
}

TEST_F(WordPassTest, TooManyWordsStopsTheCompilationWithItsMessage)
{
    compile_limits().table_cap = 3;
    Meter_Close();
    reset_program_services();
    EXPECT_FALSE(Compile_Glossary(dir.write("many.txt", "one two three four five"), 0, false));
    EXPECT_TRUE(Compile_Error_Set(kCompileTooManyWords));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "The text file contains more\nthan 16000 different words.\nRetry a glossary compilation\n"
                               "with a smaller text file.");
    const Lines log = lines_of(Compile_Log_Path());
    EXPECT_NE(std::find(log.begin(), log.end(), "   0: The word sections of the glossary contain too many words."),
              log.end());
}
