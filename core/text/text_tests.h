#pragma once
// Word and sentence tests on 8-bit text that the clause index and the expansion engine share: tokens between
// blanks, abbreviations and clause ends.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qx {

// One token found by Scan_Token: its first and last index in reading order.
struct Token {
    bool found = false;
    int first = 0;
    int last = 0;
    bool no_word_chars = false;  // holds no word character other than '-' and '_'
};

// From `position` (moved past what was scanned) skips TABs and spaces, staying within the text; a pilcrow is
// stepped over and ends the scan with nothing found; otherwise the token runs up to a NUL, TAB, space or pilcrow.
// Forward when `forward`, else backward.
Token Scan_Token(std::string_view text, bool forward, int& position);

// The trailing run of a text: up to the last white space (class 12), or the trailing word characters. An
// empty run (the text ends with white space, or with no word character) starts at the text's length.
enum class TokenMode { kToBlank = 0, kWordChars = -1 };
struct TextRun {
    int start = 0;
    int length = 0;
};
TextRun Last_Token(std::string_view text, TokenMode mode);

// The text up to and including `last_index` ends with the pattern, compared with case.
bool Text_Ends_With(std::string_view text, int last_index, std::string_view pattern);

// Two-letter and three-letter abbreviations ("Dr", "Mr", "etc", ...), compared with case.
bool Is_Abbreviation_Word(std::string_view word);
// One letter A-Z or a-z.
bool Is_Single_Letter_Word(std::string_view word);
// The character at `index` (after stepping back over blanks when `skip_blanks`) is a full stop that ends a dotted
// abbreviation such as "e.g." or "U.S."; reaching the start of the text answers false.
bool Is_Dotted_Abbreviation(std::string_view text, int index, bool skip_blanks);

// At least two characters other than digits, '-' and '_', and no lower-case letter: "USA", "AB-12", not "A1".
bool Is_All_Caps_Word(std::string_view word);

// The text's last run up to white space looks like a path or an address: it holds ":\", ":/", "www", "http"
// or "ftp" (with case), or an '@'.
bool Is_Url_Or_Path(std::string_view text);

// A full stop at the end of the text asks for no capital after it: the text ends with " cf. " or " vs. ", with
// a dotted abbreviation (blanks skipped), or with a path or address.
bool No_Caps_After_Dot(std::string_view text);

// The next word from `position` (moved past it): its start (past leading non-word characters) and end, and
// whether it ends a clause. Nothing is found at a pilcrow, at a token of one sentence mark or at the end.
struct ClauseWord {
    bool found = false;
    int start = 0;
    int end = 0;
    bool ends_clause = false;
};
ClauseWord Find_Clause_End(std::string_view text, bool forward, int& position);

// What a forward clause walk asks of each byte, taken from the class table once: the clause index walks every
// long form of a glossary while it loads, and one look-up per character answers all its questions.
class ClauseBytes {
public:
    static constexpr uint8_t kEndsToken = 1;    // NUL, TAB, space, pilcrow
    static constexpr uint8_t kBlank = 2;        // TAB, space
    static constexpr uint8_t kWordChar = 4;     // a word character other than '-' and '_'
    static constexpr uint8_t kSeparator = 8;    // not a word character
    static constexpr uint8_t kPunctuation = 16;

    // From the class table as it stands.
    ClauseBytes();
    uint8_t operator[](unsigned char c) const { return flags_[c]; }

private:
    std::array<uint8_t, 256> flags_{};
};

// Find_Clause_End forward through one text, reading each character once through a ClauseBytes table.
class ForwardClauseWalk {
public:
    ForwardClauseWalk(std::string_view text, const ClauseBytes& bytes)
        : text_(reinterpret_cast<const unsigned char*>(text.data())), length_(static_cast<int>(text.size())),
          view_(text), bytes_(bytes)
    {
    }

    // As Find_Clause_End(text, true, position).
    ClauseWord Next(int& position) const
    {
        ClauseWord word;
        int p = position;
        for (;;) {
            while (p < length_ && (bytes_[text_[p]] & ClauseBytes::kBlank))
                ++p;
            if (p >= length_) {
                position = length_;
                return word;
            }
            if (bytes_[text_[p]] & ClauseBytes::kEndsToken) {
                // A line break (or a stray NUL) ends the scan.
                position = p + 1;
                return word;
            }
            const int first = p;
            uint8_t seen = 0;
            for (; p < length_; ++p) {
                const uint8_t b = bytes_[text_[p]];
                if (b & ClauseBytes::kEndsToken)
                    break;
                seen |= b;
            }
            const int last = p - 1;
            if (!(seen & ClauseBytes::kWordChar)) {
                if (first == last && (bytes_[text_[first]] & ClauseBytes::kPunctuation)) {
                    position = p;
                    return word;
                }
                continue;
            }
            position = p;
            return word_of(first, last);
        }
    }

private:
    ClauseWord word_of(int first, int last) const;

    const unsigned char* text_;
    int length_;
    std::string_view view_;
    const ClauseBytes& bytes_;
};

// The word of a token that holds a word character: as find_clause_end makes it.
inline ClauseWord ForwardClauseWalk::word_of(int first, int last) const
{
    ClauseWord word;
    int start = first;
    while (start < last && (bytes_[text_[start]] & ClauseBytes::kSeparator))
        ++start;
    word.found = true;
    word.start = start;
    word.end = last;
    const unsigned char end_char = text_[last];
    if (end_char == '.') {
        const std::string_view before = view_.substr(static_cast<size_t>(start), static_cast<size_t>(last - start));
        if (Is_Single_Letter_Word(before) || Is_Abbreviation_Word(before) || Is_Dotted_Abbreviation(view_, last, false))
            return word;
    }
    if (end_char == '!' || end_char == '.' || end_char == ':' || end_char == ';' || end_char == '?') {
        word.ends_clause = true;
        while (word.end > word.start && (bytes_[text_[word.end]] & ClauseBytes::kPunctuation))
            --word.end;
    }
    return word;
}

}  // namespace qx
