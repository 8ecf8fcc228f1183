#pragma once
// A ZIP package (a Word document or a Word template) read with libzip: its entries stored or deflated, their sizes
// in the local headers or in data descriptors; an entry's CRC-32 is checked as its reading ends.
//
// Contract: a package opened from bytes reads them in place; the caller keeps them alive as long as the package.
// A package libzip cannot open is not Open() and has no entries.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

struct zip;

namespace qx {

class Zip_Package {
public:
    explicit Zip_Package(std::string_view bytes);
    static Zip_Package From_File(const std::string& path);
    ~Zip_Package();
    Zip_Package(Zip_Package&& other) noexcept : archive_(other.archive_) { other.archive_ = nullptr; }
    Zip_Package(const Zip_Package&) = delete;
    Zip_Package& operator=(const Zip_Package&) = delete;
    Zip_Package& operator=(Zip_Package&&) = delete;

    bool Open() const { return archive_ != nullptr; }
    std::size_t Entry_Count() const;
    // The entry's name as the package stores it ("" for none).
    std::string Entry_Name(std::size_t index) const;
    // The entry of that name, letter case aside (a leading '/' is no part of it); -1 when there is none.
    long long Find(std::string name) const;
    // The entry's bytes; nullopt when it is missing, cannot be read whole (damaged, cut short) or passes `limit`.
    std::optional<std::string> Part(long long index, std::size_t limit) const;
    // The same for the entry of that name.
    std::optional<std::string> Named_Part(const std::string& name, std::size_t limit) const
    {
        return Part(Find(name), limit);
    }

private:
    Zip_Package() = default;
    struct zip* archive_ = nullptr;
};

}  // namespace qx
