#include "platform/richtext/rich_edit_file.h"

#include <fstream>
#include <iterator>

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
    bytes.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        bytes.clear();
        return false;
    }
    return true;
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
