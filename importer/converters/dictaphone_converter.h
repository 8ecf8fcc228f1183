#pragma once
// The converter of Dictaphone abbreviation files (".esp"). Their expansions carry formatting codes in braces,
// which become key commands, lists of alternatives for the dictation system's "Resolver" macro, which become
// separate entries under one short form, and calls of other macros, which the user has to rework by hand: such
// entries go to a supplemental glossary beside the target ("Med macros.glo" beside "Med.glo").
//
// Contract:
// - The file starts with "ESP" and a zero byte and holds its whole 112-byte header (else "Incorrect file
//   format. Conversion aborted.", and nothing is written); the header alone is an empty list. Records start at
//   byte 112: a 4-byte length R (little-endian) of the rest of the record, the short form and the expansion
//   (each zero-terminated), and R's remaining bytes, which are skipped.
// - The short form keeps its folded "-", "0"-"9", "_" and "a"-"z", at most 63. In the expansion a CR (with the
//   LF after it) and a lone LF are line breaks, and the byte 0x1E a hyphen.
// - A record whose R is shorter than its two texts is damaged: the reading stops there, and what was read before
//   is written as a conversion with losses, the damaged place named in the completion message. A file damaged or
//   cut short in its first record (an R of 0, or one past the end, a letter behind the header) holds no whole
//   record: it is refused by the conversion run's rule, and neither glossary is written.
// - Brace codes (`Translate_Dictaphone_Codes`), then resolver lists (`Split_Resolver_Lists`); an expansion in
//   which a code was translated is a command text ("{Command}" first), each of its alternatives too.
// - An expansion holding "{Macro:" goes to the supplemental glossary, any other to the target, both by the
//   entry rules of the conversion run (`Add_Read_Entry`). The supplemental glossary is always written, titled
//   with its own base name, together with the target (when either cannot be written, neither is), and the
//   completion message names both files.
#include "importer/kernel/conversion_run.h"

#include <string>
#include <string_view>
#include <vector>

namespace qx::imp {

ConversionResult Convert_Dictaphone_File(const std::string& source, const std::string& target);

// The supplemental glossary of a target: " macros" before its final extension, in its folder.
std::string Macro_Glossary_Name(const std::string& target);

// Brace groups, left to right: a group whose upper-cased text contains "BKSP", "BOLD" or "UNDERLINE" (tested in
// this order) becomes {BACKSPACE}, {Ctrl B} or {Ctrl U}; any other group, a group of more than 50 characters
// and a "{" without its "}" stay text. `translated` tells whether a code was made. A text that grows beyond
// the longest expansion a glossary takes is given back as soon as it does (longer than that, unfinished).
std::string Translate_Dictaphone_Codes(std::string_view text, bool& translated);
// The same into `out` (emptied first), whose room is kept from one text to the next.
void Translate_Dictaphone_Codes(std::string_view text, bool& translated, std::string& out);

// Splits the resolver lists of an expansion ("x@Left |x@Right | ?{Macro:"Resolver"}"): each marker and what
// follows it is dropped, then the list's "x@", and the alternatives after each "|" are taken from the end. The
// alternatives found are returned in that order (empty ones are not); what is left at the front stays in
// `expansion` as the first alternative.
std::vector<std::string> Split_Resolver_Lists(std::string& expansion);

}  // namespace qx::imp
