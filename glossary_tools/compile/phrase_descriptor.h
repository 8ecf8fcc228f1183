#pragma once
// One phrase of the compiler: its word codes, its key (the folded first letter of each word), how often it was
// seen and the sum of its words' lengths; with the tests and the order the phrase pass needs.
//
// Contract: a descriptor does not own its codes or key: they live in the compile pools, and a phrase that is
// the tail of a longer one shares that phrase's storage. The word table passed in is the word pass's.
#include "glossary_tools/compile/compile_state.h"
#include "glossary_tools/compile/word_codes.h"
#include "glossary_tools/compile/word_table.h"

#include <cstdint>

namespace qx {

// Which words of a phrase the text has in capitals, one bit a word.
using Capitals = std::uint64_t;
constexpr std::int32_t kCapitalsBits = 64;

// The capitals of the words at `shouted[0 .. n - 1]`: the last bit is set when that word and every later one
// is shouted.
Capitals Capitals_Of(const bool* shouted, std::int32_t n);
// Whether word `i` of a phrase is written in capitals.
inline bool Written_In_Capitals(Capitals capitals, std::int32_t i)
{
    return (capitals >> (i < kCapitalsBits ? i : kCapitalsBits - 1)) & 1u;
}

struct Phrase_descriptor {
    const Word_Code* codes = nullptr;
    const char* key = nullptr;
    std::int32_t count = 1;
    std::int32_t characters = 0;
    // The words written in capitals (bit i: word i; bit 63 stands for the 64th word and all after it): the form
    // the phrase had when first seen, until the text has it with none of its words in capitals.
    Capitals capitals = 0;
};

// A new phrase of the given codes: codes and key pooled, count 1. False (the phrase unusable) when a pool
// failed; the compilation is then aborted with error 4.
bool Make_Phrase(Phrase_descriptor& phrase, const Word_Code* codes, std::int32_t n, const Word_Table& words);
// The key of a phrase from its codes (pooled), and its characters.
bool Make_Phrase_Key(Phrase_descriptor& phrase, const Word_Table& words);
// A tail of a longer phrase: the given codes and key, shared; count 1.
void Make_Tail_Phrase(Phrase_descriptor& phrase, const Word_Code* codes, const char* key, const Word_Table& words);

// Number of codes, 0 when 256 or more.
std::int32_t Phrase_Word_Count(const Phrase_descriptor& phrase);
// The folded first character of the first word, '*' when there is none.
char Phrase_First_Letter(const Phrase_descriptor& phrase, const Word_Table& words);
// The folded first character of the next word that is not "," (nor "-" when hyphens separate words), '*' when
// there is none.
char Phrase_Second_Letter(const Phrase_descriptor& phrase, const Word_Table& words, bool hyphens_separate);
// Counted often enough, or nearly so with long words (see the .cpp); in enrich mode long words alone suffice.
bool Phrase_Is_Significant(const Phrase_descriptor& phrase, const CompileOptions& options);
// The first two characters of the keys without regard to case, then the codes.
int Compare_Phrases(const Phrase_descriptor& a, const Phrase_descriptor& b);

// The length of the word at a code's position (0 for a code outside the table).
std::int32_t Code_Word_Length(Word_Code code, const Word_Table& words);
const std::string& Code_Word_Text(Word_Code code, const Word_Table& words);

}  // namespace qx
