#include "engine/advisories/continuations.h"

#include "core/collections/collections.h"
#include "core/text/letters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qx {
namespace {

using Texts = std::vector<std::string>;

Texts texts(const advisoryListT& list)
{
    Texts out;
    for (int i = 0; i < list.Count(); ++i)
        out.push_back(list.candidates[i].entry->long_form);
    return out;
}

// A general glossary's phrases with their clause index, as a loaded glossary holds them.
struct Phrases {
    explicit Phrases(const std::vector<std::string>& long_forms, ClauseRules rules = {2, 8})
        : collection(Phrase_Options_For_Kind(0, {}, true, rules))
    {
        Build_Letter_Tables();
        int n = 0;
        for (const std::string& text : long_forms)
            collection.Insert("p" + std::to_string(n++), text, "", 0);
        collection.Clauses()->Sort();
    }
    phraseCollectionT collection;
};

const std::vector<std::string> kLetters = {
    "Thank you very much for your letter of the fifth.",
    "Thank you for coming.",
    "I would like to thank you for your patience.",
};

TEST(Continuations, ModesFindTheRestOfTheClause)
{
    Phrases phrases(kLetters);
    struct Case {
        const char* typed;
        const char* word;
        ContinuationMode mode;
        Texts expected;
    };
    const Case cases[] = {
        // Clause keys in key order; one-word slots under "Min Continue Length" are left out; six lines shared
        // out level by level, shortest first.
        {"Thank you ", "", ContinuationMode::kStandard,
         {"for coming", "for your", "for your patience", "very much", "very much for", "very much for your"}},
        // The longest start first; the shorter starts add what they find beyond it.
        {"Dear Sir, I would like to thank you ", "", ContinuationMode::kStandard,
         {"for your", "for your patience", "for coming", "very much", "very much for", "very much for your"}},
        // A clause end before the words needed: nothing.
        {"Thank you for coming. Thank ", "", ContinuationMode::kStandard, {}},
        {"Thank ", "", ContinuationMode::kStandard, {}},
        // One typed letter: one word more is needed, and the continuation includes the letter typed.
        {"Thank you v", "v", ContinuationMode::kInitial,
         {"very much", "very much for", "very much for your", "very much for your letter",
          "very much for your letter of", "very much for your letter of the"}},
        {"Thank v", "v", ContinuationMode::kInitial, {}},
        // A stem that goes on into a longer word; a finished word is offered nothing.
        {"thank you ve", "ve", ContinuationMode::kWordStem,
         {"very much", "very much for", "very much for your", "very much for your letter",
          "very much for your letter of", "very much for your letter of the"}},
        {"Thank you very", "very", ContinuationMode::kWordStem, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        continuationExpertT expert;
        advisoryListT list;
        expert.Add_Continuations(list, nullptr, &phrases.collection, c.typed, c.word, c.mode, {});
        EXPECT_EQ(texts(list), c.expected);
        EXPECT_EQ(list.prefix, c.word);
        for (int i = 0; i < list.Count(); ++i) {
            EXPECT_EQ(list.candidates[i].kind, kContinuationCandidate);
            EXPECT_EQ(list.candidates[i].score, 0);
            // The position is the continuation's place in the stored long form.
            const std::string& text = list.candidates[i].entry->long_form;
            EXPECT_EQ(std::string(list.candidates[i].position, text.size()), text);
        }
    }
}

TEST(Continuations, OneWordSlotGoesWhenATwoWordSlotBeginsWithIt)
{
    Phrases phrases({"Thank you kindly.", "Thank you kindly and warmly.", "Thank you all."}, {2, 3});
    continuationExpertT expert;
    advisoryListT list;
    ContinuationSettings settings;
    settings.min_length = 3;
    expert.Add_Continuations(list, nullptr, &phrases.collection, "Thank you ", "", ContinuationMode::kStandard,
                             settings);
    EXPECT_EQ(texts(list), (Texts{"all", "kindly and", "kindly and warmly"}));
}

TEST(Continuations, SettingsThatTurnThemOff)
{
    Phrases phrases(kLetters);
    struct Case {
        const char* name;
        ContinuationSettings settings;
    };
    ContinuationSettings off;
    off.continue_phrases = false;
    ContinuationSettings too_many_words;
    too_many_words.min_words = 7;
    for (const Case& c : {Case{"Continue Phrases off", off}, Case{"more than six words needed", too_many_words}}) {
        SCOPED_TRACE(c.name);
        continuationExpertT expert;
        advisoryListT list;
        expert.Add_Continuations(list, nullptr, &phrases.collection, "Thank you ", "", ContinuationMode::kStandard,
                                 c.settings);
        EXPECT_EQ(list.Count(), 0);
    }
    // No clause index (a collection made without "Continue Phrases").
    phraseCollectionT plain(Phrase_Options_For_Kind(0, {}, false, {}));
    plain.Insert("ty", "Thank you very much.", "", 0);
    continuationExpertT expert;
    advisoryListT list;
    expert.Add_Continuations(list, nullptr, &plain, "Thank you ", "", ContinuationMode::kStandard, {});
    EXPECT_EQ(list.Count(), 0);
}

// 70 clauses continue the same two words: a level that reaches 64 slots ends the collecting, and what is
// collected still fits the list of 64.
TEST(Continuations, SixtyFourSlotsOfALevelEndTheSearch)
{
    std::vector<std::string> many;
    for (int i = 10; i < 80; ++i)
        many.push_back("Thank you a" + std::to_string(i) + " b" + std::to_string(i) + ".");
    Phrases phrases(many, {2, 3});
    struct Case {
        int min_length;
        int slots;
        int level1_kept;
        int shown;
    };
    const Case cases[] = {
        // One-word slots fill level 1 first: 64 of them and the 63 two-word slots found before; all but the
        // last one-word slot are covered by a two-word slot.
        {3, 127, 1, 64},
        // One word is too short: level 2 reaches 64 and nothing more is wanted.
        {5, 64, 0, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.min_length);
        continuationExpertT expert;
        advisoryListT list;
        ContinuationSettings settings;
        settings.min_length = c.min_length;
        expert.Add_Continuations(list, nullptr, &phrases.collection, "Thank you ", "", ContinuationMode::kStandard,
                                 settings);
        EXPECT_EQ(static_cast<int>(expert.Slots().size()), c.slots);
        int kept = 0;
        for (const auto& slot : expert.Slots())
            kept += slot.level == 1 && !slot.dropped;
        EXPECT_EQ(kept, c.level1_kept);
        EXPECT_EQ(list.Count(), c.shown);
    }
}

}  // namespace
}  // namespace qx
