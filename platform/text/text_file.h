#pragma once
// A plain text file as a person's editor takes it: its encoding and line ends found when it is read, so that a
// save writes it back the way it came; a new text follows the system's (UTF-8, LF).
//
// Contract:
// - `read_text_file` finds the format: a UTF-8 byte-order mark, or bytes that are UTF-8 throughout (ASCII is),
//   make it UTF-8 (with or without the mark); anything else is Windows-1252. The line end is the first one the
//   file has (CR LF, LF or a lone CR); a file without any takes LF. The text comes back as UTF-8 without the mark,
//   each line end a single LF.
// - `write_text_file` is its reverse: the UTF-8 text's line ends (CR LF, CR or LF) become the format's, the mark
//   goes back in front when there was one, and a Windows-1252 file gets its characters in that code page ('?'
//   for what it lacks).
#include <string>
#include <string_view>

namespace plat {

enum class TextEncoding { utf8, utf8_with_mark, windows_1252 };

struct TextFileFormat {
    TextEncoding encoding = TextEncoding::utf8;
    std::string line_end = "\n";
    bool operator==(const TextFileFormat&) const = default;
};

std::string read_text_file(std::string_view bytes, TextFileFormat& format);
std::string write_text_file(std::string_view utf8, const TextFileFormat& format);

}  // namespace plat
