/*
 * Checks the phrase writer, which collects phrases pushed with a count and a short form and writes
 * them as groups of "{count weight} short<TAB>expansion" lines. Each group ends with an empty
 * line, and the output starts with one. write_group runs the free-function sequence
 * Open_Phrase_Writer, then Push_Phrase_Line for each phrase, then Close_Phrase_Writer, and returns
 * the memory stream's content. The content is read only after Close, since the last group is
 * written then. One test drives a Line_stack object directly in the same open, push, close order.
 * Separate tests check the space counter Spaces_In and the prefix formatter Phrase_Prefix.
 */
#include "importer/kernel/phrase_writer.h"
#include "importer/importer_fixture.h"

#include <algorithm>
#include <memory>

namespace qxtest {
namespace {

using namespace qx::imp;

// One push: the arguments of a single Push_Phrase_Line call.
struct Push {
    const char* expansion;
    std::int32_t count;
    const char* short_form;
};

// With condense set, phrases that repeat the beginning of a longer phrase are written too, ordered
// by short-form length. Without it, such a phrase can be left out, as the first case shows.
std::string write_group(const std::vector<Push>& pushes, bool condense)
{
    QX_MemoryStream out;
    Open_Phrase_Writer(out, condense);
    for (const Push& p : pushes)
        Push_Phrase_Line(p.expansion, p.count, p.short_form);
    Close_Phrase_Writer();
    return std::string(out.Content());
}

class PhraseWriterTest : public ImporterTest {};

// Expected texts are written out by hand from the rules: the first push ends the empty group (one empty line),
// every group ends with an empty line.
TEST_F(PhraseWriterTest, GroupsAreWrittenAsTheRulesSay)
{
    // This short form is 72 characters long; only its first 63 appear in the output.
    const std::string kLongShortForm = "ab" + std::string(70, 'x');
    const std::string kLongExpansion(200, 'y');
    struct Case {
        const char* what;
        bool condense;
        std::vector<Push> pushes;
        std::string text;
    };
    const Case cases[] = {
        {"the shorter phrase only repeats the longer one's beginning",
         false,
         {{"patient was", 5, "pw"}, {"patient was seen", 5, "pws"}},
         "\r\n"
         "{   5    45} pws\tpatient was seen\r\n"
         "\r\n"},
        {"condensed: both, by short-form length",
         true,
         {{"patient was seen", 5, "pws"}, {"patient was", 5, "pw"}},
         "\r\n"
         "{   5    25} pw\tpatient was\r\n"
         "{   5    45} pws\tpatient was seen\r\n"
         "\r\n"},
        {"more than five lines of weight: eight selected first (never five words or more), then the rest",
         false,
         {{"alpha", 5, "paa"},
          {"bravo charlie", 5, "pab"},
          {"delta echo fox", 5, "pac"},
          {"golf hotel india juliet", 5, "pad"},
          {"kilo lima mike november oscar", 5, "pae"},
          {"papa", 5, "paf"},
          {"quebec romeo", 5, "pag"},
          {"sierra", 5, "pah"},
          {"tango uniform victor", 5, "pai"},
          {"xray", 5, "paj"}},
         "\r\n"
         "{   5    25} paa\talpha\r\n"
         "{   5    35} pab\tbravo charlie\r\n"
         "{   5    35} pac\tdelta echo fox\r\n"
         "{   5    75} pad\tgolf hotel india juliet\r\n"
         "{   5    20} paf\tpapa\r\n"
         "{   5    30} pag\tquebec romeo\r\n"
         "{   5    65} pai\ttango uniform victor\r\n"
         "{   5    20} paj\txray\r\n"
         "\r\n"
         "{   5   100} pae\tkilo lima mike november oscar\r\n"
         "{   5     5} pah\tsierra\r\n"
         "\r\n"},
        {"a four-word phrase credits its 3-word and 2-word ancestors",
         false,
         {{"the patient", 5, "tp"}, {"the patient was", 5, "tpw"}, {"the patient was seen", 5, "tpws"}},
         "\r\n"
         "{   0    60} tp\tthe patient\r\n"
         "{   0    60} tpw\tthe patient was\r\n"
         "{   5    60} tpws\tthe patient was seen\r\n"
         "\r\n"},
        {"one group after another; expansions that would not read back get the empty tags, a formatted entry's "
         "display form stands as it is",
         false,
         {{"ab", 5, "ab"}, {" indented", 5, "in"}, {"\xAB" "chevron\xBB{\\rtf1 x}", 5, "ch"},
          {"\xAB" "open {\\rtf1 x}", 5, "cx"}},
         "\r\n"
         "{   5    10} ab\tab\r\n"
         "\r\n"
         "{   5    15} in\t<displayform></displayform> indented\r\n"
         "\r\n"
         "{   5    60} ch\t\xAB" "chevron\xBB{\\rtf1 x}\r\n"
         "\r\n"
         "{   5    40} cx\t<displayform></displayform>\xAB" "open {\\rtf1 x}\r\n"
         "\r\n"},
        {"a long phrase whose ancestors took no credit credits its 4-word ancestor when that one's last word is "
         "longer than the 3-word one's",
         false,
         {{"aa bb cc", 5, "aaa"}, {"aa bb cc dddd", 5, "aab"}, {"aa bb cc dddd ee", 5, "aac"}},
         "\r\n"
         "{   0    35} aab\taa bb cc dddd\r\n"
         "{   5    35} aac\taa bb cc dddd ee\r\n"
         "\r\n"},
        {"a one-character short form is a group of its own; a short form is cut to 63 characters, and the widest "
         "numbers go before it",
         false,
         {{"alpha", 5, "a"}, {"beta", 5, "ab"}, {"gamma", 200000, kLongShortForm.c_str()}},
         "\r\n"
         "{   5    25} a\talpha\r\n"
         "\r\n"
         "{   5    20} ab\tbeta\r\n"
         "{200000 999999} " + kLongShortForm.substr(0, 63) + "\tgamma\r\n"
         "\r\n"},
        {"a long expansion beside a short one",
         true,
         {{kLongExpansion.c_str(), 5, "yya"}, {"yes", 5, "yyb"}},
         "\r\n"
         "{   5   975} yya\t" + kLongExpansion + "\r\n"
         "{   5    15} yyb\tyes\r\n"
         "\r\n"},
    };
    // Each case gets a fresh writer and stream from write_group, so groups never carry over
    // between cases.
    for (const Case& c : cases)
        EXPECT_EQ(write_group(c.pushes, c.condense), c.text) << c.what;
}

// A group holds any number of phrases.
TEST_F(PhraseWriterTest, LargeGroupIsWrittenWhole)
{
    std::vector<std::string> expansions;
    for (int i = 0; i < 25000; ++i)
        expansions.push_back("word" + std::to_string(100000 + i));
    QX_MemoryStream out;
    // The writer is built directly on the stream with condense set; Push and Close play the part
    // of the free functions.
    Line_stack writer(out, true);
    for (const auto& e : expansions)
        writer.Push(e, 5, "wwx");
    writer.Close();
    const std::string text(out.Content());
    // There are 25000 phrase lines, plus the empty line that opens the output and the one that
    // closes the group.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 25000 + 2);
    EXPECT_NE(text.find("\tword124999\r\n"), std::string::npos);
}

// Selection looks at the heaviest candidates first; here more of them are passed over (four words under a
// selected line) than it holds aside at once, so the lighter ones after them are still taken, in order.
TEST_F(PhraseWriterTest, SelectionGoesOnPastManyPassedOverLines)
{
    // "a b c" comes first, followed by twenty four-word phrases that extend it and then ten light
    // phrases.
    std::vector<std::string> texts = {"a b c"};
    for (char c = 'd'; c <= 'w'; ++c)
        texts.push_back(std::string("a b c ") + c);
    for (const char* light : {"pq", "p r", "s", "tu", "v w x", "yz", "k", "mn", "o p q", "hi"})
        texts.push_back(light);
    std::vector<Push> pushes;
    for (std::size_t i = 0; i < texts.size(); ++i)
        pushes.push_back({texts[i].c_str(), i == 0 ? 5 : (i <= 20 ? 0 : 1), "gab"});
    std::string passed_over;
    // The passed-over extensions are written after the selected lines, in push order, each with
    // weight 4.
    for (std::size_t i = 1; i <= 20; ++i)
        passed_over += "{   0     4} gab\t" + texts[i] + "\r\n";
    EXPECT_EQ(write_group(pushes, false),
              "\r\n"
              "{   5    15} gab\ta b c\r\n"
              "{   1     2} gab\tpq\r\n"
              "{   1     2} gab\tp r\r\n"
              "{   1     2} gab\ttu\r\n"
              "{   1     3} gab\tv w x\r\n"
              "{   1     2} gab\tyz\r\n"
              "{   1     2} gab\tmn\r\n"
              "{   1     3} gab\to p q\r\n"
              "\r\n" +
                  passed_over +
                  "{   1     1} gab\ts\r\n"
                  "{   1     1} gab\tk\r\n"
                  "{   1     2} gab\thi\r\n"
                  "\r\n");
}

// Texts of every length up to a few pieces' worth, with spaces first, last, alone and in runs, counted the plain way.
TEST_F(PhraseWriterTest, SpacesAreCountedAtEveryLengthAndPlace)
{
    // Lengths run from 0 to 40, and runs of 1, 2, 9 and 17 spaces start at each position, cut off
    // at the text's end. An empty text is still tried once, at position 0.
    for (std::size_t length = 0; length <= 40; ++length) {
        for (std::size_t at = 0; at < std::max<std::size_t>(length, 1); ++at) {
            for (const std::size_t run : {1u, 2u, 9u, 17u}) {
                // A text of its own (not a copy's tail) so that nothing past its end is there to be read.
                auto text = std::make_unique<char[]>(std::max<std::size_t>(length, 1));
                std::fill_n(text.get(), length, 'x');
                for (std::size_t i = at; i < std::min(length, at + run); ++i)
                    text[i] = ' ';
                const std::string_view view(text.get(), length);
                // The expected value comes from std::count over the same view.
                EXPECT_EQ(Spaces_In(view), std::count(view.begin(), view.end(), ' ')) << length << " " << at;
            }
        }
    }
}

// Each prefix is expected with a space between count and weight, even when a number is wider than
// its usual field. For example, count 10000 still gets a leading space. A weight above 999999 is
// shown as 999999, so 2000000 gives "999999".
TEST_F(PhraseWriterTest, NumbersNeverRunTogether)
{
    struct Case {
        std::int64_t count;
        std::int64_t weight;
        const char* prefix;
    };
    const Case cases[] = {
        {5, 45, "{   5    45}"},
        {10000, 5, "{ 10000     5}"},
        {5, 123456, "{   5 123456}"},
        {1234, 999999, "{1234 999999}"},
        {100000, 2000000, "{100000 999999}"},
        {1234567, 1, "{1234567      1}"},
        {0, 0, "{   0     0}"},
        {9999, 99999, "{9999 99999}"},
        {7, 100000, "{   7 100000}"},
        {42, 1010, "{  42  1010}"},
        {-12, -3, "{ -12    -3}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Phrase_Prefix(c.count, c.weight), c.prefix) << c.count << " " << c.weight;
}

}  // namespace
}  // namespace qxtest
