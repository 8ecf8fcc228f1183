// The one sort of a loaded glossary's clause keys gives exactly the order of Compare_Clause_Keys, on the keys
// where a sort by characters could go wrong: long shared beginnings, letters in both cases, bytes above 127,
// texts that end early and texts equal through all the compared characters.
#include "core/clause_index.h"
#include "core/collections.h"
#include "core/glossary_entry.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<const char*> sorted_through_the_index(const std::vector<const char*>& keys)
{
    qx::clauseCollectionT index;
    for (const char* k : keys)
        index.Add(k);
    index.Sort();
    std::vector<const char*> out;
    for (int32_t i = 0; i < index.Count(); ++i)
        out.push_back(index.At(i));
    return out;
}

TEST(ClauseSort, GivesTheComparatorsOrder)
{
    const std::string long_tail(70, 'x');
    const std::vector<std::string> stems = {
        "",
        "a",
        "A",
        "the phrase",
        "The Phrase",
        "the phrase number",
        "the phrase number ",
        "THE PHRASE NUMBER 12",
        "the phrase number 12 reads",
        "the phrase \xE9t\xE9",
        "the phrase \xC9T\xC9",
        "the phrase [",
        "the phrase _",
        "the phrase @",
        "the phrase " + long_tail,
        "the phrase " + long_tail + "a",
        "the phrase " + long_tail + "b",
        "THE PHRASE " + long_tail + "c",
        "zz",
    };
    // Each text several times over (keys of equal text go by address), the whole in a shuffled order.
    std::vector<std::string> texts;
    for (int copy = 0; copy < 40; ++copy)
        for (const std::string& s : stems)
            texts.push_back(s);
    std::vector<const char*> keys;
    for (const std::string& t : texts) {
        keys.push_back(t.c_str());
        if (t.size() > 4)
            keys.push_back(t.c_str() + 4);  // a key inside a text, as clauses after the first word are
    }
    std::shuffle(keys.begin(), keys.end(), std::mt19937(42));

    std::vector<const char*> expected = keys;
    std::sort(expected.begin(), expected.end(),
              [](const char* a, const char* b) { return qx::Compare_Clause_Keys(a, b) < 0; });
    EXPECT_EQ(sorted_through_the_index(keys), expected);
}

std::vector<const char*> comparators_order(std::vector<const char*> keys)
{
    std::sort(keys.begin(), keys.end(),
              [](const char* a, const char* b) { return qx::Compare_Clause_Keys(a, b) < 0; });
    return keys;
}

// Each case is one glossary's worth of key texts, every text stored `copies` times and the keys handed over in
// a shuffled order, so that keys of equal text are not met in address order.
TEST(ClauseSort, GivesTheComparatorsOrderWhereTheSortSplitsByCharacter)
{
    const std::string sixty_three(63, 'q');
    struct Case {
        const char* what;
        std::vector<std::string> texts;
        int copies;
    } cases[] = {
        {"one text many times", {"reads like a sentence, doesn't it"}, 300},
        {"empty texts among others", {"", "", "a", "b b"}, 50},
        {"texts that begin others", {"like", "like ", "like a", "like a sentence", "like a sentence,", "lik"}, 30},
        {"both cases and the signs between them",
         {"Alpha", "alpha", "ALPHA", "[alpha", "_alpha", "`alpha", "alpha[", "alphA_", "Zeta", "zeta", "{zeta"},
         20},
        {"bytes from 128 up in every position of a chunk",
         {"\x80", "\xFF", "a\x80", "a\xFF", "abcdefg\x80", "abcdefg\xFF", "abcdefgh\x80", "abcdefgh\xC9",
          "abcdefgh\xE9", "\xE9t\xE9", "\xC9T\xC9", "\xB6 line"},
         20},
        {"equal through sixty-three characters, then not",
         {sixty_three, sixty_three + "a", sixty_three + "B", sixty_three + "ab", sixty_three + "b", sixty_three + "A"},
         20},
        {"numbers after one beginning",
         [] {
             std::vector<std::string> t;
             for (int i = 0; i < 400; i += 7)
                 t.push_back("the phrase number " + std::to_string(i) + " reads");
             return t;
         }(),
         3},
    };
    std::mt19937 random(7);
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<std::string>> stored;
        for (int copy = 0; copy < c.copies; ++copy)
            for (const std::string& t : c.texts)
                stored.push_back(std::make_unique<std::string>(t));
        std::vector<const char*> keys;
        for (const auto& t : stored)
            keys.push_back(t->c_str());
        std::shuffle(keys.begin(), keys.end(), random);
        EXPECT_EQ(sorted_through_the_index(keys), comparators_order(keys)) << c.what;
    }
}

