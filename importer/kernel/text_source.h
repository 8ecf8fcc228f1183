#pragma once
// The bytes of a source that is plain text (a list of words or formulas, a SoftMed or DocQscribe list) made the
// text a glossary holds: Windows-1252, whatever encoding a Linux user's editor wrote.
//
// Contract:
// - `Make_Glossary_Text(bytes, unheld)`: a UTF-16 source (its byte order mark FF FE or FE FF) and a UTF-8 one
//   (its mark EF BB BF, or without one a text whose bytes above 127 are all valid UTF-8) are read as such and
//   written in Windows-1252, the mark dropped; a character Windows-1252 has none for becomes "?" and is counted
//   in `unheld`. Any other text is Windows-1252 already and stays as it is (a text of ASCII alone too). False,
//   the bytes untouched, for what is no text: a NUL byte (a NUL character of UTF-16), a UTF-16 source of an odd
//   number of bytes or with a lone surrogate, a source marked UTF-8 whose bytes are not.
// - `Make_Crlf_Line_Ends(bytes)`: a text that holds no CR has its LF line ends made CR LF, and one that holds no
//   LF its CR line ends; a text holding both is left as it is (its lines end with CR LF, and a lone CR or LF
//   inside a line stays the reader's to take). True when anything changed.
// - A text holding any other control character is still text: each reader decides what such a byte is.
#include <cstddef>
#include <string>
#include <string_view>

namespace qx::imp {

class TTextStream;

constexpr const char* kNotATextFile =
    "This is not a text file: it holds NUL bytes or is no valid Unicode text. Nothing was written.";

bool Make_Glossary_Text(std::string& bytes, std::size_t& unheld);
// Whether the bytes start with a Unicode byte order mark (UTF-8, or UTF-16 of either order).
bool Has_Unicode_Mark(std::string_view bytes);
bool Make_Crlf_Line_Ends(std::string& bytes);
// Both on a loaded source (line ends only with `crlf_line_ends`), the stream then at its start; the characters
// it could not hold are counted in import_state().records. False for no text (the stream untouched).
bool Make_Glossary_Text(TTextStream& input, bool crlf_line_ends);

}  // namespace qx::imp
