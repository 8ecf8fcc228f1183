/*
 * Tests the advisory engine from the bottom up: the prefix and scattered letter matching with its
 * bit-weighted score, then the sorted, bounded candidate list, then AdvisoryLists::Update filling
 * the word and phrase lists. The fixtures hand AdvisoryLists pointers to collections they own, so
 * the collections must outlive each update. Build_Letter_Tables is called before any matching in
 * each test. An update's kind and its fresh flag decide whether a new search is made or the
 * previous candidates are refined, selected by digit or restored.
 */
#include "engine/advisories/advisories.h"

#include "core/collections/collections.h"
#include "core/text/letters.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace qx {
namespace {

// Weight of a match at a text place: bit(0) is 2^62 and bit(62) is 1, so an earlier matching
// letter always outweighs every later one together.
int64_t bit(int place) { return int64_t{1} << (62 - place); }

AdvisoryUpdate update_of(int kind, bool fresh)
{
    AdvisoryUpdate update;
    update.kind = kind;
    update.fresh = fresh;
    return update;
}

// Each case is checked both ways, and a score is compared only where the scattered match succeeds.
TEST(AdvisoryMatching, PrefixAndScatteredMatchTable)
{
    Build_Letter_Tables();
    struct Case {
        const char* text;
        const char* pattern;
        bool prefix;
        bool scattered;
        int64_t score;
    };
    // For "tks" in "thanks", t is at place 0, k at 4 and s at 5. "tsk" fails because the letters
    // must appear in pattern order. "th" fails both ways because the pattern is longer than the
    // text.
    const Case cases[] = {
        {"thanks", "tks", false, true, bit(0) + bit(4) + bit(5)},
        {"Thanks", "TKS", false, true, bit(0) + bit(4) + bit(5)},
        {"thanks", "tsk", false, false, 0},
        {"thanks", "tha", true, true, bit(0) + bit(1) + bit(2)},
        {"th", "tha", false, false, 0},
        {"caf\xE9", "cafe", true, true, bit(0) + bit(1) + bit(2) + bit(3)},
        {"", "", true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.pattern);
        EXPECT_EQ(Prefix_Match(c.text, c.pattern), c.prefix);
        // Seeded with -1 so a match that leaves the score unwritten cannot pass.
        int64_t score = -1;
        EXPECT_EQ(Scattered_Match(c.text, c.pattern, &score), c.scattered);
        if (c.scattered) {
            EXPECT_EQ(score, c.score);
        }
    }
    // Places beyond 62 match but add nothing; the score never overflows.
    const std::string long_text = std::string(70, 'a') + "z";
    // Only the first 'a' at place 0 is used, and the 'z' at place 70 adds nothing, so the score is
    // bit(0) alone.
    int64_t score = -1;
    EXPECT_TRUE(Scattered_Match(long_text, "az", &score));
    EXPECT_EQ(score, bit(0));
    score = -1;
    // Sixty-three matches at places 0 to 62 sum to 2^63 - 1, the largest int64_t, which the test
    // expects to equal kTopScore.
    EXPECT_TRUE(Scattered_Match(std::string(63, 'a'), std::string(63, 'a'), &score));
    EXPECT_EQ(score, kTopScore);
}

// The last two arguments are left empty and zero, since only the short and long forms matter to
// these tests.
pairT entry_of(const std::string& short_form, const std::string& long_form)
{
    return pairT(short_form, long_form, "", 0);
}

TEST(CandidateList, OrderDuplicatesAndCapacity)
{
    // All 70 entries are pushed before any address is taken, so growing the vector cannot leave a
    // candidate pointing at a moved entry.
    std::vector<pairT> entries;
    for (int i = 0; i < 70; ++i)
        entries.push_back(entry_of("w" + std::to_string(i), "text " + std::to_string(i)));
    const pairT same_text_other_short = entry_of("zz", "text 1");

    CandidateList list;
    // The last field is the score, and the list keeps the highest score first.
    EXPECT_TRUE(list.Add({&entries[0], kWordCandidate, nullptr, nullptr, false, 5}));
    EXPECT_TRUE(list.Add({&entries[1], kWordCandidate, nullptr, nullptr, false, 9}));
    EXPECT_TRUE(list.Add({&entries[2], kWordCandidate, nullptr, nullptr, false, 5}));
    // The same text at the same score is refused, unless the short forms differ.
    EXPECT_FALSE(list.Add({&entries[1], kWordCandidate, nullptr, nullptr, false, 9}));
    EXPECT_TRUE(list.Add({&same_text_other_short, kWordCandidate, nullptr, nullptr, false, 9}));
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list[0].entry, &entries[1]);
    EXPECT_EQ(list[1].entry, &same_text_other_short);
    EXPECT_EQ(list[2].entry, &entries[0]);  // equal scores keep the order they came in
    EXPECT_EQ(list[3].entry, &entries[2]);

