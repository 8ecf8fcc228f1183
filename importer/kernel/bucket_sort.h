#pragma once
// Sorting many records whose order begins with a number (a key made of a text's leading bytes): one counting
// pass on the number's top 16 bits puts the records in buckets, each then sorted where it lies. Glossary records
// spread over many buckets (a bucket is about a short-form group), so each sort is small and stays in the cache,
// where one sort of the whole list compares every record many more times.
//
// Contract: `Bucket_Sort(records, top, less)` leaves `records` ordered by `less`, which must order by `top`
// (a value below 65,536) first. Lists under a few thousand records are sorted directly. The order among records
// equal under `less` is not kept: a caller that needs it makes `less` say it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qx::imp {

template <class Record, class Top, class Less>
void Bucket_Sort(std::vector<Record>& records, Top top, Less less)
{
    constexpr std::size_t kFewRecords = 4096;
    if (records.size() < kFewRecords) {
        std::sort(records.begin(), records.end(), less);
        return;
    }
    constexpr std::size_t kBuckets = std::size_t{1} << 16;
    std::vector<std::uint32_t> start(kBuckets + 1, 0);
    for (const Record& record : records)
        ++start[top(record) + 1];
    for (std::size_t b = 1; b <= kBuckets; ++b)
        start[b] += start[b - 1];
    std::vector<Record> bucketed(records.size());
    {
        std::vector<std::uint32_t> next(start.begin(), start.end() - 1);
        for (const Record& record : records)
            bucketed[next[top(record)]++] = record;
    }
    for (std::size_t b = 0; b < kBuckets; ++b)
        if (start[b + 1] - start[b] > 1)
            std::sort(bucketed.begin() + start[b], bucketed.begin() + start[b + 1], less);
    records.swap(bucketed);
}

}  // namespace qx::imp
