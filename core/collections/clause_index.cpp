#include "core/collections/clause_index.h"

#include "core/collections/binary_search.h"
#include "core/collections/glossary_entry.h"
#include "core/program_services.h"
#include "core/text/text_tests.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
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
    // An empty key is all zeros: shifting by the whole width of the number would be undefined.
    if (i == 0)
        return 0;
    return i == 8 ? chars : chars << (8 * (8 - i));
}

// The address sanitizer would report chunk_at's reads past a terminator; without it the function is inlined
// where the sort reads millions of chunks.
#if defined(__SANITIZE_ADDRESS__)
#define QX_READS_PAST_TERMINATOR __attribute__((no_sanitize("address")))
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QX_READS_PAST_TERMINATOR __attribute__((no_sanitize("address")))
#endif
#endif
#ifndef QX_READS_PAST_TERMINATOR
#define QX_READS_PAST_TERMINATOR __attribute__((always_inline)) inline
#endif

// The same, eight bytes at a time: the sort reads millions of these. The eight bytes may reach past the
// terminator into whatever follows it, but never into another page than the key's own, so the read cannot fault;
// what lies past the terminator is masked off.
QX_READS_PAST_TERMINATOR uint64_t chunk_at(const char* key, int depth)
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

// Turns the sizes of 256 buckets into where each begins (`next`) and ends (`ends`). Only the buckets from `low`
// to `high` may hold keys: the others are left as they are (those below empty, those above never read).
void bucket_bounds(uint32_t (&ends)[256], uint32_t (&next)[256], unsigned low = 0, unsigned high = 255)
{
    uint32_t total = 0;
    for (unsigned c = low; c <= high; ++c) {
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
    // A key and its characters on their way to another place.
    struct Moved {
        const char* key;
        uint64_t chars;
    };

    // `scratch` holds as many keys as the largest bucket sorted.
    KeySorter(const char** keys, Chars chars, Moved* scratch) : keys_(keys), chars_(chars), scratch_(scratch) {}

    void sort(size_t first, size_t count, int depth, int byte)
    {
        if (count >= kFewKeys && all_equal(first, count, depth)) {
            order_by_address(first, count);
            return;
        }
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
            const int shift = 56 - 8 * byte;
            const auto char_at = [&](size_t i) { return static_cast<unsigned>(chars_(i) >> shift) & 0xFFu; };
            uint32_t ends[256];
            const auto [low, high] = count_characters(first, count, shift, ends);
            const uint64_t head = chars_(first);
            if (low == high) {
                // All the keys share this character, and often the ones after it: one pass finds where they
                // first differ. The keys are equal up to the terminator when a shared character is one.
                uint64_t differing = 0;
                for (size_t i = first + 1; i < first + count; ++i)
                    differing |= chars_(i) ^ head;
                const int shared = differing == 0 ? 8 : __builtin_clzll(differing) / 8;
                if (shared_end(head, byte, shared) >= 0) {
                    order_by_address(first, count);
                    return;
                }
                byte = shared;
                continue;
            }
            uint32_t next[256];
            bucket_bounds(ends, next, low, high);
            // Each key is copied to its bucket's next place in the scratch array and the whole copied back: the
            // writes go to a few streams and no move waits for the one before, where moving keys in place would
            // chain a read at a random place to every move.
            Moved* const moved = scratch_;
            for (size_t i = first; i < first + count; ++i)
                moved[next[char_at(i)]++] = {keys_[i], chars_(i)};
            for (size_t k = 0; k < count; ++k) {
                keys_[first + k] = moved[k].key;
                chars_(first + k) = moved[k].chars;
            }
            if (ends[0] > 1)
                order_by_address(first, ends[0]);
            for (unsigned c = std::max(low, 1u); c <= high; ++c)
                if (ends[c] - ends[c - 1] > 1)
                    sort(first + ends[c - 1], ends[c] - ends[c - 1], depth, byte + 1);
            return;
        }
    }

    // How many keys have each character at `shift`, and the lowest and highest character met: most buckets
    // are small and use a few characters (digits, say), so the passes over the 256 buckets keep to those.
    // Neighbouring keys often share a character, so large buckets are counted in four tallies that are added up
    // after: one tally would wait on its last increment at every key.
    std::pair<unsigned, unsigned> count_characters(size_t first, size_t count, int shift, uint32_t (&ends)[256])
    {
        const auto char_at = [&](size_t i) { return static_cast<unsigned>(chars_(i) >> shift) & 0xFFu; };
        std::fill(std::begin(ends), std::end(ends), 0u);
        unsigned low = 255;
        unsigned high = 0;
        if (count < 4096) {
            for (size_t i = first; i < first + count; ++i) {
                const unsigned c = char_at(i);
                ++ends[c];
                low = std::min(low, c);
                high = std::max(high, c);
            }
            return {low, high};
        }
        uint32_t more[3][256] = {};
        size_t i = first;
        for (; i + 4 <= first + count; i += 4) {
            ++ends[char_at(i)];
            ++more[0][char_at(i + 1)];
            ++more[1][char_at(i + 2)];
            ++more[2][char_at(i + 3)];
        }
        for (; i < first + count; ++i)
            ++ends[char_at(i)];
        for (unsigned c = 0; c < 256; ++c) {
            ends[c] += more[0][c] + more[1][c] + more[2][c];
            if (ends[c] != 0) {
                low = std::min(low, c);
                high = c;
            }
        }
        return {low, high};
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
    // The keys of a bucket are equal through their terminator (or the compared length). The same clause ends
    // many phrases, so a loaded glossary has large groups of equal keys; checking the whole texts once is
    // cheaper than finding their equality eight characters at a time. The first and last keys are checked first,
    // so a bucket of differing keys costs about nothing.
    bool all_equal(size_t first, size_t count, int depth)
    {
        const size_t last = first + count - 1;
        if (chars_(first) != chars_(last))
            return false;
        // The first key's characters from `depth` to its end, eight at a time (the first eight are in hand).
        uint64_t text[kKeyDepth / 8];
        int chunks = 0;
        text[chunks++] = chars_(first);
        for (int d = depth + 8; d < kKeyDepth && (text[chunks - 1] & 0xFF) != 0; d += 8)
            text[chunks++] = chunk_at(keys_[first], d);
        const auto same_text = [&](const char* key) {
            for (int c = 1; c < chunks; ++c)
                if (chunk_at(key, depth + 8 * c) != text[c])
                    return false;
            return true;
        };
        if (!same_text(keys_[last]))
            return false;
        constexpr size_t kAhead = 16;
        for (size_t i = first + 1; i < last; ++i) {
            if (i + kAhead < last)
                __builtin_prefetch(keys_[i + kAhead] + depth);
            if (chars_(i) != text[0] || !same_text(keys_[i]))
                return false;
        }
        return true;
    }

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
        if (order_runs(first, count))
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
    // Keys collected from one long form after another come in a few runs of rising addresses (the texts of a
    // load are placed in blocks one after another). Such runs are merged; false (nothing moved) when there are
    // too many of them for merging to pay.
    bool order_runs(size_t first, size_t count)
    {
        constexpr size_t kMostRuns = 16;
        size_t bounds[kMostRuns + 1];
        size_t runs = 0;
        const char** keys = keys_ + first;
        const auto address = [keys](size_t i) { return reinterpret_cast<uintptr_t>(keys[i]); };
        bounds[0] = 0;
        for (size_t i = 1; i < count; ++i) {
            if (address(i) >= address(i - 1))
                continue;
            if (++runs == kMostRuns)
                return false;
            bounds[runs] = i;
        }
        bounds[++runs] = count;
        // Pairs of neighbouring runs are merged, back and forth between the keys and the numbers beside them.
        bool in_chars = false;
        while (runs > 1) {
            size_t merged = 0;
            for (size_t r = 0; r < runs; r += 2) {
                const size_t low = bounds[r];
                const size_t middle = bounds[r + 1];
                const size_t high = r + 2 <= runs ? bounds[r + 2] : middle;
                if (in_chars)
                    merge<true>(first, low, middle, high);
                else
                    merge<false>(first, low, middle, high);
                bounds[merged++] = low;
            }
            bounds[merged] = count;
            runs = merged;
            in_chars = !in_chars;
        }
        if (in_chars)
            for (size_t i = 0; i < count; ++i)
                keys[i] = reinterpret_cast<const char*>(static_cast<uintptr_t>(chars_(first + i)));
        return true;
    }

    // Merges the addresses at [low, middle) and [middle, high) (relative to `first`) from the keys into the numbers
    // beside them, or back when `kFromChars`.
    template <bool kFromChars>
    void merge(size_t first, size_t low, size_t middle, size_t high)
    {
        const auto in = [&](size_t i) -> uintptr_t {
            if constexpr (kFromChars)
                return static_cast<uintptr_t>(chars_(first + i));
            else
                return reinterpret_cast<uintptr_t>(keys_[first + i]);
        };
        const auto out = [&](size_t i, uintptr_t a) {
            if constexpr (kFromChars)
                keys_[first + i] = reinterpret_cast<const char*>(a);
            else
                chars_(first + i) = a;
        };
        size_t a = low;
        size_t b = middle;
        size_t at = low;
        while (a < middle && b < high) {
            const uintptr_t x = in(a);
            const uintptr_t y = in(b);
            const bool take_b = y < x;
            out(at++, take_b ? y : x);
            a += !take_b;
            b += take_b;
        }
        for (; a < middle; ++a)
            out(at++, in(a));
        for (; b < high; ++b)
            out(at++, in(b));
    }

    const char** keys_;
    Chars chars_;
    Moved* scratch_;
};

}  // namespace