    list.Clear();
    // Scores run 100 down to 100 - kMaxCandidates + 1. The later expectation that entries[62] ends
    // last implies that kMaxCandidates is 64.
    for (int i = 0; i < kMaxCandidates; ++i)
        EXPECT_TRUE(list.Add({&entries[i], kWordCandidate, nullptr, nullptr, false, 100 - i}));
    EXPECT_TRUE(list.Is_Full());
    // Would come last on a full list: refused; a better one pushes the last out.
    EXPECT_FALSE(list.Add({&entries[65], kWordCandidate, nullptr, nullptr, false, 100 - 63}));
    EXPECT_TRUE(list.Add({&entries[66], kWordCandidate, nullptr, nullptr, false, 1000}));
    EXPECT_EQ(list.Count(), kMaxCandidates);
    EXPECT_EQ(list[0].entry, &entries[66]);
    // Score 1000 goes to the front and entries[63] falls off the end, so entries[62] becomes the
    // last row.
    EXPECT_EQ(list[kMaxCandidates - 1].entry, &entries[62]);

    // After the insert the order starts entries[66], entries[0], entries[1], so dropping three
    // leaves entries[2] first.
    list.Drop_First(3);
    EXPECT_EQ(list.Count(), kMaxCandidates - 3);
    EXPECT_EQ(list[0].entry, &entries[2]);
    // Dropping more than the count empties the list.
    list.Drop_First(100);
    EXPECT_EQ(list.Count(), 0);
}

// Shared setup for AdvisoryLists: nine words filed under "t", four single-letter words under "a"
// plus "tee" under "t", and an empty phrase collection wired in as the current one.
class AdvisoriesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Build_Letter_Tables();
        for (const char* w : {"the", "then", "thanks", "their", "this", "thinks", "tasks", "to", "tusk"})
            words.Insert("t", w, "", 0);
        for (const char* w : {"a", "an", "and", "any"})
            singles_words.Insert("a", w, "", 0);
        // Filed under "t", yet the singles test shows it is not offered once singles_lines is 0.
        singles_words.Insert("t", "tee", "", 0);
        lists.current.words = &words;
        lists.current.phrases = &phrases;
        lists.singles.words = &singles_words;
    }

    // Defaults to a non-fresh typed update, so calls in sequence refine what the previous call
    // left.
    void type(const std::string& word, int kind = kUpdateTyped, bool fresh = false)
    {
        lists.Update(update_of(kind, fresh), word);
    }

    // Flattens a list to its long forms in display order, which makes order checks a single
    // comparison.
    static std::vector<std::string> texts(const advisoryListT& list)
    {
        std::vector<std::string> out;
        for (int i = 0; i < list.Count(); ++i)
            out.push_back(list.candidates[i].entry->long_form);
        return out;
    }

    wordCollectionT words;
    phraseCollectionT phrases;
    wordCollectionT singles_words{Word_Options_For_Kind(2)};
    AdvisoryLists lists;
};

using Texts = std::vector<std::string>;

