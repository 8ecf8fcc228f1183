#pragma once
// Owning collections of the older object style that the workshop passes keep their lists in: a growable array of
// items with a limit and a delta, and a sorted variant with a binary search.
//
// Contract:
// - A collection owns its items: it frees them when it is destroyed or told to (`Free_All`, `Free_Item`);
//   `Delete_All` only forgets them (the caller then owns them again).
// - `Set_Limit(n)`: n is raised to at least the count and cut to kMaxLimit; the limit is the number of slots.
//   `Insert_At` raises a full limit by the delta; with a delta of 0 a full collection cannot grow.
// - Caller errors end the program with a run-time error message on standard error: 213 for an index out of
//   range (`Item_At`, `Insert_At`), 214 for a collection that cannot grow, 211 for a sorted collection without
//   a comparison. No input reaches these; they mark a fault of the calling code.
// - TOSortedCollection keeps its items in the order of `Compare(Key_Of(a), Key_Of(b))` (the key is the item
//   itself unless a subclass says otherwise). `Search` is a binary search giving the equal item's index or the
//   insertion point; with duplicates allowed it lands on the first of several equal items.
//   `Insert` puts the item at its place; when an equal item exists and duplicates are not allowed nothing is
//   inserted and the caller keeps the item (the rvalue is not moved from). Insertion moves the items after the
//   place, so building a long list one item at a time is quadratic: lists of many thousands of entries collect
//   first and sort once (the glossary builder does).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <type_traits>
#include <vector>

namespace qx::imp {

// Ends the program: the collections' caller errors (211, 213, 214).
[[noreturn]] inline void Collection_Run_Error(int code)
{
    std::fprintf(stderr, "Runtime error %d: collection used wrongly\n", code);
    std::fflush(stderr);
    std::abort();
}

template <class T>
class TOCollection {
public:
    static constexpr std::int32_t kMaxLimit = 0x10000000;

    TOCollection(std::int32_t limit, std::int32_t delta) : delta_(delta) { Set_Limit(limit); }
    virtual ~TOCollection() = default;
    TOCollection(const TOCollection&) = delete;
    TOCollection& operator=(const TOCollection&) = delete;

    std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
    std::int32_t Limit() const { return limit_; }
    std::int32_t Delta() const { return delta_; }

    // Codes -1 (bad index: 213) and -2 (cannot grow: 214).
    [[noreturn]] virtual void Error(int code, int info) { Collection_Run_Error(212 - code); }

    T* Item_At(std::int32_t index) const
    {
        if (index < 0 || index >= Count())
            const_cast<TOCollection*>(this)->Error(-1, 0);
        return items_[static_cast<std::size_t>(index)].get();
    }

    void Insert_At(std::int32_t index, std::unique_ptr<T> item)
    {
        if (index < 0 || index > Count())
            Error(-1, 0);
        if (Count() == limit_) {
            Set_Limit(limit_ + delta_);
            if (Count() == limit_)
                Error(-2, limit_);
        }
        items_.insert(items_.begin() + index, std::move(item));
    }

    // Appends (the sorted collection puts it at its place; see there).
    virtual bool Insert(std::unique_ptr<T>&& item)
    {
        Insert_At(Count(), std::move(item));
        return true;
    }

    // The index of this very item, or -1.
    virtual std::int32_t Index_Of(const T* item) const
    {
        for (std::int32_t i = 0; i < Count(); ++i)
            if (items_[static_cast<std::size_t>(i)].get() == item)
                return i;
        return -1;
    }

    // Forgets every item without freeing it: the items are handed back, in order.
    std::vector<std::unique_ptr<T>> Delete_All()
    {
        std::vector<std::unique_ptr<T>> items = std::move(items_);
        items_.clear();
        return items;
    }

    void Free_All() { items_.clear(); }

    void Free_Item(const T* item)
    {
        const std::int32_t at = Index_Of(item);
        if (at >= 0)
            items_.erase(items_.begin() + at);
    }

    template <class F>
    void For_Each(F&& f) const
    {
        for (const auto& item : items_)
            f(*item);
    }

    void Set_Limit(std::int32_t limit)
    {
        if (limit < Count())
            limit = Count();
        if (limit > kMaxLimit)
            limit = kMaxLimit;
        if (limit == limit_)
            return;
        // Only the number of slots is kept: the array itself grows as items come.
        if (limit > Count() && limit <= 1 << 20)
            items_.reserve(static_cast<std::size_t>(limit));
        limit_ = limit;
    }

protected:
    std::vector<std::unique_ptr<T>> items_;

private:
    std::int32_t limit_ = 0;
    std::int32_t delta_ = 0;
};

template <class T, class Key = const T*>
class TOSortedCollection : public TOCollection<T> {
public:
    using TOCollection<T>::TOCollection;

    bool duplicates = false;

    // Negative, zero or positive as key 1 sorts before, with or after key 2.
    virtual int Compare(Key, Key) const { Collection_Run_Error(211); }
    virtual Key Key_Of(const T* item) const
    {
        if constexpr (std::is_convertible_v<const T*, Key>)
            return item;
        else
            Collection_Run_Error(211);
    }

    bool Search(Key key, std::int32_t& index) const
    {
        bool found = false;
        std::int32_t low = 0;
        std::int32_t high = this->Count() - 1;
        while (low <= high) {
            const std::int32_t middle = low + (high - low) / 2;
            const int c = Compare(Key_Of(this->items_[static_cast<std::size_t>(middle)].get()), key);
            if (c < 0) {
                low = middle + 1;
            } else {
                high = middle - 1;
                if (c == 0) {
                    found = true;
                    if (!duplicates)
                        low = middle;
                }
            }
        }
        index = low;
        return found;
    }

    bool Insert(std::unique_ptr<T>&& item) override
    {
        std::int32_t at = 0;
        if (Search(Key_Of(item.get()), at) && !duplicates)
            return false;
        this->Insert_At(at, std::move(item));
        return true;
    }

    std::int32_t Index_Of(const T* item) const override
    {
        std::int32_t at = 0;
        if (!Search(Key_Of(item), at))
            return -1;
        if (!duplicates)
            return at;
        for (; at < this->Count(); ++at)
            if (this->items_[static_cast<std::size_t>(at)].get() == item)
                return at;
        return -1;
    }
};

}  // namespace qx::imp
