#include "importer/kernel/phrase_writer.h"

#include "core/collections/glossary_entry.h"
#include "core/glossary/glossary_line.h"
#include "importer/kernel/importer_boxes.h"

#include <algorithm>
#include <bit>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qx::imp {

namespace {

constexpr int kSelectedLines = 8;
constexpr int kPlainLinesAtMost = 5;
constexpr int kWriteThreshold = 1;

// Spaces and the characters after the last one, in one pass over the text.
struct Spacing {
    int spaces = 0;
    int last_word = 0;
};

#if !defined(__SSE2__)
// The spaces of a text, eight bytes at a time: a space is a zero byte of the word XORed with eight spaces, and a
// byte is zero exactly when adding 0x7F to its low seven bits leaves its high bit clear, as its own high bit is
// (no carry crosses into the next byte, so each byte is told apart). The flags, one a byte, add up in one
// multiplication.
int spaces_in(std::string_view text)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kLows = 0x7F7F7F7F7F7F7F7F;
    int spaces = 0;
    std::size_t at = 0;
    for (; at + 8 <= text.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + at, sizeof word);
        word ^= kOnes * ' ';
        const std::uint64_t zero_flags = ~(((word & kLows) + kLows) | word) & ~kLows;
        spaces += static_cast<int>(((zero_flags >> 7) * kOnes) >> 56);
    }
    // Branch-free: spaces fall anywhere in a text.
    for (; at < text.size(); ++at)
        spaces += text[at] == ' ';
    return spaces;
}

#endif

#if defined(__SSE2__)
// Sixteen 0xFF bytes after sixteen zeros: 16 bytes read from `16 - k` on keep all bytes but the first k.
constexpr std::array<unsigned char, 32> kFromByte = [] {
    std::array<unsigned char, 32> bytes{};
    for (std::size_t i = 16; i < bytes.size(); ++i)
        bytes[i] = 0xFF;
    return bytes;
}();
#endif

// `with_last_word`: the characters after the last space too (only selection asks for them). Where the machine
// compares 16 bytes at once, the text is read once in pieces of 16: the spaces of each are added up as bytes of
// one (in two sums that cannot overflow), and the last piece with a space tells where the last space is. No byte
// beyond the text is read: the last piece overlaps the one before, and a text shorter than a piece is gathered
// into one with zeros after it. (Made where it is called: the call would cost a good part of a line's count.)
[[gnu::always_inline]] inline Spacing spacing_of(std::string_view text, bool with_last_word)
{
    Spacing result;
#if defined(__SSE2__)
    const char* data = text.data();
    const std::size_t n = text.size();
    const __m128i blanks = _mm_set1_epi8(' ');
    const __m128i ones = _mm_set1_epi8(1);
    const __m128i zeros = _mm_setzero_si128();
    __m128i sums = zeros;
    unsigned last_flags = 0;  // the spaces of the last piece that has any, a bit each
    std::size_t last_from = 0;
    auto take = [&](__m128i spaces, std::size_t from) {
        sums = _mm_add_epi64(sums, _mm_sad_epu8(_mm_and_si128(spaces, ones), zeros));
        if (with_last_word) {
            const auto flags = static_cast<unsigned>(_mm_movemask_epi8(spaces));
            if (flags) {
                last_flags = flags;
                last_from = from;
            }
        }
    };
    std::size_t at = 0;
    for (; at + 16 <= n; at += 16)
        take(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at)), blanks), at);
    if (at < n) {
        if (n >= 16) {
            const std::size_t from = n - 16;
            const __m128i keep = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kFromByte.data() + 16 - (at - from)));
            take(_mm_and_si128(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from)), blanks),
                               keep),
                 from);
        } else {
            // Bytes 0 to 7, then 8 on: the last eight bytes moved down over those the first eight hold.
            std::uint64_t low = 0;
            std::uint64_t high = 0;
            if (n >= 8) {
                std::memcpy(&low, data, sizeof low);
                if (n > 8) {
                    std::memcpy(&high, data + n - 8, sizeof high);
                    high >>= 8 * (16 - n);
                }
            } else {
                for (std::size_t i = 0; i < n; ++i)
                    low |= std::uint64_t{static_cast<unsigned char>(data[i])} << (8 * i);
            }
            take(_mm_cmpeq_epi8(_mm_set_epi64x(static_cast<long long>(high), static_cast<long long>(low)), blanks),
                 0);
        }
    }
    result.spaces = _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
    if (with_last_word) {
        const std::size_t last = last_from + static_cast<std::size_t>(std::bit_width(last_flags)) - 1;
        result.last_word = static_cast<int>(last_flags ? n - last - 1 : n);
    }
