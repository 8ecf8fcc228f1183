// The small passes: small words, digits, frequencies, retitle, phrases to words, lowercase words and completion.
#include "importer/workshop/completion.h"
#include "importer/workshop/lowercase.h"
#include "importer/workshop/small_passes.h"
#include "importer/workshop/workshop_fixture.h"

#include <deque>
#include <filesystem>
#include <functional>

namespace qxtest {
namespace {

using namespace qx::imp;
namespace fs = std::filesystem;

// Uses the shared workshop fixture unchanged.
class SmallPassTest : public WorkshopTest {};

// Each pass runs on one copy of small.glo, which must still match the data file at the end; no
// pass may raise a box.
TEST_F(SmallPassTest, EachPassOnTheSameGlossary)
{
    struct Case {
        const char* name;
        std::function<bool(const std::string&, const std::string&)> pass;
        const char* expected;
    };
    const Case cases[] = {
        {"small words", [](auto& s, auto& t) { return Remove_Small_Words(s, t, 4); }, "small_no_small_words.glo"},
        {"digits", Remove_Digits_In_Shorts, "small_no_digits.glo"},
        {"frequencies", Remove_Frequencies, "small_no_frequencies.glo"},
        {"retitle", [](auto& s, auto&) { return Retitle_Glossary(s, s.substr(0, s.rfind('/')) + "/Cardio.glo", true); },
         "small_cardio.glo"},
        {"phrases to words", Phrases_To_Words, "small_phrases_to_words.glo"},
    };
    const std::string source = copy_of("small.glo");
    for (const Case& c : cases) {
        const std::string target = c.expected == std::string("small_cardio.glo") ? dir.file("Cardio.glo")
                                                                                 : dir.file("out.glo");
        ASSERT_TRUE(c.pass(source, target)) << c.name;
        EXPECT_EQ(read_file(target), data(c.expected)) << c.name;
    }
    // Only the phrases-to-words case sets this count: the command phrase and the phrase without
    // letters stay phrases.
    EXPECT_EQ(Phrases_To_Words_Not_Converted(), 2) << "the command and the phrase without letters";
    EXPECT_EQ(read_file(source), data("small.glo"));
    EXPECT_TRUE(boxes().empty());
}

// The old name, one word or more, gives way to the new one, and the text from the first number or
// non-letter word on is kept; the keyword is rewritten as "Glossary" whatever its case.
TEST_F(SmallPassTest, RetitledLines)
{
    struct Case {
        const char* title;
        const char* retitled;
    };
    const Case cases[] = {
        {"[Glossary Medical  40  6 ]", "[Glossary Cardio 40  6 ]"},
        {"[Glossary Medical]", "[Glossary Cardio]"},
        {"[Glossary Medical \xA9 2004 Clinic]", "[Glossary Cardio \xA9 2004 Clinic]"},
        {"[Glossary Medical Terms 2004]", "[Glossary Cardio 2004]"},
        {"[Glossary Medical2]", "[Glossary Cardio]"},    // a digit before any blank does not end the name
        {"[Glossary Medical", "[Glossary Cardio"},       // no end: the title keeps its new name
        {"[GLOSSARY Medical 5 6]", "[Glossary Cardio 5 6]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Retitled_Line(c.title, "Cardio"), c.retitled) << c.title;
}

// "pt" for patient becomes the word entry "p"; the command phrase, which is not converted, is held
// and written in a [Phrases] section at the end, because no "[end]" line comes.
TEST_F(SmallPassTest, PhrasesHeldToTheEndOfAGlossaryWithoutEnd)
{
    const std::string source = dir.write("open.glo", "[Phrases]\r\ngo\t{command}{Ctrl C}\r\npt\tpatient\r\n");
    ASSERT_TRUE(Phrases_To_Words(source, dir.file("out.glo")));
    EXPECT_EQ(read_file(dir.file("out.glo")), "[Words]\r\np\tpatient\r\n[Phrases]\r\ngo\t{command}{Ctrl C}\r\n\r\n");
    EXPECT_EQ(Phrases_To_Words_Not_Converted(), 1);
}

// The merge rule on its own: each case a list of (expansion, count) and what the glossary gets.
TEST_F(SmallPassTest, CaseVariantsMerge)
{
    using Words = std::vector<std::pair<std::string, int>>;
    // percentage is the share of the total count below which a form is merged into its
    // all-lower-case form; added collects, in order, each entry the merge hands to the glossary.
    struct Case {
        int percentage;
        Words words;
        Words added;
    };
    const Case cases[] = {
        // 90 + round(10 x 90 / 100)
        {30, {{"Patient", 10}, {"patient", 90}}, {{"patient", 99}}},
        {30, {{"patient", 90}, {"Patient", 10}}, {{"patient", 99}}},
        {30, {{"Patient", 40}, {"patient", 60}}, {{"Patient", 40}, {"patient", 60}}},
        // without an all-lower-case form both would fall below 80 %: both stay
        {80, {{"Apple", 30}, {"APPLE", 70}}, {{"Apple", 30}, {"APPLE", 70}}},
        // shares 5 and 95: round(5 x 95 / 100) = round(4.75) = 5
        {10, {{"Dose", 5}, {"dose", 95}, {"other", 1}}, {{"dose", 100}, {"other", 1}}},
        // halves go to even: Ab's share 12.5 is 12, below 13; ab's addition round(1 x 88 / 100) = 1
        {13, {{"Ab", 1}, {"ab", 7}}, {{"ab", 8}}},
        // ab gets round(5 x 90 / 100) = round(4.5) = 4
        {20, {{"Ab", 5}, {"ab", 45}}, {{"ab", 49}}},
        // counts without a total stay as they are
        {50, {{"Zero", 0}, {"zero", 0}}, {{"Zero", 0}, {"zero", 0}}},
    };
    for (const Case& c : cases) {
        std::deque<Lowercase_Word> words;
        for (const auto& [expansion, count] : c.words)
            words.push_back({count, expansion.substr(0, 1), expansion});
        Words added;
        Merge_Case_Variants(words, c.percentage,
                            [&added](const Lowercase_Word& w) { added.emplace_back(w.expansion, w.count); });
        EXPECT_EQ(added, c.added) << c.words.front().first << " at " << c.percentage;
    }
}

TEST_F(SmallPassTest, LowercaseWordsWritesANewGlossary)
{
    // The title of the new glossary takes its name, Lower, from the target file, and the lines
    // after "[end]" are carried over.
    state().Keep_Abbreviations = false;  // as an import may have left it: the phrases are still written whole
    const std::string source = copy_of("lowercase.glo");
    const std::string target = dir.file("Lower.glo");
    ASSERT_TRUE(Lowercase_Words(source, target, 30));
    EXPECT_EQ(read_file(target), "[Glossary Lower   5   6]\r\n\r\n\r\n[Words]\r\n\r\n"
                                 "{    70} a\tAPPLE\r\n{    30} a\tApple\r\n{    40} d\tDoctor\r\n{    60} d\tdoctor\r\n"
                                 "{    99} p\tpatient\r\n"
                                 "\r\n[Phrases]\r\n\r\n{   3    27} pt\tpatient was seen\r\n\r\n{   0     0} zz\tlight phrase\r\n"
                                 "\r\n\r\n[end]\r\n\r\n\r\n[include Extra.glo]\r\n\r\n");
    EXPECT_TRUE(boxes().empty());
}

TEST_F(SmallPassTest, LowercaseWordsThatCannotSaveFails)
{
    // The target's folder does not exist, so saving fails and no file is left.
    const std::string source = copy_of("lowercase.glo");
    const std::string target = dir.file("no/such/folder/Lower.glo");
    EXPECT_FALSE(Lowercase_Words(source, target, 30));
    EXPECT_FALSE(fs::exists(target));
}

// The same source is built twice with n = 2, once without and once with frequencies in the
// entries.
TEST_F(SmallPassTest, CompletionEntries)
{
    const std::string source = copy_of("completion.glo");
    ASSERT_TRUE(Build_Completion_Entries(source, dir.file("n2.glo"), 2, false));
    EXPECT_EQ(read_file(dir.file("n2.glo")), data("completion_n2.glo"));
    ASSERT_TRUE(Build_Completion_Entries(source, dir.file("n2f.glo"), 2, true));
    EXPECT_EQ(read_file(dir.file("n2f.glo")), data("completion_n2_frequencies.glo"));
}

// Each word gets the shortest beginning of at least front letters that no earlier word has taken:
// decompensation takes "de", so decompress needs "dec" and decompressed "deco"; a word shorter
// than front is used whole.
TEST_F(SmallPassTest, CompletionShortForms)
{
    struct Case {
        int front;
        std::vector<std::string> words;
        std::vector<std::string> shorts;
    };
    const Case cases[] = {
        {2,
         {"decompensation", "decompress", "decompressed", "decompressing", "decompression", "decongestion",
          "decorticated"},
         {"de", "dec", "deco", "decom", "decomp", "decon", "decor"}},
        {3, {"a", "an", "and", "ant"}, {"a", "an", "and", "ant"}},
        {2, {"O'Neil", "o'neil"}, {"o", "on"}},  // the apostrophe takes a letter's place in the length
        {2, {"it", "it"}, {"it", "it"}},         // nothing longer is left: the short form repeats
    };
    for (const Case& c : cases)
        EXPECT_EQ(Completion_Short_Forms(c.words, c.front), c.shorts) << c.words.front();
}

TEST_F(SmallPassTest, CompletionWordsOfAGlossaryWithoutEndAreWrittenAtItsEnd)
{
    // Without "[end]" the completion phrases are written as a [Phrases] section at the end of the
    // file.
    const std::string source = dir.write("open.glo", "[Words]\r\nd\tdecor\r\nd\tdecoy\r\n");
    ASSERT_TRUE(Build_Completion_Entries(source, dir.file("out.glo"), 2, false));
    EXPECT_EQ(read_file(dir.file("out.glo")), "[Phrases]\r\nde\tdecor\r\ndec\tdecoy\r\n\r\n");
}

TEST_F(SmallPassTest, EmptyNamesEndSilentlyAndMissingSourcesWriteNothing)
{
    const std::string missing = dir.file("gone.glo");
    const std::string target = dir.file("target.glo");
    // Every pass is checked the same way: an empty source or target name returns false without a
    // box, and a missing source returns false with exactly one box and no target file.
    const std::function<bool(const std::string&, const std::string&)> passes[] = {
        [](auto& s, auto& t) { return Remove_Small_Words(s, t, 3); },
        Remove_Digits_In_Shorts,
        Remove_Frequencies,
        [](auto& s, auto& t) { return Retitle_Glossary(s, t, true); },
        Phrases_To_Words,
        [](auto& s, auto& t) { return Lowercase_Words(s, t, 50); },
        [](auto& s, auto& t) { return Build_Completion_Entries(s, t, 2, false); },
    };
    for (const auto& pass : passes) {
        // Clearing the boxes first makes each pass's box count its own.
        plat::scripted_message_boxes().reset();
        EXPECT_FALSE(pass("", target));
        EXPECT_FALSE(pass(missing, ""));
        EXPECT_TRUE(boxes().empty());
        EXPECT_FALSE(pass(missing, target));
        EXPECT_EQ(boxes(), std::vector<std::string>{"Attempt to open Glossary fails|Cannot find file: " + missing});
        EXPECT_FALSE(fs::exists(target));
    }
}

}  // namespace
}  // namespace qxtest
