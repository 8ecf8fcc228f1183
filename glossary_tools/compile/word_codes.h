#pragma once
// Word codes: a word at position n of the compiler's word table is the 16-bit code n + 257 + n div 255. No code
// has a zero byte and every code is at least 257, so 0 and 1 are free to separate runs and end the word-code
// file, 2 to mark the word that follows as one the text has in capitals, and a code string (phrase) is a
// zero-terminated array of codes.
#include <cstdint>

namespace qx {

using Word_Code = std::uint16_t;

constexpr std::int32_t kMaxCodedPosition = 65000;  // the highest position written as a code
constexpr Word_Code kRunEnd = 0;
constexpr Word_Code kCodeFileEnd = 1;
// Before the code of a word the text shouts: the phrases it belongs to can be written as the text has them.
constexpr Word_Code kShoutedMark = 2;

constexpr Word_Code Encode_Word_Code(std::int32_t position)
{
    return static_cast<Word_Code>(position + 257 + position / 255);
}
constexpr std::int32_t Decode_Word_Code(Word_Code code) { return code - code / 256 - 256; }

// Number of codes before the terminating 0 (0 for none).
std::int32_t Code_String_Length(const Word_Code* codes);
void Copy_Codes(Word_Code* target, const Word_Code* source, std::int32_t n);
// -1, 0, 1: a missing string sorts before a present one; then code by code; a prefix before the longer string.
int Compare_Word_Strings(const Word_Code* a, const Word_Code* b);
// The same over at most n codes.
int Compare_Word_Prefix(const Word_Code* a, const Word_Code* b, std::int32_t n);

}  // namespace qx