#else
    result.spaces = spaces_in(text);
    if (!with_last_word)
        return result;
    const void* last = result.spaces ? ::memrchr(text.data(), ' ', text.size()) : nullptr;
    result.last_word = static_cast<int>(last ? text.data() + text.size() - static_cast<const char*>(last) - 1
                                             : text.size());
#endif
    return result;
}

constexpr std::size_t kDisplayFormLimit = 255;

// Only an expansion beginning with a blank, a chevron or a tag can be misread; core's writer decides those.
bool may_need_tags(std::string_view expansion)
{
    const unsigned char first = expansion.empty() ? 0 : static_cast<unsigned char>(expansion[0]);
    return first == ' ' || first == '\t' || first == kLeftChevron || first == '<';
}

}  // namespace

void Append_Right_Aligned(std::string& out, std::int64_t value, int width)
{
    char digits[24];
    const auto result = std::to_chars(std::begin(digits), std::end(digits), value);
    const int n = static_cast<int>(result.ptr - digits);
    if (n < width)
        out.append(static_cast<std::size_t>(width - n), ' ');
    out.append(digits, result.ptr);
}

namespace {

// "00" to "99", for writing two digits at a time.
constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// The digits of a number, the last at `end - 1`, over what stands there, two at a time from the last; gives where
// the first one is.
template <class Unsigned>
char* digits_ending_at(char* end, Unsigned value)
{
    while (value >= 100) {
        end -= 2;
        std::memcpy(end, &kDigitPairs[2 * (value % 100)], 2);
        value /= 100;
    }
    if (value >= 10) {
        end -= 2;
        std::memcpy(end, &kDigitPairs[2 * value], 2);
    } else {
        *--end = static_cast<char>('0' + value);
    }
    return end;
}

// The widest column a prefix gives a number.
constexpr int kWidestColumn = 8;

// Right-aligned in `width` columns, ending at `end`; gives where the number (or its blanks) begins. Up to
// kWidestColumn bytes before the number may be written over.
char* right_aligned(char* end, std::int64_t value, int width)
{
    if (value >= 0) {
        // The digits from the last, two at a time, straight into place (the common case, without a scratch
        // copy); the blanks of the widest column a phrase line has go before them at once, and only `width` of
        // them count.
        char* begin = digits_ending_at(end, static_cast<std::uint64_t>(value));
        std::memset(begin - kWidestColumn, ' ', kWidestColumn);
        for (char* column = end - width; column < begin - kWidestColumn; ++column)
            *column = ' ';
        return std::min(begin, end - width);
    }
    char digits[24];
    const auto result = std::to_chars(std::begin(digits), std::end(digits), value);
    const auto n = result.ptr - digits;
    char* begin = end - std::max<std::ptrdiff_t>(n, width);
    std::fill(begin, end - n, ' ');
    std::copy(digits, result.ptr, end - n);
    return begin;
}

// The room a prefix may take: braces, two numbers of at most 20 characters, a blank, and the blanks written
// before each number (right_aligned).
constexpr std::size_t kPrefixRoom = 64 + 2 * kWidestColumn;

// Built from the right, ending at `end`: "}", the weight, a blank when the weight fills its column, the count,
// "{". Gives where the prefix begins.
char* prefix_ending_at(char* end, std::int64_t count, std::int64_t weight, int count_width, int weight_width)
{
    char* p = end;
    *--p = '}';
    p = right_aligned(p, weight, weight_width);
    if (*p != ' ')
        *--p = ' ';  // the numbers never run together
    p = right_aligned(p, count, count_width);
    *--p = '{';
    return p;
}

void append_prefix(std::string& out, std::int64_t count, std::int64_t weight, int count_width, int weight_width)
{
    char text[kPrefixRoom];
    const char* begin = prefix_ending_at(text + sizeof text, count, weight, count_width, weight_width);
    out.append(begin, static_cast<std::size_t>(text + sizeof text - begin));
}

// The prefix of a phrase line, ending at `end`: the widths follow the count. (Made where it is called, as the
// line it begins is.)
[[gnu::always_inline]] inline char* phrase_prefix_ending_at(char* end, std::int64_t count, std::int64_t weight)
{
    weight = std::min(weight, kMaxWrittenWeight);
    if (count >= 0 && count < 10000 && weight >= 0 && weight < 100000) {
        // Most lines: both numbers within their columns (4 and 6, the weight's first one blank), twelve
        // characters in all, whose blanks are put down at once.
        char* begin = end - 12;
        std::memcpy(begin, "{          }", 12);
        digits_ending_at(end - 1, static_cast<std::uint32_t>(weight));
        digits_ending_at(end - 7, static_cast<std::uint32_t>(count));
        return begin;
    }
    return prefix_ending_at(end, count, weight, count >= 10000 ? 6 : 4, count >= 100000 ? 7 : 6);
}

void append_phrase_prefix(std::string& out, std::int64_t count, std::int64_t weight)
{
    char text[kPrefixRoom];
    const char* begin = phrase_prefix_ending_at(text + sizeof text, count, weight);
    out.append(begin, static_cast<std::size_t>(text + sizeof text - begin));
}

// The rest of a line whose prefix lies in `head` (of kHeadRoom bytes) from `begin` to `end`, at most kPrefixRoom
// into it: a blank, the short form (at most kMaxShortForm characters), TAB, the expansion and the line end. The
// common line is made in place behind its prefix and appended in one piece, its expansion too where that is
// short enough.
constexpr std::size_t kShortExpansion = 192;
constexpr std::size_t kHeadRoom = kPrefixRoom + 1 + kMaxShortForm + 1 + kShortExpansion + 2;

// (Made where it is called: a call per line costs more than the line's own work.)
[[gnu::always_inline]] inline void append_line(std::string& out, const char* begin, char* end,
                                               std::string_view short_form, std::string_view expansion)
{
    if (may_need_tags(expansion)) {
        out.append(begin, static_cast<std::size_t>(end - begin));
        out += ' ';
        Append_Entry_Tail(out, short_form, expansion);
        out.append("\r\n", 2);
        return;
    }
    *end++ = ' ';
    std::memcpy(end, short_form.data(), short_form.size());
    end += short_form.size();
    *end++ = '\t';
    if (expansion.size() <= kShortExpansion) {
        std::memcpy(end, expansion.data(), expansion.size());
        end += expansion.size();
        *end++ = '\r';
        *end++ = '\n';
        out.append(begin, static_cast<std::size_t>(end - begin));
        return;
    }
    out.append(begin, static_cast<std::size_t>(end - begin));
    out += expansion;
    out.append("\r\n", 2);
}

}  // namespace

