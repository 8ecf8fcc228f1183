#pragma once
// Whether a text read from a foreign list holds a control byte other than a tab or a line end: no person types one
// into an entry, so such a text is a damaged record (two records run together over a broken terminator, or bytes
// that only happened to parse), never an entry. A NUL would also cut the glossary's line where it is written.
#include <algorithm>
#include <string_view>

namespace qx::imp {

// `code`: a control byte the format gives a meaning of its own in the text (none: a tab again).
inline bool Holds_Control_Byte(std::string_view text, unsigned char code = '\t')
{
    return std::any_of(text.begin(), text.end(), [code](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 && byte != '\t' && byte != '\r' && byte != '\n' && byte != code;
    });
}

}  // namespace qx::imp
