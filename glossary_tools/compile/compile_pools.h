#pragma once
// Two pools hold the compiler's many small strings (the phrases' code strings and keys): blocks of 4096 bytes
// handed out piece by piece and freed all at once when the phrase pass ends.
//
// Contract:
// - `TPool::Take(n)` gives the next n free bytes of its block, or null when fewer are free.
// - `TPool_Manager::Allocate(n)` serves n <= 4096 while enabled, starting a new pool when the current one
//   cannot give n bytes; past its pool limit (compile_limits().max_pools) it is disabled and gives null.
// - `Pool_Codes` / `Pool_Text` copy into the code pool / key pool. A copy that cannot be made sets error 4
//   ("Glossary too large.") and gives null: the compilation ends rather than going on with phrases that have
//   lost their codes or keys.
#include "glossary_tools/compile/word_codes.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace qx {

constexpr std::int32_t kPoolSize = 4096;

class TPool {
public:
    // `buffer` is a block of kPoolSize bytes that the pool owns; a null block is refused by the constructor.
    explicit TPool(std::unique_ptr<unsigned char[]> buffer);
    void* Take(std::int32_t n);
    std::int32_t Free_Bytes() const { return free_; }

private:
    std::int32_t free_ = kPoolSize;
    std::unique_ptr<unsigned char[]> buffer_;
};

class TPool_Manager {
public:
    void* Allocate(std::int32_t n);
    void Free_Pools();
    bool Enabled() const { return enabled_; }
    std::int32_t Pool_Count() const { return static_cast<std::int32_t>(full_.size()) + (current_ ? 1 : 0); }

private:
    std::vector<std::unique_ptr<TPool>> full_;
    std::unique_ptr<TPool> current_;
    bool enabled_ = true;
};

void Start_Pools();
// A pooled copy of a code string (null for an empty one or when the pool failed).
const Word_Code* Pool_Codes(const Word_Code* codes, std::int32_t n);
// A pooled, zero-terminated copy of a text.
const char* Pool_Text(std::string_view text);
bool Pools_Out_Of_Memory();
void Free_Code_Pool();
void Free_Key_Pool();
void End_Pools();

}  // namespace qx
