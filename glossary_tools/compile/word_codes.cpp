/*
 * Helpers for zero-terminated strings of 16-bit word codes: their length, copying, and ordering.
 */
#include "glossary_tools/compile/word_codes.h"

#include <cstring>

namespace qx {

std::int32_t Code_String_Length(const Word_Code* codes)
{
    // A null string has length 0.
    if (!codes)
        return 0;
    std::int32_t n = 0;
    while (codes[n] != 0)
        ++n;
    return n;
}

void Copy_Codes(Word_Code* target, const Word_Code* source, std::int32_t n)
{
    if (n > 0)
        std::memcpy(target, source, static_cast<std::size_t>(n) * sizeof(Word_Code));
}

int Compare_Word_Prefix(const Word_Code* a, const Word_Code* b, std::int32_t n)
{
    if (!a || !b)
        return (a ? 1 : 0) - (b ? 1 : 0);
    for (std::int32_t i = 0; i < n; ++i) {
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;  // the terminator 0 sorts a prefix first
        if (a[i] == 0)
            return 0;
    }
    return 0;
}

int Compare_Word_Strings(const Word_Code* a, const Word_Code* b)
{
    if (!a || !b)
        return (a ? 1 : 0) - (b ? 1 : 0);
    // There is no length bound, so both strings must end with a 0.
    for (;; ++a, ++b) {
        if (*a != *b)
            return *a < *b ? -1 : 1;
        if (*a == 0)
            return 0;
    }
}

}  // namespace qx
