#include "core/clause_index.h"

#include "core/binary_search.h"
#include "core/glossary_entry.h"
#include "core/program_services.h"
#include "core/text_tests.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <utility>

namespace qx {

namespace {

// The slot of the program's timing trace that measures the one sort of a loaded glossary's clause keys.
constexpr int kClauseSortTimingSlot = 3;

struct WordSpan {
    int start;
    int end;
};

bool clause_key_less(const char* a, const char* b)
{
    return Compare_Clause_Keys(a, b) < 0;
}

// How many characters of a key take part in its order before the address decides.
constexpr int kKeyDepth = 64;

// The next eight characters of a key (ASCII letters in lower case, zeros after the terminator), packed so that
// comparing the numbers compares the characters.
uint64_t chunk_by_bytes(const char* p)
{
    uint64_t chars = 0;
    int i = 0;
    for (; i < 8; ++i) {
        unsigned char c = static_cast<unsigned char>(p[i]);
        if (c == 0)
            break;
        if (c >= 'A' && c <= 'Z')
            c = static_cast<unsigned char>(c - 'A' + 'a');
        chars = (chars << 8) | c;
    }
    return i == 8 ? chars : chars << (8 * (8 - i));
}

// The same, eight bytes at a time: the sort reads millions of these. The eight bytes may reach past the
// terminator into whatever follows it, but never into another page than the key's own, so the read cannot fault;
// what lies past the terminator is masked off.
__attribute__((no_sanitize("address"))) uint64_t chunk_at(const char* key, int depth)
{
    const char* p = key + depth;
    if constexpr (std::endian::native != std::endian::little)
        return chunk_by_bytes(p);
    if ((reinterpret_cast<uintptr_t>(p) & 4095) > 4096 - 8)
        return chunk_by_bytes(p);
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kHighs = 0x8080808080808080ull;
    uint64_t x;
    std::memcpy(&x, p, 8);
    // The first zero byte is the lowest flagged one (a borrow can only flag bytes above a real zero).
    const uint64_t zeros = (x - kOnes) & ~x & kHighs;
    if (zeros != 0)
        x &= (zeros & (~zeros + 1)) - 1;
    // 'A' to 'Z' gain 0x20; bytes from 128 up are left as they are.
    const uint64_t low7 = x & ~kHighs;
    const uint64_t from_a = (low7 + kOnes * (0x80 - 'A')) & kHighs;
    const uint64_t past_z = (low7 + kOnes * (0x80 - 'Z' - 1)) & kHighs;
    x |= (from_a & ~past_z & ~x & kHighs) >> 2;
    return __builtin_bswap64(x);
}

// A key's first character as the order compares it.
unsigned fold_first(const char* key)
{
    const unsigned char c = static_cast<unsigned char>(key[0]);
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

// Turns the sizes of 256 buckets into where each begins (`next`) and ends (`ends`).
void bucket_bounds(uint32_t (&ends)[256], uint32_t (&next)[256])
{
    uint32_t total = 0;
    for (unsigned c = 0; c < 256; ++c) {
        next[c] = total;
        total += ends[c];
        ends[c] = total;
    }
}

// Below this many keys a comparison sort is cheaper than a pass that counts 256 buckets.
constexpr size_t kFewKeys = 32;

// Sorts keys in place beside one 64-bit number per key (`chars(i)`, a reference), which holds the eight
// characters being compared and, for keys whose order is settled, serves as working memory.
//
// The keys of a loaded glossary share long beginnings (the same words open many clauses, the same clause ends
// many phrases), so a comparison sort would read the same characters again and again. This one distributes the
// keys by one character at a time into 256 buckets; a character that all the keys share costs one counting pass
// and no move. Each bucket goes on with the next character; after eight, the next eight characters are read from
// the keys. Keys that end together, or are equal through the compared length, go by address: exactly the order
// of Compare_Clause_Keys.
template <class Chars>
class KeySorter {
public:
    KeySorter(const char** keys, Chars chars) : keys_(keys), chars_(chars) {}

    void sort(size_t first, size_t count, int depth, int byte)
    {
        for (;;) {
            if (count < kFewKeys) {
                insertion_sort(first, count);
                return;
            }
            if (byte == 8) {
                depth += 8;
                if (depth >= kKeyDepth) {
                    order_by_address(first, count);
                    return;
                }
                read_chunks(first, count, depth);
                byte = 0;
            }
            // Characters that all the keys share are stepped over at once: one pass finds where they first differ.
            const uint64_t head = chars_(first);
            uint64_t differing = 0;
            for (size_t i = first + 1; i < first + count; ++i)
                differing |= chars_(i) ^ head;
            const int shared = differing == 0 ? 8 : __builtin_clzll(differing) / 8;
            if (shared > byte) {
                // The keys are equal up to the terminator when a shared character is one.
                const int ended = shared_end(head, byte, shared);
                if (ended >= 0) {
                    order_by_address(first, count);
                    return;
                }
                byte = shared;
                continue;
            }
            const int shift = 56 - 8 * byte;
            const auto char_at = [&](size_t i) { return static_cast<unsigned>(chars_(i) >> shift) & 0xFFu; };
            uint32_t ends[256] = {};
            for (size_t i = first; i < first + count; ++i)
                ++ends[char_at(i)];
            uint32_t next[256];
            bucket_bounds(ends, next);
            // Keys out of place are moved in cycles: the key in hand goes to the next free place of its bucket
            // and the key found there is taken up, until one belongs where the cycle began.
            for (unsigned c = 0; c < 256; ++c) {
                while (next[c] < ends[c]) {
                    const size_t i = first + next[c];
                    unsigned d = char_at(i);
                    if (d != c) {
                        const char* key = keys_[i];
                        uint64_t chars = chars_(i);
                        do {
                            const size_t j = first + next[d]++;
                            std::swap(key, keys_[j]);
                            std::swap(chars, chars_(j));
                            d = static_cast<unsigned>(chars >> shift) & 0xFFu;
                        } while (d != c);
                        keys_[i] = key;
                        chars_(i) = chars;
                    }
                    ++next[c];
                }
            }
            if (ends[0] > 1)
                order_by_address(first, ends[0]);
            for (unsigned c = 1; c < 256; ++c)
                if (ends[c] - ends[c - 1] > 1)
                    sort(first + ends[c - 1], ends[c] - ends[c - 1], depth, byte + 1);
            return;
        }
    }

    void read_chunks(size_t first, size_t count, int depth)
    {
        // The keys lie all over the heap: ask for the lines ahead so that the reads overlap.
        constexpr size_t kAhead = 16;
        for (size_t k = first; k < first + count; ++k) {
            if (k + kAhead < first + count)
                __builtin_prefetch(keys_[k + kAhead] + depth);
            chars_(k) = chunk_at(keys_[k], depth);
        }
    }

private:
    // The first of the characters `from` to `to` (exclusive) of a chunk that is a terminator, or -1.
    static int shared_end(uint64_t chars, int from, int to)
    {
        for (int b = from; b < to; ++b)
            if (((chars >> (56 - 8 * b)) & 0xFF) == 0)
                return b;
        return -1;
    }

    // The key and characters in hand sort before the key at `b`.
    bool less(const char* key, uint64_t chars, size_t b)
    {
        if (chars != chars_(b))
            return chars < chars_(b);
        // The characters before these are equal, so the whole comparison gives the order.
        return clause_key_less(key, keys_[b]);
    }

    void insertion_sort(size_t first, size_t count)
    {
        for (size_t i = first + 1; i < first + count; ++i) {
            const char* key = keys_[i];
            const uint64_t chars = chars_(i);
            size_t j = i;
            for (; j > first && less(key, chars, j - 1); --j) {
                keys_[j] = keys_[j - 1];
                chars_(j) = chars_(j - 1);
            }
            keys_[j] = key;
            chars_(j) = chars;
        }
    }

public:
    // Keys equal in all their compared characters: by address. Their characters are no longer needed, so the
    // numbers beside them hold the addresses while they are distributed by one byte at a time (the bytes that
    // all the addresses share are skipped).
    void order_by_address(size_t first, size_t count)
    {
        const char** keys = keys_ + first;
        if (std::is_sorted(keys, keys + count, std::less<const char*>()))
            return;
        if (count < kFewKeys * 4) {
            std::sort(keys, keys + count, std::less<const char*>());
            return;
        }
        uint32_t sizes[8][256] = {};
        for (size_t i = 0; i < count; ++i) {
            const uintptr_t a = reinterpret_cast<uintptr_t>(keys[i]);
            for (int b = 0; b < 8; ++b)
                ++sizes[b][(a >> (8 * b)) & 0xFF];
        }
        bool in_chars = false;
        for (int b = 0; b < 8; ++b) {
            const int shift = 8 * b;
            const auto byte_of = [shift](uintptr_t a) { return static_cast<unsigned>(a >> shift) & 0xFFu; };
            if (sizes[b][byte_of(reinterpret_cast<uintptr_t>(keys[0]))] == count)
                continue;  // true of the first key's byte whether or not it has moved: all share it
            uint32_t next[256];
            uint32_t total = 0;
            for (unsigned c = 0; c < 256; ++c) {
                next[c] = total;
                total += sizes[b][c];
            }
            if (!in_chars) {
                for (size_t i = 0; i < count; ++i) {
                    const uintptr_t a = reinterpret_cast<uintptr_t>(keys[i]);
                    chars_(first + next[byte_of(a)]++) = a;
                }
            } else {
                for (size_t i = 0; i < count; ++i) {
                    const uintptr_t a = static_cast<uintptr_t>(chars_(first + i));
                    keys[next[byte_of(a)]++] = reinterpret_cast<const char*>(a);
                }
            }
            in_chars = !in_chars;
        }
        if (in_chars)
            for (size_t i = 0; i < count; ++i)
                keys[i] = reinterpret_cast<const char*>(static_cast<uintptr_t>(chars_(first + i)));
    }

private:
    const char** keys_;
    Chars chars_;
};

}  // namespace

void Append_Clause_Keys(std::string_view long_form, ClauseRules rules, std::vector<const char*>& keys)
{
    if (starts_with_nocase(long_form, kCommandPrefix) || starts_with_nocase(long_form, kRtfPrefix))
        return;
    const int min_words = std::max(rules.min_words, 0);
    const int length = static_cast<int>(long_form.size());
    int position = 0;
    // A load walks every long form: the words of a clause are kept on the stack rather than in a vector each.
    WordSpan words[kMaxClauseWords];
    const ForwardClauseWalk walk(long_form);
    while (position >= 0 && position < length) {
        int k = 0;
        for (;;) {
            const ClauseWord w = walk.Next(position);
            if (!w.found)
                break;
            if (k < kMaxClauseWords)
                words[k++] = {w.start, w.end};
            if (w.ends_clause)
                break;
        }
        if (k <= min_words)
            continue;
        const int last = words[k - 1].end;
        for (int j = 1; j <= k - min_words; ++j) {
            const int rest_start = words[j + min_words - 1].start;
            if (last - rest_start + 1 < rules.min_length)
                break;
            keys.push_back(long_form.data() + words[j - 1].start);
        }
    }
}

std::vector<const char*> Clause_Keys(std::string_view long_form, ClauseRules rules)
{
    std::vector<const char*> keys;
    Append_Clause_Keys(long_form, rules, keys);
    return keys;
}

clauseCollectionT::clauseCollectionT() = default;

void clauseCollectionT::Add(const char* position)
{
    if (collecting_) {
        collected_.push_back({position});
        return;
    }
    if (keys_.size() == keys_.capacity())
        keys_.reserve(keys_.capacity() + kGrowth);
    int32_t index = 0;
    Search(position, &index);
    keys_.insert(keys_.begin() + index, position);
}

void clauseCollectionT::Add_Keys(std::string_view long_form, ClauseRules rules)
{
    scratch_.clear();
    Append_Clause_Keys(long_form, rules, scratch_);
    for (const char* key : scratch_)
        Add(key);
}

void clauseCollectionT::Remove(const char* position)
{
    if (collecting_) {
        // A key must never outlive its text: an entry deleted before the index is sorted takes its keys along.
        for (size_t i = collected_.size(); i-- > 0;) {
            if (collected_[i].key == position) {
                collected_.erase(collected_.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
    }
    int32_t index = 0;
    if (Search(position, &index))
        keys_.erase(keys_.begin() + index);
}

bool clauseCollectionT::Search(const char* position, int32_t* index) const
{
    return binary_search_at(
        Count(), [&](int32_t i) { return Compare_Clause_Keys(keys_[static_cast<size_t>(i)], position); }, index);
}

void clauseCollectionT::Sort()
{
    collecting_ = false;
    const ProgramServices& services = program_services();
    if (services.mark_time)
        services.mark_time(kClauseSortTimingSlot);
    const size_t count = collected_.size();
    // A load's keys are sorted where they stay; keys collected beside sorted ones are sorted apart and merged.
    Array<const char*> apart;
    Array<const char*>& sorted = keys_.empty() ? keys_ : apart;
    sorted.reserve(count + (keys_.empty() ? kGrowth : 0));
    sorted.resize(count);
    // The first character is distributed on the way from the list to the array: the list is read in the order
    // the keys were collected, which is nearly the order of their texts in memory, and each bucket keeps that
    // order, so reading the keys' next characters bucket by bucket goes forward through the texts.
    uint32_t ends[256] = {};
    for (size_t i = 0; i < count; ++i)
        ++ends[fold_first(collected_[i].key)];
    uint32_t next[256];
    bucket_bounds(ends, next);
    for (size_t i = 0; i < count; ++i) {
        const char* key = collected_[i].key;
        sorted[next[fold_first(key)]++] = key;
    }
    Slot* const slots = collected_.data();
    KeySorter sorter(sorted.data(), [slots](size_t i) -> uint64_t& { return slots[i].chars; });
    sorter.read_chunks(0, count, 0);
    if (ends[0] > 1)
        sorter.order_by_address(0, ends[0]);
    for (unsigned c = 1; c < 256; ++c)
        if (ends[c] - ends[c - 1] > 1)
            sorter.sort(ends[c - 1], ends[c] - ends[c - 1], 0, 1);
    if (!apart.empty()) {
        keys_.reserve(std::max(keys_.capacity(), keys_.size() + count + kGrowth));
        const auto middle = keys_.insert(keys_.end(), apart.begin(), apart.end());
        std::inplace_merge(keys_.begin(), middle, keys_.end(), clause_key_less);
    }
    // Nothing is collected after the sort: the list's memory is handed back.
    Array<Slot>().swap(collected_);
    std::vector<const char*>().swap(scratch_);
    if (services.log_elapsed_time)
        services.log_elapsed_time(kClauseSortTimingSlot);
}

}  // namespace qx
