#pragma once
// The phrase pass, second half of a compilation: reads the word-code file, counts every phrase of 2 up to M
// words inside a run of words, keeps the significant ones, sorts them by their first two initials and appends
// the [Phrases] section and the closing line to the output glossary.
//
// Contract:
// - Runs under an open meter (a cancelled step sets error 0; the watchdog is armed while phrases are counted)
//   and the options of compile_options(). The word-code file is deleted at the end; the output glossary is
//   deleted when the pass was aborted.
// - Runs are cut into segments of at most 99 codes; no phrase spans two segments.
#include "glossary_tools/compile/phrase_group.h"

#include <string>

namespace qx {

constexpr std::int32_t kSegmentCodes = 99;

void Compile_Phrases(const std::string& code_path, const Word_Table& words, const std::string& output_path);

// The counting of one compilation: segments in, the phrase buckets out.
class Phrase_Counter {
public:
    Phrase_Counter(const Word_Table& words, const CompileOptions& options);

    // Counts the phrases of a segment of `n` codes (n <= 99); `forms[i]` tells how the text writes word i (a
    // Word_Form; null: every word as the table has it).
    void Expand_Segment(const Word_Code* codes, const unsigned char* forms, std::int32_t n);
    const Phrase_Group& Group() const { return group_; }
    // A phrase the text writes wholly in capitals joins the phrase it also writes in ordinary case that differs
    // from it only in case (TYPE A PERSONALITY and type A personality, FOR A PARTICULAR PURPOSE and for a
    // particular purpose): its count goes to that form, the most frequent one, and it is counted nowhere itself.
    void Fold_Shouted_Twins();

private:
    const Phrase_descriptor* add_phrase(std::int32_t s, std::int32_t length);
    void add_tail(const Phrase_descriptor& phrase, std::int32_t k, std::int32_t s, std::int32_t length);
    bool excluded(std::int32_t s, std::int32_t length) const;
    // Sets the phrase's form from the words at `s` to `s + length - 1`.
    void form_at(Phrase_descriptor& phrase, std::int32_t s, std::int32_t length) const;

    const Word_Table& words_;
    CompileOptions options_;
    Phrase_Group group_;
    Word_Code segment_[kSegmentCodes + 2] = {};  // positions 1 to 99 and a terminating 0
    unsigned char forms_[kSegmentCodes + 2] = {};  // the same positions: how the text writes the word
    bool any_form_ = false;
    Phrase_descriptor probe_;                    // a phrase without a bucket: counted nowhere, but its tails are
};

// Reads the word-code file segment by segment into the counter (the first step of Compile_Phrases; the pools
// must be started).
void Generate_Phrases(const std::string& code_path, Phrase_Counter& counter);

}  // namespace qx
