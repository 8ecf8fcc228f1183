#pragma once
// Three converters of foreign abbreviation files that are plain text: Abbreviate data files, SoftMed lists and
// DocQscribe lists. Each runs the shared conversion run (conversion_run.h) on (source file, target glossary);
// the caller sets `Keep_Abbreviations` first.
//
// Contract:
// - Abbreviate: the file starts with the 20 characters "Abbreviate Data File"; then come quoted pairs, the short
//   form and the expansion, with anything between and around them. Inside an expansion a CR is a line break (the
//   pilcrow) and the byte after it (the format's LF) is dropped.
// - SoftMed: lines of a short form, a space and the expansion up to the line's CR (the byte after it is dropped;
//   the last line may end without one). A line without a space yields nothing. The expansion loses its leading
//   spaces; its codes: "^" and a character is that key with Ctrl ("^p" is {Ctrl p}; a "^" that ends the text
//   stays a caret), backslash "t" a TAB, backslash "r" a line break; and only without a Ctrl code, backslash "b"
//   is {BACKSPACE}, or, without those either, each DEL (127). An expansion with a Ctrl or backspace code becomes a
//   command text ("{Command}" first).
// - DocQscribe: the file starts with "0", a space and a double quote; each line is a digit, a space, the quoted
//   short form, a separator, the quoted expansion and the line end (CR LF inside an expansion is one line break;
//   the last line may end without its line end).
// - All three are text (Text_Lines, conversion_run.h): UTF-8 and UTF-16 are read as such, lines may end with CR LF,
//   CR or LF alone, and a source holding a NUL byte is refused.
// - Short forms keep their folded "-", "0"-"9", "_" and "a"-"z" only, at most 63 of them.
// - The input ending inside an entry's fields loses that entry and makes the result "written with losses".
// - A source that yields no whole record (a quoted pair, a line with its short form, a DocQscribe line) is
//   refused as no file of the format (conversion_run.h), unless it is an empty list: the Abbreviate header with
//   nothing but blank lines after it, or a SoftMed file of blank lines. A DocQscribe file's header is its first
//   record's start: it has none.
#include "importer/kernel/conversion_run.h"

#include <string>
#include <string_view>

namespace qx::imp {

ConversionResult Convert_Abbreviate_File(const std::string& source, const std::string& target);
ConversionResult Convert_SoftMed_File(const std::string& source, const std::string& target);
ConversionResult Convert_DocQscribe_File(const std::string& source, const std::string& target);

// The SoftMed codes of one expansion (leading spaces already gone); `command` tells whether it became a command
// text.
std::string SoftMed_Expansion(std::string_view raw, bool& command);
// Whether the expansion holds any of those codes ("^", a backslash, DEL): without one it stays as it is.
bool Has_SoftMed_Codes(std::string_view raw);

}  // namespace qx::imp
