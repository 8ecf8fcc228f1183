#pragma once
// The Windows-1252 form of a character that a document holds as Unicode (UTF-8 text and pages, 16-bit Word
// text), the same for every reader.
#include <string>

namespace qx {

// The byte for `code_point`; -1 when it writes nothing (the byte-order mark and the soft hyphen, which are
// invisible and would otherwise cut a word in two); '?' for a character that Windows-1252 lacks.
int Document_Char_Byte(char32_t code_point);

}  // namespace qx
