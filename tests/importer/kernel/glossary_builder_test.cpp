#include "importer/kernel/glossary_builder.h"
#include "importer/kernel/importer_boxes.h"
#include "importer/importer_fixture.h"

namespace qxtest {
namespace {

using namespace qx::imp;

class GlossaryBuilderTest : public ImporterTest {};

TEST_F(GlossaryBuilderTest, SaveWritesTheLayoutByteForByte)
{
    const std::string path = dir.file("Med.glo");
    TGlossary g;
    g.Init(path);
    ASSERT_TRUE(g.AddSection(6, 5, "Med"));
    ASSERT_TRUE(g.AddInclude("Other.glo"));
    ASSERT_TRUE(g.AddWord(5, "b", "bilateral"));
    ASSERT_TRUE(g.AddWord(5, "a", "apple"));
    ASSERT_TRUE(g.AddWord(5, "A", "apple"));   // the same word: counts add up
    ASSERT_TRUE(g.AddWord(5, "a", "Apple"));   // another word: case counts
    ASSERT_TRUE(g.AddWord(5, "c", " cut"));    // would lose its blank without the empty tags
    ASSERT_TRUE(g.AddPhrase(0, 5, "as directed", "ad"));
    ASSERT_TRUE(g.AddPhrase(0, 5, "as directed", "ad"));
    ASSERT_TRUE(g.Save());
    EXPECT_EQ(read_file(path),
              "[Glossary Med   5   6]\r\n"
              "\r\n"
              "\r\n"
              "[Words]\r\n"
              "\r\n"
              "{     5} a\tApple\r\n"
              "{    10} a\tapple\r\n"
              "{     5} b\tbilateral\r\n"
              "{     5} c\t<displayform></displayform> cut\r\n"
              "\r\n"
              "[Phrases]\r\n"
              "\r\n"
              "{  10    50} ad\tas directed\r\n"
              "\r\n"
              "\r\n"
              "[end]\r\n"
              "\r\n"
              "\r\n"
              "[include Other.glo]\r\n"
              "\r\n");
    EXPECT_TRUE(boxes().empty());
}

TEST_F(GlossaryBuilderTest, WordsAndPhrasesKeepTheirOrders)
{
    struct Case {
        bool by_short;
        std::vector<std::string> shorts;
    };
    // Keys first, then expansions; or short forms first.
    const Case cases[] = {{false, {"abz", "aba", "xy"}}, {true, {"aba", "abz", "xy"}}};
    for (const Case& c : cases) {
        state().Phrases_By_Short = c.by_short;
        TGlossary g;
        g.Init(dir.file("order.glo"));
        g.AddPhrase(0, 5, "zebra", "xy");
        g.AddPhrase(0, 5, "beta", "aba");
        g.AddPhrase(0, 5, "alpha", "abz");
        std::vector<std::string> shorts;
        g.Phrases().For_Each([&](const TPhrase_Line& line) { shorts.emplace_back(line.short_form); });
        EXPECT_EQ(shorts, c.shorts);
    }

    TGlossary words;
    words.Init(dir.file("words.glo"));
    for (const char* w : {"\xE9t\xE9", "Etat", "ete", "etat", "Ete"})
        words.AddWord(5, "e", w);
    std::vector<std::string> order;
    words.Words().For_Each([&](const TWord_Line& line) { order.emplace_back(line.expansion); });
    // Without case first; accents only where that leaves a difference; bytes among equals without case.
    EXPECT_EQ(order, (std::vector<std::string>{"Etat", "etat", "Ete", "ete", "\xE9t\xE9"}));
}

// Texts that agree in their first bytes (past what a sort key holds), differ only in case or accents, or hold
// high and NUL bytes: however the lists sort, what they give must follow the comparisons, each text once.
TEST_F(GlossaryBuilderTest, ListsFollowTheirComparisonsWhereTextsAgreeInTheirFirstBytes)
{
    const std::string long_start = "patient history examination ";
    // Agreeing over several keys' worth of bytes, and over more than the sort looks at by keys.
    const std::string longer_start = long_start + long_start;
    const std::string longest_start(300, 'p');
    const std::vector<std::string> texts = {
        long_start + "b", long_start + "a", long_start + "B", long_start + "\xE1", long_start,
        long_start + "a ", "a", "A", "\xE9t\xE9", "Ete", "ete", std::string("x\0y", 3), std::string("x\0", 2),
        "x", "\xFF\xFE", "\xFF", "abcdefghijklmnop", "abcdefghijklmnoq", "abcdefghijklmno", "ABCDEFGHIJKLMNOP",
        longer_start + "b", longer_start + "a", longer_start, longer_start + std::string("\0", 1),
        longest_start + "b", longest_start + "a", longest_start};
    const std::string long_short(34, 's');
    const std::vector<std::string> shorts = {"a", "ab", "a\xFF", "\xFF" "a", "b", "abcdefghijklmnopq",
                                             "abcdefghijklmnopr", std::string("a\0", 2), long_short + "b",
                                             long_short + "a", long_short};
    // Twice, and often enough that the lists are sorted in buckets (by group, for phrases by keys).
    for (const auto& [by_short, rounds] : {std::pair{false, 2}, std::pair{true, 2}, std::pair{false, 14},
                                           std::pair{true, 14}}) {
        SCOPED_TRACE((by_short ? "by short forms, " : "by keys, ") + std::to_string(rounds) + " rounds");
        state().Phrases_By_Short = by_short;
        TGlossary g;
        g.Init(dir.file("order.glo"));
        std::int64_t added = 0;
        // Every text with every short form, from both ends in turn, so that the same entries come apart.
        for (int round = 0; round < rounds; ++round)
            for (std::size_t i = 0; i < texts.size(); ++i)
                for (std::size_t j = 0; j < shorts.size(); ++j) {
                    const std::string& text = texts[round % 2 ? texts.size() - 1 - i : i];
                    const std::string& short_form = shorts[round % 2 ? j : shorts.size() - 1 - j];
                    ASSERT_TRUE(g.AddPhrase(1, 1, text, short_form));
                    ASSERT_TRUE(g.AddWord(1, short_form, text));
                    ++added;
                }
        ASSERT_EQ(g.Phrases().Count(), static_cast<std::int32_t>(texts.size() * shorts.size()));
        std::int64_t phrases = 0;
        for (std::int32_t i = 0; i < g.Phrases().Count(); ++i) {
            phrases += g.Phrases()[i].count;
            if (i > 0)
                EXPECT_LT(Compare_Phrase_Lines(g.Phrases()[i - 1], g.Phrases()[i], by_short), 0) << "at " << i;
        }
        EXPECT_EQ(phrases, added);
        std::int64_t words = 0;
        for (std::int32_t i = 0; i < g.Words().Count(); ++i) {
            words += g.Words()[i].count;
            if (i > 0)
                EXPECT_LT(Compare_Word_Lines(g.Words()[i - 1], g.Words()[i]), 0) << "at " << i;
        }
        EXPECT_EQ(words, added);
    }
}

// The byte-wise sort of keys: keys that agree in some of their bytes and differ in others, bytes of a few values
// or of any, in lists shorter and longer than those it puts in order one by one.
TEST(RadixSortTest, OrdersKeysAsTheyCompare)
{
    struct Record {
        Order_Key key;
        std::uint32_t at;
    };
    std::uint64_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 6364136223846793005u + 1442695040888963407u;
        return seed >> 33;
    };
    for (const std::size_t size : {2, 3, 24, 25, 100, 5000})
        for (const std::uint64_t values : {1, 2, 3, 256}) {
            std::vector<Record> records(size);
            for (std::size_t i = 0; i < size; ++i) {
                // Bytes from a small set, each byte of each word in its own place.
                auto word = [&] {
                    std::uint64_t w = 0;
                    for (int b = 0; b < 8; ++b)
                        w = w << 8 | (values == 256 ? next() & 0xFF : (next() % values) * 127);
                    return w;
                };
                records[i] = {{word(), word()}, static_cast<std::uint32_t>(i)};
            }
            std::vector<Record> spare(size);
            std::vector<Record> expected = records;
            Radix_Sort(records.data(), records.data() + size, spare.data(),
                       [](const Record& r) -> const Order_Key& { return r.key; });
            auto by_key = [](const Record& a, const Record& b) { return a.key < b.key; };
            std::stable_sort(expected.begin(), expected.end(), by_key);
            ASSERT_TRUE(std::is_sorted(records.begin(), records.end(), by_key)) << size << " " << values;
            // The same records: with their positions as the tie-break, both orders agree.
            auto by_key_and_place = [](const Record& a, const Record& b) {
                return a.key != b.key ? a.key < b.key : a.at < b.at;
            };
            std::sort(records.begin(), records.end(), by_key_and_place);
            for (std::size_t i = 0; i < size; ++i)
                ASSERT_EQ(records[i].at, expected[i].at) << size << " " << values << " at " << i;
        }
}

// A list read while it is being filled takes what comes later into the order it has: repeats merge into the
// entry read before, a changed phrase order sorts it anew, and very many repeats leave the entries whole.
TEST_F(GlossaryBuilderTest, EntriesAddedAfterAReadJoinTheOrderRead)
{
    state().Phrases_By_Short = false;
    TGlossary g;
    g.Init(dir.file("later.glo"));
    auto listed = [&g] {
        std::vector<std::string> out;
        for (std::int32_t i = 0; i < g.Phrases().Count(); ++i) {
            const TPhrase_Line& line = g.Phrases()[i];
            out.push_back(std::string(line.short_form) + "=" + std::string(line.expansion) + ":" +
                          std::to_string(line.count));
        }
        return out;
    };
    g.AddPhrase(0, 5, "beta", "ab");
    g.AddPhrase(0, 5, "alpha", "ab");
    EXPECT_EQ(listed(), (std::vector<std::string>{"ab=alpha:5", "ab=beta:5"}));
    g.AddPhrase(0, 5, "alpha", "ab");
    g.AddPhrase(0, 5, "gamma", "aa");
    g.AddPhrase(0, 5, "alpha", "abc");
    EXPECT_EQ(listed(), (std::vector<std::string>{"aa=gamma:5", "ab=alpha:10", "abc=alpha:5", "ab=beta:5"})) << "by key";
    state().Phrases_By_Short = true;
    g.AddPhrase(0, 5, "zeta", "a");
    EXPECT_EQ(listed(), (std::vector<std::string>{"a=zeta:5", "aa=gamma:5", "ab=alpha:10", "ab=beta:5",
                                                  "abc=alpha:5"}))
        << "by short form";
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 100000; ++i)
            g.AddPhrase(0, 1, i % 2 ? "beta" : "zeta", i % 2 ? "ab" : "a");
        ASSERT_EQ(g.Phrases().Count(), 5);
    }
    g.AddPhrase(0, 5, "delta", "b");
    EXPECT_EQ(listed(), (std::vector<std::string>{"a=zeta:150005", "aa=gamma:5", "ab=alpha:10", "ab=beta:150005",
                                                  "abc=alpha:5", "b=delta:5"}));
}

