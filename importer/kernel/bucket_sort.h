#pragma once
// Sorting many records whose order begins with a number (a key made of a text's leading bytes): one counting
// pass on the number's top 16 bits puts the records in buckets, each then sorted where it lies. Glossary records
// spread over many buckets (a bucket is about a short-form group), so each sort is small and stays in the cache,
// where one sort of the whole list compares every record many more times.
//
// Contract: `Bucket_Sort(records, top, less)` leaves `records` ordered by `less`, which must order by `top`
// (a value below 65,536) first. Lists under a few thousand records are sorted directly. The order among records
// equal under `less` is not kept: a caller that needs it makes `less` say it. A caller sorting again and again
// passes `scratch`, room kept from sort to sort (its contents are left undefined).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qx::imp {

template <class Record, class Top, class Less>
void Bucket_Sort(std::vector<Record>& records, Top top, Less less, std::vector<Record>& scratch)
{
    constexpr std::size_t kFewRecords = 4096;
    if (records.size() < kFewRecords) {
        std::sort(records.begin(), records.end(), less);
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
    scratch.resize(records.size());
    for (const Record& record : records)
        scratch[end[top(record)]++] = record;
    for (std::size_t b = 0; b < kBuckets; ++b) {
        const std::uint32_t first = b == 0 ? 0 : end[b - 1];
        if (end[b] - first > 1)
            std::sort(scratch.begin() + first, scratch.begin() + end[b], less);
    }
    records.swap(scratch);
}

// The same with room of its own for the buckets.
template <class Record, class Top, class Less>
void Bucket_Sort(std::vector<Record>& records, Top top, Less less)
{
    std::vector<Record> scratch;
    Bucket_Sort(records, top, less, scratch);
}

}  // namespace qx::imp
