#pragma once
// The clause index of a phrase collection: positions inside its long forms where a clause continues, sorted by
// the text that follows them, so the continuation of a phrase can be found while the user types it.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "core/text/text_tests.h"
#include "platform/system/large_arrays.h"

namespace qx {

// "Min Words before Continue" and "Min Continue Length": a key is recorded only when at least `min_words` words
// of its clause follow it and the rest of the clause after them is at least `min_length` characters long.
struct ClauseRules {
    int min_words = 2;
    int min_length = 8;
};

// Words recorded per clause; further words of a long clause are walked over.
constexpr int kMaxClauseWords = 32;

// The clause keys of one long form, in text order. `long_form` must be the stored text: the keys point into it.
// Command and rich-text long forms have none.
std::vector<const char*> Clause_Keys(std::string_view long_form, ClauseRules rules);
// The same keys appended to `keys`.
void Append_Clause_Keys(std::string_view long_form, ClauseRules rules, std::vector<const char*>& keys);

namespace clause_memory {

// Memory for the arrays of clause indexes. Arrays of a megabyte and more that an index frees (a dropped index's
// keys, a sort's working arrays) are kept for the next index to fill: quillex drops a glossary and loads it again
// on every reload, and writing a large glossary's keys into fresh pages costs more than sorting them. Each sort
// of a loaded index frees the kept arrays it did not take, so what is kept is at most the last load's working
// arrays and those of indexes dropped since. Any thread.
void* allocate(std::size_t bytes);
void free(void* memory, std::size_t bytes) noexcept;
// The size of the largest array kept, or 0.
std::size_t largest_kept() noexcept;
// Frees every array kept.
void release() noexcept;

template <class T>
class Allocator {
public:
    using value_type = T;

    Allocator() = default;
    template <class U>
    Allocator(const Allocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t n) { return static_cast<T*>(clause_memory::allocate(n * sizeof(T))); }
    // Places made by resizing are left as they are, not zeroed: the sort writes every one before reading it.
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        if constexpr (sizeof...(Args) == 0)
            ::new (static_cast<void*>(p)) U;
        else
            ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    void deallocate(T* p, std::size_t n) noexcept { clause_memory::free(p, n * sizeof(T)); }

    template <class U>
    bool operator==(const Allocator<U>&) const noexcept
    {
        return true;
    }
};

}  // namespace clause_memory

class clauseCollectionT {
public:
    static constexpr int32_t kGrowth = 10000;

    clauseCollectionT();

    // While collecting (from creation until Sort) keys are appended unsorted; afterwards they go to their sorted
    // place.
    void Add(const char* position);
    // Adds every clause key of a stored long form (see Clause_Keys).
    void Add_Keys(std::string_view long_form, ClauseRules rules);
    void Remove(const char* position);
    // Binary search; true only for the same position. `index` is the position found or the insertion point.
    bool Search(const char* position, int32_t* index) const;
    bool Is_Empty() const { return keys_.empty() && collected_.empty(); }
    // Ends the collecting phase with one sort of everything collected.
    void Sort();

    bool Collecting() const { return collecting_; }
    int32_t Count() const { return static_cast<int32_t>(keys_.size()); }
    const char* At(int32_t index) const { return keys_[static_cast<size_t>(index)]; }

private:
    // A slot of the collecting list holds a key; during the sort it holds the characters compared next.
    union Slot {
        const char* key;
        uint64_t chars;
    };
    template <class T>
    using Array = std::vector<T, clause_memory::Allocator<T>>;

    // The collecting list takes room for one more key.
    void make_room();

    // The clause walk's table, taken when the index is made.
    ClauseBytes bytes_;
    bool collecting_ = true;
    // A large glossary's keys take megabytes, filled in one go while it loads: see clause_memory.
    Array<const char*> keys_;
    // The collecting list; it serves the sort as its working memory afterwards.
    Array<Slot> collected_;
};

}  // namespace qx
