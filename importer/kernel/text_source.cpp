#include "importer/kernel/text_source.h"

#include "importer/kernel/import_state.h"
#include "importer/kernel/streams.h"
#include "platform/text/codepage.h"

#include <algorithm>
#include <string_view>

namespace qx::imp {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigMark = "\xFE\xFF";

bool starts_with(std::string_view bytes, std::string_view mark)
{
    return bytes.substr(0, mark.size()) == mark;
}

// One character into the glossary's text; false for a NUL, which no text holds.
bool append_character(char32_t code_point, std::string& out, std::size_t& unheld)
{
    if (code_point == 0)
        return false;
    unsigned char byte = 0;
    if (plat::unicode_to_cp1252(code_point, byte)) {
        out += static_cast<char>(byte);
    } else {
        out += '?';
        ++unheld;
    }
    return true;
}

bool from_utf16(std::string_view bytes, bool big_endian, std::string& out, std::size_t& unheld)
{
    if (bytes.size() % 2 != 0)
        return false;
    auto unit = [&bytes, big_endian](std::size_t at) {
        const auto first = static_cast<unsigned char>(bytes[at]);
        const auto second = static_cast<unsigned char>(bytes[at + 1]);
        return static_cast<char32_t>(big_endian ? (first << 8) | second : (second << 8) | first);
    };
    out.reserve(bytes.size() / 2);
    for (std::size_t at = 0; at < bytes.size(); at += 2) {
        char32_t code_point = unit(at);
        if (code_point >= 0xDC00 && code_point <= 0xDFFF)
            return false;
        if (code_point >= 0xD800 && code_point <= 0xDBFF) {
            if (at + 4 > bytes.size())
                return false;
            const char32_t low = unit(at + 2);
            if (low < 0xDC00 || low > 0xDFFF)
                return false;
            code_point = 0x10000 + ((code_point - 0xD800) << 10) + (low - 0xDC00);
            at += 2;
        }
        if (!append_character(code_point, out, unheld))
            return false;
    }
    return true;
}

// False when the bytes are not UTF-8 (or hold a NUL).
bool from_utf8(std::string_view bytes, std::string& out, std::size_t& unheld)
{
    out.reserve(bytes.size());
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::size_t at = 0; at < bytes.size();) {
        char32_t code_point = 0;
        const int length = plat::decode_utf8(data + at, bytes.size() - at, code_point);
        if (length <= 0 || !append_character(code_point, out, unheld))
            return false;
        at += static_cast<std::size_t>(length);
    }
    return true;
}

}  // namespace

bool Make_Glossary_Text(std::string& bytes, std::size_t& unheld)
{
    std::string text;
    std::size_t lost = 0;
    const std::string_view all(bytes);
    if (starts_with(all, kUtf16LittleMark) || starts_with(all, kUtf16BigMark)) {
        if (!from_utf16(all.substr(2), starts_with(all, kUtf16BigMark), text, lost))
            return false;
    } else if (starts_with(all, kUtf8Mark)) {
        if (!from_utf8(all.substr(kUtf8Mark.size()), text, lost))
            return false;
    } else {
        if (all.find('\0') != std::string_view::npos)
            return false;
        // ASCII alone is the same in every one of them; a text that is not UTF-8 is the glossary's own (told
        // before anything is copied: most such lists are long and Windows-1252).
        const bool ascii = std::none_of(all.begin(), all.end(), [](char c) { return (c & 0x80) != 0; });
        if (ascii || !plat::valid_utf8(all) || !from_utf8(all, text, lost))
            return true;
    }
    bytes = std::move(text);
    unheld += lost;
    return true;
}

bool Has_Unicode_Mark(std::string_view bytes)
{
    return starts_with(bytes, kUtf8Mark) || starts_with(bytes, kUtf16LittleMark) || starts_with(bytes, kUtf16BigMark);
}

bool Make_Crlf_Line_Ends(std::string& bytes)
{
    const bool cr = bytes.find('\r') != std::string::npos;
    const bool lf = bytes.find('\n') != std::string::npos;
    if (cr == lf)
        return false;
    const char line_end = cr ? '\r' : '\n';
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 16);
    for (const char c : bytes) {
        if (c == line_end)
            text += "\r\n";
        else
            text += c;
    }
    bytes = std::move(text);
    return true;
}

bool Make_Glossary_Text(TTextStream& input, bool crlf_line_ends)
{
    std::string bytes(input.Bytes().substr(0, static_cast<std::size_t>(input.Get_Size())));
    std::size_t unheld = 0;
    if (!Make_Glossary_Text(bytes, unheld))
        return false;
    const bool recoded = bytes.size() != static_cast<std::size_t>(input.Get_Size()) ||
                         bytes != input.Bytes().substr(0, bytes.size());
    const bool broken = crlf_line_ends && Make_Crlf_Line_Ends(bytes);
    import_state().records.unheld_characters += unheld;
    if (recoded || broken) {
        input.Clear();
        input.Write(bytes);
    }
    input.Seek_To(0);
    return true;
}

}  // namespace qx::imp