void Append_Word_Line(std::string& out, std::int64_t count, char short_form, std::string_view expansion)
{
    char head[kHeadRoom];
    char* const end = head + kPrefixRoom;
    char* begin = end;
    *--begin = '}';
    begin = right_aligned(begin, count, 6);
    *--begin = '{';
    append_line(out, begin, end, std::string_view(&short_form, 1), expansion);
}

std::string Count_Weight_Prefix(std::int64_t count, int count_width, std::int64_t weight, int weight_width)
{
    std::string out;
    append_prefix(out, count, weight, count_width, weight_width);
    return out;
}

std::string Phrase_Prefix(std::int64_t count, std::int64_t weight)
{
    std::string out;
    append_phrase_prefix(out, count, weight);
    return out;
}

int Spaces_In(std::string_view text) { return spacing_of(text, false).spaces; }

void Append_Entry_Tail(std::string& out, std::string_view short_form, std::string_view expansion)
{
    if (may_need_tags(expansion)) {
        // A formatted entry carries its display form in chevrons before its rich text: written as a display form
        // it reads back as one, where as part of a plain expansion it would be tagged away.
        const std::size_t rich = expansion.substr(0, kDisplayFormLimit + 6).find("{\\rtf", 1);
        if (static_cast<unsigned char>(expansion[0]) == kLeftChevron && rich != std::string_view::npos &&
            rich <= kDisplayFormLimit && static_cast<unsigned char>(expansion[rich - 1]) == kRightChevron)
            out += Format_Glossary_Line("", short_form, expansion.substr(0, rich), expansion.substr(rich));
        else
            out += Format_Glossary_Line("", short_form, "", expansion);
        return;
    }
    out += short_form;
    out += '\t';
    out += expansion;
}

