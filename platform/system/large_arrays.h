#pragma once
// Memory for arrays of megabytes that are filled at once, such as the index of a large glossary while it loads.
//
// Contract:
// - `allocate_array` gives memory for `bytes` bytes, aligned for any type; `free_array` takes it back and must be
//   given the same size. Failure throws std::bad_alloc.
// - Below `kLargeArrayBytes` the memory comes from the heap. From that size up each array is mapped apart, on
//   2 MB boundaries, and the system is asked to back it with 2 MB pages where it has them: the first touch of
//   such an array then costs one page fault per 2 MB instead of one per 4 KB, which on a virtual machine is
//   most of what filling it costs. Where the system has none to give, the array lies in ordinary pages.
// - `ArrayAllocator` hands these to standard containers. Any thread.
#include <cstddef>

namespace plat {

constexpr std::size_t kLargeArrayBytes = std::size_t{1} << 20;

void* allocate_array(std::size_t bytes);
void free_array(void* memory, std::size_t bytes) noexcept;
// The memory an array of `bytes` takes. Two sizes from kLargeArrayBytes up that take the same memory are
// interchangeable: an array allocated for one may be used for, and freed as, the other.
std::size_t array_memory(std::size_t bytes) noexcept;

template <class T>
class ArrayAllocator {
public:
    using value_type = T;

    ArrayAllocator() = default;
    template <class U>
    ArrayAllocator(const ArrayAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t n) { return static_cast<T*>(allocate_array(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { free_array(p, n * sizeof(T)); }

    template <class U>
    bool operator==(const ArrayAllocator<U>&) const noexcept
    {
        return true;
    }
};

}  // namespace plat
