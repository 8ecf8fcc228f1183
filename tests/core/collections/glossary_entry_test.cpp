/*
 * Checks the per-entry rules the collections rest on: folding when a pair is created, letter
 * position, the word, phrase, plain and clause comparators, initials keys and list-name
 * validation. Comparator cases are checked in both argument orders, and sign normalizes results
 * where only the sign is defined.
 */
#include "core/collections/glossary_entry.h"

#include <gtest/gtest.h>

#include <string>

using namespace qx;

namespace {

// Builds a lookup key, with number 0 unless one is given.
PairKey key(std::string_view s, std::string_view l, int32_t n = 0)
{
    return {s, l, n};
}

// Reduces a comparator result to -1, 0 or 1 so each table row can state only the sign.
int sign(int v)
{
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

TEST(GlossaryEntry, CreationFoldsTheShortFormOnly)
{
    const pairT p("T\xC9Q", "Thank You", "Shown", 3);
    // Only the short form is folded, to lower case and with the non-ASCII middle byte becoming
    // 'e'; the long and display forms keep their text.
    EXPECT_EQ(p.short_form, "teq");
    EXPECT_EQ(p.long_form, "Thank You");
    EXPECT_EQ(p.display_form, "Shown");
    EXPECT_EQ(p.number, 3);
    // A three-byte short form is not a single letter; a one-byte short form is.
    EXPECT_FALSE(p.Is_Single_Letter());
    EXPECT_TRUE(pairT("t", "x", "", 0).Is_Single_Letter());
}

TEST(GlossaryEntry, LetterPositionFoldsTheLongForm)
{
    EXPECT_EQ(pairT("t", "The", "", 0).Letter_Position(), 0u);
    // The position is where the short form's letter first appears in the folded long form: "The"
    // gives 0, "at" gives 1.
    EXPECT_EQ(pairT("t", "at", "", 0).Letter_Position(), 1u);
    // A non-ASCII byte can fold to the letter too, here at index 3.
    EXPECT_EQ(pairT("e", "caf\xE9", "", 0).Letter_Position(), 3u);
    EXPECT_EQ(pairT("z", "none", "", 0).Letter_Position(), std::string::npos);
}

TEST(GlossaryEntry, WordOrder)
{
    // Each pair: a sorts before b, and the order holds both ways round.
    struct Case { PairKey a, b; } cases[] = {
        {key("t", "the"), key("t", "The")},
        {key("t", "the"), key("t", "then")},
        {key("a", "zzz"), key("t", "aaa")},
        {key("t", ""), key("t", "aaa")},          // key without long form first
        {key("t", "xyz"), key("t", "at")},        // no letter in the long form first
        {key("t", "ta"), key("t", "TB")},         // folded from the letter
        {key("t", "tab"), key("t", "atab")},      // same text from the letter: earlier letter first
        {key("t", "the", 0), key("t", "the", 1)}, // smaller number first
        {key("t", "Tea"), key("t", "the")},       // folded "tea" < "the"
    };
    // Checking both orders catches a comparator that answers less for both.
    for (const auto& c : cases) {
        EXPECT_LT(Compare_Word_Pairs(c.a, c.b), 0) << c.a.long_form << " / " << c.b.long_form;
        EXPECT_GT(Compare_Word_Pairs(c.b, c.a), 0) << c.a.long_form << " / " << c.b.long_form;
    }
    // Identical short form, long form and number answer equal in word order.
    EXPECT_EQ(Compare_Word_Pairs(key("t", "the", 2), key("t", "the", 2)), 0);
}

TEST(GlossaryEntry, PlainAndPhraseOrdersNeverAnswerEqual)
{
    const PairKey entry = key("ab", "x", 0);
    const PairKey same = key("ab", "y", 0);
    const PairKey search = key("ab", "", -1);
    for (PhraseOrder order : {PhraseOrder{false, false}, PhraseOrder{true, true}}) {
        // Entries differing only in long form answer less in both orders, so no inserted entry
        // ever counts as a duplicate.
        EXPECT_LT(Compare_Phrase_Pairs(entry, same, order), 0);
        EXPECT_LT(Compare_Phrase_Pairs(same, entry, order), 0);
        // A key with an empty long form sorts before entries with the same short form.
        EXPECT_GT(Compare_Phrase_Pairs(entry, key("ab", "", 0), order), 0);
        EXPECT_LT(Compare_Phrase_Pairs(key("ab", "", 0), entry, order), 0);
    }
    EXPECT_LT(Compare_Pairs_Plain(entry, same), 0);
    EXPECT_LT(Compare_Pairs_Plain(same, entry), 0);
    // A search key with number -1 also sorts first.
    EXPECT_GT(Compare_Pairs_Plain(entry, search), 0);
    EXPECT_LT(Compare_Pairs_Plain(search, entry), 0);
    // Null sorts first, and even two nulls answer less.
    EXPECT_LT(Compare_Pairs_Plain(nullptr, nullptr), 0);
    const pairT p("ab", "x", "", 0);
    EXPECT_LT(Compare_Pairs_Plain(nullptr, &p), 0);
    EXPECT_GT(Compare_Pairs_Plain(&p, nullptr), 0);
    // An empty short form sorts before "ab".
    EXPECT_LT(Compare_Pairs_Plain(key("", "x"), entry), 0);
}

TEST(GlossaryEntry, PhraseOrderCriteria)
{
    struct Case { PhraseOrder order; PairKey a, b; int expected; } cases[] = {
        {{false, false}, key("ab", "x"), key("ac", "x"), -1},
        {{false, false}, key("a", "x"), key("aa", "x"), -1},        // terminator counts as 0
        {{false, false}, key("abz", "x", 0), key("aba", "x", 1), -1},  // group, then number
        {{true, false}, key("abz", "x"), key("abaa", "x"), -1},     // shorter first
        {{false, true}, key("abz", "x", 0), key("aba", "x", 1), 1}, // alphabetized
        {{true, true}, key("abzz", "x"), key("abc", "x"), 1},
        {{false, false}, key("a\xE9", "x"), key("az", "x"), 1},      // bytes compared unsigned
    };
    for (const auto& c : cases) {
        // Forward must give the expected sign and backward its negation.
        EXPECT_EQ(sign(Compare_Phrase_Pairs(c.a, c.b, c.order)), c.expected) << c.a.short_form << "/" << c.b.short_form;
        EXPECT_EQ(sign(Compare_Phrase_Pairs(c.b, c.a, c.order)), -c.expected) << c.a.short_form << "/" << c.b.short_form;
    }
}

TEST(GlossaryEntry, StrictlyBeforeSeparatesOnlyRealDifferences)
{
    auto phrase = [](const PairKey& a, const PairKey& b) { return Compare_Phrase_Pairs(a, b, PhraseOrder{}); };
    // Long forms alone do not separate keys: the comparator answers less both ways, so neither key
    // counts as strictly before the other.
    EXPECT_FALSE(Strictly_Before(phrase, key("ab", "x"), key("ab", "y")));
    EXPECT_FALSE(Strictly_Before(phrase, key("ab", "y"), key("ab", "x")));
    EXPECT_TRUE(Strictly_Before(phrase, key("ab", "y"), key("ac", "x")));
}

TEST(GlossaryEntry, ClauseKeysCompareTextThenAddress)
{
    const std::string text = "Thank you thank you";
    const char* a = text.c_str() + 10;  // "thank you" sorts before the longer "Thank you thank you"
    const char* b = text.c_str();
    // "thank you" matches the start of the other text ignoring case and is shorter, so it sorts
    // first.
    EXPECT_LT(Compare_Clause_Keys(a, b), 0);
    EXPECT_GT(Compare_Clause_Keys(b, a), 0);
    EXPECT_EQ(Compare_Clause_Keys(a, a), 0);
    const std::string upper = "SAME";
    const std::string lower = "same";
    const int by_address = std::less<const char*>()(upper.c_str(), lower.c_str()) ? -1 : 1;
    // Texts equal apart from case fall back to their addresses.
    EXPECT_EQ(sign(Compare_Clause_Keys(upper.c_str(), lower.c_str())), by_address);
    const std::string other = "zebra";
    EXPECT_LT(Compare_Clause_Keys(a, other.c_str()), 0);
    // Only the first 64 characters count.
    const std::string long_a = std::string(64, 'x') + "a";
    const std::string long_b = std::string(64, 'x') + "b";
    // Bytes past the first 64 are ignored, so the address decides the order.
    EXPECT_EQ(sign(Compare_Clause_Keys(long_b.c_str(), long_a.c_str())),
              std::less<const char*>()(long_b.c_str(), long_a.c_str()) ? -1 : 1);
}

std::string many_words(int n)
{
    // Returns n copies of "w ", used to build a phrase with many words.
    std::string s;
    for (int i = 0; i < n; ++i)
        s += "w ";
    return s;
}

TEST(GlossaryEntry, InitialsKeys)
{
    struct Case { std::string phrase; bool hyphens; std::string key; } cases[] = {
        {"Dear Sir or Madam", false, "dsom"},
        {"O'Brien-Smith Ltd", false, "ol"},
        {"O'Brien-Smith Ltd", true, "osl"},
        {"\xC9mile \"Zola\" 2nd", false, "ez2"},
        {"  -- ... ", false, ""},
        {std::string(140, 'w').replace(1, 139, std::string(139, ' ')) + many_words(69), false, std::string(63, 'w')},
    };
    // Apostrophes do not split words, hyphens split only when asked, digits count as initials, and
    // punctuation alone gives an empty key. The last row is "w", 139 spaces, then 69 more "w"
    // words: 70 words in all, capped at 63 initials.
    for (const auto& c : cases)
        EXPECT_EQ(Make_Initials_Key(c.phrase, c.hyphens), c.key) << c.phrase;
}

TEST(GlossaryEntry, ListNames)
{
    struct Case { std::string name; bool valid; } cases[] = {
        {"abc", true}, {"a-b_9", true}, {"", false}, {"Abc", false}, {"caf\xE9", false}, {"a b", false},
    };
    // Lowercase letters, digits, hyphen and underscore pass; empty, upper-case, non-ASCII and
    // spaced names fail.
    for (const auto& c : cases)
        EXPECT_EQ(Is_Valid_List_Name(c.name), c.valid) << c.name;
}

}  // namespace
