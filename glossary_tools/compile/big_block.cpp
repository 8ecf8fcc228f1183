/*
 * Allocates one zero-filled block owned by a single Zeroed_Block, which can be moved but not
 * copied. Blocks of at least 2 MB are mapped anonymously and rounded up to whole 2 MB units;
 * smaller ones come from calloc. mapped_ records which of the two release() must undo.
 */
#include "glossary_tools/compile/big_block.h"

#include <cstdlib>
#include <new>
#include <sys/mman.h>
#include <utility>

namespace qx {

namespace {

constexpr std::size_t kLargePage = 2u << 20;

}  // namespace

Zeroed_Block::Zeroed_Block(std::size_t bytes)
{
    if (bytes >= kLargePage) {
        // Rounds up to whole large pages: a 3 MB request maps 4 MB, and exactly 2 MB stays 2 MB.
        const std::size_t size = (bytes + kLargePage - 1) / kLargePage * kLargePage;
        void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            throw std::bad_alloc();
        ::madvise(p, size, MADV_HUGEPAGE);  // a hint: without large pages the block works the same
        data_ = p;
        // Nonzero only for a mapping, and it carries the length munmap needs.
        mapped_ = size;
        return;
    }
    // A zero-byte request still gets one byte, so data() is non-null after any successful
    // construction.
    data_ = std::calloc(bytes ? bytes : 1, 1);
    if (!data_)
        throw std::bad_alloc();
}

Zeroed_Block::~Zeroed_Block() { release(); }

Zeroed_Block::Zeroed_Block(Zeroed_Block&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), mapped_(std::exchange(other.mapped_, 0))
{
}

Zeroed_Block& Zeroed_Block::operator=(Zeroed_Block&& other) noexcept
{
    if (this != &other) {
        // The old block is released first so it is not leaked; the self-move check keeps a block
        // from freeing itself.
        release();
        data_ = std::exchange(other.data_, nullptr);
        mapped_ = std::exchange(other.mapped_, 0);
    }
    return *this;
}

void Zeroed_Block::release()
{
    if (!data_)
        return;
    if (mapped_)
        ::munmap(data_, mapped_);
    else
        std::free(data_);
    data_ = nullptr;
    mapped_ = 0;
}

}  // namespace qx
