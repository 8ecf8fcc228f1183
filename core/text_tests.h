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

// Find_Clause_End forward through one text, with what it looks up for every character taken once for the whole
// walk: the clause index walks every long form of a glossary while it loads.
class ForwardClauseWalk {
public:
    explicit ForwardClauseWalk(std::string_view text);
    // As Find_Clause_End(text, true, position).
    ClauseWord Next(int& position) const;

private:
    std::string_view text_;
    const std::array<uint8_t, 256>& classes_;
};

}  // namespace qx
