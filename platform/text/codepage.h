#pragma once
// Windows-1252 is the byte encoding of every stored text (glossaries, settings, journals). These are the only
// conversions between it and Unicode; everything else in the programs works on the bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

// Unicode code point of a Windows-1252 byte. The five bytes that code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same value, as Windows does.
char32_t cp1252_to_unicode(unsigned char byte);

// Windows-1252 byte of a code point; false when the code page has none.
bool unicode_to_cp1252(char32_t code_point, unsigned char& byte);

// One UTF-8 sequence at `bytes` (of which `available` are there): its length (1 to 4) with the code point, 0
// when the bytes there are a valid beginning that needs more than `available`, -1 when they are not UTF-8
// (a stray continuation byte, an overlong form, a surrogate, a code point beyond U+10FFFF).
int decode_utf8(const unsigned char* bytes, std::size_t available, char32_t& code_point);

// Whether the whole text is UTF-8: every sequence valid (decode_utf8) and none cut off by the end.
bool valid_utf8(std::string_view text);

// UTF-8 text to Windows-1252; characters the code page lacks become `replacement`.
std::string utf8_to_cp1252(std::string_view utf8, char replacement = '?');

// Windows-1252 text to UTF-8.
std::string cp1252_to_utf8(std::string_view ansi);

// A whole text in UTF-8 (`utf8_text_to_cp1252`) or in UTF-16 of either byte order (`utf16_to_cp1252`, without its
// byte order mark) appended to `out` in Windows-1252; a character the code page lacks becomes "?" and is counted in
// `unheld`. False for bytes that are no such text: not UTF-8 throughout, an odd number of UTF-16 bytes, a lone
// surrogate, a NUL character (which no text holds); `out` may then hold a part.
bool utf8_text_to_cp1252(std::string_view utf8, std::string& out, std::size_t& unheld);
bool utf16_to_cp1252(std::string_view utf16, bool big_endian, std::string& out, std::size_t& unheld);
// Appends the UTF-8 form of a code point.
void append_utf8(std::string& out, char32_t code_point);

// Whether the bytes are UTF-8 throughout (ASCII is).
bool is_utf8(std::string_view bytes);

// The first `characters` characters of a UTF-8 text, never a part of one; a byte that begins no UTF-8 sequence
// counts as a character of its own.
std::string_view utf8_prefix(std::string_view text, std::size_t characters);

// File names and paths are the system's bytes (UTF-8), never Windows-1252: a name kept, stored or handed to the
// file system stays as it is. A Windows-1252 text that names one (a glossary's title, a log, the journal) takes
// it through this: UTF-8 becomes Windows-1252 ('?' for what the code page lacks); bytes that are not UTF-8 stay.
// A text for the screen (a box, a caption, a status bar) names it through a ScreenText (screen_text.h) instead,
// which keeps what the code page lacks.
std::string path_for_display(std::string_view path);

}  // namespace plat