// --- Line_stack --------------------------------------------------------------------------------------------

Line_stack::Line_stack(QX_MemoryStream& stream, bool condense) : stream_(stream), condense_(condense) {}

void Line_stack::Push(std::string_view expansion, std::int32_t count, std::string_view short_form)
{
    const std::string_view key = short_form.substr(0, 2);
    // At most two characters: compared where they lie, without a call.
    const bool same_key = key.size() == key_size_ && (key_size_ < 1 || key[0] == key_[0]) &&
                          (key_size_ < 2 || key[1] == key_[1]);
    if (!same_key) {
        flush();
        key_size_ = key.size();
        std::copy(key.begin(), key.end(), key_);
    }
    // A condensed group is not selected from: the last word's length is not needed there.
    const Spacing spacing = spacing_of(expansion, !condense_);
    // Made where it stays: a record put together aside and then copied is read back in pieces other than those
    // it was written in, which stalls the copy.
    Line& line = lines_.emplace_back();
    line.expansion = expansion;
    line.words = std::min(spacing.spaces + 1, kMaxPhraseWords);
    line.count = count;
    line.last_word = spacing.last_word;
    line.letters = static_cast<int>(expansion.size()) - spacing.spaces;
    line.short_form = short_form.substr(0, static_cast<std::size_t>(kMaxShortForm));
}

void Line_stack::Close()
{
    if (!lines_.empty())
        flush();
}

void Line_stack::flush()
{
    error_ = false;
    if (condense_) {
        weigh();
    } else {
        link();
        weigh_and_prune();
    }
    if (!error_) {
        // The group's lines are gathered in a buffer of the writer's own and written in one piece. Appended
        // straight to the stream's bytes they would save that copy, but then no large block is given back before
        // the next conversion, and the allocator went on mapping each large block afresh (every page of it
        // faulted in again) instead of keeping it for reuse: far dearer than the copy.
        text_.clear();
        if (condense_)
            write_condensed();
        else
            write_with_selection();
        stream_.Write(text_);
    }
    lines_.clear();
}

