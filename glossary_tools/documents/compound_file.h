#pragma once
// Reads the streams of a compound document (the container of Word 97-2003 and Works files): a header, a table
// of sector chains, a directory of named streams and a small-stream area for streams below the cutoff size.
// Everything is checked against the file's size, and every chain is followed at most once round, so a damaged
// or hostile file ends in a failed read, never in a loop or an out-of-range access.
#include "glossary_tools/documents/buffered_stream.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qx {

class CompoundFile {
public:
    // Reads the header, the sector table and the directory; false when `source` is not a readable compound file.
    bool open(SourceStream& source);
    // The whole stream of that name among the root storage's own entries (names compare without regard to the
    // case of ASCII letters); false when there is none or its chain is broken.
    bool read_stream(const std::string& name, std::string& bytes);

private:
    struct Entry {
        std::u16string name;
        unsigned char type = 0;  // 1 storage, 2 stream, 5 root
        std::uint32_t left = 0, right = 0, child = 0;
        std::uint32_t start = 0;
        std::uint64_t size = 0;
    };

    bool read_sector(std::uint32_t sector, unsigned char* bytes);
    // Follows a chain of the sector table (or of the small-stream table) from `start` for `size` bytes.
    bool read_chain(std::uint32_t start, std::uint64_t size, std::string& bytes);
    bool read_small_chain(std::uint32_t start, std::uint64_t size, std::string& bytes);
    bool load_table(const std::vector<std::uint32_t>& sectors, std::vector<std::uint32_t>& table);
    bool load_directory(std::uint32_t start);
    int find_in_root(const std::string& name) const;

    SourceStream* source_ = nullptr;
    std::uint32_t sector_size_ = 512;
    std::uint32_t small_sector_size_ = 64;
    std::uint32_t cutoff_ = 4096;
    std::uint32_t sector_count_ = 0;  // sectors that the file's size holds
    std::vector<std::uint32_t> fat_;
    std::vector<std::uint32_t> small_fat_;
    std::vector<Entry> entries_;
    std::string small_area_;  // the root entry's stream, which holds the small streams
    bool small_area_loaded_ = false;
};

}  // namespace qx
