#pragma once
// Word and sentence tests on 8-bit text that the clause index and the expansion engine share: tokens between
// blanks, abbreviations and clause ends.
#include <cstddef>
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

// Two-letter and three-letter abbreviations ("Dr", "Mr", "etc", ...), compared with case.
bool Is_Abbreviation_Word(std::string_view word);
// One letter A-Z or a-z.
bool Is_Single_Letter_Word(std::string_view word);
// The character at `index` (after stepping back over blanks when `skip_blanks`) is a full stop that ends a dotted
// abbreviation such as "e.g." or "U.S."; reaching the start of the text answers false.
bool Is_Dotted_Abbreviation(std::string_view text, int index, bool skip_blanks);

// The next word from `position` (moved past it): its start (past leading non-word characters) and end, and
// whether it ends a clause. Nothing is found at a pilcrow, at a token of one sentence mark or at the end.
struct ClauseWord {
    bool found = false;
    int start = 0;
    int end = 0;
    bool ends_clause = false;
};
ClauseWord Find_Clause_End(std::string_view text, bool forward, int& position);

}  // namespace qx
