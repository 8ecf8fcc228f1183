#pragma once
// The text of an entry (its long form or its display form), one pointer wide.
//
// A loaded glossary holds hundreds of thousands of entries, and a std::string member with its own heap block
// costs more than the text it holds. An EntryText is therefore either
//   - a string of its own (every text an entry is given, copied or edited), or
//   - a view into the bytes that a collection keeps for the entries it read during a load (see
//     pairCollectionT), which live as long as the collection and never move.
// Either way the text is NUL-terminated and stays at the same address until it is assigned or destroyed, so
// positions inside it (clause keys, the engine's resume positions) hold as they did for std::string.
//
// It reads like a const std::string (size, data, c_str, find, substr, comparisons, conversion to
// std::string_view). Copies are strings of their own. Asked for as a `const std::string&`, a view first
// becomes a string of its own (the bytes it viewed stay with the collection); the system's own code reads
// through std::string_view instead, so a loaded text keeps its place.
#include <compare>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <string>
#include <string_view>

namespace qx {

class EntryText {
public:
    static constexpr size_t npos = std::string::npos;

    EntryText() noexcept = default;
    explicit EntryText(std::string_view text) { set_owned(text); }
    explicit EntryText(const char* text) : EntryText(std::string_view(text)) {}
    explicit EntryText(std::string&& text) { set_owned(std::move(text)); }
    EntryText(const EntryText& other) { set_owned(other.view()); }
    EntryText(EntryText&& other) noexcept : bits_(other.bits_) { other.bits_ = 0; }
    ~EntryText() { release(); }

    EntryText& operator=(const EntryText& other);
    EntryText& operator=(EntryText&& other) noexcept;
    EntryText& operator=(std::string_view text);
    EntryText& operator=(const char* text) { return *this = std::string_view(text); }
    EntryText& operator=(std::string&& text);
    void assign(std::string_view text) { *this = text; }
    void clear() noexcept { release(); }

    // A view of a record that View_Record laid out; the record must outlive the text.
    static EntryText View(const char* record) noexcept;
    // Bytes a view's record needs for a text of `size` bytes, and the record written there (records begin at
    // even addresses).
    static constexpr size_t Record_Size(size_t size) { return sizeof(uint32_t) + size + 1; }
    static void Write_Record(char* at, std::string_view text) noexcept;

    const char* data() const noexcept;
    const char* c_str() const noexcept { return data(); }
    size_t size() const noexcept;
    size_t length() const noexcept { return size(); }
    bool empty() const noexcept { return bits_ == 0; }
    bool Is_View() const noexcept { return bits_ != 0 && (bits_ & kOwnedBit) == 0; }

    char operator[](size_t i) const noexcept { return data()[i]; }
    char front() const noexcept { return data()[0]; }
    char back() const noexcept { return data()[size() - 1]; }
    const char* begin() const noexcept { return data(); }
    const char* end() const noexcept { return data() + size(); }

    operator std::string_view() const noexcept { return view(); }
    operator const std::string&() const;
    std::string str() const { return std::string(view()); }

    std::string substr(size_t pos = 0, size_t n = npos) const { return std::string(view().substr(pos, n)); }
    size_t find(std::string_view s, size_t pos = 0) const noexcept { return view().find(s, pos); }
    size_t find(char c, size_t pos = 0) const noexcept { return view().find(c, pos); }
    size_t find(const char* s, size_t pos = 0) const noexcept { return view().find(s, pos); }
    size_t rfind(std::string_view s, size_t pos = npos) const noexcept { return view().rfind(s, pos); }
    size_t rfind(char c, size_t pos = npos) const noexcept { return view().rfind(c, pos); }
    size_t find_first_of(std::string_view s, size_t pos = 0) const noexcept { return view().find_first_of(s, pos); }
    size_t find_first_of(char c, size_t pos = 0) const noexcept { return view().find_first_of(c, pos); }
    size_t find_last_of(std::string_view s, size_t pos = npos) const noexcept
    {
        return view().find_last_of(s, pos);
    }
    size_t find_first_not_of(std::string_view s, size_t pos = 0) const noexcept
    {
        return view().find_first_not_of(s, pos);
    }
    size_t find_last_not_of(std::string_view s, size_t pos = npos) const noexcept
    {
        return view().find_last_not_of(s, pos);
    }
    int compare(std::string_view s) const noexcept { return view().compare(s); }
    int compare(size_t pos, size_t n, std::string_view s) const { return view().compare(pos, n, s); }
    bool starts_with(std::string_view s) const noexcept { return view().starts_with(s); }
    bool starts_with(char c) const noexcept { return view().starts_with(c); }
    bool ends_with(std::string_view s) const noexcept { return view().ends_with(s); }
    bool ends_with(char c) const noexcept { return view().ends_with(c); }

    friend bool operator==(const EntryText& a, const EntryText& b) noexcept { return a.view() == b.view(); }
    friend bool operator==(const EntryText& a, std::string_view b) noexcept { return a.view() == b; }
    friend bool operator==(const EntryText& a, const char* b) noexcept { return a.view() == std::string_view(b); }
    friend std::strong_ordering operator<=>(const EntryText& a, const EntryText& b) noexcept
    {
        return a.view() <=> b.view();
    }
    friend std::strong_ordering operator<=>(const EntryText& a, std::string_view b) noexcept
    {
        return a.view() <=> b;
    }
    friend std::strong_ordering operator<=>(const EntryText& a, const char* b) noexcept
    {
        return a.view() <=> std::string_view(b);
    }

private:
    static constexpr uintptr_t kOwnedBit = 1;

    std::string_view view() const noexcept { return {data(), size()}; }
    std::string* owned() const noexcept { return reinterpret_cast<std::string*>(bits_ & ~kOwnedBit); }
    void set_owned(std::string_view text);
    void set_owned(std::string&& text);
    void release() noexcept;

    // 0: no text; an odd value: a std::string of its own (the bit cleared); an even one: a view's record (a
    // uint32_t size, the bytes, a NUL).
    mutable uintptr_t bits_ = 0;
};

std::string operator+(const EntryText& a, std::string_view b);
std::string operator+(std::string_view a, const EntryText& b);
std::string operator+(const EntryText& a, const EntryText& b);
std::string operator+(const EntryText& a, const char* b);
std::string operator+(const char* a, const EntryText& b);
std::string operator+(const EntryText& a, char b);
std::string operator+(char a, const EntryText& b);
std::ostream& operator<<(std::ostream& out, const EntryText& text);

inline const char* EntryText::data() const noexcept
{
    if (bits_ == 0)
        return "";
    if (bits_ & kOwnedBit)
        return owned()->data();
    return reinterpret_cast<const char*>(bits_) + sizeof(uint32_t);
}

inline size_t EntryText::size() const noexcept
{
    if (bits_ == 0)
        return 0;
    if (bits_ & kOwnedBit)
        return owned()->size();
    uint32_t n;
    std::memcpy(&n, reinterpret_cast<const char*>(bits_), sizeof n);
    return n;
}

}  // namespace qx