TEST_F(AdvisoriesTest, TypedPrefixListsWordsInScoreOrder)
{
    struct Case {
        const char* word;
        Texts expected;
    };
    // The "th" expectation is alphabetical, not insertion order, so the order comes from the
    // collection. For "ts", tasks and tusk match at places 0 and 2, this at places 0 and 3, and
    // thanks and thinks at places 0 and 5.
    const Case cases[] = {
        // The words that begin with the prefix first (word order), then the scattered ones by score.
        {"th", {"thanks", "the", "their", "then", "thinks", "this"}},
        {"the", {"the", "their", "then"}},
        // t, k, s: "tasks" has its letters earliest; "thanks" and "thinks" score the same and keep word order.
        {"tks", {"tasks", "thanks", "thinks"}},
        {"ta", {"tasks", "thanks"}},
        {"ts", {"tasks", "tusk", "this", "thanks", "thinks"}},
        {"zz", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        type(c.word, kUpdateTyped, true);
        EXPECT_EQ(texts(lists.words), c.expected);
        if (!c.expected.empty()) {
            EXPECT_EQ(lists.words.candidates[0].kind, kWordCandidate);
        }
    }
}

TEST_F(AdvisoriesTest, RefineRescoresTheCandidatesOfThePreviousKey)
{
    // Non-fresh updates, so "ths" refines the "th" list. Here "this" scores bit(0)+bit(1)+bit(3),
    // while "thanks" and "thinks" score bit(0)+bit(1)+bit(5).
    type("t");
    type("th");
    type("ths");  // refine: only the kept candidates, re-sorted by the new score
    EXPECT_EQ(texts(lists.words), (Texts{"this", "thanks", "thinks"}));
    EXPECT_GT(lists.words.candidates[0].score, lists.words.candidates[1].score);
    EXPECT_EQ(lists.words.prefix, "ths");
}

TEST_F(AdvisoriesTest, DigitSelectsALineAndBackspaceBringsTheListBack)
{
    type("t");
    type("th");
    const Texts full = texts(lists.words);
    // Shown after "th3" is the full list from its third line on, which is why the next digit 2
    // yields full[3].
    type("th3");  // no word contains a 3: the third line becomes the first
    ASSERT_GE(lists.words.Count(), 1);
    EXPECT_EQ(lists.words.candidates[0].entry->long_form, full[2]);
    EXPECT_TRUE(lists.words.backed_up);
    type("th32");  // a further digit selects among what is shown now
    EXPECT_EQ(lists.words.candidates[0].entry->long_form, full[3]);

    type("th3", kUpdateBackspace);
    EXPECT_EQ(lists.words.candidates[0].entry->long_form, full[2]);
    type("th", kUpdateBackspace);
    EXPECT_EQ(texts(lists.words), full);
    EXPECT_FALSE(lists.words.backed_up);

    // The selection is bounded by the lines shown, so an absent line gives an empty list rather
    // than a fallback.
    type("th0");  // 0 is line 10; there are only 6
    EXPECT_EQ(lists.words.Count(), 0);
    type("th0x");  // no longer a digit: the chosen list goes
    EXPECT_EQ(lists.words.Count(), 0);
    EXPECT_FALSE(lists.words.backed_up);
}

// A one-letter word takes its candidates from the singles collection, matched regardless of case.
TEST_F(AdvisoriesTest, OneCharacterShowsSinglesNotWords)
{
    type("a");
    EXPECT_EQ(texts(lists.words), (Texts{"a", "an", "and", "any"}));
    EXPECT_EQ(lists.words.candidates[0].kind, kSingleCandidate);
    EXPECT_EQ(lists.phrases.Count(), 0);

    // Caps how many singles are shown.
    lists.settings.singles_lines = 2;
    type("A", kUpdateTyped, true);
    EXPECT_EQ(texts(lists.words), (Texts{"a", "an"}));

    // Moves the singles into the phrase list and leaves the word list empty.
    lists.settings.singles_in_phrase_list = true;
    type("a", kUpdateTyped, true);
    EXPECT_EQ(lists.words.Count(), 0);
    EXPECT_EQ(texts(lists.phrases), (Texts{"a", "an"}));

    // With no single lines, nothing appears even though "t" has a single, "tee".
    lists.settings.singles_lines = 0;
    type("t", kUpdateTyped, true);
    EXPECT_EQ(lists.words.Count(), 0);
    EXPECT_EQ(lists.phrases.Count(), 0);
}

TEST_F(AdvisoriesTest, WordLettersAndHiddenWordList)
{
    // Word candidates need at least three typed letters, so "th" shows none.
    lists.settings.advisory_word_letters = 3;
    type("th", kUpdateTyped, true);
    EXPECT_EQ(lists.words.Count(), 0);
    type("the", kUpdateTyped, true);
    EXPECT_EQ(texts(lists.words), (Texts{"the", "their", "then"}));
    lists.settings.words_visible = false;
    type("the", kUpdateTyped, true);
    EXPECT_EQ(lists.words.Count(), 0);
}

// Adds phrases that share the "ty" start, plus "tx", which a "ty" search must not offer.
class PhraseAdvisoriesTest : public AdvisoriesTest {
protected:
    void SetUp() override
    {
        AdvisoriesTest::SetUp();
        phrases.Insert("ty", "thank you", "", 0);
        phrases.Insert("tyvm", "thank you very much", "", 0);
        phrases.Insert("tys", "thank you, sir", "", 0);
        phrases.Insert("tyms", "thank you most sincerely", "", 0);
        phrases.Insert("tx", "thanks", "", 0);
    }
};

TEST_F(PhraseAdvisoriesTest, PhrasesByShortForm)
{
    type("ty", kUpdateTyped, true);
    // Sorted before comparing because only membership is checked here, not order.
    Texts two = texts(lists.phrases);
    std::sort(two.begin(), two.end());
    EXPECT_EQ(two, (Texts{"thank you", "thank you most sincerely", "thank you very much", "thank you, sir"}));

    // "tys" is a prefix of its own short form and scores kTopScore. "tyms" matches scattered at
    // places 0, 1 and 3 and scores lower.
    type("tys", kUpdateTyped, true);  // the prefix match first, then the scattered one
    EXPECT_EQ(texts(lists.phrases), (Texts{"thank you, sir", "thank you most sincerely"}));
    EXPECT_EQ(lists.phrases.candidates[0].score, kTopScore);
    EXPECT_EQ(lists.phrases.candidates[0].kind, kPhraseCandidate);
    EXPECT_LT(lists.phrases.candidates[1].score, kTopScore);
}

// With phrase keys on, the typed word itself heads the list whenever it is not exactly a short
// form.
TEST_F(PhraseAdvisoriesTest, PhraseKeyPutsTheTypedWordFirst)
{
    lists.settings.phrase_keys = true;
    type("tyv", kUpdateTyped, true);
    ASSERT_EQ(lists.phrases.Count(), 2);
    EXPECT_EQ(lists.phrases.candidates[0].kind, kTypedWordCandidate);
    EXPECT_EQ(lists.phrases.candidates[0].entry->long_form, "tyv");
    EXPECT_EQ(lists.phrases.candidates[1].entry->long_form, "thank you very much");

    // A phrase whose short form is the word itself: no typed-word line.
    type("tys", kUpdateTyped, true);
    EXPECT_EQ(texts(lists.phrases), (Texts{"thank you, sir"}));
    // With a phrase key no scattered matches are offered, and a refine keeps short forms that begin with it.
    type("ty", kUpdateTyped, true);
    // A refine of "ty", so "tym" keeps only the short forms that begin with it, namely "tyms".
    type("tym");
    EXPECT_EQ(texts(lists.phrases), (Texts{"tym", "thank you most sincerely"}));
    // Nothing fits: the list stays empty, with no typed-word line.
    type("qq", kUpdateTyped, true);
    EXPECT_EQ(lists.phrases.Count(), 0);
}

// The digit selects within the singles shown in the phrase list, and Backspace restores all four.
TEST_F(PhraseAdvisoriesTest, DigitAfterOneLetterPicksAmongSingles)
{
    lists.settings.singles_in_phrase_list = true;
    type("a");
    ASSERT_EQ(lists.phrases.Count(), 4);
    type("a2");
    ASSERT_GE(lists.phrases.Count(), 1);
    EXPECT_EQ(lists.phrases.candidates[0].entry->long_form, "an");
    EXPECT_EQ(lists.phrases.candidates[0].kind, kSingleCandidate);
    type("a", kUpdateBackspace);
    EXPECT_EQ(lists.phrases.Count(), 4);
}

TEST_F(PhraseAdvisoriesTest, ContinuationsByMode)
{
    // Clauses are sorted before the collection is used for continuations.
    phraseCollectionT letters(Phrase_Options_For_Kind(0, {}, true, {}));
    letters.Insert("tyvm", "Thank you very much for your letter.", "", 0);
    letters.Clauses()->Sort();
    lists.current.phrases = &letters;
    struct Case {
        const char* typed;
        const char* word;
        int kind;
        bool upon_initial;
        Texts phrases;
    };
    // Each continuation extends the previous one by a word, taken from the phrase after "Thank you
    // ".
    const Texts rest = {"very much", "very much for", "very much for your", "very much for your letter"};
    const Case cases[] = {
        {"Thank you ", "", kUpdateTyped, false, rest},
        // One letter: only with "Refine Continuations Upon Initial".
        {"Thank you v", "v", kUpdateTyped, false, {}},
        {"Thank you v", "v", kUpdateTyped, true, rest},
        // Two letters and more match short forms, not clauses.
        {"Thank you ve", "ve", kUpdateTyped, true, {}},
        {"Thank you ve", "ve", kUpdateWordStem, false, rest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.upon_initial ? " (upon initial)" : ""));
        lists.settings.refine_continuations_upon_initial = c.upon_initial;
        lists.Update(update_of(c.kind, true), c.word, c.typed);
        EXPECT_EQ(texts(lists.phrases), c.phrases);
        if (!c.phrases.empty()) {
            EXPECT_EQ(lists.phrases.prefix, c.word);
        }
    }
    // A word stem's continuations are backed up: Backspace brings them back, and a digit picks among them.
    EXPECT_TRUE(lists.phrases.backed_up);
    // The digit picks the second backed-up continuation, not a line of a new search.
    lists.Update(update_of(kUpdateTyped, false), "ve2", "Thank you ve2");
    ASSERT_GE(lists.phrases.Count(), 1);
    EXPECT_EQ(lists.phrases.candidates[0].entry->long_form, "very much for");
    lists.Update(update_of(kUpdateBackspace, false), "ve", "Thank you ve");
    EXPECT_EQ(lists.phrases.Count(), 4);
}

}  // namespace
}  // namespace qx

