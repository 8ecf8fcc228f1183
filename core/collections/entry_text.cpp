/*
 * Implements EntryText's out-of-line parts: owned copies tagged by the low bit, assignments, the
 * load's view records, conversion to a const std::string&, and concatenation and stream output
 * through std::string_view. An empty text is always stored as 0 and allocates nothing, and a
 * record of size zero also yields 0.
 */
#include "core/collections/entry_text.h"

#include <ostream>

namespace qx {

void EntryText::set_owned(std::string_view text)
{
    // A heap std::string sits at an even address, so setting the low bit marks the text as owned
    // without losing the pointer.
    bits_ = text.empty() ? 0 : reinterpret_cast<uintptr_t>(new std::string(text)) | kOwnedBit;
}

void EntryText::set_owned(std::string&& text)
{
    bits_ = text.empty() ? 0 : reinterpret_cast<uintptr_t>(new std::string(std::move(text))) | kOwnedBit;
}

void EntryText::release() noexcept
{
    if (bits_ & kOwnedBit)
        delete owned();
    bits_ = 0;
}

EntryText& EntryText::operator=(const EntryText& other)
{
    if (this != &other)
        *this = other.view();
    return *this;
}

EntryText& EntryText::operator=(EntryText&& other) noexcept
{
    // Without this check a self-move would free the string it then keeps.
    if (this != &other) {
        release();
        bits_ = other.bits_;
        other.bits_ = 0;
    }
    return *this;
}

EntryText& EntryText::operator=(std::string_view text)
{
    // The new text is made before the old one goes: it may be a part of it.
    EntryText fresh(text);
    return *this = std::move(fresh);
}

EntryText& EntryText::operator=(std::string&& text)
{
    EntryText fresh(std::move(text));
    return *this = std::move(fresh);
}

EntryText EntryText::View(const char* record) noexcept
{
    EntryText text;
    uint32_t n;
    std::memcpy(&n, record, sizeof n);
    // A size of 0 leaves bits_ at 0, so an empty record reads like any other empty text.
    if (n != 0)
        text.bits_ = reinterpret_cast<uintptr_t>(record);
    return text;
}

void EntryText::Write_Record(char* at, std::string_view text) noexcept
{
    const uint32_t n = static_cast<uint32_t>(text.size());
    std::memcpy(at, &n, sizeof n);
    if (n != 0)
        std::memcpy(at + sizeof n, text.data(), n);
    // The NUL keeps data() NUL-terminated for views. A record for "ab" takes Record_Size(2) = 4 +
    // 2 + 1 = 7 bytes.
    at[sizeof n + n] = '\0';
}

EntryText::operator const std::string&() const
{
    static const std::string none;
    if (bits_ == 0)
        return none;
    if ((bits_ & kOwnedBit) == 0)
        bits_ = reinterpret_cast<uintptr_t>(new std::string(view())) | kOwnedBit;
    return *owned();
}

std::string operator+(const EntryText& a, std::string_view b)
{
    std::string r;
    r.reserve(a.size() + b.size());
    r.append(a.data(), a.size()).append(b);
    return r;
}

std::string operator+(std::string_view a, const EntryText& b)
{
    std::string r;
    r.reserve(a.size() + b.size());
    r.append(a).append(b.data(), b.size());
    return r;
}

std::string operator+(const EntryText& a, const EntryText& b)
{
    return a + std::string_view(b);
}

std::string operator+(const EntryText& a, const char* b)
{
    return a + std::string_view(b);
}

std::string operator+(const char* a, const EntryText& b)
{
    return std::string_view(a) + b;
}

std::string operator+(const EntryText& a, char b)
{
    return a + std::string_view(&b, 1);
}

std::string operator+(char a, const EntryText& b)
{
    return std::string_view(&a, 1) + b;
}

std::ostream& operator<<(std::ostream& out, const EntryText& text)
{
    return out << std::string_view(text);
}

}  // namespace qx
