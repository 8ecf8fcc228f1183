/*
 * Serves the compiler's small code strings and keys from two chains of 4096-byte pools, kept with
 * an out-of-memory flag in one function-local static. Every pooled copy goes through pooled(),
 * which asks a manager for bytes. On the first failure, pooled() sets the flag and records the
 * too-large error, and every later request then fails at once. Start_Pools frees both chains and
 * clears the flag before a pass. Free_Code_Pool and Free_Key_Pool each release one chain, and
 * every pointer handed out from a chain dies with it.
 */
#include "glossary_tools/compile/compile_pools.h"

#include "glossary_tools/compile/compile_state.h"

#include <cstring>
#include <new>
#include <stdexcept>

namespace qx {

TPool::TPool(std::unique_ptr<unsigned char[]> buffer) : buffer_(std::move(buffer))
{
    if (!buffer_)
        throw std::invalid_argument("TPool created with nil Buffer");
}

void* TPool::Take(std::int32_t n)
{
    if (n < 0 || n > free_)
        return nullptr;
    // Pieces are cut from the front of the block: with 100 bytes free, the next piece starts at
    // offset 4096 - 100 = 3996.
    void* p = buffer_.get() + (kPoolSize - free_);
    free_ -= n;
    return p;
}

void* TPool_Manager::Allocate(std::int32_t n)
{
    if (!enabled_ || n < 0 || n > kPoolSize)
        return nullptr;
    try {
        if (current_) {
            if (void* p = current_->Take(n))
                return p;
            // The filled pools plus the current one are counted; reaching max_pools disables the
            // manager until Free_Pools, so each later request fails at once.
            if (static_cast<std::int64_t>(full_.size()) + 1 >= compile_limits().max_pools) {
                enabled_ = false;
                return nullptr;
            }
            full_.push_back(std::move(current_));
        }
        // This runs when there is no current pool or the old one was just retired. The new block
        // is not zeroed, and n <= kPoolSize was checked above, so the Take below succeeds.
        current_ = std::make_unique<TPool>(std::make_unique_for_overwrite<unsigned char[]>(kPoolSize));
    } catch (const std::bad_alloc&) {
        enabled_ = false;
        return nullptr;
    }
    return current_->Take(n);
}

void TPool_Manager::Free_Pools()
{
    full_.clear();
    current_.reset();
    enabled_ = true;
}

namespace {

struct Pools {
    TPool_Manager codes;
    TPool_Manager keys;
    bool out_of_memory = false;
};

Pools& pools()
{
    static Pools p;
    return p;
}

void* pooled(TPool_Manager& manager, std::int32_t n)
{
    Pools& p = pools();
    // Once any copy has failed, both pools refuse all requests until Start_Pools clears the flag.
    if (p.out_of_memory)
        return nullptr;
    void* block = manager.Allocate(n);
    if (!block) {
        p.out_of_memory = true;
        Set_Compile_Error(kCompileTooLarge);
    }
    return block;
}

}  // namespace

void Start_Pools()
{
    pools().codes.Free_Pools();
    pools().keys.Free_Pools();
    pools().out_of_memory = false;
}

const Word_Code* Pool_Codes(const Word_Code* codes, std::int32_t n)
{
    if (n <= 0)
        return nullptr;
    // One extra code holds the zero terminator: 3 codes take 4 * sizeof(Word_Code) bytes.
    auto* copy = static_cast<Word_Code*>(pooled(pools().codes, (n + 1) * static_cast<std::int32_t>(sizeof(Word_Code))));
    if (!copy)
        return nullptr;
    Copy_Codes(copy, codes, n);
    copy[n] = 0;
    return copy;
}

const char* Pool_Text(std::string_view text)
{
    auto* copy = static_cast<char*>(pooled(pools().keys, static_cast<std::int32_t>(text.size()) + 1));
    if (!copy)
        return nullptr;
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    return copy;
}

bool Pools_Out_Of_Memory() { return pools().out_of_memory; }

void Free_Code_Pool() { pools().codes.Free_Pools(); }

void Free_Key_Pool() { pools().keys.Free_Pools(); }

// Only the flag is cleared; the pooled blocks stay until they are freed.
void End_Pools() { pools().out_of_memory = false; }

}  // namespace qx
