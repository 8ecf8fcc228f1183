/*
 * Exercises the word and phrase glossary collections through their public calls: ordered
 * insertion, letter and prefix lookup, exact finds and their number rules, replace and delete,
 * text-position lookup, store hooks and bulk Insert_All. Each test builds fresh collections, fills
 * them with Insert(short, long, display, number), then checks the stored order by index or the
 * result of a find. Find_Exact sets Found_Index for the next assertion, so the two calls are read
 * as a pair. The last test compares bulk filling against one-by-one insertion over seeded random
 * data for six option sets.
 */
#include "core/collections/collections.h"

#include "core/text/letters.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace qx;

namespace {

// Collects each entry's long form in index order, so one assertion can check a collection's whole
// sorted order.
std::vector<std::string> long_forms(const pairCollectionT& c)
{
    std::vector<std::string> out;
    for (int32_t i = 0; i < c.Count(); ++i)
        out.push_back(c[i].long_form);
    return out;
}

using Strings = std::vector<std::string>;

TEST(WordCollection, OrdersWordsUnderTheirLetter)
{
    wordCollectionT words;
    for (const char* w : {"then", "The", "the", "at", "Tea"})
        words.Insert(std::string(1, 't'), w, "", 0);
    words.Insert("a", "apple", "", 0);
    // Trace: "apple" sits under "a", so it leads. Under "t", "at" comes first because its text
    // from the letter, "t", is shorter than "tea". Folded "tea" precedes "the", lower-case "the"
    // precedes "The", and "then" is longest.
    EXPECT_EQ(long_forms(words), (Strings{"apple", "at", "Tea", "the", "The", "then"}));
    // Six entries fit within one growth step, so capacity stays at exactly kGrowth.
    EXPECT_EQ(words.Capacity(), pairCollectionT::kGrowth);
}

TEST(WordCollection, FirstOfLetter)
{
    wordCollectionT words;
    words.Insert("a", "apple", "", 0);
    words.Insert("c", "cat", "", 0);
    EXPECT_EQ(words.First_Of_Letter('a'), 0);
    // The letter argument matches regardless of case, so 'C' finds "cat" at index 1.
    EXPECT_EQ(words.First_Of_Letter('C'), 1);
    EXPECT_EQ(words.First_Of_Letter('b'), -1);  // the search position holds "cat"
    // 'z' falls past the last entry, which also answers -1.
    EXPECT_EQ(words.First_Of_Letter('z'), -1);
    EXPECT_TRUE(words.Contains_Short("c"));
    EXPECT_FALSE(words.Contains_Short("b"));
}

TEST(WordCollection, FindExact)
{
    wordCollectionT words;
    words.Insert("t", "To", "", 4);
    words.Insert("t", "the", "", 1);
    // Only a capital holds the letter: the scan finds the word whatever its number.
    EXPECT_TRUE(words.Find_Exact("t", "To", 0));
    // The ternary keeps the test independent of how "To" and "the" sort against each other.
    EXPECT_EQ(words.Found_Index(), words[0].long_form == "To" ? 0 : 1);
    // The word holds the letter: the search wants the same number.
    EXPECT_TRUE(words.Find_Exact("t", "the", 1));
    EXPECT_FALSE(words.Find_Exact("t", "the", 2));
    EXPECT_FALSE(words.Find_Exact("t", "tho", 1));
    // Long forms compare with case, so "TO" misses "To" even with the matching number 4.
    EXPECT_FALSE(words.Find_Exact("t", "TO", 4));

    wordCollectionT singles(WordCollectionOptions{true});
    singles.Insert("t", "the", "", 1);
    EXPECT_TRUE(singles.Find_Exact("t", "the", 7));  // plain order always scans
}

TEST(WordCollection, ImporterFindsAnyNumberWithMinusOne)
{
    wordCollectionT words(WordCollectionOptions{false, LookupVariant::kImporter});
    words.Insert("t", "the", "", 3);
    words.Insert("t", "To", "", 2);
    // A number of -1 matches either stored number, 3 or 2.
    EXPECT_TRUE(words.Find_Exact("t", "the", -1));
    EXPECT_TRUE(words.Find_Exact("t", "To", -1));
    EXPECT_TRUE(words.Find_Exact("t", "To", 2));
    EXPECT_FALSE(words.Find_Exact("t", "To", 5));  // its scan wants the number
    EXPECT_EQ(words.First_Of_Letter('b'), 0);     // the raw search position
}

// Builds options for phrase kind 0 with the given length and alphabetize flags; the clause flag
// and clause rules pass through unchanged.
PhraseCollectionOptions general(bool by_length, bool alphabetize, bool clauses = false, ClauseRules rules = {})
{
    return Phrase_Options_For_Kind(0, PhraseOrder{by_length, alphabetize}, clauses, rules);
}

TEST(PhraseCollection, KeepsFileOrderInsideAGroup)
{
    phraseCollectionT phrases(general(true, false));
    phrases.Insert("abz", "first", "", 0);
    phrases.Insert("aba", "second", "", 0);
    phrases.Insert("abc", "other file", "", 1);
    phrases.Insert("abq", "third", "", 0);
    phrases.Insert("abcd", "longer", "", 0);
    phrases.Insert("ab", "shorter", "", 0);
    // Trace: "ab" is shortest, so it comes first. Without alphabetizing, the three-letter keys
    // with number 0 keep insertion order (abz, aba, abq) ahead of abc with number 1. The
    // four-letter abcd comes last.
    EXPECT_EQ(long_forms(phrases), (Strings{"shorter", "first", "second", "third", "other file", "longer"}));
    int32_t index = -1;
    // Search answers false for a key without a long form, yet still writes the position where that
    // key would go.
    EXPECT_FALSE(phrases.Search("abc", "", -1, &index));
    EXPECT_EQ(index, 1);  // a key without long form finds the first entry of its group and length
    // Prefix letters match regardless of case.
    EXPECT_EQ(phrases.First_Of_Prefix('A', 'B'), 0);
    EXPECT_EQ(phrases.First_Of_Prefix('a', 'c'), -1);
}

TEST(PhraseCollection, FindExactScansTheGroup)
{
    phraseCollectionT phrases(general(false, false));
    phrases.Insert("abz", "z", "", 0);
    phrases.Insert("abc", "c", "", 0);
    phrases.Insert("abc", "c", "", 1);
    EXPECT_TRUE(phrases.Find_Exact("abc", "c", 1));
    // Without alphabetizing, both "abc" entries follow "abz", and number 1 sorts after number 0,
    // so the match lands at index 2.
    EXPECT_EQ(phrases.Found_Index(), 2);
    EXPECT_FALSE(phrases.Find_Exact("abc", "c", 2));
    // A failed find resets Found_Index to -1 rather than keeping the previous hit.
    EXPECT_EQ(phrases.Found_Index(), -1);
    // Without alphabetization the group's first entry decides Contains_Short.
    EXPECT_FALSE(phrases.Contains_Short("abc"));
    EXPECT_TRUE(phrases.Contains_Short("abz"));

    phraseCollectionT alpha(general(true, true));
    alpha.Insert("abz", "z", "", 0);
    alpha.Insert("abc", "c", "", 0);
    // Alphabetized order puts "abc" ahead of "abz", so the group's first entry now matches.
    EXPECT_TRUE(alpha.Contains_Short("abc"));
    EXPECT_TRUE(alpha.Find_Exact("abz", "z", 0));
}

TEST(PhraseCollection, ShortsAndTyposTestOnlyTheSearchPosition)
{
    phraseCollectionT typos(Phrase_Options_For_Kind(4, {}, true, {}));
    // Kind 4 gets no clause index even though clauses were requested.
    EXPECT_EQ(typos.Clauses(), nullptr);
    typos.Insert("teh", "the", "", 0);
    typos.Insert("teh", "then", "", 0);
    EXPECT_TRUE(typos.Find_Exact("teh", "the", 0));
    EXPECT_FALSE(typos.Find_Exact("teh", "then", 0));  // not at the search position

    phraseCollectionT picks(Phrase_Options_For_Kind(1, {}, true, {}));
    picks.Insert("teh", "the", "", 0);
    picks.Insert("teh", "then", "", 0);
    // Kind 1 looks beyond the search position and finds the second insert.
    EXPECT_TRUE(picks.Find_Exact("teh", "then", 0));
}

TEST(PhraseCollection, ImporterFindsStopAtAnotherShortForm)
{
    phraseCollectionT phrases(Importer_Phrase_Options());
    phrases.Insert("abc", "one", "", 2);
    phrases.Insert("abd", "two", "", 0);
    EXPECT_TRUE(phrases.Find_Exact("abc", "one", -1));
    // Number 1 misses the stored 2; only -1 matches any number.
    EXPECT_FALSE(phrases.Find_Exact("abc", "one", 1));
    EXPECT_FALSE(phrases.Find_Exact("abc", "two", -1));
}

TEST(PhraseCollection, ReplaceKeepsThePlaceAndDeleteRemoves)
{
    phraseCollectionT phrases(general(false, true));
    phrases.Insert("aa", "first", "", 0);
    phrases.Insert("bb", "second", "", 0);
    // Replace edits in place: "zz" stays at index 0 although alphabetized order would put it after
    // "bb".
    EXPECT_TRUE(phrases.Replace("aa", "first", 0, "zz", "changed", "shown"));
    EXPECT_EQ(phrases[0].short_form, "zz");
    EXPECT_EQ(phrases[0].long_form, "changed");
    EXPECT_EQ(phrases[0].display_form, "shown");
    EXPECT_EQ(phrases[1].short_form, "bb");
    // The old key no longer exists after the first replace.
    EXPECT_FALSE(phrases.Replace("aa", "first", 0, "x", "y", ""));

    phraseCollectionT other(general(false, true));
    other.Insert("aa", "first", "", 0);
    other.Insert("bb", "second", "", 0);
    // Delete needs the matching number; 3 differs from the stored 0.
    EXPECT_FALSE(other.Delete("bb", "second", 3));
    EXPECT_TRUE(other.Delete("bb", "second", 0));
    EXPECT_EQ(other.Count(), 1);
    EXPECT_FALSE(other.Find_Exact("bb", "second", 0));
}

TEST(PhraseCollection, InsertSearchesWithTheFoldedShortForm)
{
    phraseCollectionT phrases(general(false, true));
    phrases.Insert("mm", "m", "", 0);
    phrases.Insert("AB", "a", "", 0);  // stored as "ab", so it must sort first
    EXPECT_EQ(phrases[0].short_form, "ab");
    EXPECT_TRUE(phrases.Find_Exact("ab", "a", 0));
}

TEST(PairCollection, FindPairContainingCountsPilcrowsTwice)
{
    phraseCollectionT phrases(general(false, false));
    phrases.Insert("ab", "one\xB6two", "", 0);
    phrases.Insert("cd", "three", "", 0);
    const std::string& text = phrases[0].long_form;
    const pairT* entry = nullptr;
    int32_t offset = -1;
    // A pointer 5 bytes into the first long form reports offset 6 because the byte at index 3
    // counts twice. The end pointer, 7 bytes in, reports 8.
    ASSERT_TRUE(phrases.Find_Pair_Containing(text.data() + 5, &entry, &offset));
    EXPECT_EQ(entry, &phrases[0]);
    EXPECT_EQ(offset, 6);
    ASSERT_TRUE(phrases.Find_Pair_Containing(text.data() + text.size(), &entry, &offset));
    EXPECT_EQ(offset, 8);
    const std::string elsewhere = "three";
    // A pointer into a separate string matches no entry, even when its text equals a stored long
    // form.
    EXPECT_FALSE(phrases.Find_Pair_Containing(elsewhere.data(), &entry, &offset));
}

TEST(PairCollection, StoreHooksHearFreedTextsAndDestroyedCollections)
{
    std::vector<std::string> freed;
    std::vector<const pairCollectionT*> destroyed;
    Register_Store_Hooks({[&](std::string_view t) { freed.emplace_back(t); },
                          [&](const pairCollectionT* c) { destroyed.push_back(c); }});
    const pairCollectionT* address = nullptr;
    {
        phraseCollectionT phrases(general(false, false));
        address = &phrases;
        phrases.Insert("ab", "one", "", 0);
        phrases.Insert("cd", "two", "", 0);
        // Replacing the long form "one" with "uno" frees the old text.
        phrases.Replace("ab", "one", 0, "ab", "uno", "");
        phrases.Delete("cd", "two", 0);
        wordCollectionT words;
        words.Insert("w", "word", "", 0);
        words.Delete("w", "word", 0);
    }
    // The hooks capture local vectors by reference, so they are removed before those vectors go
    // out of scope.
    Unregister_Store_Hooks();
    // Exactly the replaced and deleted long forms are reported; the surviving "uno" is not
    // reported when its collection is destroyed.
    EXPECT_EQ(freed, (Strings{"one", "two", "word"}));
    ASSERT_EQ(destroyed.size(), 2u);
    // Locals are destroyed in reverse order, so words is reported first and phrases second.
    EXPECT_EQ(destroyed[1], address);
}

// Filling from a whole glossary with one sort must give exactly what inserting one by one gives.
TEST(PairCollection, InsertAllEqualsOneByOneInsert)
{
    // The fixed seed gives the same data on every run.
    std::mt19937 rng(7);
    auto pick = [&](const char* set) { return set[rng() % std::char_traits<char>::length(set)]; };
    struct Variant { const char* name; std::function<std::unique_ptr<pairCollectionT>()> make; bool words; };
    // Six option sets: two word variants, phrase order with clause rules {1, 2} with and without
    // length ordering, alphabetized by length, and kind 3.
    const Variant variants[] = {
        {"word", [] { return std::make_unique<wordCollectionT>(); }, true},
        {"singles", [] { return std::make_unique<wordCollectionT>(WordCollectionOptions{true}); }, true},
        {"phrase", [] { return std::make_unique<phraseCollectionT>(general(false, false, true, {1, 2})); }, false},
        {"by length", [] { return std::make_unique<phraseCollectionT>(general(true, false, true, {1, 2})); }, false},
        {"alphabetized", [] { return std::make_unique<phraseCollectionT>(general(true, true)); }, false},
        {"plain", [] { return std::make_unique<phraseCollectionT>(Phrase_Options_For_Kind(3, {}, false, {})); }, false},
    };
    for (const Variant& v : variants) {
        for (int round = 0; round < 4; ++round) {
            std::vector<pairT> batch;
            std::vector<pairT> first;
            // Each round makes 400 pairs. Word variants get one letter from "abt" as the short
            // form; phrase variants get one to four letters. Long forms are one to three letters
            // from "abtTA" followed by " x y z.". Numbers are 0 or 1, and every third pair goes to
            // first, the rest to batch.
            for (int i = 0; i < 400; ++i) {
                std::string s(1, pick("abt"));
                if (!v.words)
                    for (int n = rng() % 3; n >= 0; --n)
                        s += pick("ab");
                std::string l;
                for (int n = 1 + rng() % 3; n > 0; --n)
                    l += pick("abtTA");
                l += " x y z.";
                (i % 3 == 0 ? first : batch).emplace_back(s, l, "", static_cast<int32_t>(rng() % 2));
            }
            if (round == 3)  // exact duplicates: the word order calls them equal
                batch.push_back(batch.front());
            auto one = v.make();
            auto all = v.make();
            // Both collections start with the same one-by-one entries, so Insert_All merges into a
            // non-empty collection.
            for (const pairT& p : first) {
                one->Insert(p.short_form, p.long_form, p.display_form, p.number);
                all->Insert(p.short_form, p.long_form, p.display_form, p.number);
            }
            for (const pairT& p : batch)
                one->Insert(p.short_form, p.long_form, p.display_form, p.number);
            all->Insert_All(batch);
            ASSERT_EQ(all->Count(), one->Count());
            // Entries must match position by position in short form, long form and number; display
            // forms are all empty here.
            for (int32_t i = 0; i < one->Count(); ++i) {
                ASSERT_EQ((*all)[i].short_form, (*one)[i].short_form) << v.name << " at " << i;
                ASSERT_EQ((*all)[i].long_form, (*one)[i].long_form) << v.name << " at " << i;
                ASSERT_EQ((*all)[i].number, (*one)[i].number) << v.name << " at " << i;
            }
            // Only clause counts are compared, after sorting both indexes, and the bulk count must
            // also be nonzero.
            if (auto* p = dynamic_cast<phraseCollectionT*>(all.get()); p && p->Clauses()) {
                auto* q = dynamic_cast<phraseCollectionT*>(one.get());
                p->Clauses()->Sort();
                q->Clauses()->Sort();
                EXPECT_EQ(p->Clauses()->Count(), q->Clauses()->Count());
                EXPECT_GT(p->Clauses()->Count(), 0);
            }
        }
    }
}

}  // namespace