void Line_stack::link()
{
    // The phrases come in the order of their expansions, so a line and the one on top of the stack mostly share a
    // long beginning and differ near the prefix's end: its last byte is compared first.
    auto begins_with = [](std::string_view text, std::string_view prefix) {
        return prefix.size() <= text.size() &&
               (prefix.empty() || (prefix.back() == text[prefix.size() - 1] &&
                                   std::memcmp(text.data(), prefix.data(), prefix.size() - 1) == 0));
    };
    std::vector<int>& stack = stack_;
    stack.clear();
    for (int i = 0; i < static_cast<int>(lines_.size()); ++i) {
        Line& line = lines_[static_cast<std::size_t>(i)];
        while (!stack.empty() && !begins_with(line.expansion, lines_[static_cast<std::size_t>(stack.back())].expansion))
            stack.pop_back();
        if (!stack.empty()) {
            Line& parent = lines_[static_cast<std::size_t>(stack.back())];
            if (parent.count >= line.count)
                parent.count -= line.count;
            line.parent = stack.back();
            ++parent.children;
        }
        stack.push_back(i);
    }
}

void Line_stack::weigh(Line& line)
{
    const std::int64_t letters = line.letters;
    if (letters <= 5) {
        if (line.count > 0) {
            line.weight = line.count * letters;
        } else {
            if (line.words == 1)
                line.count = 1;
            line.weight = letters;
        }
    } else {
        if (line.count == 0 && line.words == 1)
            line.count = 1;
        line.weight = line.count * (letters - 5);
    }
}

void Line_stack::weigh()
{
    for (Line& line : lines_)
        weigh(line);
}

void Line_stack::weigh_and_prune()
{
    // A line credits only its ancestors, which come before it: each line is weighed as its turn comes, in the
    // same pass, and is never credited before it is weighed.
    auto at = [this](int index) -> Line& { return lines_[static_cast<std::size_t>(index)]; };
    for (int i = 0; i < static_cast<int>(lines_.size()); ++i) {
        weigh(at(i));
        const Line& line = at(i);
        if (line.words <= 3 || line.count <= 0 || line.parent < 0 || at(line.parent).words < 3)
            continue;
        if (line.words >= kMaxPhraseWords) {
            error_ = true;
            QuietMessageBox(0, "An error was found in the glossary.\r\nThe faulty part was deleted",
                            "Importer - Condense", plat::MB_OK | plat::MB_ICONEXCLAMATION);
            return;
        }
        // Ancestors by word count; a prefix never has more words than the phrase it begins.
        std::vector<int> ancestor(static_cast<std::size_t>(line.words) + 1, -1);
        int credited = -1;
        int p = line.parent;
        ancestor[static_cast<std::size_t>(at(p).words)] = p;
        for (;;) {
            if (at(p).count > 0 || at(p).children > 1) {
                credited = p;
                at(p).weight += line.weight;
            }
            if (at(p).parent < 0)
                break;
            p = at(p).parent;
            const int words = at(p).words;
            if (words < 2 || words > kMaxPhraseWords)
                break;
            ancestor[static_cast<std::size_t>(words)] = p;
            if (words <= 3)
                break;
        }
        if (credited >= 0 && credited <= 3)
            continue;  // a line among the group's first four took the credit
        const int three = ancestor[3];
        const int four = ancestor[4];
        int target = p;
        if (three >= 0 && four >= 0)
            target = at(three).last_word >= 4 || at(four).last_word <= at(three).last_word ? three : four;
        else if (three >= 0)
            target = three;
        else if (four >= 0)
            target = four;
        if (target != credited)
            at(target).weight += line.weight;
        if (ancestor[2] >= 0)
            at(ancestor[2]).weight += line.weight;
    }
}

