#pragma once
// Converters of two DOS-era abbreviation formats: Flash Forward files (".ff1") and QuickScript files (".at1"),
// which share one layout and the shared conversion run, and PRD+ files (".pp2"), OEM text read by blocks with a
// run of their own.
//
// Contract:
// - Flash Forward: a header of 512 bytes (a shorter file is refused: "Incorrect file format. Conversion
//   failed."); records from byte 512, each found by searching byte by byte for its nine header bytes (byte 0
//   below 10; 1, 2 zero; 3, 4 the expansion's length L, at most 31,917; 5 the short form's length S, below 56;
//   6, 7, 8 zero). A byte that breaks the pattern is passed over and the search starts again at the next byte;
//   the bytes passed over (up to a header or to the end) are a damaged place, named by where they start. Then L
//   bytes of expansion (LF dropped, CR a line break, 0x1F and a byte k the key Ctrl with the character k + 96,
//   0xFF and the byte after it dropped) and S bytes of short form; a record whose texts hold a NUL byte
//   (other than the second byte of a pair) is damaged and left out, named by its header's place. An expansion
//   with a key is a command text. The input ending inside a record's bytes is a loss. The header has no mark of
//   the format: a file without a whole record of text (its header alone, zeros or a letter of 512 bytes and
//   more), or with more damaged places than whole records, is refused as no file of the format
//   (conversion_run.h); a record of no text at all is none.
// - PRD+: a 6-byte header starting with "PSI" (shorter: "Improper file format"; else "Not a PRD file."), then
//   entries: a byte S (0 ends the list), S bytes of short form, a 2-byte length L and L bytes of expansion. An
//   entry whose short form or expansion starts with "{" or "%" is skipped. Expansions lose their trailing
//   spaces, come from the OEM code page, and each 0xA0 of the result is a line break. With
//   `Keep_Abbreviations` the short form loses its trailing spaces, ends at its first character below 32 or
//   0x88 after the first (a first such character is "0") and keeps its folded "-", "0"-"9", "_" and "a"-"z"
//   (at most 63); the entry is then a phrase under it. Without the flag the usual entry rules apply. A read that
//   fails (a block cut short by the end, or longer than a block may be) writes nothing. The header alone, or with
//   the zero byte that ends the list, is an empty list; any other file without a whole entry is refused by the
//   conversion run's rule ("Not a PRD file." and why).
#include "importer/kernel/conversion_run.h"

#include <string>
#include <string_view>

namespace qx::imp {

ConversionResult Convert_Flash_Forward_File(const std::string& source, const std::string& target);
ConversionResult Convert_PRD_File(const std::string& source, const std::string& target);

// The short form of a PRD+ entry as kept with `Keep_Abbreviations`.
std::string PRD_Short_Form(std::string_view raw);
// The same into `short_form` (emptied first), whose room is kept from one entry to the next.
void PRD_Short_Form(std::string_view raw, std::string& short_form);

}  // namespace qx::imp
