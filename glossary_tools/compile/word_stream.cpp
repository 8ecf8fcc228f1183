#include "glossary_tools/compile/word_stream.h"

#include "core/text/letters.h"
#include "glossary_tools/compile/compile_state.h"
#include "platform/dialogs/message_box.h"
#include "platform/text/screen_text.h"

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qx {

namespace {

constexpr unsigned char kApostrophe = 0x27;
constexpr unsigned char kRightQuote = 0x92;
constexpr std::int64_t kLongestAddress = 256;

void open_failure(const std::string& path, const char* caption)
{
    plat::message_box(0, "Cannot open file " + plat::shown_name(path), caption, plat::MB_OK);
    Set_Compile_Error(kCompileCannotOpen);
}

bool starts_with_title(const std::string& word)
{
    if (word.size() < 2)
        return false;
    const char a = word[0];
    const char b = word[1];
    return (a == 'D' && b == 'r') || (a == 'M' && (b == 'r' || b == 's')) || (a == 'J' && b == 'r');
}

bool is_ascii_letter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Characters that close an address written inside a text: blanks, brackets and quotes.
bool ends_address(unsigned char c)
{
    return class_of(c) == kBlankClass || c == 0 || std::string_view("<>()[]{}\"'`|").find(static_cast<char>(c)) !=
                                                       std::string_view::npos;
}

}  // namespace

std::int64_t Buffered_words::address_end(std::int64_t from) const
{
    // Longer runs are no address; the bound keeps a text without blanks from being scanned again at each word.
    const std::int64_t size = std::min(Stream_Size(), from + kLongestAddress + 1);
    std::int64_t end = from;
    while (end < size && !ends_address(at(end)))
        ++end;
    if (end > from + kLongestAddress)
        return from;
    const std::string_view text(data_.data() + from, static_cast<std::size_t>(end - from));
    auto lower_starts = [&text](std::string_view prefix) {
        if (text.size() <= prefix.size())
            return false;
        for (std::size_t i = 0; i < prefix.size(); ++i)
            if (lower_char(static_cast<unsigned char>(text[i])) != static_cast<unsigned char>(prefix[i]))
                return false;
        return true;
    };
    const std::size_t scheme = text.find("://");
    const bool url = (scheme != std::string_view::npos && scheme > 0) || lower_starts("www.");
    // name@host.domain: letters on both sides of the "@" and a dot in the host.
    const std::size_t at_sign = text.find('@');
    const bool mail = at_sign != std::string_view::npos && at_sign > 0 &&
                      text.find('.', at_sign) != std::string_view::npos &&
                      is_word_char(static_cast<unsigned char>(text[at_sign - 1])) && at_sign + 1 < text.size() &&
                      is_word_char(static_cast<unsigned char>(text[at_sign + 1]));
    return url || mail ? end : from;
}

Buffered_words::Buffered_words(const std::string& path, bool hyphens_separate) : hyphens_separate_(hyphens_separate)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        open_failure(path, "Technical error: CreateFile failed");
        return;
    }
    // Reading the whole text at once stands in for a read-only mapping of the file.
    bool failed = false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        failed = true;
    } else {
        try {
            data_.reserve(static_cast<std::size_t>(st.st_size));
            char buffer[65536];
            for (;;) {
                const ssize_t got = ::read(fd, buffer, sizeof buffer);
                if (got < 0 && errno == EINTR)
                    continue;
                if (got < 0) {
                    failed = true;
                    break;
                }
                if (got == 0)
                    break;
                data_.append(buffer, static_cast<std::size_t>(got));
            }
        } catch (const std::bad_alloc&) {
            failed = true;
        }
    }
    ::close(fd);
    if (failed) {
        data_.clear();
        open_failure(path, "Technical error: CreateFileMapping failed");
        return;
    }
    if (data_.empty()) {
        Set_Compile_Error(kCompileNoWords);
        return;
    }
    ready_ = true;
}

bool Buffered_words::word_char_at(std::int64_t i) const
{
    const unsigned char c = at(i);
    if (c == '-')
        return !hyphens_separate_;
    if (c == kApostrophe || c == kRightQuote)
        return class_of(at(i - 1)) <= 3 && class_of(at(i + 1)) < kFirstSeparatorClass;
    return class_of(c) < kFirstSeparatorClass;
}

bool Buffered_words::append_current()
{
    if (word_.size() + 1 >= kMaxCompileWord) {
        word_.push_back('.');
        ++position_;
        return false;
    }
    word_.push_back(static_cast<char>(at(position_)));
    ++position_;
    return true;
}

void Buffered_words::period_rule()
{
    if (starts_with_title(word_)) {
        append_current();
        return;
    }
    if (word_.size() != 1 || !is_ascii_letter(static_cast<unsigned char>(word_[0])))
        return;
    // A single letter keeps its period and takes the letters and periods that follow (e.g. U.S.A.).
    if (!append_current())
        return;
    while (position_ < Stream_Size()) {
        const unsigned char c = at(position_);
        const bool take = word_char_at(position_) || (c == '.' && word_.back() != '.');
        if (!take || !append_current())
            return;
    }
}

bool Buffered_words::skip_punctuation()
{
    bool sentence_end = false;
    for (; position_ < Stream_Size() && class_of(at(position_)) >= kPunctuationClass; ++position_) {
        const unsigned char c = at(position_);
        line_break_pending_ = line_break_pending_ || c == '\n' || c == '\r';
        sentence_end = sentence_end || c == '.' || c == '!' || c == '?';
    }
    return sentence_end;
}

bool Buffered_words::Next_Word()
{
    const std::int64_t size = Stream_Size();
    if (!ready_ || position_ >= size - 1)
        return false;
    line_break_before = line_break_pending_;
    line_break_pending_ = false;
    while (class_of(at(position_)) == kBlankClass) {
        line_break_before = line_break_before || at(position_) == '\n' || at(position_) == '\r';
        if (++position_ >= size) {
            word_.clear();
            return false;
        }
    }
    const unsigned char first = at(position_);
    word_.assign(1, static_cast<char>(first));
    ++token_count;
    if (!word_char_at(position_)) {
        word_position = 0;
        not_a_word = true;
        is_a_word = false;
        ++position_;
        // A comma or a hyphen lets a phrase go on, unless a sentence ends in the same run of punctuation ("red,.",
        // or a document that ends in a comma before the next one's text).
        const bool sentence_end = skip_punctuation();
        comma = first == ',' && !sentence_end;
        hyphen = hyphens_separate_ && first == '-' && !sentence_end;
        return true;
    }
    const std::int64_t start = position_;
    ++word_position;
    not_a_word = false;
    is_a_word = true;
    comma = false;
    hyphen = false;
    ++position_;
    while (position_ < size && word_char_at(position_)) {
        if (!append_current())
            return true;
    }
    // An e-mail address or a web address is no text to abbreviate: the whole of it reads as punctuation, so that
    // it gives no words ("com", "www", "http") and no phrase runs through it. Only a word that stops at one of
    // their marks can begin one.
    if (position_ < size && (at(position_) == '@' || at(position_) == '.' || at(position_) == ':')) {
        if (const std::int64_t end = address_end(start); end > start) {
            word_position = 0;
            not_a_word = true;
            is_a_word = false;
            word_.resize(1);
            position_ = end;
            skip_punctuation();
            return true;
        }
    }
    if (position_ < size && at(position_) == '.')
        period_rule();
    return true;
}

}  // namespace qx
