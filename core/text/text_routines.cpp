/*
 * Converts text between its three line-break forms and splices escaped plain text into rich text.
 * The in-place routines rewrite the caller's string with std::replace or erase-remove, and
 * Pilcrow_To_CrLf builds a new string. Insert_Text_Into_Rtf first finds the insertion point, then
 * escapes through escape_for_rtf, and it changes the rich text only when it answers true.
 */
#include "core/text/text_routines.h"

#include <algorithm>

namespace qx {

void Str_Set_Char(std::string& buffer, char c)
{
    buffer.assign(1, c);
}

void Str_Append_Char(std::string& buffer, char c)
{
    buffer.push_back(c);
}

void Cr_To_Pilcrow(std::string& text)
{
    std::replace(text.begin(), text.end(), '\r', kPilcrow);
}

void Pilcrow_To_Cr(std::string& text)
{
    std::replace(text.begin(), text.end(), kPilcrow, '\r');
}

void Strip_Lf(std::string& text)
{
    text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
}

void Strip_Cr_Lf(std::string& text)
{
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }),
               text.end());
}

std::string Pilcrow_To_CrLf(std::string_view source, bool extra)
{
    std::string out;
    // Each source character becomes at most two, and the extra CR LF after a final break adds two
    // more, so one allocation is enough.
    out.reserve(source.size() * 2 + 3);
    for (size_t i = 0; i < source.size(); ++i) {
        char c = source[i];
        if (c == '\r' || c == kPilcrow) {
            out += "\r\n";
            // With extra set, "ab¶" gives "ab\r\n\r\n"; a break anywhere else in the source gets
            // only one CR LF.
            if (extra && i + 1 == source.size())
                out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

namespace {

// A control word ends at the first character that is not a letter; a digit or '-' would be read as its
// parameter and a space as its delimiter, so these need a delimiter of their own.
bool runs_into_control_word(char next)
{
    return (next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z') || (next >= '0' && next <= '9') ||
           next == '-' || next == ' ';
}

std::string escape_for_rtf(std::string_view plain)
{
    std::string out;
    for (size_t i = 0; i < plain.size(); ++i) {
        char c = plain[i];
        if (c == '\t' || c == '\r') {
            out += c == '\t' ? "\\tab" : "\\par";
            // For "\tx" the output is "\tab x". Without the space the reader would take "\tabx" as
            // one control word.
            if (i + 1 < plain.size() && runs_into_control_word(plain[i + 1]))
                out += ' ';
        } else {
            if (c == '\\' || c == '{' || c == '}')
                out += '\\';
            out += c;
        }
    }
    return out;
}

}  // namespace

bool Insert_Text_Into_Rtf(std::string& rich_text, std::string_view plain_text)
{
    if (rich_text.find('}') == std::string::npos)
        return false;
    size_t space = rich_text.rfind(' ');
    size_t apostrophe = rich_text.rfind('\'');
    size_t from;
    if (space == std::string::npos)
        from = apostrophe;
    else if (apostrophe == std::string::npos)
        from = space;
    else
        from = std::max(space, apostrophe);
    if (from == std::string::npos)
        return false;
    size_t brace = rich_text.find('}', from);
    if (brace == std::string::npos)
        return false;
    size_t backslash = rich_text.find('\\', from);
    // A backslash after the closing brace is ignored, so the text never lands outside that group.
    size_t at = backslash < brace ? backslash : brace;
    // For example, rich text of 300 characters with at = 40 leaves a tail of 260, so nothing is
    // inserted.
    if (rich_text.size() - at > 255)
        return false;
    std::string escaped = escape_for_rtf(plain_text);
    if (escaped.size() >= 256)
        return false;
    rich_text.insert(at, escaped);
    return true;
}

}  // namespace qx
