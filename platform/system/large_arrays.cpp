#include "platform/system/large_arrays.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace plat {

namespace {

constexpr std::size_t kPageBytes = std::size_t{2} << 20;

std::size_t whole_pages(std::size_t bytes)
{
    return (bytes + kPageBytes - 1) & ~(kPageBytes - 1);
}

}  // namespace

void* allocate_array(std::size_t bytes)
{
    if (bytes < kLargeArrayBytes)
        return ::operator new(bytes);
    const std::size_t size = whole_pages(bytes);
    // One page more than needed, so that an aligned start lies inside; the ends beyond it are given back.
    const std::size_t span = size + kPageBytes;
    void* mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + kPageBytes - 1) & ~(kPageBytes - 1);
    if (aligned > start)
        munmap(mapped, aligned - start);
    const std::uintptr_t end = aligned + size;
    if (start + span > end)
        munmap(reinterpret_cast<void*>(end), start + span - end);
#ifdef MADV_HUGEPAGE
    // Only advice: without large pages the array simply lies in small ones.
    madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
#endif
    return reinterpret_cast<void*>(aligned);
}

std::size_t array_memory(std::size_t bytes) noexcept
{
    return bytes < kLargeArrayBytes ? bytes : whole_pages(bytes);
}

void free_array(void* memory, std::size_t bytes) noexcept
{
    if (memory == nullptr)
        return;
    if (bytes < kLargeArrayBytes) {
        ::operator delete(memory);
        return;
    }
    munmap(memory, whole_pages(bytes));
}

}  // namespace plat
