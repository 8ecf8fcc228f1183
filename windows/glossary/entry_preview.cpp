/*
 * Finds a text in a rich edit's contents and selects it, forward from the selection or backward
 * before it. Preview_Search_In collects candidate positions with the edit's own find, which
 * honours case. The file-local whole_word_at then filters them when whole words are asked for. A
 * character counts as a word character when its class is below 4 and it is neither '_' nor '-'.
 */
#include "windows/glossary/entry_preview.h"

#include "core/text/letters.h"

#include <string>

namespace qx {

bool Preview_Word_Char(unsigned char c) { return c != '_' && c != '-' && class_of(c) < 4; }

namespace {

// An occurrence is rejected when a neighbour matches the word-ness of the pattern's end beside it.
// For example, "cat" in "concat" at 3 has 'n' before 'c', both word characters, so it is rejected.
// "-x" in "a-x" at 1 is kept, because 'a' is a word character and '-' is not.
bool whole_word_at(const std::string& text, std::string_view pattern, int position)
{
    const auto first = static_cast<unsigned char>(pattern.front());
    const auto last = static_cast<unsigned char>(pattern.back());
    const std::size_t end = static_cast<std::size_t>(position) + pattern.size();
    if (position > 0 &&
        Preview_Word_Char(static_cast<unsigned char>(text[static_cast<std::size_t>(position) - 1])) ==
            Preview_Word_Char(first))
        return false;
    if (end < text.size() && Preview_Word_Char(static_cast<unsigned char>(text[end])) == Preview_Word_Char(last))
        return false;
    return true;
}

}  // namespace

bool Preview_Search_In(RichEdit& edit, std::string_view pattern, bool forward, bool whole_words, bool ignore_case)
{
    // whole_word_at reads pattern.front() and back(), so an empty pattern must stop here.
    if (pattern.empty())
        return false;
    const std::string text = edit.text();
    const int length = static_cast<int>(text.size());
    const int start = edit.selection_start();
    const bool selected = edit.has_selection();
    const std::string wanted(pattern);
    FindOptions options;
    options.match_case = !ignore_case;
    auto acceptable = [&](int position) { return !whole_words || whole_word_at(text, pattern, position); };

    int found = -1;
    if (forward) {
        int from = selected ? edit.selection_end() : 0;
        while (from <= length) {
            const int position = edit.find(wanted, from, length, options);
            if (position < 0)
                break;
            if (acceptable(position)) {
                found = position;
                break;
            }
            from = position + 1;
        }
    } else {
        // Backward scans from 0 up to the selection start and keeps the last acceptable
        // occurrence. In "ab ab ab" with no selection, "ab" ends at 6.
        const int end = selected ? start : length;
        int from = 0;
        while (from <= end) {
            const int position = edit.find(wanted, from, end, options);
            if (position < 0)
                break;
            if (acceptable(position))
                found = position;
            from = position + 1;
        }
    }
    if (found < 0)
        return false;
    edit.set_selection(found, found + static_cast<int>(pattern.size()));
    return true;
}

}  // namespace qx
