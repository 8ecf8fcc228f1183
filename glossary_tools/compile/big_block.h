#pragma once
// Zeroed memory for the phrase pass's big tables. Blocks of 2 MB and more are mapped from the system and may be
// backed by large pages, so that filling millions of slots does not take a page fault per 4 KB; smaller blocks
// come from the heap.
#include <cstddef>

namespace qx {

class Zeroed_Block {
public:
    Zeroed_Block() = default;
    // Throws std::bad_alloc when the memory cannot be had.
    explicit Zeroed_Block(std::size_t bytes);
    ~Zeroed_Block();
    Zeroed_Block(Zeroed_Block&& other) noexcept;
    Zeroed_Block& operator=(Zeroed_Block&& other) noexcept;
    Zeroed_Block(const Zeroed_Block&) = delete;
    Zeroed_Block& operator=(const Zeroed_Block&) = delete;

    void* data() const { return data_; }

private:
    void release();

    void* data_ = nullptr;
    std::size_t mapped_ = 0;  // 0: from the heap
};

}  // namespace qx
