#include "platform/system/fresh_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace plat {

namespace {

// Older headers lack it; older kernels answer EINVAL, and the pages then come one write at a time as before.
#ifndef MADV_POPULATE_WRITE
constexpr int MADV_POPULATE_WRITE = 23;
#endif

uintptr_t page_size()
{
    static const uintptr_t size = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    return size;
}

// The whole pages inside [start, start + bytes), as [begin, end); empty when there are none.
void whole_pages(void* start, size_t bytes, uintptr_t& begin, uintptr_t& end)
{
    const uintptr_t page = page_size();
    begin = (reinterpret_cast<uintptr_t>(start) + page - 1) & ~(page - 1);
    end = (reinterpret_cast<uintptr_t>(start) + bytes) & ~(page - 1);
}

}  // namespace

void prepare_for_writing(void* start, size_t bytes) noexcept
{
    if (bytes < kPreparedMinimum)
        return;
    uintptr_t begin = 0;
    uintptr_t end = 0;
    whole_pages(start, bytes, begin, end);
    // Only pages wholly inside the range: the partial ones at its ends may belong to other allocations.
    if (end > begin)
        (void)madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
}

void release_unused(void* start, size_t bytes) noexcept
{
    uintptr_t begin = 0;
    uintptr_t end = 0;
    whole_pages(start, bytes, begin, end);
    if (end > begin)
        (void)madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
}

}  // namespace plat
