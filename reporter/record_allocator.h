#pragma once
// Storage for the journal table's records. A year's journal is a million records, a few hundred megabytes that
// are all written once during a load: taken in 2 MB pages where the system offers them, that memory costs a few
// hundred page faults instead of tens of thousands, which is most of a load's time.
#include <cstddef>
#include <new>

namespace qx {

void* allocate_record_storage(std::size_t bytes);
void free_record_storage(void* area, std::size_t bytes);

template <typename T>
struct RecordAllocator {
    using value_type = T;
    RecordAllocator() = default;
    template <typename U>
    RecordAllocator(const RecordAllocator<U>&) noexcept
    {
    }
    T* allocate(std::size_t n) { return static_cast<T*>(allocate_record_storage(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { free_record_storage(p, n * sizeof(T)); }
    template <typename U>
    bool operator==(const RecordAllocator<U>&) const noexcept
    {
        return true;
    }
};

}  // namespace qx
