#pragma once
// Completion entries: the word entries of a glossary become phrase entries whose short forms are the words' own
// first letters, as few as keep them apart, so that a word is typed by its beginning.
//
// Contract:
// - `Completion_Glossary`: the collected words in order, by expansion (byte order), or, by frequencies, by count
//   from high to low and then by expansion; of words equal in that order the first collected stays.
// - `Completion_Short_Forms(words, N)`: for each word in order, its length is the previous one + 1 when the word
//   begins with the previous short form, else the smaller of N and the word's length; the short form is the
//   word's first `length` characters whose folded form is "-", a digit, "_" or "a"-"z" (folded), and while it is
//   already taken and the word has at least `length` characters, one character more. The first word's previous
//   short form is "0" of length 0.
// - `Build_Completion_Entries(source, target, N, by frequencies)`: the "[Words]" lines go; the words collected
//   are written as a "[Phrases]" section of completion entries (count as first frequency, through the default
//   phrase writer) before the next "[end]" or "[Include " line, or at the end of the file. Empty names do
//   nothing. The result tells whether the target was written.
#include <cstdint>
#include <string>
#include <vector>

namespace qx::imp {

struct TWorkshopWord {
    std::int32_t count = 0;
    std::string short_form;
    std::string expansion;
};

class Completion_Glossary {
public:
    explicit Completion_Glossary(bool by_frequencies) : by_frequencies_(by_frequencies) {}
    void Insert(TWorkshopWord word) { words_.push_back(std::move(word)); }
    bool Empty() const { return words_.empty(); }
    // The words in order, without repeats; the collection is empty afterwards.
    std::vector<TWorkshopWord> Take();
    int Compare(const TWorkshopWord& a, const TWorkshopWord& b) const;

private:
    bool by_frequencies_;
    std::vector<TWorkshopWord> words_;
};

std::vector<std::string> Completion_Short_Forms(const std::vector<std::string>& words, int front);

bool Build_Completion_Entries(const std::string& source, const std::string& target, int front,
                              bool by_frequencies);

}  // namespace qx::imp
