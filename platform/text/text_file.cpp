/*
 * Reading finds the line end in the raw bytes, strips a UTF-8 mark, converts non-UTF-8 bytes from
 * Windows-1252 and makes each line end LF; writing undoes these steps from the TextFileFormat that
 * reading filled in.
 */
#include "platform/text/text_file.h"

#include "platform/text/codepage.h"

namespace plat {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Every CR LF, lone CR and lone LF of the text as `line_end`.
std::string with_line_ends(std::string_view text, std::string_view line_end)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            // A CR followed by LF is one line end, so "a\r\nb\rc" with "\n" becomes "a\nb\nc".
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out += line_end;
        } else {
            out += c;
        }
    }
    return out;
}

std::string first_line_end(std::string_view text)
{
    const std::size_t at = text.find_first_of("\r\n");
    // Only the first CR or LF decides; a text with neither takes LF.
    if (at == std::string_view::npos || text[at] == '\n')
        return "\n";
    return at + 1 < text.size() && text[at + 1] == '\n' ? "\r\n" : "\r";
}

}  // namespace

std::string read_text_file(std::string_view bytes, TextFileFormat& format)
{
    format = TextFileFormat{};
    format.line_end = first_line_end(bytes);
    // A file with the mark counts as UTF-8 without the rest being checked.
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        format.encoding = TextEncoding::utf8_with_mark;
        bytes.remove_prefix(kByteOrderMark.size());
    } else if (!is_utf8(bytes)) {
        format.encoding = TextEncoding::windows_1252;
    }
    // Line ends are unified before the Windows-1252 conversion; CR and LF are the same bytes in
    // both encodings.
    const std::string text = with_line_ends(bytes, "\n");
    return format.encoding == TextEncoding::windows_1252 ? cp1252_to_utf8(text) : text;
}

std::string write_text_file(std::string_view utf8, const TextFileFormat& format)
{
    const std::string text = with_line_ends(utf8, format.line_end);
    switch (format.encoding) {
    case TextEncoding::utf8_with_mark: return std::string(kByteOrderMark) + text;
    case TextEncoding::windows_1252: return utf8_to_cp1252(text);
    default: return text;
    }
}

}  // namespace plat
