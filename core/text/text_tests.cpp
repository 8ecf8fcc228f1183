/*
 * Scans 8-bit text token by token and answers word and sentence questions: where a token lies,
 * whether a word is an abbreviation, in capitals or a path, and where a clause ends. scan_token
 * and find_clause_end are templates on direction that take the class table once per call.
 * Scan_Token and Find_Clause_End fetch letters().char_class and dispatch to them. find_clause_end
 * calls scan_token repeatedly, skipping tokens without word characters, until it meets a word, a
 * lone punctuation token, a line break or the end. ClauseBytes reduces the same class tests to one
 * flag byte per character, read from the table as it stands at construction.
 */
#include "core/text/text_tests.h"

#include "core/text/letters.h"
#include "core/text/text_routines.h"

#include <array>
#include <cstdint>

namespace qx {

namespace {

inline unsigned char at(std::string_view text, int i)
{
    return static_cast<unsigned char>(text[static_cast<size_t>(i)]);
}

inline bool ends_token(unsigned char c)
{
    return c == 0 || c == '\t' || c == ' ' || c == static_cast<unsigned char>(kPilcrow);
}

}  // namespace

namespace {

// Scan_Token in one direction, with the class table looked up by the caller: a clause index reads every character
// of every long form through here.
template <bool kForward>
inline Token scan_token(std::string_view text, const std::array<uint8_t, 256>& classes, int& position)
{
    Token token;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const int length = static_cast<int>(text.size());
    constexpr int step = kForward ? 1 : -1;
    int p = position;
    // Running off either end leaves position at -1 or at the length, so a caller's loop can see
    // that it has left the text.
    while (p >= 0 && p < length && (s[p] == ' ' || s[p] == '\t'))
        p += step;
    if (p < 0 || p >= length) {
        position = p < 0 ? -1 : length;
        return token;
    }
    if (s[p] == static_cast<unsigned char>(kPilcrow) || s[p] == 0) {
        // A line break ends the scan; a stray NUL is stepped over the same way so the walk always advances.
        position = p + step;
        return token;
    }
    const int begin = p;
    bool word_chars = false;
    while (p >= 0 && p < length && !ends_token(s[p])) {
        const unsigned char c = s[p];
        if (classes[c] < kFirstSeparatorClass && c != '-' && c != '_')
            word_chars = true;
        p += step;
    }
    token.found = true;
    // Scanning backward from 4 in "ab cd", p stops on the space at 2, which gives first 3 and last
    // 4 and leaves position at 2.
    token.first = kForward ? begin : p + 1;
    token.last = kForward ? p - 1 : begin;
    token.no_word_chars = !word_chars;
    position = p;
    return token;
}

}  // namespace

Token Scan_Token(std::string_view text, bool forward, int& position)
{
    const auto& classes = letters().char_class;
    return forward ? scan_token<true>(text, classes, position) : scan_token<false>(text, classes, position);
}

TextRun Last_Token(std::string_view text, TokenMode mode)
{
    const int length = static_cast<int>(text.size());
    int start = length;
    // In kToBlank mode only class 12 stops the walk, so punctuation stays in the run; in word mode
    // any separator class stops it.
    if (mode == TokenMode::kToBlank)
        while (start > 0 && class_of(at(text, start - 1)) != kBlankClass)
            --start;
    else
        while (start > 0 && is_word_char(at(text, start - 1)))
            --start;
    return {start, length - start};
}

bool Text_Ends_With(std::string_view text, int last_index, std::string_view pattern)
{
    if (last_index < 0 || last_index >= static_cast<int>(text.size()))
        return false;
    // last_index selects a prefix of the text, so the pattern must end exactly at that character.
    return text.substr(0, static_cast<size_t>(last_index) + 1).ends_with(pattern);
}

bool Is_Abbreviation_Word(std::string_view word)
{
    static constexpr std::string_view kAbbreviations[] = {"Dr", "Jr", "Mr", "Ms", "al", "cf", "vs", "Mrs", "etc"};
    for (std::string_view a : kAbbreviations)
        if (word == a)
            return true;
    return false;
}

bool Is_Single_Letter_Word(std::string_view word)
{
    if (word.size() != 1)
        return false;
    const char c = word[0];
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool Is_Dotted_Abbreviation(std::string_view text, int index, bool skip_blanks)
{
    if (index < 0 || index >= static_cast<int>(text.size()))
        return false;
    int i = index;
    if (skip_blanks)
        while (i >= 0 && class_of(at(text, i)) == kBlankClass)
            --i;
    if (i < 0 || at(text, i) != '.')
        return false;
    bool letter_met = false;
    // The run before the stop must hold a letter-class character, and the character just before
    // the run must be another full stop. Running off the start answers false.
    for (--i; i >= 0 && is_word_char(at(text, i)); --i) {
        const uint8_t cl = class_of(at(text, i));
        if (cl == kAccentedClass || cl == kLetterClass)
            letter_met = true;
    }
    return i >= 0 && letter_met && at(text, i) == '.';
}

bool Is_All_Caps_Word(std::string_view word)
{
    int counted = 0;
    for (const char ch : word) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (is_lower_letter(c))
            return false;
        // Digits, '-' and '_' are neither counted nor refused: "A1" counts one and fails, while
        // "AB-12" counts two.
        if (!(c >= '0' && c <= '9') && c != '-' && c != '_')
            ++counted;
    }
    return counted >= 2;
}

bool Is_Url_Or_Path(std::string_view text)
{
    const TextRun run = Last_Token(text, TokenMode::kToBlank);
    // Only the run after the last white space is searched, so an empty run finds no mark.
    const std::string_view token = text.substr(static_cast<size_t>(run.start));
    for (std::string_view mark : {":\\", ":/", "www", "http", "ftp", "@"})
        if (token.find(mark) != std::string_view::npos)
            return true;
    return false;
}

bool No_Caps_After_Dot(std::string_view text)
{
    const int last = static_cast<int>(text.size()) - 1;
    // The leading space in " cf. " and " vs. " requires a blank before the abbreviation.
    return Text_Ends_With(text, last, " cf. ") || Text_Ends_With(text, last, " vs. ") ||
           Is_Dotted_Abbreviation(text, last, true) || Is_Url_Or_Path(text);
}

namespace {

template <bool kForward>
ClauseWord find_clause_end(std::string_view text, const std::array<uint8_t, 256>& classes, int& position)
{
    ClauseWord word;
    for (;;) {
        const Token token = scan_token<kForward>(text, classes, position);
        if (!token.found)
            return word;
        // A token that is a single punctuation-class character stops the search with nothing
        // found. Any other token without word characters is skipped, and the scan goes on.
        if (token.no_word_chars) {
            if (token.first == token.last && classes[at(text, token.first)] == kPunctuationClass)
                return word;
            continue;
        }
        int start = token.first;
        // Leading separator-class characters are dropped from the word, but the token's last
        // character always remains.
        while (start < token.last && classes[at(text, start)] >= kFirstSeparatorClass)
            ++start;
        word.found = true;
        word.start = start;
        word.end = token.last;
        const unsigned char last = at(text, token.last);
        // A full stop after a single letter, a listed abbreviation or a dotted abbreviation
        // returns the word without ends_clause: "Dr." ends no clause, while "done." does.
        if (last == '.') {
            const std::string_view before = text.substr(static_cast<size_t>(start), static_cast<size_t>(token.last - start));
            if (Is_Single_Letter_Word(before) || Is_Abbreviation_Word(before) ||
                Is_Dotted_Abbreviation(text, token.last, false))
                return word;
        }
        if (last == '!' || last == '.' || last == ':' || last == ';' || last == '?') {
            word.ends_clause = true;
            // Trailing punctuation-class characters are trimmed, stopping at start so the word
            // keeps at least one character.
            while (word.end > word.start && classes[at(text, word.end)] == kPunctuationClass)
                --word.end;
        }
        return word;
    }
}

}  // namespace

ClauseWord Find_Clause_End(std::string_view text, bool forward, int& position)
{
    const auto& classes = letters().char_class;
    return forward ? find_clause_end<true>(text, classes, position) : find_clause_end<false>(text, classes, position);
}

// Each flag reproduces one test that scan_token and find_clause_end make on the class table.
// ForwardClauseWalk therefore matches Find_Clause_End only while the table is unchanged after
// construction.
ClauseBytes::ClauseBytes()
{
    const auto& classes = letters().char_class;
    for (int c = 0; c < 256; ++c) {
        const auto ch = static_cast<unsigned char>(c);
        uint8_t f = 0;
        if (ends_token(ch))
            f |= kEndsToken;
        if (ch == ' ' || ch == '\t')
            f |= kBlank;
        if (classes[ch] < kFirstSeparatorClass && ch != '-' && ch != '_')
            f |= kWordChar;
        if (classes[ch] >= kFirstSeparatorClass)
            f |= kSeparator;
        if (classes[ch] == kPunctuationClass)
            f |= kPunctuation;
        flags_[ch] = f;
    }
}

}  // namespace qx