namespace qx {
namespace {

// Pick updates fill the phrase list from the pick-list collection with kPickCandidate lines.
TEST(PickChoices, PickListAndQuickPickFillThePhraseList)
{
    Build_Letter_Tables();
    phraseCollectionT picks(Phrase_Options_For_Kind(1, {}, false, {}));
    for (const char* colour : {"red", "green", "blue"})
        picks.Insert("colors", colour, "", 0);
    // Neither "colorsx" nor "co" is offered below, so only an exact short form is picked.
    picks.Insert("colorsx", "other", "", 0);
    picks.Insert("co", "short", "", 0);

    AdvisoryLists lists;
    lists.pick_list.phrases = &picks;
    lists.Update(update_of(kUpdateTyped, true), "zz");

    AdvisoryUpdate update;
    update.kind = kUpdatePickList;
    update.pick.parameter = kPickList;
    update.pick.text = "colors";
    update.pick.resume = true;
    // The three lines keep the order they were inserted in, not the alphabetical order, and each
    // carries the resume flag.
    lists.Update(update, "");
    ASSERT_EQ(lists.phrases.Count(), 3);
    const char* expected[] = {"red", "green", "blue"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lists.phrases.candidates[i].entry->long_form, expected[i]);
        EXPECT_EQ(lists.phrases.candidates[i].kind, kPickCandidate);
        EXPECT_TRUE(lists.phrases.candidates[i].resume);
    }
    EXPECT_TRUE(lists.phrases.prefix.empty());