namespace clause_memory {

namespace {

// Kept arrays beyond this many bytes are freed at once.
constexpr size_t kKeptLimit = size_t{64} << 20;

class KeptArrays {
public:
    void* take(size_t memory)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (size_t i = 0; i < kept_.size(); ++i) {
            if (kept_[i].memory == memory) {
                void* array = kept_[i].array;
                kept_.erase(kept_.begin() + static_cast<std::ptrdiff_t>(i));
                held_ -= memory;
                return array;
            }
        }
        return nullptr;
    }

    bool keep(void* array, size_t memory)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (held_ + memory > kKeptLimit)
            return false;
        kept_.push_back({array, memory});
        held_ += memory;
        return true;
    }

    size_t largest()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        size_t most = 0;
        for (const Kept& k : kept_)
            most = std::max(most, k.memory);
        return most;
    }

    void release()
    {
        std::vector<Kept> kept;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            kept.swap(kept_);
            held_ = 0;
        }
        for (const Kept& k : kept)
            plat::free_array(k.array, k.memory);
    }

private:
    struct Kept {
        void* array;
        size_t memory;
    };
    std::mutex mutex_;
    std::vector<Kept> kept_;
    size_t held_ = 0;
};

KeptArrays& kept_arrays()
{
    static KeptArrays* kept = new KeptArrays;  // never destroyed: indexes may be dropped during static destruction
    return *kept;
}

}  // namespace

