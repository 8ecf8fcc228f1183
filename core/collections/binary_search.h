#pragma once
// The one binary search of the sorted collections: `compare_at(i)` compares the item at i with the key (item
// first). True when an item compares equal; `index` is that item or else the insertion point.
#include <cstdint>

namespace qx {

template <class CompareAt>
bool binary_search_at(int32_t count, const CompareAt& compare_at, int32_t* index)
{
    int32_t lo = 0;
    int32_t hi = count - 1;
    while (lo <= hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        const int r = compare_at(mid);
        if (r == 0) {
            if (index)
                *index = mid;
            return true;
        }
        if (r < 0)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    if (index)
        *index = lo;
    return false;
}

}  // namespace qx
