/*
 * Holds one glossary entry, folding its short form on construction, and defines the orders that
 * sort entries: plain, word and phrase. Each comparator is a chain of helpers, and each helper
 * returns 0 only to pass the decision to the next step. The pointer overloads wrap the key
 * comparators so that null entries sort first. The rest are text helpers used around entries:
 * clause-key order, the initials key for phrases, list-name checks and a case-blind prefix test.
 */
#include "core/collections/glossary_entry.h"

#include "core/text/letters.h"

#include <cstring>
#include <functional>

namespace qx {

namespace {

// Only 'A'-'Z' are changed; every other byte, including accented ones, comes back as it is.
inline unsigned char ascii_lower(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

inline unsigned char byte_at(std::string_view s, size_t i)
{
    return static_cast<unsigned char>(s[i]);
}

// The byte at i, or 0 past the end (the terminator of the original texts).
inline unsigned char byte_or_zero(std::string_view s, size_t i)
{
    // Lets the tail and two-letter loops walk past the shorter text, so "a" against "ab" compares
    // 0 with 'b' at index 1 and the shorter text sorts first.
    return i < s.size() ? byte_at(s, i) : 0;
}

// The result is reduced to -1, 0 or 1, so callers can return it directly or negate it, as the word
// order does for its tails.
int compare_bytes(std::string_view a, std::string_view b)
{
    const int r = a.compare(b);  // char_traits<char>::compare works as unsigned bytes
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// Step 1 of every entry order: a missing short form sorts first. Returns 0 when both have one.
int compare_missing_short(const PairKey& a, const PairKey& b)
{
    // This returns -1 when both are missing too. So when it answers 0, both short forms hold at
    // least one byte, and byte 0 can be read without a check.
    if (a.short_form.empty())
        return -1;
    if (b.short_form.empty())
        return 1;
    return 0;
}

// The tie-break that makes the plain and phrase orders never equal.
int never_equal(const PairKey& a, const PairKey& b)
{
    if (a.long_form.empty())
        return -1;
    if (b.long_form.empty())
        return 1;
    // Both have a long form: a wins in both argument orders, which is why `Strictly_Before` calls
    // the comparator twice.
    return -1;
}

int compare_numbers(int32_t a, int32_t b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Answers the first index whose byte, after folding, equals the already folded letter. For
// example, letter 'b' in "A Big Bag" gives 2.
size_t letter_position(std::string_view long_form, unsigned char folded_letter)
{
    const auto& fold = letters().fold;
    for (size_t i = 0; i < long_form.size(); ++i)
        if (fold[byte_at(long_form, i)] == folded_letter)
            return i;
    return std::string_view::npos;
}

template <class Compare>
int with_missing_entries(const pairT* a, const pairT* b, const Compare& compare)
{
    // Both null also answers -1, so a null a always comes first.
    if (!a)
        return -1;
    if (!b)
        return 1;
    return compare(a->key(), b->key());
}

}  // namespace

pairT::pairT(std::string short_form_, std::string long_form_, std::string display_form_, int32_t number_)
    : short_form(std::move(short_form_)),
      long_form(std::move(long_form_)),
      display_form(std::move(display_form_)),
      number(number_)
{
    // Only the short form is folded, in place and byte by byte through the letters table, so later
    // comparisons of short forms are raw byte compares.
    const auto& fold = letters().fold;
    for (char& c : short_form)
        c = static_cast<char>(fold[static_cast<unsigned char>(c)]);
}

size_t pairT::Letter_Position() const
{
    if (short_form.empty())
        return std::string::npos;
    // The first short-form byte is folded again, so an entry that was default-built and then
    // filled also matches.
    return letter_position(long_form, fold_char(static_cast<unsigned char>(short_form[0])));
}

int Compare_Pairs_Plain(const PairKey& a, const PairKey& b)
{
    if (int r = compare_missing_short(a, b))
        return r;
    if (int r = compare_bytes(a.short_form, b.short_form))
        return r;
    return never_equal(a, b);
}

int Compare_Word_Pairs(const PairKey& a, const PairKey& b)
{
    if (int r = compare_missing_short(a, b))
        return r;
    // Both short forms are non-empty here, guaranteed by the check above, and entries are grouped
    // by their first byte alone.
    const unsigned char la = byte_at(a.short_form, 0);
    const unsigned char lb = byte_at(b.short_form, 0);
    if (la != lb)
        return la < lb ? -1 : 1;

    // An entry without a long form (a search key) sorts before one that has a long form. When both
    // lack one, the file number decides.
    if (a.long_form.empty() || b.long_form.empty()) {
        if (!a.long_form.empty())
            return 1;
        if (!b.long_form.empty())
            return -1;
        return compare_numbers(a.number, b.number);
    }
    const auto& fold = letters().fold;
    const size_t pa = letter_position(a.long_form, fold[la]);
    const size_t pb = letter_position(b.long_form, fold[lb]);
    const bool has_a = pa != std::string_view::npos;
    const bool has_b = pb != std::string_view::npos;
    // Within a letter group, long forms that do not contain the letter come before those that do.
    if (has_a != has_b)
        return has_a ? 1 : -1;

    if (has_a) {
        const std::string_view ta = a.long_form.substr(pa);
        const std::string_view tb = b.long_form.substr(pb);
        // Compares the folded tails from the letter onward, reading byte 0 past each end. The loop
        // stops at the first difference, or once both tails are used up with no difference.
        for (size_t i = 0;; ++i) {
            const unsigned char ca = fold[byte_or_zero(ta, i)];
            const unsigned char cb = fold[byte_or_zero(tb, i)];
            if (ca != cb)
                return ca < cb ? -1 : 1;
            if (i >= ta.size() && i >= tb.size())
                break;
        }
        // Tails equal when folded: the earlier letter position sorts first. After that, the raw
        // bytes of the tails decide.
        if (pa != pb)
            return pa < pb ? -1 : 1;
        if (int r = compare_bytes(ta, tb))
            return -r;  // the greater tail first: "the" before "The"
    }
    // The last criteria are the whole long forms byte by byte, then the file number. So equal
    // entries from two files are ordered by file.
    if (int r = compare_bytes(a.long_form, b.long_form))
        return r;
    return compare_numbers(a.number, b.number);
}

int Compare_Phrase_Pairs(const PairKey& a, const PairKey& b, PhraseOrder order)
{
    if (int r = compare_missing_short(a, b))
        return r;
    // Phrases are grouped by their first two short-form bytes; a one-letter form reads 0 in its
    // second place.
    for (size_t i = 0; i < 2; ++i) {
        const unsigned char ca = byte_or_zero(a.short_form, i);
        const unsigned char cb = byte_or_zero(b.short_form, i);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (order.by_length && a.short_form.size() != b.short_form.size())
        return a.short_form.size() < b.short_form.size() ? -1 : 1;
    // When neither option is on, phrases in one group keep file-number order.
    if (order.alphabetize)
        if (int r = compare_bytes(a.short_form, b.short_form))
            return r;
    if (int r = compare_numbers(a.number, b.number))
        return r;
    return never_equal(a, b);
}

int Compare_Pairs_Plain(const pairT* a, const pairT* b)
{
    return with_missing_entries(a, b, [](const PairKey& x, const PairKey& y) { return Compare_Pairs_Plain(x, y); });
}

int Compare_Word_Pairs(const pairT* a, const pairT* b)
{
    return with_missing_entries(a, b, [](const PairKey& x, const PairKey& y) { return Compare_Word_Pairs(x, y); });
}

int Compare_Phrase_Pairs(const pairT* a, const pairT* b, PhraseOrder order)
{
    return with_missing_entries(
        a, b, [order](const PairKey& x, const PairKey& y) { return Compare_Phrase_Pairs(x, y, order); });
}

int Compare_Clause_Keys(const char* a, const char* b)
{
    // The same pointer is the only case that answers 0; two different addresses always end up
    // ordered by the address check below.
    if (a == b)
        return 0;
    // At most 64 bytes are compared. Keys that agree that far, or up to a shared terminator, fall
    // through to the address order.
    for (int i = 0; i < 64; ++i) {
        const unsigned char ca = ascii_lower(a[i]);
        const unsigned char cb = ascii_lower(b[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            break;
    }
    // `std::less` gives a total order on pointers, which the built-in `<` does not promise for
    // unrelated pointers.
    return std::less<const char*>()(a, b) ? -1 : 1;
}

std::string Make_Initials_Key(std::string_view phrase, bool hyphens_separate_words)
{
    const auto& t = letters();
    auto initial_of = [&](unsigned char c) {
        const unsigned char f = t.fold[c];
        return (f >= 'a' && f <= 'z') || (f >= '0' && f <= '9');
    };
    auto in_word = [&](unsigned char c) {
        if (c == '-' && hyphens_separate_words)
            return false;
        return t.char_class[c] < kFirstSeparatorClass || c == '"' || c == '\'';
    };
    std::string key;
    size_t i = 0;
    // The length check stops the key at `kMaxShortForm` (63) initials, however many words remain.
    while (i < phrase.size() && key.size() < static_cast<size_t>(kMaxShortForm)) {
        // Skips everything that does not fold to an ASCII letter or digit. The first byte that
        // does starts a word.
        while (i < phrase.size() && !initial_of(byte_at(phrase, i)))
            ++i;
        if (i >= phrase.size())
            break;
        key += static_cast<char>(t.fold[byte_at(phrase, i)]);
        ++i;
        // Skips the rest of the word: bytes whose class comes before the separator classes, plus
        // quotes, and the hyphen unless hyphens split words.
        while (i < phrase.size() && in_word(byte_at(phrase, i)))
            ++i;
    }
    return key;
}

bool Is_Valid_List_Name(std::string_view name)
{
    if (name.empty())
        return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
            return false;
    return true;
}

bool starts_with_nocase(std::string_view text, std::string_view prefix)
{
    // A prefix longer than the text never matches; an empty prefix always does.
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (ascii_lower(text[i]) != ascii_lower(prefix[i]))
            return false;
    }
    return true;
}

}  // namespace qx