void* allocate(std::size_t bytes)
{
    if (bytes >= plat::kLargeArrayBytes)
        if (void* array = kept_arrays().take(plat::array_memory(bytes)))
            return array;
    return plat::allocate_array(bytes);
}

void free(void* memory, std::size_t bytes) noexcept
{
    if (memory != nullptr && bytes >= plat::kLargeArrayBytes && kept_arrays().keep(memory, plat::array_memory(bytes)))
        return;
    plat::free_array(memory, bytes);
}

std::size_t largest_kept() noexcept
{
    return kept_arrays().largest();
}

void release() noexcept
{
    kept_arrays().release();
}

}  // namespace clause_memory

namespace {

// Hands each clause key of a long form to `take`, in text order.
template <class Take>
void for_each_clause_key(std::string_view long_form, ClauseRules rules, const ClauseBytes& bytes, Take take)
{
    if (starts_with_nocase(long_form, kCommandPrefix) || starts_with_nocase(long_form, kRtfPrefix))
        return;
    const int min_words = std::max(rules.min_words, 0);
    const int length = static_cast<int>(long_form.size());
    int position = 0;
    // A load walks every long form: the words of a clause are kept on the stack rather than in a vector each.
    WordSpan words[kMaxClauseWords];
    const ForwardClauseWalk walk(long_form, bytes);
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
            take(long_form.data() + words[j - 1].start);
        }
    }
}

}  // namespace

