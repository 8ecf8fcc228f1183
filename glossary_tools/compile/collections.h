#pragma once
// The compiler's collections: a growable list of object pointers with a limit that grows by a fixed delta, a
// sorted variant (binary search on a key, duplicates allowed or not) and a sorted list of owned texts.
//
// Contract:
// - At most kCollectionCap items (0x10000000); a larger limit is clamped to it.
// - `At` outside 0..count-1 and `At_Insert` outside 0..count call `Error(-1, index)`; an insertion into a full
//   collection whose limit cannot grow by its delta calls `Error(-2, index)` and inserts nothing. `Error` is
//   virtual: the base version reports through the unit's base error routine (the compilation ends); the
//   compiler's tables report through Compile_Collection_Error.
// - The limit is what the design counts with; the storage behind it grows geometrically, so a long run of
//   insertions costs no more than a std::vector's.
// - A collection owns its items unless they are taken out with `Delete_All` first: `Free_All` and the
//   destructor free them through `Free_Item`.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qx {

constexpr std::int32_t kCollectionCap = 0x10000000;

// What the base error operation does: the compiler sets it to end the compilation (the design ended the
// whole program there). Without one, an error only refuses the operation.
void Set_Base_Collection_Error(std::function<void(int code, std::int32_t index)> handler);
void Base_Collection_Error(int code, std::int32_t index);

template <typename T>
class Collection_Object {
public:
    Collection_Object(std::int32_t limit, std::int32_t delta) : limit_(clamp(limit)), delta_(delta) {}
    virtual ~Collection_Object() { Free_All(); }
    Collection_Object(const Collection_Object&) = delete;
    Collection_Object& operator=(const Collection_Object&) = delete;

    std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
    std::int32_t Limit() const { return limit_; }
    std::int32_t Delta() const { return delta_; }

    T* At(std::int32_t index)
    {
        if (index < 0 || index >= Count()) {
            Error(-1, index);
            return nullptr;
        }
        return items_[static_cast<std::size_t>(index)];
    }
    const T* At(std::int32_t index) const { return const_cast<Collection_Object*>(this)->At(index); }
    // Unchecked access for loops that stay inside 0..count-1.
    T* Item(std::int32_t index) const { return items_[static_cast<std::size_t>(index)]; }

    bool At_Insert(std::int32_t index, T* item)
    {
        if (index < 0 || index > Count()) {
            Error(-1, index);
            return false;
        }
        if (Count() >= limit_ && !grow()) {
            Error(-2, index);
            return false;
        }
        try {
            items_.insert(items_.begin() + index, item);
        } catch (const std::bad_alloc&) {
            Error(-2, index);
            return false;
        }
        return true;
    }
    template <typename Action>
    void For_Each(Action action) const
    {
        for (T* item : items_)
            action(item);
    }
    // Empties the list; the items stay where they are.
    void Delete_All() { items_.clear(); }
    void Free_All()
    {
        for (T* item : items_)
            Free_Item(item);
        items_.clear();
    }

protected:
    virtual void Free_Item(T* item) { delete item; }
    virtual void Error(int code, std::int32_t index) { Base_Collection_Error(code, index); }

    std::vector<T*> items_;

private:
    static std::int32_t clamp(std::int32_t limit) { return std::clamp(limit, 0, kCollectionCap); }
    bool grow()
    {
        const std::int64_t next = static_cast<std::int64_t>(limit_) + delta_;
        if (delta_ <= 0 || next > kCollectionCap)
            return false;
        limit_ = static_cast<std::int32_t>(next);
        return true;
    }

    std::int32_t limit_;
    std::int32_t delta_;
};

template <typename T, typename Key>
class Sorted_Collection_Object : public Collection_Object<T> {
public:
    using Collection_Object<T>::Collection_Object;

    bool Duplicates = false;

    virtual Key Key_Of(const T* item) const = 0;
    virtual int Compare(const Key& a, const Key& b) const = 0;

    // Binary search: true when found (the first equal item when duplicates are allowed); `index` is the item or
    // the insertion point.
    bool Search(const Key& key, std::int32_t& index) const
    {
        std::int32_t low = 0;
        std::int32_t high = this->Count() - 1;
        bool found = false;
        while (low <= high) {
            const std::int32_t mid = low + (high - low) / 2;
            const int c = Compare(Key_Of(this->items_[static_cast<std::size_t>(mid)]), key);
            if (c < 0) {
                low = mid + 1;
            } else {
                high = mid - 1;
                if (c == 0) {
                    found = true;
                    if (!Duplicates)
                        low = mid;
                }
            }
        }
        index = low;
        return found;
    }
    std::int32_t Index_Of(const T* item) const
    {
        std::int32_t i = 0;
        return Search(Key_Of(item), i) ? i : -1;
    }
    // Inserts at the item's place; an item whose key is there already is refused unless duplicates are allowed
    // (an equal item then goes before the items equal to it). False when it was not inserted.
    bool Insert(T* item)
    {
        std::int32_t i = 0;
        if (Search(Key_Of(item), i) && !Duplicates)
            return false;
        return this->At_Insert(i, item);
    }
};

// Sorted owned texts, compared exactly (case-sensitive, byte by byte).
class String_Collection_Object : public Sorted_Collection_Object<std::string, std::string_view> {
public:
    using Sorted_Collection_Object::Sorted_Collection_Object;
    std::string_view Key_Of(const std::string* item) const override { return *item; }
    int Compare(const std::string_view& a, const std::string_view& b) const override { return a.compare(b); }
    bool Contains(std::string_view text) const
    {
        std::int32_t i = 0;
        return Search(text, i);
    }
};

}  // namespace qx