// The sort reads keys several bytes at a time. What follows a key's terminator must not change its place, and
// the read must never reach into the next page: here that page cannot be read, and the texts are packed up to
// its edge, each followed by its terminator and a few bytes that would sort it elsewhere were they read.
TEST(ClauseSort, ReadsNoKeyPastItsTerminator)
{
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    void* mapped = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    char* const base = static_cast<char*>(mapped);
    ASSERT_EQ(mprotect(base + page, page, PROT_NONE), 0);

    const std::vector<std::string> texts = {"like", "likeA", "like a", "LIKE", "lik", "l", "Like\xE9", "like[",
                                            "like@", "abcdefgh", "abcdefg", "ABCDEFGHI"};
    const std::string after = "QqZz\xE9[a ";
    std::mt19937 random(3);
    std::vector<const char*> keys;
    size_t end = page;  // where the text placed last begins
    for (size_t round = 0; end > 64; ++round) {
        const std::string& t = texts[round % texts.size()];
        // The first dozen texts end right at the page's edge or a few bytes before it.
        const size_t trailing = round < 12 ? round % 3 : random() % 9;
        const size_t start = end - trailing - 1 - t.size();
        std::memcpy(base + start, t.data(), t.size());
        base[start + t.size()] = '\0';
        for (size_t i = 0; i < trailing; ++i)
            base[start + t.size() + 1 + i] = after[random() % after.size()];
        for (size_t at = 0; at <= t.size(); ++at)
            keys.push_back(base + start + at);
        end = start;
    }
    std::shuffle(keys.begin(), keys.end(), random);
    EXPECT_EQ(sorted_through_the_index(keys), comparators_order(keys));
    munmap(mapped, 2 * page);
}

// Random texts over the characters where an order by character can differ from the comparator's: the two
// cases, the signs between them, a byte above 127, a space; keys at every position of every text.
TEST(ClauseSort, GivesTheComparatorsOrderOnRandomTexts)
{
    const std::string alphabet = "aAbB[_`\xE9 ";
    std::mt19937 random(11);
    std::vector<std::string> texts(1500);
    for (std::string& t : texts) {
        const int length = static_cast<int>(random() % 90);
        for (int i = 0; i < length; ++i)
            t += alphabet[random() % (i < 70 ? 3 : alphabet.size())];
    }
    std::vector<const char*> keys;
    for (const std::string& t : texts)
        for (size_t at = 0; at <= t.size(); at += 1 + random() % 9)
            keys.push_back(t.c_str() + at);
    std::shuffle(keys.begin(), keys.end(), random);
    EXPECT_EQ(sorted_through_the_index(keys), comparators_order(keys));
}

// A glossary's index is collected while the file loads and sorted once; an entry added afterwards goes to its
// sorted place. Both ways must give the same keys in the same order.
TEST(ClauseSort, ALoadedIndexEqualsOneBuiltEntryByEntry)
{
    const std::vector<std::string> long_forms = {
        "the phrase number one reads like a sentence, doesn't it",
        "the phrase number two reads like a sentence, doesn't it",
        "The Phrase Number Three. Reads like a sentence; doesn't it",
        "",
        "one",
        "{command}aa bb cc dd ee",
        "aa bb\xB6" "cc dd ee ff gg",
        "e.g. an abbreviation, Dr. Who and U.S. spelling end no clause here",
        "w1 w2 w3 w4 w5 w6 w7 w8 w9 w10 w11 w12 w13 w14 w15 w16 w17 w18 w19 w20 w21 w22 w23 w24 w25 w26 w27 "
        "w28 w29 w30 w31 w32 w33 w34 w35",
        "\xC9t\xE9 comme \xE0 la plage ! et puis ?",
        "the phrase number one reads like a sentence, doesn't it",
    };
    const auto options = qx::Phrase_Options_For_Kind(0, {}, true, qx::ClauseRules{1, 2});
    // What the index must hold: every key of every stored long form, in the comparator's order.
    auto check = [&](const qx::phraseCollectionT& phrases, const char* what) {
        std::vector<const char*> expected;
        for (int32_t e = 0; e < phrases.Count(); ++e)
            qx::Append_Clause_Keys(phrases[e].long_form, options.clause_rules, expected);
        std::vector<const char*> held;
        for (int32_t i = 0; i < phrases.Clauses()->Count(); ++i)
            held.push_back(phrases.Clauses()->At(i));
        EXPECT_GT(held.size(), 60u) << what;
        EXPECT_EQ(held, comparators_order(expected)) << what;
    };
    qx::phraseCollectionT loaded(options);
    qx::phraseCollectionT edited(options);
    edited.Clauses()->Sort();
    for (size_t i = 0; i < long_forms.size(); ++i) {
        const std::string short_form = "p" + std::to_string(i);
        loaded.Insert(short_form, long_forms[i], "", 0);
        edited.Insert(short_form, long_forms[i], "", 0);
    }
    loaded.Clauses()->Sort();
    check(loaded, "collected and sorted once");
    check(edited, "each key put in its place");
}

}  // namespace
