#pragma once
// Lowercase words: merges the case variants of word entries (Patient, patient, PATIENT) by their frequencies. A
// variant whose share of the word's total falls below the given percentage goes, and the variants that stay take
// its count in proportion to their shares.
//
// Contract:
// - `Merge_Case_Variants(words, p, add)`: words in reading order. For each word w still in the list, its group is
//   w and the later words equal to it without regard to case. When the group has counts beyond w's own (and a
//   positive total), every member other than the all-lower-case form whose share round(count x 100 / total) is
//   below p goes; but when that would leave no member, all stay. When members went and the rest have a count,
//   each member left gets round((total - remaining) x share / 100) added and is handed to `add` at once.
//   Afterwards every word still in the list is handed to `add` in list order. Rounding takes halves to even.
// - `Lowercase_Words(source, target, p)`: the words merged as above and the phrase entries are written as a new
//   glossary (the builder's layout, phrases condensed, so none is left out for its weight), titled with the
//   target's name and keeping the source's include lines. The target is written once; the result tells whether
//   it was. Empty names do nothing.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

namespace qx::imp {

struct Lowercase_Word {
    std::int32_t count = 0;
    std::string short_form;
    std::string expansion;
};

void Merge_Case_Variants(std::deque<Lowercase_Word>& words, int percentage,
                         const std::function<void(const Lowercase_Word&)>& add);

bool Lowercase_Words(const std::string& source, const std::string& target, int percentage);

}  // namespace qx::imp
