#pragma once
// The candidates that the word and phrase tables show while the user types: one list of up to 64, kept in score
// order, with the two ways a typed word is matched against a glossary text.
#include "core/collections/glossary_entry.h"

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace qx {

class glossaryT;

enum CandidateKind : uint8_t {
    kNoCandidate = 0,
    kSingleCandidate = 1,
    kWordCandidate = 2,
    kPhraseCandidate = 3,
    kContinuationCandidate = 4,
    kPickCandidate = 5,
    kTypedWordCandidate = 6,
};

constexpr int64_t kTopScore = std::numeric_limits<int64_t>::max();
constexpr int kMaxCandidates = 64;
constexpr size_t kMaxAdvisoryPrefix = 63;

struct Candidate {
    const pairT* entry = nullptr;
    uint8_t kind = kNoCandidate;
    const glossaryT* glossary = nullptr;
    // Continuations and quick-pick choices: a place in the long form; null otherwise.
    const char* position = nullptr;
    bool resume = false;
    int64_t score = 0;
};

// Every character of the prefix equals (folded) the text's character at the same place.
bool Prefix_Match(std::string_view text, std::string_view prefix);
// The pattern's characters occur in the text in order, each at the first fitting place after the previous one.
// Each matched place i up to 62 adds 2^(62 - i) to the score, so letters found early weigh most.
bool Scattered_Match(std::string_view text, std::string_view pattern, int64_t* score);

// The text a word entry is matched on: the word from the place of the letter it is filed under.
std::string_view Word_Match_Text(const pairT& entry);

class CandidateList {
public:
    int Count() const { return count_; }
    bool Is_Full() const { return count_ >= kMaxCandidates; }
    const Candidate& operator[](int index) const { return items_[static_cast<size_t>(index)]; }

    void Clear() { count_ = 0; }
    // Inserts after the candidates of an equal or higher score. Refused when an equal-score candidate holds the
    // same long form (unless both short forms exist and differ), and when a full list would put it last; a
    // full list otherwise drops its last candidate. True when added.
    bool Add(const Candidate& candidate);
    // Puts the candidate before all others; a full list drops its last one.
    void Insert_First(const Candidate& candidate);
    // Removes the first n candidates (all of them when n is beyond the count).
    void Drop_First(int n);

private:
    std::array<Candidate, kMaxCandidates> items_{};
    int count_ = 0;
};

// Which text of a candidate a refine matches the typed word against.
enum class MatchOn { kWordText, kShortForm };

class advisoryListT {
public:
    std::string prefix;
    CandidateList candidates;
    bool backed_up = false;
    CandidateList backup;

    // Count 0, no prefix, no backup; the table is not touched.
    void Empty();
    void Set_Prefix(std::string_view text) { prefix = std::string(text.substr(0, kMaxAdvisoryPrefix)); }
    int Count() const { return candidates.Count(); }
    bool Add(const Candidate& candidate) { return candidates.Add(candidate); }

    // Keeps the candidates whose text scattered-matches the pattern, re-sorted by their new score.
    void Refine(std::string_view pattern, MatchOn on);
    // Keeps the candidates whose short form begins with the pattern, ignoring case, in their order.
    void Keep_Short_Prefix(std::string_view pattern);

    // Line `index` (0 for the first) becomes the first: the list is backed up once, then the candidates before
    // it go; an index beyond the last candidate empties the candidates.
    void Select_Line(int index);
    void Restore_Backup() { candidates = backup; }

    // The state kept while a digit is tried as part of the word.
    void Save_State();
    void Restore_State();

private:
    struct SavedState {
        std::string prefix;
        CandidateList candidates;
        bool backed_up = false;
        CandidateList backup;
    };
    SavedState saved_;
    CandidateList scratch_;
};

// The line a typed digit stands for: '1'..'9' lines 0..8, '0' line 9; -1 for any other character.
int Digit_Line(unsigned char c);

}  // namespace qx
