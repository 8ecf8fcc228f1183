// Handing unused pages back: exactly the whole pages inside the range read as zeros afterwards (and take writes
// again), while the bytes around them, on the partial pages at the range's ends, keep what they held.
#include "platform/system/fresh_memory.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace {

TEST(FreshMemory, ReleasingUnusedPagesClearsOnlyTheWholePagesInsideTheRange)
{
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    struct Case {
        const char* name;
        size_t from;   // from the start of the buffer
        size_t bytes;
        size_t cleared_from;  // the whole pages inside, as offsets; equal when none
        size_t cleared_to;
    };
    const std::vector<Case> cases = {
        {"whole pages", page, 3 * page, page, 4 * page},
        {"from inside a page to inside another", page + 100, 3 * page, 2 * page, 4 * page},
        {"less than a page", page + 1, page - 2, 0, 0},
        {"across one page boundary only", 2 * page - 10, 20, 0, 0},
        {"ending exactly at a page's end", 2 * page + 7, 2 * page - 7, 3 * page, 4 * page},
        {"nothing", 2 * page, 0, 0, 0},
    };
    const size_t size = 6 * page;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* buffer = static_cast<unsigned char*>(std::aligned_alloc(page, size));
        ASSERT_NE(buffer, nullptr);
        for (size_t i = 0; i < size; ++i)
            buffer[i] = static_cast<unsigned char>(1 + i % 251);
        plat::release_unused(buffer + c.from, c.bytes);
        size_t wrong = 0;
        for (size_t i = 0; i < size; ++i) {
            const bool cleared = i >= c.cleared_from && i < c.cleared_to;
            const unsigned char want = cleared ? 0 : static_cast<unsigned char>(1 + i % 251);
            if (buffer[i] != want && wrong++ == 0)
                ADD_FAILURE() << "byte " << i << " is " << int(buffer[i]) << ", expected " << int(want);
        }
        EXPECT_EQ(wrong, 0u);
        // Released pages take writes again.
        for (size_t i = 0; i < size; ++i)
            buffer[i] = 7;
        EXPECT_EQ(buffer[c.cleared_from], 7);
        std::free(buffer);
    }
}

}  // namespace
