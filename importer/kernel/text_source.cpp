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

}  // namespace

bool Make_Glossary_Text(std::string& bytes, std::size_t& unheld)
{
    std::string text;
    std::size_t lost = 0;
    const std::string_view all(bytes);
    if (starts_with(all, kUtf16LittleMark) || starts_with(all, kUtf16BigMark)) {
        if (!plat::utf16_to_cp1252(all.substr(2), starts_with(all, kUtf16BigMark), text, lost))
            return false;
    } else if (starts_with(all, kUtf8Mark)) {
        if (!plat::utf8_text_to_cp1252(all.substr(kUtf8Mark.size()), text, lost))
            return false;
    } else {
        if (all.find('\0') != std::string_view::npos)
            return false;
        // ASCII alone is the same in every one of them; a text that is not UTF-8 is the glossary's own (told
        // before anything is copied: most such lists are long and Windows-1252).
        const bool ascii = std::none_of(all.begin(), all.end(), [](char c) { return (c & 0x80) != 0; });
        if (ascii || !plat::valid_utf8(all) || !plat::utf8_text_to_cp1252(all, text, lost))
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

bool Make_Crlf_Line_Ends(std::string& bytes, bool mixed)
{
    if (!mixed && bytes.find('\r') != std::string::npos && bytes.find('\n') != std::string::npos)
        return false;
    // Lists edited in more than one program end their lines in more than one way: each CR LF, lone CR and lone
    // LF ends a line alike.
    std::size_t lone = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        else if (bytes[i] == '\r' || bytes[i] == '\n')
            ++lone;
    }
    if (lone == 0)
        return false;
    std::string text;
    text.reserve(bytes.size() + lone);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            text += "\r\n";
            ++i;
        } else if (c == '\r' || c == '\n') {
            text += "\r\n";
        } else {
            text += c;
        }
    }
    bytes = std::move(text);
    return true;
}

bool Make_Glossary_Text(TTextStream& input, bool crlf_line_ends, bool mixed_line_ends)
{
    std::string bytes(input.Bytes().substr(0, static_cast<std::size_t>(input.Get_Size())));
    std::size_t unheld = 0;
    if (!Make_Glossary_Text(bytes, unheld))
        return false;
    const bool recoded = bytes.size() != static_cast<std::size_t>(input.Get_Size()) ||
                         bytes != input.Bytes().substr(0, bytes.size());
    const bool broken = crlf_line_ends && Make_Crlf_Line_Ends(bytes, mixed_line_ends);
    import_state().records.unheld_characters += unheld;
    if (recoded || broken) {
        input.Clear();
        input.Write(bytes);
    }
    input.Seek_To(0);
    return true;
}

}  // namespace qx::imp
