#pragma once
// Sorting many records whose order begins with a number (a key made of a text's leading bytes): one counting
// pass on the number's top 16 bits puts the records in buckets, each then sorted where it lies. Glossary records
// spread over many buckets (a bucket is about a short-form group), so each sort is small and stays in the cache,
// where one sort of the whole list compares every record many more times.
//
// Contract: `Bucket_Sort(records, top, less)` leaves `records` ordered by `less`, which must order by `top`
// (a value below 65,536) first. Lists under a few thousand records are sorted directly. The order among records
// equal under `less` is not kept: a caller that needs it makes `less` say it. A caller may say how the records
// come (Arrival).
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qx::imp {

// Sorts [first, last) by `less`, a strict order with no two records equal under it (so that the order is the
// same whatever sort makes it). A quicksort whose partition does not branch on the comparisons: a sort's
// comparisons go either way as often as not, and each wrong guess costs a processor more than a few
// comparisons do.
template <class Record, class Less>
void Sort_Distinct(Record* first, Record* last, Less less)
{
    constexpr std::ptrdiff_t kFew = 16;
    // Records often come in order already (keys alike, and the records in the order they came).
    if (std::is_sorted(first, last, less))
        return;
    int depth = 2 * std::bit_width(static_cast<std::size_t>(last - first));
    while (last - first > kFew) {
        if (depth-- == 0) {
            // Partitions gone wrong (a bad pivot again and again): a sort bounded in any case.
            std::sort(first, last, less);
            return;
        }
        // The median of the first, middle and last record goes first, as the pivot.
        Record* middle = first + (last - first) / 2;
        auto order = [&less](Record* a, Record* b) {
            if (less(*b, *a))
                std::swap(*a, *b);
        };
        order(first, middle);
        order(middle, last - 1);
        order(first, middle);
        std::swap(*first, *middle);
        const Record pivot = *first;
        // Records below the pivot gather at the front: each record is swapped with the first one not below,
        // which moves on only when the record was below.
        Record* below_end = first + 1;
        for (Record* at = first + 1; at != last; ++at) {
            const Record record = *at;
            const bool below = less(record, pivot);
            *at = *below_end;
            *below_end = record;
            below_end += below;
        }
        Record* split = below_end - 1;
        std::swap(*first, *split);
        // The smaller side first, the larger one in this loop: the stack stays shallow.
        if (split - first < last - split) {
            Sort_Distinct(first, split, less);
            first = split + 1;
        } else {
            Sort_Distinct(split + 1, last, less);
            last = split;
        }
    }
    for (Record* at = first + 1; at < last; ++at) {
        const Record record = *at;
        Record* to = at;
        for (; to != first && less(record, *(to - 1)); --to)
            *to = *(to - 1);
        *to = record;
    }
}

// How the records come: near their order (a source listed by short form, say), where a sort that guesses
// comparisons right does best; or scattered (records distinct under `less`), for Sort_Distinct.
enum class Arrival { Near_Order, Scattered };

template <class Record, class Less>
void Sort_Part(Record* first, Record* last, Less less, Arrival arrival)
{
    if (arrival == Arrival::Scattered)
        Sort_Distinct(first, last, less);
    else
        std::sort(first, last, less);
}

template <class Record, class Top, class Less>
void Bucket_Sort(std::vector<Record>& records, Top top, Less less, Arrival arrival = Arrival::Near_Order)
{
    constexpr std::size_t kFewRecords = 4096;
    if (records.size() < kFewRecords) {
        Sort_Part(records.data(), records.data() + records.size(), less, arrival);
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
    std::vector<Record> scratch(records.size());
    for (const Record& record : records)
        scratch[end[top(record)]++] = record;
    for (std::size_t b = 0; b < kBuckets; ++b) {
        const std::uint32_t first = b == 0 ? 0 : end[b - 1];
        if (end[b] - first > 1)
            Sort_Part(scratch.data() + first, scratch.data() + end[b], less, arrival);
    }
    records.swap(scratch);
}

}  // namespace qx::imp
