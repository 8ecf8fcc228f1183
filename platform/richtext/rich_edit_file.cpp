#include "platform/richtext/rich_edit_file.h"

#include "platform/files/files.h"

#include <optional>

namespace plat {

std::string with_crlf_line_ends(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

bool read_file_bytes(const std::string& path, std::string& bytes)
{
    // Regular files only, opened without waiting: a FIFO or a device put where a document was is no document.
    std::optional<std::string> read = read_whole_file(path);
    bytes = read ? std::move(*read) : std::string();
    return read.has_value();
}

bool load_file_as_plain_text(const std::string& path, std::string& text)
{
    std::string bytes;
    if (!read_file_bytes(path, bytes)) {
        text.clear();
        return false;
    }
    text = with_crlf_line_ends(bytes);
    return true;
}

}  // namespace plat
