/*
 * Reads named streams out of a compound file, a container of fixed-size sectors whose first
 * sector-sized block holds the 512-byte header. open must succeed first. It checks the header and
 * gathers the sectors of the sector table from the header and its extension chain, then loads that
 * table, the directory and the small-sector table. read_stream then finds a stream among the
 * root's entries and copies it through either the sector table or the small-sector table. The
 * small-stream area, the root entry's own chain, is read only on the first small read and then
 * kept. Every chain walk stops on a sector out of range or seen before.
 */
#include "glossary_tools/documents/compound_file.h"

#include "glossary_tools/documents/little_endian.h"

#include <algorithm>
#include <cstring>

namespace qx {

namespace {

constexpr unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kNoEntry = 0xFFFFFFFF;
constexpr std::uint32_t kFirstSpecialSector = 0xFFFFFFFA;  // this and above mark free, table and chain ends
constexpr std::size_t kHeaderTableEntries = 109;
constexpr std::size_t kEntrySize = 128;

char16_t lower(char16_t c)
{
    // Only ASCII letters are folded, so names compare without regard to case only for A to Z.
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

}  // namespace

bool CompoundFile::read_sector(std::uint32_t sector, unsigned char* bytes)
{
    if (sector >= sector_count_)
        return false;
    // The header takes the first sector's place, so sector n starts at (n + 1) times the sector
    // size: with 512-byte sectors, sector 3 starts at 2048. A sector below sector_count_ always
    // starts before the end of the source, so size - offset does not wrap.
    std::uint64_t offset = (static_cast<std::uint64_t>(sector) + 1) * sector_size_;
    auto size = static_cast<std::uint64_t>(source_->size());
    // A writer may leave the last sector short; what it lacks reads as zeros.
    std::size_t available = static_cast<std::size_t>(std::min<std::uint64_t>(sector_size_, size - offset));
    std::memset(bytes + available, 0, sector_size_ - available);
    return source_->seek(static_cast<std::int64_t>(offset)) && source_->read(bytes, available);
}

bool CompoundFile::read_chain(std::uint32_t start, std::uint64_t size, std::string& bytes)
{
    bytes.clear();
    const bool to_end = size == UINT64_MAX;  // the directory's chain, whose length only its end tells
    // A chain cannot be longer than all the sectors of the file together.
    if (!to_end && size > static_cast<std::uint64_t>(sector_count_) * sector_size_)
        return false;
    if (!to_end)
        bytes.reserve(static_cast<std::size_t>(size));
    std::vector<unsigned char> sector_bytes(sector_size_);
    std::vector<bool> seen(sector_count_);
    std::uint32_t sector = start;
    while (to_end || bytes.size() < size) {
        if (sector == kEndOfChain && to_end)
            return true;
        // A chain that comes back to a sector it has passed runs in a circle.
        if (sector >= sector_count_ || sector >= fat_.size() || seen[sector])
            return false;
        seen[sector] = true;
        if (!read_sector(sector, sector_bytes.data()))
            return false;
        // Example with 512-byte sectors and a size of 1000: the first sector gives 512 bytes and
        // the second 488. A chain that reaches its end marker early fails the range check.
        std::size_t take = to_end ? sector_size_
                                  : static_cast<std::size_t>(std::min<std::uint64_t>(sector_size_, size - bytes.size()));
        bytes.append(reinterpret_cast<const char*>(sector_bytes.data()), take);
        sector = fat_[sector];
    }
    return true;
}

bool CompoundFile::read_small_chain(std::uint32_t start, std::uint64_t size, std::string& bytes)
{
    bytes.clear();
    if (!small_area_loaded_) {
        small_area_loaded_ = true;
        const Entry& root = entries_[0];
        // A root chain that cannot be read leaves the area empty, so every later small read of a
        // non-empty stream fails, while an empty stream still succeeds.
        if (!read_chain(root.start, root.size, small_area_))
            small_area_.clear();
    }
    const std::size_t small_count = small_area_.size() / small_sector_size_;
    if (size > small_area_.size())
        return false;
    bytes.reserve(static_cast<std::size_t>(size));
    std::vector<bool> seen(small_count);
    std::uint32_t sector = start;
    while (bytes.size() < size) {
        if (sector >= small_count || sector >= small_fat_.size() || seen[sector])
            return false;
        seen[sector] = true;
        std::size_t take = std::min<std::size_t>(small_sector_size_, static_cast<std::size_t>(size) - bytes.size());
        // Small sector n lies at n times the small sector size in the area: with 64-byte small
        // sectors, sector 5 is at 320.
        bytes.append(small_area_, static_cast<std::size_t>(sector) * small_sector_size_, take);
        sector = small_fat_[sector];
    }
    return true;
}

bool CompoundFile::load_table(const std::vector<std::uint32_t>& sectors, std::vector<std::uint32_t>& table)
{
    table.clear();
    // Each table sector holds sector_size_ / 4 entries, 128 for 512-byte sectors.
    table.reserve(sectors.size() * (sector_size_ / 4));
    std::vector<unsigned char> sector_bytes(sector_size_);
    for (std::uint32_t sector : sectors) {
        if (!read_sector(sector, sector_bytes.data()))
            return false;
        for (std::uint32_t i = 0; i < sector_size_; i += 4)
            table.push_back(le32(&sector_bytes[i]));
    }
    return true;
}

bool CompoundFile::load_directory(std::uint32_t start)
{
    std::string bytes;
    if (!read_chain(start, UINT64_MAX, bytes))
        return false;
    entries_.clear();
    for (std::size_t at = 0; at + kEntrySize <= bytes.size(); at += kEntrySize) {
        const auto* e = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        Entry entry;
        // The name field holds up to 64 bytes of UTF-16, with its byte count at offset 64; the
        // name ends at that count or at the first 0 character.
        std::size_t name_bytes = std::min<std::size_t>(le16(e + 64), 64);
        for (std::size_t i = 0; i + 1 < name_bytes; i += 2) {
            char16_t c = le16(e + i);
            if (c == 0)
                break;
            entry.name += c;
        }
        entry.type = e[66];
        entry.left = le32(e + 68);
        entry.right = le32(e + 72);
        entry.child = le32(e + 76);
        entry.start = le32(e + 116);
        entry.size = le32(e + 120);
        // Files of 512-byte sectors keep only 32 bits of a size; some writers leave junk in the high half.
        if (sector_size_ != 512)
            entry.size |= static_cast<std::uint64_t>(le32(e + 124)) << 32;
        entries_.push_back(std::move(entry));
    }
    // The directory counts only when its first entry is of type 5, the entry that read_small_chain
    // and find_in_root use as the root.
    return !entries_.empty() && entries_[0].type == 5;
}

bool CompoundFile::open(SourceStream& source)
{
    source_ = &source;
    entries_.clear();
    fat_.clear();
    small_fat_.clear();
    small_area_.clear();
    small_area_loaded_ = false;
    unsigned char header[512];
    // Nothing is read past the end: the reader's own stream keeps its first error.
    if (source.size() < static_cast<std::int64_t>(sizeof header))
        return false;
    if (!source.seek(0) || !source.read(header, sizeof header) || std::memcmp(header, kSignature, 8) != 0)
        return false;
    unsigned sector_shift = le16(header + 30);
    unsigned small_shift = le16(header + 32);
    // Only sectors of 512 or 4096 bytes and small sectors of 64 bytes are read.
    if ((sector_shift != 9 && sector_shift != 12) || small_shift != 6)
        return false;
    sector_size_ = 1u << sector_shift;
    small_sector_size_ = 1u << small_shift;
    std::uint32_t fat_count = le32(header + 44);
    std::uint32_t directory_start = le32(header + 48);
    cutoff_ = le32(header + 56);
    std::uint32_t small_fat_start = le32(header + 60);
    std::uint32_t small_fat_count = le32(header + 64);
    std::uint32_t extension_start = le32(header + 68);
    std::uint32_t extension_count = le32(header + 72);

    std::int64_t size = source.size();
    if (size <= static_cast<std::int64_t>(sector_size_))
        return false;
    std::uint64_t sectors = (static_cast<std::uint64_t>(size) - 1) / sector_size_;  // the header takes one
    // Capping below the first marker value keeps every sector number that passes a range check
    // apart from the free, table and end markers.
    sector_count_ = static_cast<std::uint32_t>(std::min<std::uint64_t>(sectors, kFirstSpecialSector));
    if (fat_count == 0 || fat_count > sector_count_ || small_fat_count > sector_count_)
        return false;

    // The sectors of the sector table: 109 listed in the header, the rest in a chain of extension sectors
    // whose last entry names the next.
    std::vector<std::uint32_t> fat_sectors;
    for (std::size_t i = 0; i < kHeaderTableEntries && fat_sectors.size() < fat_count; ++i)
        fat_sectors.push_back(le32(header + 76 + i * 4));
    std::vector<unsigned char> sector_bytes(sector_size_);
    std::uint32_t extension = extension_start;
    for (std::uint32_t n = 0; fat_sectors.size() < fat_count; ++n) {
        if (n >= extension_count || n >= sector_count_ || !read_sector(extension, sector_bytes.data()))
            return false;
        // The last four bytes of each extension sector name the next one, so a 512-byte sector
        // adds 127 table sectors. n is bounded by both the header's count and the sector count, so
        // a looping chain ends.
        for (std::uint32_t i = 0; i + 4 < sector_size_ && fat_sectors.size() < fat_count; i += 4)
            fat_sectors.push_back(le32(&sector_bytes[i]));
        extension = le32(&sector_bytes[sector_size_ - 4]);
    }
    if (!load_table(fat_sectors, fat_) || !load_directory(directory_start))
        return false;

    // The small-stream table is a chain of its own; a file without small streams has none.
    if (small_fat_count > 0 && small_fat_start < kFirstSpecialSector) {
        std::string table;
        // The small-sector table is read as an ordinary chain of small_fat_count whole sectors.
        if (!read_chain(small_fat_start, static_cast<std::uint64_t>(small_fat_count) * sector_size_, table))
            return false;
        for (std::size_t i = 0; i + 4 <= table.size(); i += 4)
            small_fat_.push_back(le32(reinterpret_cast<const unsigned char*>(table.data() + i)));
    }
    return true;
}

int CompoundFile::find_in_root(const std::string& name) const
{
    // The root's entries form a tree of left and right siblings under its child; each is looked at once.
    std::vector<bool> seen(entries_.size());
    // Only the root's child and the left and right links below it are followed, never an entry's
    // own child, so only streams directly under the root are found; the first match is returned.
    std::vector<std::uint32_t> pending{entries_[0].child};
    while (!pending.empty()) {
        std::uint32_t id = pending.back();
        pending.pop_back();
        if (id == kNoEntry || id >= entries_.size() || seen[id])
            continue;
        seen[id] = true;
        const Entry& e = entries_[id];
        if (e.name.size() == name.size()) {
            bool same = true;
            for (std::size_t i = 0; i < name.size() && same; ++i)
                same = lower(e.name[i]) == lower(static_cast<char16_t>(static_cast<unsigned char>(name[i])));
            if (same)
                return static_cast<int>(id);
        }
        pending.push_back(e.left);
        pending.push_back(e.right);
    }
    return -1;
}

bool CompoundFile::read_stream(const std::string& name, std::string& bytes)
{
    bytes.clear();
    if (entries_.empty())
        return false;
    int id = find_in_root(name);
    if (id < 0 || entries_[static_cast<std::size_t>(id)].type != 2)
        return false;
    const Entry& e = entries_[static_cast<std::size_t>(id)];
    // Example: with a cutoff of 4096 in the header, a 100-byte stream comes from the small area
    // and a 5000-byte one comes through the sector table.
    if (e.size < cutoff_)
        return read_small_chain(e.start, e.size, bytes);
    return read_chain(e.start, e.size, bytes);
}

}  // namespace qx
