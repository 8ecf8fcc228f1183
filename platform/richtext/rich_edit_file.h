#pragma once
// A file loaded into a rich edit in plain-text mode: its text is the file's bytes as they stand, so for an RTF
// file it is the RTF source (how count reports get the source of their templates).
//
// Contract: every CR LF, lone CR and lone LF becomes CR LF (the rich edit's line ends); nothing else changes.
// False, with the text emptied, when the file cannot be read.
#include <string>
#include <string_view>

namespace plat {

bool load_file_as_plain_text(const std::string& path, std::string& text);

// The file's bytes unchanged; false, with `bytes` emptied, when it cannot be read.
bool read_file_bytes(const std::string& path, std::string& bytes);

// Line ends as a rich edit gives them back: CR LF, lone CR and lone LF all become CR LF.
std::string with_crlf_line_ends(std::string_view text);

}  // namespace plat