void Append_Clause_Keys(std::string_view long_form, ClauseRules rules, std::vector<const char*>& keys)
{
    for_each_clause_key(long_form, rules, ClauseBytes(), [&keys](const char* key) { keys.push_back(key); });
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
        make_room();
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
    if (collecting_)
        for_each_clause_key(long_form, rules, bytes_, [this](const char* key) {
            make_room();
            collected_.push_back({key});
        });
    else
        for_each_clause_key(long_form, rules, bytes_, [this](const char* key) { Add(key); });
}

void clauseCollectionT::make_room()
{
    if (collected_.size() < collected_.capacity())
        return;
    // A list begun in a kept array (a reload takes the one its dropped index left) is not copied as it grows.
    size_t room = collected_.capacity() * 2;
    if (collected_.capacity() == 0)
        room = std::max<size_t>(1024, clause_memory::largest_kept() / sizeof(Slot));
    collected_.reserve(room);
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
    const auto chars = [slots](size_t i) -> uint64_t& { return slots[i].chars; };
    using Sorter = KeySorter<decltype(chars)>;
    uint32_t largest = 0;
    for (unsigned c = 1; c < 256; ++c)
        largest = std::max(largest, ends[c] - ends[c - 1]);
    // Not zeroed: every place is written before it is read.
    clause_memory::Allocator<Sorter::Moved> scratch_memory;
    const std::unique_ptr<Sorter::Moved[], std::function<void(Sorter::Moved*)>> scratch(
        scratch_memory.allocate(largest), [&](Sorter::Moved* p) { scratch_memory.deallocate(p, largest); });
    Sorter sorter(sorted.data(), chars, scratch.get());
    if (ends[0] > 1)
        sorter.order_by_address(0, ends[0]);
    // Each bucket's first characters are read right before it is sorted, while the texts it reads are still at
    // hand for the sort's own reads.
    for (unsigned c = 1; c < 256; ++c) {
        if (ends[c] - ends[c - 1] > 1) {
            sorter.read_chunks(ends[c - 1], ends[c] - ends[c - 1], 0);
            sorter.sort(ends[c - 1], ends[c] - ends[c - 1], 0, 1);
        }
    }
    if (!apart.empty()) {
        keys_.reserve(std::max(keys_.capacity(), keys_.size() + count + kGrowth));
        const auto middle = keys_.insert(keys_.end(), apart.begin(), apart.end());
        std::inplace_merge(keys_.begin(), middle, keys_.end(), clause_key_less);
    }
    // Arrays kept from earlier loads that this one did not take are freed; this sort's working arrays are kept
    // in their place for the next load.
    clause_memory::release();
    // Nothing is collected after the sort: the list's memory is handed back.
    Array<Slot>().swap(collected_);
    if (services.log_elapsed_time)
        services.log_elapsed_time(kClauseSortTimingSlot);
}

}  // namespace qx
