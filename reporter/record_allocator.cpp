#include "reporter/record_allocator.h"

#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>

namespace qx {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
// Below this a plain allocation is as good.
constexpr std::size_t kLarge = 4 * kHugePage;

std::size_t mapped_size(std::size_t bytes)
{
    return (bytes + kHugePage - 1) / kHugePage * kHugePage + kHugePage;
}

}  // namespace

void* allocate_record_storage(std::size_t bytes)
{
    if (bytes < kLarge) {
        void* p = std::malloc(bytes ? bytes : 1);
        if (!p)
            throw std::bad_alloc();
        return p;
    }
    // One extra huge page so the area can start on a 2 MB boundary; the start of the mapping is kept just before
    // the area to unmap it whole.
    const std::size_t size = mapped_size(bytes);
    void* raw = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    std::uintptr_t area = (start + kHugePage - 1) / kHugePage * kHugePage;
    if (area - start < sizeof(void*))
        area += kHugePage;
    reinterpret_cast<void**>(area)[-1] = raw;
    ::madvise(reinterpret_cast<void*>(area), size - (area - start), MADV_HUGEPAGE);
    return reinterpret_cast<void*>(area);
}

void free_record_storage(void* area, std::size_t bytes)
{
    if (!area)
        return;
    if (bytes < kLarge) {
        std::free(area);
        return;
    }
    void* raw = static_cast<void**>(area)[-1];
    ::munmap(raw, mapped_size(bytes));
}

}  // namespace qx
