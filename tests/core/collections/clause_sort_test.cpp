// The one sort of a loaded glossary's clause keys gives exactly the order of Compare_Clause_Keys, on the keys
// where a sort by characters could go wrong: long shared beginnings, letters in both cases, bytes above 127,
// texts that end early and texts equal through all the compared characters.
#include "core/collections/clause_index.h"
#include "core/collections/collections.h"
#include "core/collections/glossary_entry.h"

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
        {"many equal texts and one that ends earlier",
         [] {
             std::vector<std::string> t(299, "reads like a sentence, doesn't it");
             t.push_back("reads like a sentence, doesn't");
             return t;
         }(),
         1},
        {"many equal texts and one that goes on",
         [] {
             std::vector<std::string> t(299, "reads like a sentence, doesn't it");
             t.push_back("reads like a sentence, doesn't it?");
             return t;
         }(),
         1},
        {"many texts equal but for case, one with a byte from 128 up in the last compared place",
         [&] {
             std::vector<std::string> t(150, sixty_three + "É");
             t.insert(t.end(), 149, sixty_three + "É");
             t.push_back(sixty_three + "é");
             for (size_t i = 0; i < t.size(); i += 2)
                 t[i][5] = 'Q';
             return t;
         }(),
         1},
        {"many texts equal through all the compared characters, then not",
         [&] {
             std::vector<std::string> t(299, sixty_three + "qa");
             t.push_back(sixty_three + "qb");
             return t;
         }(),
         1},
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

// Keys of equal text go by address. They come in runs of rising addresses, one for each block of texts a load
// filled, the blocks anywhere in memory: each case lays the texts out in blocks of one buffer and hands the keys
// over block by block, in the order given.
TEST(ClauseSort, OrdersEqualTextsByAddressWhateverRunsTheyComeIn)
{
    const std::string text = "like a sentence, doesn't it";
    constexpr size_t kPerBlock = 40;
    constexpr size_t kBlocks = 48;
    const size_t stride = text.size() + 1;
    std::vector<char> buffer(kBlocks * kPerBlock * stride);
    for (size_t k = 0; k < kBlocks * kPerBlock; ++k)
        std::memcpy(buffer.data() + k * stride, text.c_str(), stride);
    const auto key = [&](size_t block, size_t k) { return buffer.data() + (block * kPerBlock + k) * stride; };
    const auto blocks_in_order = [&](std::vector<size_t> blocks) {
        std::vector<const char*> keys;
        for (size_t b : blocks)
            for (size_t k = 0; k < kPerBlock; ++k)
                keys.push_back(key(b, k));
        return keys;
    };
    struct Case {
        const char* what;
        std::vector<const char*> keys;
    } cases[] = {
        {"one run", blocks_in_order({0, 1, 2, 3})},
        {"blocks from the highest address down", blocks_in_order({5, 4, 3, 2, 1, 0})},
        {"blocks in no order", blocks_in_order({3, 0, 7, 1, 6, 2, 5, 4})},
        {"more runs than are merged",
         [&] {
             std::vector<size_t> blocks;
             for (size_t b = kBlocks; b-- > 0;)
                 blocks.push_back(b);
             std::swap(blocks[3], blocks[17]);
             return blocks_in_order(blocks);
         }()},
        {"runs whose addresses interleave",
         [&] {
             // Every other key of two blocks, then the keys left out: two runs over the same addresses.
             std::vector<const char*> keys;
             for (int pass = 0; pass < 2; ++pass)
                 for (size_t b = 0; b < 2; ++b)
                     for (size_t k = static_cast<size_t>(pass); k < kPerBlock; k += 2)
                         keys.push_back(key(b, k));
             return keys;
         }()},
        {"each key a run of its own", [&] {
             std::vector<const char*> keys = blocks_in_order({0, 1});
             std::reverse(keys.begin(), keys.end());
             return keys;
         }()},
        {"runs among keys of other texts",
         [&] {
             std::vector<const char*> keys = blocks_in_order({2, 0, 1});
             for (size_t k = 0; k < kPerBlock; ++k)
                 keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(3 * k), key(3, k) + 5);  // "a sentence..."
             return keys;
         }()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sorted_through_the_index(c.keys), comparators_order(c.keys)) << c.what;
}

// The arrays of a large index are kept for the next one when it is dropped, and a sort keeps its working arrays:
// indexes built one after another, and beside one another, in arrays others used must hold their own keys.
TEST(ClauseSort, IndexesBuiltInArraysThatOthersUsedHoldTheirOwnKeys)
{
    // Enough keys for arrays of megabytes: the ones that are kept.
    const auto texts = [](int count, const std::string& tail) {
        std::vector<std::string> t;
        for (int i = 0; i < count; ++i)
            t.push_back("phrase " + std::to_string(i * 7919 % count) + tail);
        return t;
    };
    const auto index_of = [](const std::vector<std::string>& t) {
        auto index = std::make_unique<qx::clauseCollectionT>();
        for (const std::string& s : t)
            index->Add_Keys(s, {1, 1});
        index->Sort();
        return index;
    };
    const auto expected_of = [](const std::vector<std::string>& t) {
        std::vector<const char*> keys;
        for (const std::string& s : t)
            qx::Append_Clause_Keys(s, {1, 1}, keys);
        return comparators_order(keys);
    };
    const auto held = [](const qx::clauseCollectionT& index) {
        std::vector<const char*> keys;
        for (int32_t i = 0; i < index.Count(); ++i)
            keys.push_back(index.At(i));
        return keys;
    };
    const std::vector<std::string> first = texts(27000, " reads like a sentence");
    const std::vector<std::string> second = texts(27000, " reads the same");
    const std::vector<std::string> third = texts(16000, " and a shorter tail, reads the other way");
    {
        const auto a = index_of(first);
        EXPECT_EQ(held(*a), expected_of(first)) << "the first index";
    }
    const auto b = index_of(second);
    const std::vector<const char*> second_keys = expected_of(second);
    EXPECT_EQ(held(*b), second_keys) << "an index of as many keys, after the first was dropped";
    const auto c = index_of(third);
    const std::vector<const char*> third_keys = expected_of(third);
    EXPECT_EQ(held(*c), third_keys) << "an index of other keys beside it";
    EXPECT_EQ(held(*b), second_keys) << "the index beside it, unchanged";
    qx::clause_memory::release();
    EXPECT_EQ(held(*c), third_keys) << "after the kept arrays were freed";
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