TEST_F(GlossaryBuilderTest, EmptyGlossaryIsNotWritten)
{
    const std::string path = dir.file("Empty.glo");
    TGlossary g;
    g.Init(path);
    g.AddInclude("Other.glo");
    EXPECT_FALSE(g.AddWord(5, "", "word"));
    EXPECT_FALSE(g.AddPhrase(0, 5, "", "ab"));
    EXPECT_FALSE(g.Save());
    EXPECT_EQ(boxes(), std::vector<std::string>{"Attempt to open Glossary fails|" + path +
                                                " is not a glossary file or is empty."});
    EXPECT_EQ(read_file(path), "");

    TGlossary unnamed;
    EXPECT_THROW(unnamed.Init(""), Silent_Abort);
}

// The main program refuses expansions over 16,000 characters: they are left out and named when the file is
// reported, never cut.
TEST_F(GlossaryBuilderTest, OverlongExpansionsAreLeftOutAndNamed)
{
    const std::string path = dir.file("Long.glo");
    TGlossary g;
    g.Init(path);
    EXPECT_TRUE(g.AddPhrase(0, 5, std::string(16000, 'x'), "fits"));
    EXPECT_FALSE(g.AddPhrase(0, 5, std::string(16001, 'y'), "toolong"));
    EXPECT_FALSE(g.AddWord(5, "w", std::string(20000, 'w')));
    ASSERT_TRUE(g.Save());
    const std::string text = read_file(path);
    EXPECT_NE(text.find("fits\t" + std::string(16000, 'x') + "\r\n"), std::string::npos);
    EXPECT_EQ(text.find('y'), std::string::npos);

    Show_Conversion_Done(path);
    Show_Conversion_Done(path);
    const auto shown = boxes();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0],
              "Importer|Conversion of the glossary is completed.\r\nThe converted glossary is the file:\r\n\r\n" +
                  path +
                  "\r\n\r\n2 entries were left out: expansions longer than 16000 characters cannot be loaded. "
                  "Short forms: toolong, w");
    EXPECT_EQ(shown[1].find("left out"), std::string::npos) << "said once";
}

}  // namespace
}  // namespace qxtest
