#pragma once
// The OEM code page (437) of console programs and old text files, and its conversion to and from the
// Windows-1252 bytes that the programs work in.
//
// Contract:
// - Bytes below 128 are the same in both code pages and pass unchanged.
// - `char_to_oem`: a character that code page 437 holds becomes its OEM byte; an accented letter it lacks
//   becomes its base letter (as the system's best fit does); anything else becomes '?'.
// - `oem_to_char`: an OEM byte whose character Windows-1252 holds becomes that byte; line and box drawing
//   becomes '-', '|' or '+', shades and blocks '#', Greek letters and symbols their nearest Latin letter or
//   sign; anything else '?'.
// - `cp437_to_unicode` gives the code point of each OEM byte (the table itself).
#include <string>
#include <string_view>

namespace plat {

char32_t cp437_to_unicode(unsigned char oem);
unsigned char char_to_oem(unsigned char ansi);
unsigned char oem_to_char(unsigned char oem);
std::string char_to_oem(std::string_view ansi);
std::string oem_to_char(std::string_view oem);

}  // namespace plat
