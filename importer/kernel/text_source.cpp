/*
 * Turns a loaded text source into the Windows-1252 bytes a glossary holds and, on request, makes
 * its line ends CR LF. A byte order mark decides the decoding first; unmarked text is re-encoded
 * only when it has bytes above 127 and is valid UTF-8 throughout. The stream overload copies the
 * bytes up to the stream's size, runs both steps on the copy, and rewrites the stream only when
 * something changed. In every successful case it leaves the stream at position 0.
 */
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
    // Both UTF-16 orders share one converter; the flag passed on tells it whether the mark was
    // big-endian.
    if (starts_with(all, kUtf16LittleMark) || starts_with(all, kUtf16BigMark)) {
        if (!plat::utf16_to_cp1252(all.substr(2), starts_with(all, kUtf16BigMark), text, lost))
            return false;
    } else if (starts_with(all, kUtf8Mark)) {
        if (!plat::utf8_text_to_cp1252(all.substr(kUtf8Mark.size()), text, lost))
            return false;
    } else {
        // Only an unmarked text is checked for NUL here; UTF-16 holds NUL bytes in nearly every
        // character.
        if (all.find('\0') != std::string_view::npos)
            return false;
        // ASCII alone is the same in every one of them; a text that is not UTF-8 is the glossary's own (told
        // before anything is copied: most such lists are long and Windows-1252).
        const bool ascii = std::none_of(all.begin(), all.end(), [](char c) { return (c & 0x80) != 0; });
        // In each of the three cases the bytes stay untouched and the call still succeeds. Lost
        // characters are counted only when a conversion is used.
        if (ascii || !plat::valid_utf8(all) || !plat::utf8_text_to_cp1252(all, text, lost))
            return true;
    }
    bytes = std::move(text);
    // Added, not assigned, so one counter can collect several sources.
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
    // Equal means the text holds both kinds or neither, and in both cases there is nothing to
    // change.
    if (cr == lf)
        return false;
    // With LF alone, "a\nb" becomes "a\r\nb".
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
    // A size that runs ahead of the loaded bytes also counts as a change, so the stream is
    // rewritten then too.
    const bool recoded = bytes.size() != static_cast<std::size_t>(input.Get_Size()) ||
                         bytes != input.Bytes().substr(0, bytes.size());
    // The && keeps the line ends as they are unless the caller asked.
    const bool broken = crlf_line_ends && Make_Crlf_Line_Ends(bytes);
    import_state().records.unheld_characters += unheld;
    if (recoded || broken) {
        input.Clear();
        input.Write(bytes);
    }
    // The stream is rewound even when nothing was rewritten.
    input.Seek_To(0);
    return true;
}

}  // namespace qx::imp
