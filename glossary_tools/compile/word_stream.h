#pragma once
// The compiler's view of its input text: a stream of tokens, words and runs of punctuation, cut by the
// character classes with the rules that keep a word whole: apostrophes inside words (don't), hyphens unless
// the option says they separate words, and the periods of single-letter abbreviations (U.S.A., J.) and of the
// titles Dr, Mr, Ms and Jr, so that they do not read as sentence ends.
//
// Contract:
// - The constructor reads the whole file (read-only; others may read it too). A file that cannot be opened
//   shows "Cannot open file <path>" captioned "Technical error: CreateFile failed" and sets error 6; one that
//   cannot be read shows the same text captioned "Technical error: CreateFileMapping failed" and sets error 6;
//   an empty file sets error 1 without a box. `Ready()` tells whether there is text to read.
// - `Next_Word` answers false at the end of the text. A word is at most 249 characters: a longer one ends with
//   '.' as its 249th character (the character read there is dropped) and the rest of it is the next word.
// - A punctuation token's text is its first character; the token takes every following character of class 5
//   or more (punctuation, quotes, symbols, blanks).
// - An e-mail address (name@host.domain) or a web address (scheme://..., www....) is a punctuation token: it
//   runs to the next blank, bracket or quote, and takes the punctuation after it as any punctuation token does.
// - `line_break_before` tells whether a line ends between the previous token and this one.
#include <cstdint>
#include <string>

namespace qx {

constexpr std::size_t kMaxCompileWord = 249;

class Buffered_words {
public:
    Buffered_words(const std::string& path, bool hyphens_separate);

    bool Ready() const { return ready_; }
    bool Next_Word();
    const std::string& Word_Text() const { return word_; }
    std::int64_t Stream_Size() const { return static_cast<std::int64_t>(data_.size()); }
    std::int64_t Stream_Position() const { return position_; }

    bool not_a_word = false;   // the last token is a run of punctuation
    bool is_a_word = false;
    bool comma = false;        // the punctuation token begins with ','
    bool hyphen = false;       // ... with '-' (only while hyphens separate words)
    std::int32_t word_position = 0;  // in its run of words: 1 after punctuation, 0 for punctuation
    std::int32_t token_count = 0;
    bool line_break_before = false;  // a line ends between the token before and this one

private:
    bool word_char_at(std::int64_t i) const;
    unsigned char at(std::int64_t i) const
    {
        return i >= 0 && i < Stream_Size() ? static_cast<unsigned char>(data_[static_cast<std::size_t>(i)]) : 0;
    }
    void period_rule();
    // Moves over the characters that a punctuation token takes (class 5 or more), noting a line break among them.
    bool skip_punctuation();  // whether a sentence ends in the run skipped
    // The end of the e-mail or web address that begins at `from` (a word character), else `from`.
    std::int64_t address_end(std::int64_t from) const;
    // Appends the character at the position and moves on; at the word's cap a '.' goes in instead and the word
    // ends (false).
    bool append_current();

    std::string data_;
    std::int64_t position_ = 0;
    std::string word_;
    bool hyphens_separate_;
    bool ready_ = false;
    bool line_break_pending_ = false;
};

}  // namespace qx
