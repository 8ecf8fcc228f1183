/*
 * Checks how clause keys are taken from a long form under the word and length rules, and how the
 * clause index gathers keys, sorts them once and then keeps them in order. Keys are pointers into
 * the indexed text, so tests compare either the text at a key or the pointer itself. The phrase
 * collection's inserts, replaces and deletes must add and remove their entries' keys, both before
 * and after the index's one sort.
 */
#include "core/collections/clause_index.h"

#include "core/collections/collections.h"
#include "core/program_services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qx;

namespace {

std::vector<std::string> key_texts(const std::string& text, ClauseRules rules)
{
    std::vector<std::string> out;
    for (const char* k : Clause_Keys(text, rules))
        out.push_back(text.substr(static_cast<size_t>(k - text.data()), 6));
    return out;
}

using Strings = std::vector<std::string>;

TEST(ClauseIndex, KeysFollowTheWordAndLengthRules)
{
    struct Case { std::string text; ClauseRules rules; Strings keys; } cases[] = {
        // Four words, W 1, L 10: "two three four" (14) and "three four" (10) are long enough, "four" is not.
        {"one two three four.", {1, 10}, {"one tw", "two th"}},
        {"one two three four.", {1, 4}, {"one tw", "two th", "three "}},
        {"one two three four.", {3, 1}, {"one tw"}},
        {"one two three.", {3, 1}, {}},  // no more than W words
        // Each clause on its own: the full stop, a line break and a lone mark all end one.
        {"aa bb cc. dd ee ff", {1, 2}, {"aa bb ", "bb cc.", "dd ee ", "ee ff"}},
        {"aa bb\xB6" "cc dd", {1, 2}, {"aa bb\xB6", "cc dd"}},
        {"aa bb , cc dd", {1, 2}, {"aa bb ", "cc dd"}},
        {"{command}aa bb cc dd", {1, 1}, {}},
        {"{\\RTF1 aa bb cc dd", {1, 1}, {}},
        {"", {1, 1}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(key_texts(c.text, c.rules), c.keys) << c.text;
}

TEST(ClauseIndex, RecordsOnlyTheFirst32WordsOfAClause)
{
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "w" + std::to_string(i) + " ";
    // Forty words, but only 32 count; with W 1 the last of those leaves no second word and starts
    // no key, so 31.
    EXPECT_EQ(Clause_Keys(text, {1, 1}).size(), 31u);
}

TEST(ClauseIndex, CollectsThenSortsAndStaysSorted)
{
    const std::string a = "zeta alpha";
    const std::string b = "Alpha beta";
    clauseCollectionT index;
    index.Add(a.c_str());
    index.Add(b.c_str());
    index.Add(a.c_str() + 5);
    // While collecting, the keys are held but not counted: the count becomes 3 only after Sort.
    EXPECT_EQ(index.Count(), 0);
    EXPECT_FALSE(index.Is_Empty());
    index.Sort();
    ASSERT_EQ(index.Count(), 3);
    EXPECT_EQ(std::string(index.At(2)), a);
    const std::string c = "middle";
    index.Add(c.c_str());
    // Added after the sort, "middle" goes straight to its sorted place, so "zeta alpha" moves up
    // to index 3.
    EXPECT_EQ(std::string(index.At(2)), c);
    int32_t at = -1;
    EXPECT_TRUE(index.Search(c.c_str(), &at));
    EXPECT_EQ(at, 2);
    index.Remove(c.c_str());
    EXPECT_FALSE(index.Search(c.c_str(), nullptr));
    EXPECT_EQ(index.Count(), 3);
}

// Ending the collecting phase is timed in slot 3 of the program's timing trace, around the one sort.
TEST(ClauseIndex, TheSortIsTimedInSlotThree)
{
    std::vector<std::string> timing;
    program_services().mark_time = [&](int slot) { timing.push_back("mark " + std::to_string(slot)); };
    program_services().log_elapsed_time = [&](int slot) { timing.push_back("log " + std::to_string(slot)); };
    const std::string a = "zeta alpha";
    clauseCollectionT index;
    index.Add(a.c_str());
    index.Sort();
    // The hooks capture `timing` by reference, so they are reset before the test ends and before
    // anything else can call them.
    reset_program_services();
    EXPECT_EQ(timing, (Strings{"mark 3", "log 3"}));
}

TEST(ClauseIndex, PhraseEditsKeepTheIndexInStep)
{
    phraseCollectionT phrases(Phrase_Options_For_Kind(0, {}, true, ClauseRules{1, 2}));
    ASSERT_NE(phrases.Clauses(), nullptr);
    phrases.Insert("ab", "aa bb cc", "", 0);
    phrases.Insert("cd", "{command}aa bb cc", "", 0);
    phrases.Clauses()->Sort();
    // "aa bb cc" gives two keys and the "{command}" entry gives none.
    EXPECT_EQ(phrases.Clauses()->Count(), 2);
    // Once the index is sorted, an insert adds its key at once, with no second Sort.
    phrases.Insert("ef", "dd ee", "", 0);
    EXPECT_EQ(phrases.Clauses()->Count(), 3);
    phrases.Replace("ab", "aa bb cc", 0, "ab", "xx yy", "");
    EXPECT_EQ(phrases.Clauses()->Count(), 2);
    phrases.Delete("ef", "dd ee", 0);
    ASSERT_EQ(phrases.Clauses()->Count(), 1);
    // The key left is the stored long form's own buffer, not a copy of its text.
    EXPECT_EQ(phrases.Clauses()->At(0), phrases[0].long_form.c_str());
}

TEST(ClauseIndex, DeletingBeforeTheSortTakesTheKeysAlong)
{
    phraseCollectionT phrases(Phrase_Options_For_Kind(0, {}, true, ClauseRules{1, 2}));
    phrases.Insert("ab", "aa bb cc", "", 0);
    phrases.Insert("cd", "dd ee", "", 0);
    phrases.Delete("ab", "aa bb cc", 0);
    // The keys of the deleted entry were still waiting to be sorted, yet they leave with it.
    phrases.Clauses()->Sort();
    ASSERT_EQ(phrases.Clauses()->Count(), 1);
    EXPECT_EQ(phrases.Clauses()->At(0), phrases[0].long_form.c_str());
}

TEST(ClauseIndex, ContinuePhrasesOffGivesNoIndex)
{
    phraseCollectionT phrases(Phrase_Options_For_Kind(0, {}, false, {}));
    EXPECT_EQ(phrases.Clauses(), nullptr);
    // Insert must work with no index at all.
    phrases.Insert("ab", "aa bb cc dd ee ff", "", 0);  // nothing to index into
}

}  // namespace
