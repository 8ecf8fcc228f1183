#pragma once
// Small text routines: characters into buffers, line breaks between their three forms, and plain text into rich
// text.
//
// Contract:
// - Line breaks: the pilcrow 0xB6 inside stored expansions, a lone CR (13) in edited texts, CR LF in files and
//   on the clipboard. The in-place routines change only the characters they name.
// - `Pilcrow_To_CrLf` gives the source with CR LF for each CR or 0xB6; with `extra` set and such a character
//   last in the source, a second CR LF follows.
// - `Insert_Text_Into_Rtf` puts the plain text into the rich text so that it takes the formatting of the last
//   word: at the first backslash or closing brace after the later of the last space and the last apostrophe
//   (a backslash counts only before that brace). TAB becomes \tab, CR \par, and '\', '{', '}' are escaped; a
//   space follows \tab or \par only where the next character would otherwise run into the control word. Nothing
//   changes (false) when the rich text has no '}', no space or apostrophe, no '}' after it, a tail of more than
//   255 characters from the insertion point, or when the escaped text reaches 256 characters.
#include <string>
#include <string_view>

namespace qx {

constexpr char kPilcrow = '\xB6';

void Str_Set_Char(std::string& buffer, char c);
void Str_Append_Char(std::string& buffer, char c);
void Cr_To_Pilcrow(std::string& text);
void Pilcrow_To_Cr(std::string& text);
void Strip_Lf(std::string& text);
void Strip_Cr_Lf(std::string& text);
std::string Pilcrow_To_CrLf(std::string_view source, bool extra);
bool Insert_Text_Into_Rtf(std::string& rich_text, std::string_view plain_text);

}  // namespace qx
