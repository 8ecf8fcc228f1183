/*
 * Keeps one UTF-8 string: Windows-1252 words are converted on the way in, names are taken as they
 * are when UTF-8, and ansi() converts the whole back to Windows-1252.
 */
#include "platform/text/screen_text.h"

#include "platform/text/codepage.h"

namespace plat {

ScreenText::ScreenText(std::string_view words) : utf8_(cp1252_to_utf8(words)) {}

ScreenText ScreenText::name(std::string_view path)
{
    ScreenText text;
    // Bytes that are not UTF-8 are read as Windows-1252, as path_for_display does.
    text.utf8_ = is_utf8(path) ? std::string(path) : cp1252_to_utf8(path);
    return text;
}

ScreenText& ScreenText::operator+=(const ScreenText& more)
{
    utf8_ += more.utf8_;
    return *this;
}

ScreenText& ScreenText::operator+=(std::string_view words)
{
    utf8_ += cp1252_to_utf8(words);
    return *this;
}

std::string ScreenText::ansi() const { return utf8_to_cp1252(utf8_); }

ScreenText ScreenText::prefix(std::size_t characters) const
{
    ScreenText text;
    text.utf8_ = std::string(utf8_prefix(utf8_, characters));
    return text;
}

std::size_t ScreenText::characters() const
{
    std::size_t n = 0;
    // Counts each byte that is not a 10xxxxxx continuation byte, so C3 A9 counts as one.
    for (char c : utf8_)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

ScreenText operator+(ScreenText text, const ScreenText& more) { return text += more; }
ScreenText operator+(ScreenText text, std::string_view words) { return text += words; }
ScreenText operator+(std::string_view words, const ScreenText& text) { return ScreenText(words) += text; }

}  // namespace plat
