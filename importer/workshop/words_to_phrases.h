#pragma once
// Words to phrases: word entries are keyed by their first letter only; this pass gives each word a short form
// built from its letters (the first F letters and the last E), so that typing the short form expands to the word.
// A known prefix at the start of a word may stand for a short text of its own, and a known ending for one letter.
// The ABCZ conversion runs the two-word phrase pass and then this one.
//
// Contract:
// - Letters of a short form: "A"-"Z", "a"-"z", "0"-"9", folded; every other character is passed over.
// - `Find_Prefix(word, parts)`: of the patterns the word begins with (case kept), the longest, the first of equal
//   length; -1 for none. `Find_Ending(text, parts)`: likewise of the patterns whose first occurrence in the text
//   ends at its last character.
// - `Make_Front(word, F, prefixes, c)`: the prefix's short text when the word has a prefix (letters are then read
//   after the pattern), followed by the next F letters folded; c is the number of letters taken.
// - `Make_End(text, E, endings)`: nothing for E = 0; with an ending, up to E - 1 letters before it and then the
//   first character of the ending's short text (folded); without, the last E letters. Letters are taken from the
//   back, in their order.
// - `Word_Converter::Convert_Word(word)`: front + end part of the word from position c, where the end part loses
//   its first E - r characters when an ending of 2 or more characters leaves r < E characters between front and
//   ending, and is empty when r < 0. A short form that is not shorter than the word gives "". Short forms are
//   counted: in residual mode 1 a repeat gets the first digit of its number (1 for the first repeat), in mode 2
//   the letter a, b, c ... (none after z); mode 0 appends nothing.
// - `Convert_Words_To_Phrases(source, target, options)`: without keep words the word sections become phrase
//   sections ("[Phrases]" in place of "[Words]") holding the converted words; words without a shorter short form
//   go. With keep words the word lines stay as they are and the new phrases (prefix with both numbers, a blank,
//   short form, TAB, word) are written as a "[Phrases]" section before the next "[end]" or "[Include " line, or at
//   the end of the file. With `ask_residuals` the residual mode is asked first (closing the question gives 0).
//   Empty names do nothing. The result tells whether the target was written.
// - `Preview_Words_To_Phrases(source, view, F, E)`: no prefixes or endings, no counting, no frequency prefixes;
//   the end part is read from position F and loses its first E - (length - F) characters when length - F < E;
//   include lines are left out.
// - `Convert_To_Abcz(source, target)`: two-word phrases with 2 letters of each word, then the words with F = 3
//   and E = 1 in place. `Abcz_Not_Converted()` is the two-word pass's count of phrases it left alone.
// - `Lists_Failed_Box` (workshop_kit.h) when the pass's lists cannot be made.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace qx::imp {

// Index-aligned: the word part looked for, and what the short form gets for it.
struct WordParts {
    std::vector<std::string> patterns;
    std::vector<std::string> shorts;
};

struct WordsToPhrasesOptions {
    int front = 1;  // F, 1 to 4
    int end = 0;    // E, 0 to 3
    bool keep_words = false;
    WordParts prefixes;
    WordParts endings;
    bool ask_residuals = false;
};

bool Is_Short_Letter(unsigned char c);
int Find_Prefix(std::string_view word, const WordParts& prefixes);
int Find_Ending(std::string_view text, const WordParts& endings);
std::string Make_Front(std::string_view word, int front, const WordParts& prefixes, int& letters_taken);
std::string Make_End(std::string_view text, int end, const WordParts& endings);

class Word_Converter {
public:
    Word_Converter(int front, int end, const WordParts& prefixes, const WordParts& endings, int residual_mode);
    // The word's short form, "" when it gets none.
    std::string Convert_Word(std::string_view word);

private:
    int front_;
    int end_;
    const WordParts& prefixes_;
    const WordParts& endings_;
    int residual_mode_;
    std::map<std::string, int> counters_;
};

bool Convert_Words_To_Phrases(const std::string& source, const std::string& target,
                              const WordsToPhrasesOptions& options);
bool Preview_Words_To_Phrases(const std::string& source, const std::string& view_file, int front, int end);
bool Convert_To_Abcz(const std::string& source, const std::string& target);
int Abcz_Not_Converted();

}  // namespace qx::imp
