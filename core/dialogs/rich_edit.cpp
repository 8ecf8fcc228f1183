/*
 * Implements the search shared by every rich edit, and the selection editing of the plain-text
 * TextRichEdit. Find_Text scans position by position and compares bytes with Windows-1252 case
 * folding. RichEdit::find runs it over text(), so an adapter only has to make text() hold one byte
 * per position.
 */
#include "core/dialogs/rich_edit.h"

#include "core/text/letters.h"

#include <algorithm>

namespace qx {
namespace {

// Letters and digits of Windows-1252: what a word break in the control stops at.
bool is_word_letter(unsigned char c)
{
    // Every code from 0xC0 up counts as a letter except the two excluded. Below that, a character
    // counts when it has a case partner or is one of the three listed codes.
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
        return true;
    if (c >= 0xC0)
        return c != 0xD7 && c != 0xF7;
    return lower_char(c) != c || upper_char(c) != c || c == 0xAA || c == 0xB5 || c == 0xBA;
}

bool same_char(unsigned char a, unsigned char b, bool match_case)
{
    return match_case ? a == b : lower_char(a) == lower_char(b);
}

}  // namespace

int Find_Text(std::string_view text, std::string_view pattern, int from, int to, const FindOptions& options)
{
    const int length = static_cast<int>(text.size());
    const int n = static_cast<int>(pattern.size());
    if (n == 0)
        return -1;
    if (to < 0 || to > length)
        to = length;
    // A brute-force scan: each start from max(from, 0) is tried while the whole pattern still ends
    // by `to`.
    for (int at = std::max(from, 0); at + n <= to; ++at) {
        bool equal = true;
        for (int i = 0; i < n && equal; ++i)
            equal = same_char(static_cast<unsigned char>(text[static_cast<size_t>(at + i)]),
                              static_cast<unsigned char>(pattern[static_cast<size_t>(i)]), options.match_case);
        if (!equal)
            continue;
        // Neighbours are checked against the whole text, not against `to`. Example: "scat"
        // searched for "cat" with whole word finds the match at 1 but rejects it because 's'
        // precedes it, so the result is -1.
        if (options.whole_word) {
            const bool joined_before = at > 0 && is_word_letter(static_cast<unsigned char>(text[at - 1]));
            const bool joined_after = at + n < length && is_word_letter(static_cast<unsigned char>(text[at + n]));
            if (joined_before || joined_after)
                continue;
        }
        return at;
    }
    return -1;
}

int RichEdit::find(const std::string& pattern, int from, int to, const FindOptions& options) const
{
    return Find_Text(text(), pattern, from, to, options);
}

void TextRichEdit::set_selection(int start, int end)
{
    const int length = static_cast<int>(text_.size());
    start_ = std::clamp(start, 0, length);
    // The end is clamped to at least the start, so a reversed pair collapses to a caret at the
    // start.
    end_ = std::clamp(end, start_, length);
}

void TextRichEdit::replace_selection(const std::string& text)
{
    text_.replace(static_cast<size_t>(start_), static_cast<size_t>(end_ - start_), text);
    // The caret ends just after the inserted text, with nothing selected.
    start_ = end_ = start_ + static_cast<int>(text.size());
}

}  // namespace qx
