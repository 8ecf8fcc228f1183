#pragma once
// One glossary entry in memory and the orders in which entries are compared.
//
// Entries are stable objects: once a collection stores one, the entry and its texts stay at the same address
// until the collection frees it, because clause keys and the engine's resume positions point into long forms.
// Collections therefore hold entries by pointer, and nothing edits a stored text in place.
#include "core/collections/entry_text.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace qx {

constexpr int kMaxShortForm = 63;
constexpr int kMaxDisplayForm = 255;
constexpr int kMaxExpansion = 16000;

// What the comparators look at: the texts as views (an empty view is a missing text) and the file number
// (-1 in search keys).
struct PairKey {
    std::string_view short_form;
    std::string_view long_form;
    int32_t number = -1;
};

struct pairT {
    std::string short_form;    // folded (lower case, accents removed)
    EntryText long_form;       // the expansion; empty only in search keys
    EntryText display_form;    // empty when the entry has none
    int32_t number = -1;       // position of the entry's file in its glossary's file list

    pairT() = default;
    // Folds the short form; the other texts are kept as given.
    pairT(std::string short_form, std::string long_form, std::string display_form, int32_t number);

    PairKey key() const { return {short_form, long_form, number}; }
    bool Is_Single_Letter() const { return short_form.size() == 1; }
    // Index of the first character of the long form that folds to the short form's first character, or npos.
    size_t Letter_Position() const;
};

// Order of the phrases of a general glossary within one two-letter group.
struct PhraseOrder {
    bool by_length = false;    // shorter short forms first ("Phrase Sorting", or forced by the markers)
    bool alphabetize = false;  // short forms byte by byte ("Phrase Alphabetization")
};

// The comparators answer < 0 when a sorts first and > 0 when b does. The plain and phrase orders never answer 0:
// of two entries equal on every criterion the one without long form comes first, else a. That makes a search
// key land before its group and a new entry go after its equals, but it is not a strict order: sort with
// Strictly_Before and the reading order as the last key.
int Compare_Pairs_Plain(const PairKey& a, const PairKey& b);
int Compare_Word_Pairs(const PairKey& a, const PairKey& b);
int Compare_Phrase_Pairs(const PairKey& a, const PairKey& b, PhraseOrder order);
// Null entries sort first (a before b when both are null).
int Compare_Pairs_Plain(const pairT* a, const pairT* b);
int Compare_Word_Pairs(const pairT* a, const pairT* b);
int Compare_Phrase_Pairs(const pairT* a, const pairT* b, PhraseOrder order);

// Clause keys are positions inside NUL-terminated long forms: the first 64 characters compared with ASCII
// letters in one case, then the lower address first.
int Compare_Clause_Keys(const char* a, const char* b);

// Turns one of the comparators above into a strict weak order: a is strictly before b only when the comparator
// says so both ways round; entries it cannot separate compare equivalent.
template <class Compare>
bool Strictly_Before(const Compare& compare, const PairKey& a, const PairKey& b)
{
    return compare(a, b) < 0 && compare(b, a) > 0;
}

// The short form proposed for a phrase: the folded first letter or digit of each word, at most 63.
// Apostrophes and double quotes belong to a word; a hyphen ends one only when `hyphens_separate_words`.
std::string Make_Initials_Key(std::string_view phrase, bool hyphens_separate_words);

// Pick-list names and editor short forms: not empty, only "a"-"z", "0"-"9", "-" and "_".
bool Is_Valid_List_Name(std::string_view name);

// True when the text begins with the prefix, ASCII letters compared without case.
bool starts_with_nocase(std::string_view text, std::string_view prefix);

constexpr std::string_view kCommandPrefix = "{command}";
constexpr std::string_view kRtfPrefix = "{\\rtf";

}  // namespace qx
