#pragma once
// Sorting many records whose order begins with a number (a key made of a text's leading bytes): one counting
// pass on the number's top 16 bits puts the records in buckets, each then sorted where it lies. Glossary records
// spread over many buckets (a bucket is about a short-form group), so each sort is small and stays in the cache,
// where one sort of the whole list compares every record many more times.
//
// Contract: `Bucket_Sort(records, top, less)` leaves `records` ordered by `less`, which must order by `top`
// (a value below 65,536) first. Lists under a few thousand records are sorted directly. The order among records
// equal under `less` is not kept: a caller that needs it makes `less` say it. `Bucket_Sort_Parts` takes a sort
// of its own for the buckets instead, such as `Radix_Sort` (for records ordered by a key of leading bytes alone).
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qx::imp {

// Sorts [first, last) by a key of two 64-bit numbers compared in turn (`key(record)` gives one with `high` and
// `low`), byte by byte from the top: each pass puts the records in 256 buckets by the first byte in which their keys
// differ, and each bucket is sorted the same way. Keys made of texts' leading bytes agree in many bytes and differ
// in a few, in a few values (letters, digits), so a record goes through a pass or two where a comparison sort takes
// a dozen. `spare` holds room for as many records as [first, last), for the passes to place them. Records with
// equal keys end up side by side in no particular order, which the caller settles where it matters.
template <class Record, class Key>
void Radix_Sort(Record* first, Record* last, Record* spare, Key key)
{
    // Below this many records a pass costs more than it saves: they are put in order one by one.
    constexpr std::ptrdiff_t kFew = 24;
    const std::ptrdiff_t n = last - first;
    // (An empty list may come as two null pointers, where no step is taken from `first`.)
    if (n <= 1)
        return;
    if (n <= kFew) {
        for (Record* at = first + 1; at < last; ++at) {
            const Record record = *at;
            const auto k = key(record);
            Record* to = at;
            for (; to != first; --to) {
                const auto before = key(*(to - 1));
                if (before.high < k.high || (before.high == k.high && before.low <= k.low))
                    break;
                *to = *(to - 1);
            }
            *to = record;
        }
        return;
    }
    // The first byte in which some key differs from the first record's: all keys agree in the bytes before it.
    const auto k0 = key(*first);
    std::uint64_t high_differs = 0;
    std::uint64_t low_differs = 0;
    for (const Record* at = first; at != last; ++at) {
        high_differs |= key(*at).high ^ k0.high;
        low_differs |= key(*at).low ^ k0.low;
    }
    if ((high_differs | low_differs) == 0)
        return;
    auto pass = [&](auto word, int shift) {
        // Counts by byte, then each record placed where its bucket goes on, the buckets in order of their bytes.
        std::uint32_t end[256] = {};
        unsigned lowest = 255;
        unsigned highest = 0;
        for (const Record* at = first; at != last; ++at) {
            const auto byte = static_cast<unsigned>(word(key(*at)) >> shift & 0xFF);
            ++end[byte];
            lowest = std::min(lowest, byte);
            highest = std::max(highest, byte);
        }
        std::uint32_t next[256];
        std::uint32_t sum = 0;
        for (unsigned b = lowest; b <= highest; ++b) {
            next[b] = sum;
            sum += end[b];
            end[b] = sum;
        }
        for (const Record* at = first; at != last; ++at)
            spare[next[word(key(*at)) >> shift & 0xFF]++] = *at;
        std::copy(spare, spare + n, first);
        std::uint32_t begin = 0;
        for (unsigned b = lowest; b <= highest; ++b) {
            if (end[b] - begin > 1)
                Radix_Sort(first + begin, first + end[b], spare, key);
            begin = end[b];
        }
    };
    if (high_differs != 0)
        pass([](const auto& k) { return k.high; }, 56 - (std::countl_zero(high_differs) & ~7));
    else
        pass([](const auto& k) { return k.low; }, 56 - (std::countl_zero(low_differs) & ~7));
}

// Bucket_Sort with a sort of its own for each bucket: `sort_part(first, last, spare)`, where `spare` holds room
// for as many records as [first, last).
template <class Record, class Alloc, class Top, class Sort_Part_With_Spare>
void Bucket_Sort_Parts(std::vector<Record, Alloc>& records, Top top, Sort_Part_With_Spare sort_part)
{
    constexpr std::size_t kFewRecords = 4096;
    std::vector<Record, Alloc> scratch(records.size());
    if (records.size() < kFewRecords) {
        sort_part(records.data(), records.data() + records.size(), scratch.data());
        return;
    }
    constexpr std::size_t kBuckets = std::size_t{1} << 16;
    // end[b] first holds where bucket b begins; placing each record moves its bucket's entry on, so that
    // afterwards it holds where the bucket ends, and bucket b lies in [end[b - 1], end[b]).
    std::vector<std::uint32_t> end(kBuckets + 1, 0);
    for (const Record& record : records)
        ++end[top(record) + 1];
    for (std::size_t b = 1; b <= kBuckets; ++b)
        end[b] += end[b - 1];
    for (const Record& record : records)
        scratch[end[top(record)]++] = record;
    // The records have all been placed: their first array is the buckets' spare room.
    for (std::size_t b = 0; b < kBuckets; ++b) {
        const std::uint32_t first = b == 0 ? 0 : end[b - 1];
        if (end[b] - first > 1)
            sort_part(scratch.data() + first, scratch.data() + end[b], records.data() + first);
    }
    records.swap(scratch);
}

template <class Record, class Alloc, class Top, class Less>
void Bucket_Sort(std::vector<Record, Alloc>& records, Top top, Less less)
{
    Bucket_Sort_Parts(records, top, [&](Record* first, Record* last, Record*) { std::sort(first, last, less); });
}

}  // namespace qx::imp