    // A name with no phrases gives an empty list.
    update.pick.text = "nothing";
    lists.Update(update, "");
    EXPECT_EQ(lists.phrases.Count(), 0);

    // Lines between pilcrows; each one's place is looked for after the tag and after the line found before.
    const std::string long_form = "Yes? Answer: Yes or No";
    // Positions are searched in source from index 5. "Yes" is found at 13, "No" is searched from
    // 16 and found at 20, and "Later" is absent, so its position is null. The empty piece between
    // the two separators gives no line.
    update.pick.parameter = kQuickPick;
    update.pick.text = "Yes\xB6\xB6No\xB6Later";
    update.pick.source = long_form;
    update.pick.position = 5;
    update.pick.resume = false;
    lists.Update(update, "");
    ASSERT_EQ(lists.phrases.Count(), 3);
    EXPECT_EQ(lists.phrases.candidates[0].entry->long_form, "Yes");
    EXPECT_EQ(lists.phrases.candidates[0].position, long_form.data() + 13);
    EXPECT_EQ(lists.phrases.candidates[1].entry->long_form, "No");
    EXPECT_EQ(lists.phrases.candidates[1].position, long_form.data() + 20);
    EXPECT_EQ(lists.phrases.candidates[2].entry->long_form, "Later");
    EXPECT_EQ(lists.phrases.candidates[2].position, nullptr);
}

}  // namespace
}  // namespace qx
