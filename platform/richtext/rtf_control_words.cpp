/*
 * Counts RTF control words by jumping from backslash to backslash and checking both the word and
 * the single delimiter after it. Counts plain sequences with repeated find calls, where each
 * search resumes after the previous match, so matches never overlap.
 */
#include "platform/richtext/rtf_control_words.h"

namespace plat {

int count_control_word(std::string_view word, std::string_view rtf)
{
    if (word.empty())
        return 0;
    int count = 0;
    for (size_t i = rtf.find('\\'); i != std::string_view::npos && i + 1 < rtf.size(); i = rtf.find('\\', i + 1)) {
        // end indexes the delimiter. When end reaches the text's size, the word touches the end of
        // the text and cannot count.
        size_t end = i + 1 + word.size();
        // Most backslashes start some other word: the first letter settles them without a full compare.
        if (end >= rtf.size() || rtf[i + 1] != word[0] || rtf.compare(i + 1, word.size(), word) != 0)
            continue;
        char after = rtf[end];
        if (after == ' ' || after == '\\' || after == '{' || after == '}')
            ++count;
    }
    return count;
}

int count_sequence(std::string_view sequence, std::string_view rtf)
{
    if (sequence.empty())
        return 0;
    int count = 0;
    // Resuming at i + size keeps matches apart: "aaaa" holds "aa" twice (at 0 and 2), not three
    // times.
    for (size_t i = rtf.find(sequence); i != std::string_view::npos; i = rtf.find(sequence, i + sequence.size()))
        ++count;
    return count;
}

}  // namespace plat
