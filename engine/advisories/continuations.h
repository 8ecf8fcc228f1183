#pragma once
// Continuations of the typed sentence: when the last words typed are the beginning of a clause somewhere in the
// current glossary's phrases, the phrase list offers the rest of that clause, one, two, ... up to nine words
// of it, so a long formula can be finished a few words at a time.
//
// Contract:
// - Add_Continuations reads the phrase collection's clause index (core/collections/clause_index.h); nothing is added
//   without "Continue Phrases", without phrases or with an empty index.
// - The candidates it adds point at entries the expert holds; they stay valid until its next search.
// - Every slot text is a copy (at most 128 characters); the candidate's position points into the long form the
//   clause key was found in.
#include "engine/advisories/advisory_list.h"

#include <array>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace qx {

class phraseCollectionT;

// Standard: the current word is empty; initial: it has one character; word stem: an expansion left the start of
// a longer word (any current word).
enum class ContinuationMode { kStandard, kInitial, kWordStem };

struct ContinuationSettings {
    bool continue_phrases = true;   // [Usage] "Continue Phrases"
    int min_words = 2;              // "Min Words before Continue"
    int min_length = 8;             // "Min Continue Length"
    int active_lines = 6;           // the advisory lines the phrase list shows in the current alignment
};

constexpr int kMaxContinuationSlots = 576;
constexpr int kMaxContinuationLevel = 9;      // words per slot
constexpr int kMaxSlotsPerLevel = 64;
constexpr size_t kMaxContinuationText = 128;
constexpr int kMaxClauseStarts = 6;
constexpr size_t kMaxClauseStartText = 64;    // typed characters matched against a clause key

class continuationExpertT {
public:
    struct Slot {
        std::string text;
        const char* position = nullptr;  // where the continuation begins in the long form
        int level = 0;                   // words in the slot
        bool dropped = false;
    };

    continuationExpertT() { slots_.reserve(kMaxContinuationSlots); }

    // Finds the continuations of `typed_text` (whose last `current_word.size()` characters are the word being
    // typed) and adds them to the phrase list as continuation candidates of `glossary`; the list's prefix
    // becomes the current word.
    void Add_Continuations(advisoryListT& list, const glossaryT* glossary, const phraseCollectionT* phrases,
                           std::string_view typed_text, std::string_view current_word, ContinuationMode mode,
                           const ContinuationSettings& settings);

    // The slots of the last search, in the order they were found (tests and tracing).
    const std::vector<Slot>& Slots() const { return slots_; }

private:
    void collect_clause_starts(std::string_view typed_text);
    // Searches one clause start; false when the whole search is over.
    bool search_start(const phraseCollectionT& phrases, std::string_view text, std::string_view current_word,
                      ContinuationMode mode, int min_length);
    // Adds the slots of one continuation; false when the whole search is over.
    bool add_slots(const char* continuation, int min_length);
    void drop_covered_words();
    void fill_list(advisoryListT& list, const glossaryT* glossary, int active_lines);

    std::vector<Slot> slots_;  // capacity for all slots from the start: `known_` views their texts
    std::array<std::unordered_set<std::string_view>, kMaxContinuationLevel + 1> known_;
    std::array<int, kMaxContinuationLevel + 1> level_count_{};
    int highest_level_ = kMaxContinuationLevel;
    std::vector<int> clause_starts_;  // offsets into the typed text, the last word's first
    std::string previous_;            // the previous continuation, over its first 128 characters
    std::array<pairT, kMaxCandidates> entries_;
};

}  // namespace qx