void Line_stack::select()
{
    // The candidates (lines of fewer than five words and some weight) are taken heaviest first, the earliest of
    // equal weights. Only the first few are ever taken, so one pass keeps those aside, in that order: a line goes
    // in only when heavier than the lightest kept (an earlier line of equal weight comes first). Should selection
    // go past them, the rest are searched for one at a time.
    constexpr std::size_t kKept = 2 * kSelectedLines;
    struct Candidate {
        std::int64_t weight;
        int index;
    };
    std::array<Candidate, kKept> first;
    std::size_t kept = 0;
    std::size_t candidates = 0;
    for (int i = 0; i < static_cast<int>(lines_.size()); ++i) {
        Line& line = lines_[static_cast<std::size_t>(i)];
        line.selected = false;
        line.candidate = line.words < 5 && line.weight > 0;
        if (!line.candidate)
            continue;
        ++candidates;
        if (kept == kKept && line.weight <= first[kKept - 1].weight)
            continue;
        std::size_t at = kept < kKept ? kept++ : kKept - 1;
        for (; at > 0 && first[at - 1].weight < line.weight; --at)
            first[at] = first[at - 1];
        first[at] = {line.weight, i};
    }
    std::size_t next = 0;
    auto next_candidate = [&]() -> Line* {
        if (next < kept)
            return &lines_[static_cast<std::size_t>(first[next++].index)];
        if (candidates == kept)
            return nullptr;
        Line* best = nullptr;
        for (Line& line : lines_)
            if (line.candidate && (!best || line.weight > best->weight))
                best = &line;
        return best;
    };
    int selected = 0;
    while (selected < kSelectedLines) {
        Line* const best = next_candidate();
        if (!best)
            return;
        Line& line = *best;
        line.candidate = false;
        bool take = true;
        if (line.words == 4) {
            const bool parent_selected = line.parent >= 0 && lines_[static_cast<std::size_t>(line.parent)].selected;
            take = !parent_selected || line.children > 1 || line.count > 0 || line.last_word >= 4;
        }
        if (take) {
            line.selected = true;
            ++selected;
        }
    }
}

void Line_stack::write_with_selection()
{
    const auto heavy = std::count_if(lines_.begin(), lines_.end(),
                                     [](const Line& line) { return line.weight >= kWriteThreshold; });
    if (heavy <= kPlainLinesAtMost) {
        for (const Line& line : lines_)
            if (line.weight >= kWriteThreshold)
                write_line(line);
        end_group();
        return;
    }
    select();
    for (const Line& line : lines_)
        if (line.selected)
            write_line(line);
    end_group();
    for (const Line& line : lines_)
        if (!line.selected)
            write_line(line);
    end_group();
}

void Line_stack::write_condensed()
{
    // By short-form length, group order within a length: one counting pass over the lengths (a short form is
    // held to kMaxShortForm characters), into room kept from group to group.
    constexpr std::size_t kLengths = static_cast<std::size_t>(kMaxShortForm) + 1;
    std::array<std::uint32_t, kLengths + 1> start{};
    for (const Line& line : lines_)
        if (line.short_form.size() >= 2)
            ++start[line.short_form.size() + 1];
    for (std::size_t length = 1; length <= kLengths; ++length)
        start[length] += start[length - 1];
    order_.resize(start[kLengths]);
    for (const Line& line : lines_)
        if (line.short_form.size() >= 2)
            order_[start[line.short_form.size()]++] = &line;
    for (const Line* line : order_)
        write_line(*line);
    end_group();
}

void Line_stack::write_line(const Line& line)
{
    char head[kHeadRoom];
    char* end = head + kPrefixRoom;
    append_line(text_, phrase_prefix_ending_at(end, line.count, line.weight), end, line.short_form, line.expansion);
}

// --- the program-wide writer -------------------------------------------------------------------------------

namespace {

// Made without code at start-up (so reaching it asks nothing, as a function's own would at every phrase).
std::unique_ptr<Line_stack> writer;

std::unique_ptr<Line_stack>& phrase_writer() { return writer; }

}  // namespace

void Open_Phrase_Writer(QX_MemoryStream& stream, bool condense)
{
    phrase_writer() = std::make_unique<Line_stack>(stream, condense);
}

void Push_Phrase_Line(std::string_view expansion, std::int32_t count, std::string_view short_form)
{
    if (Line_stack* stack = phrase_writer().get())
        stack->Push(expansion, count, short_form);
}

void Close_Phrase_Writer()
{
    if (phrase_writer()) {
        phrase_writer()->Close();
        phrase_writer().reset();
    }
}

}  // namespace qx::imp
