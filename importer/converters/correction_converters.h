#pragma once
// Converters of the automatic-correction lists of word processors: AutoCorrect lists (".acl", read by
// autocorrect_list.h) and QuickCorrect files (".uwl", ".qcs"). Both run the shared conversion run
// (conversion_run.h) and make every accepted entry a phrase entry under the list's own short form, whatever
// `Keep_Abbreviations` says; that flag only chooses condensed or selected writing.
//
// Contract:
// - An entry is added when its short form (folded, only "-", "0"-"9", "_" and "a"-"z" kept) and its expansion
//   have 2 characters or more each and it passes `Passes_Spelling_Test`. Line breaks in an expansion become
//   pilcrows. An entry too short is counted among the records left out (a spelling correction left out by
//   request is not).
// - `Passes_Spelling_Test(s, e)` (short form and expansion lengths): always true while `Ignore_Spelling_Entries`
//   is clear; otherwise e must be at least s + 2, and for short forms of 7 characters or more at least s + 4.
//   Lists of corrections are mostly misspellings put right, which a glossary does not want.
// - AutoCorrect: a file shorter than its layout's header (`AutoCorrect_Header_Size`) is refused with the
//   bad-header message, as a file of no layout is; its header alone is an empty list. A list that breaks its
//   layout's rules ends there, since the format gives no other end: what was read before is written, and the
//   place is a damaged one, named ("byte 29, where the reading stopped"). A record whose name or value holds a
//   NUL byte (an 8-bit record counts its bytes, and may hold one) is damaged and left out, named by its place,
//   and the reading goes on. A list cut inside an entry is written with that loss.
// - Both are weighed by the conversion run's rule: a source without a whole record that is no empty list (the
//   header alone), or with more damaged places than whole records, is refused and nothing is written.
// - QuickCorrect: the file's bytes 1 to 3 are "WPC". Each entry is found at the next byte 1 (the byte after it
//   is skipped): a length byte n gives (n - 4) / 2 short-form characters when n is 4 or more, that number is below
//   55 and a zero byte follows (else the short form is empty and the entry is passed over); then a length byte
//   whose half is the number of expansion characters, a zero byte (else the expansion is empty) and the
//   characters. A character is a code and a character set (`QuickCorrect_Char`); one below 20 empties the
//   expansion. Once a short form of 2 characters is read, the input ending before its expansion is complete is
//   a loss. A short form field read whole is a record, also one the rules then leave out for its length.
#include "importer/kernel/conversion_run.h"

#include <cstddef>
#include <string>

namespace qx::imp {

ConversionResult Convert_AutoCorrect_File(const std::string& source, const std::string& target);
ConversionResult Convert_QuickCorrect_File(const std::string& source, const std::string& target);

bool Passes_Spelling_Test(std::size_t short_length, std::size_t expansion_length);

// The Windows-1252 character of a QuickCorrect character: for set 1 the set's table (0 above code 89), for any
// other set the code itself.
unsigned char QuickCorrect_Char(unsigned char code, unsigned char set);

}  // namespace qx::imp
