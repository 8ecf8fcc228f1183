#pragma once
// Counting control words in RTF text, the measure by which document counting reads a rich edit's formatting
// (hard returns, tabs, bold, indents, font changes).
//
// Contract: every backslash that has a character after it starts a candidate; it counts when the characters
// after the backslash are `word` (case-sensitive) and the character right after the word is a space, a
// backslash, "{" or "}". So for "b", "\b " and "\b\i" count while "\b0", "\bullet" and a word at the very end
// of the text do not, and "\pard" does not count for "par". A sequence such as "'b7\tab" is counted with
// count_sequence (plain, non-overlapping occurrences).
#include <string_view>

namespace plat {

int count_control_word(std::string_view word, std::string_view rtf);
int count_sequence(std::string_view sequence, std::string_view rtf);

}  // namespace plat
