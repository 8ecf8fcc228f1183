#pragma once
// The [Phrases] section, group by group: the sorted phrases that share their first two initials form a group
// (at most 200 phrases; later ones are dropped). A group works out which phrase continues which (parents), what
// each saves in typing (score), passes the savings of long phrases up to the shorter ones a user is likely to
// type first, and writes the best of them first.
//
// Contract:
// - Start, then Add every phrase in sorted order, then End (which writes the last group).
// - A group writes one block (every entry with a score of at least 1, when fewer than 6 have one) or two blocks
//   (the selected entries, then the other entries of 4 words or more with a score); each block is followed by
//   one empty line, and every group counts as written.
// - Entries are numbered from 1 within their group; parent 0 is none.
#include "glossary_tools/compile/phrase_descriptor.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qx {

class Text_Writer;

constexpr int kOutputGroupSize = 200;

struct Output_Entry {
    const Phrase_descriptor* phrase = nullptr;
    std::int32_t words = 0;
    std::int32_t parent = 0;
    std::int32_t children = 0;
    std::int64_t own_count = 0;
    std::int64_t score = 0;
    std::int32_t last_word_length = 0;
    bool candidate = false;
    bool selected = false;
};

class Output_Groups {
public:
    void Start(Text_Writer* out, const Word_Table& words, const CompileOptions& options);
    void Add(const Phrase_descriptor& phrase);
    void End();

    // The entries of the group flushed last, as worked out.
    const std::vector<Output_Entry>& Last_Group() const { return last_; }

    // One phrase line (without line end) for an entry's counts.
    std::string Phrase_Line(const Phrase_descriptor& phrase, std::int64_t own_count, std::int64_t score) const;

private:
    void flush();
    void find_parents();
    void score_entries();
    void credit_long_phrases();
    void select_entries();
    void write_entry(const Output_Entry& entry);
    Output_Entry& entry(std::int32_t number) { return group_[static_cast<std::size_t>(number - 1)]; }

    Text_Writer* out_ = nullptr;
    const Word_Table* words_ = nullptr;
    CompileOptions options_;
    std::string key_;
    std::vector<Output_Entry> group_;
    std::vector<Output_Entry> last_;
};

}  // namespace qx
