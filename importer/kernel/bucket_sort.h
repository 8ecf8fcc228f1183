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

// Sorts [first, last) by `less`; records equal under it (neither below the other) end up side by side in no
// particular order, which the caller settles where it matters. A quicksort whose partition does not branch on the
// comparisons: a sort's comparisons go either way as often as not, and each wrong guess costs a processor more
// than a few comparisons do. Where the samples for the pivot hold equal records, many records may equal it (texts
// that begin alike): one more pass gathers them beside it, and they are not sorted any further.
template <class Record, class Less>
void Sort_Grouping_Equal(Record* first, Record* last, Less less)
{
    constexpr std::ptrdiff_t kFew = 16;
    // Records often come in order already (keys alike, and the records in the order they came).
    if (std::is_sorted(first, last, less))
        return;
    int depth = 2 * std::bit_width(static_cast<std::size_t>(last - first));
    // Moves the records for which `front` holds to the front of [from, to), in one pass; gives where they end.
    auto gather = [](Record* from, Record* to, auto front) {
        Record* front_end = from;
        for (Record* at = from; at != to; ++at) {
            const Record record = *at;
            const bool ahead = front(record);
            *at = *front_end;
            *front_end = record;
            front_end += ahead;
        }
        return front_end;
    };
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
        const bool equal_samples = !less(*first, *middle) || !less(*middle, *(last - 1));
        std::swap(*first, *middle);
        const Record pivot = *first;
        // Records below the pivot gather at the front, then the pivot goes after them.
        Record* split = gather(first + 1, last, [&](const Record& record) { return less(record, pivot); }) - 1;
        std::swap(*first, *split);
        // The records equal to the pivot, when there may be many, gather after it.
        Record* above = split + 1;
        if (equal_samples)
            above = gather(above, last, [&](const Record& record) { return !less(pivot, record); });
        // The smaller side first, the larger one in this loop: the stack stays shallow.
        if (split - first < last - above) {
            Sort_Grouping_Equal(first, split, less);
            first = above;
        } else {
            Sort_Grouping_Equal(above, last, less);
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
// comparisons right does best; or scattered, for Sort_Grouping_Equal.
enum class Arrival { Near_Order, Scattered };

template <class Record, class Less>
void Sort_Part(Record* first, Record* last, Less less, Arrival arrival)
{
    if (arrival == Arrival::Scattered)
        Sort_Grouping_Equal(first, last, less);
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
