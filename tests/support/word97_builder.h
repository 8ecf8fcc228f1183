#pragma once
// Word 97-2003 documents built from the format's description: a compound file (512-byte sectors, one sector
// table listed in the header, every stream stored in whole sectors and at least as long as the small-stream
// cutoff) whose WordDocument stream opens with a file-information block and whose table stream holds the piece
// table. Header-only, for the tests and the benchmarks alike.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace qxtest::word97 {

inline std::string le16(unsigned v)
{
    return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}

inline std::string le32(std::uint32_t v)
{
    return le16(v & 0xFFFF) + le16(v >> 16);
}

inline void put_at(std::string& bytes, std::size_t offset, const std::string& value)
{
    if (bytes.size() < offset + value.size())
        bytes.resize(offset + value.size(), '\0');
    bytes.replace(offset, value.size(), value);
}

constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFree = 0xFFFFFFFF;
constexpr std::uint32_t kTableSector = 0xFFFFFFFD;

struct Stream {
    std::string name;  // ASCII
    std::string data;
};

// A compound file holding `streams` in the root storage, in the order given (each one's sectors follow the
// previous one's, so a stream is also one run of bytes in the file).
inline std::string compound_file(std::vector<Stream> streams)
{
    constexpr std::size_t kSector = 512;
    for (auto& s : streams)
        if (s.data.size() < 4096)
            s.data.resize(4096, '\0');
    std::size_t directory_sectors = (streams.size() + 1 + 3) / 4;
    std::size_t data_sectors = 0;
    for (const auto& s : streams)
        data_sectors += (s.data.size() + kSector - 1) / kSector;
    std::size_t table_sectors = 1;
    while (table_sectors * 128 < table_sectors + directory_sectors + data_sectors)
        ++table_sectors;
    if (table_sectors > 109)
        throw std::length_error("compound file too large for a header-listed sector table");

    std::vector<std::uint32_t> fat(table_sectors * 128, kFree);
    std::uint32_t next = 0;
    for (std::size_t i = 0; i < table_sectors; ++i)
        fat[next++] = kTableSector;
    auto chain = [&](std::size_t count) {
        std::uint32_t first = next;
        for (std::size_t i = 0; i < count; ++i, ++next)
            fat[next] = i + 1 < count ? next + 1 : kEndOfChain;
        return first;
    };
    std::uint32_t directory_start = chain(directory_sectors);
    std::vector<std::uint32_t> starts;
    for (const auto& s : streams)
        starts.push_back(chain((s.data.size() + kSector - 1) / kSector));

    std::string header("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    put_at(header, 24, le16(0x3E) + le16(3) + le16(0xFFFE) + le16(9) + le16(6));
    put_at(header, 44, le32(static_cast<std::uint32_t>(table_sectors)) + le32(directory_start) + le32(0) +
                           le32(4096) + le32(kEndOfChain) + le32(0) + le32(kEndOfChain) + le32(0));
    for (std::size_t i = 0; i < 109; ++i)
        put_at(header, 76 + i * 4, le32(i < table_sectors ? static_cast<std::uint32_t>(i) : kFree));

    std::string table;
    for (std::uint32_t v : fat)
        table += le32(v);

    // The root's children hang as a chain of right siblings.
    auto entry = [](const std::string& name, unsigned char type, std::uint32_t child, std::uint32_t right,
                    std::uint32_t start, std::uint32_t size) {
        std::string e(128, '\0');
        for (std::size_t i = 0; i < name.size(); ++i)
            put_at(e, i * 2, le16(static_cast<unsigned char>(name[i])));
        put_at(e, 64, le16(static_cast<unsigned>((name.size() + 1) * 2)));
        e[66] = static_cast<char>(type);
        e[67] = 1;
        put_at(e, 68, le32(kFree) + le32(right) + le32(child));
        put_at(e, 116, le32(start) + le32(size));
        return e;
    };
    std::string directory = entry("Root Entry", 5, streams.empty() ? kFree : 1, kFree, kEndOfChain, 0);
    for (std::size_t i = 0; i < streams.size(); ++i)
        directory += entry(streams[i].name, 2, kFree,
                           i + 1 < streams.size() ? static_cast<std::uint32_t>(i + 2) : kFree, starts[i],
                           static_cast<std::uint32_t>(streams[i].data.size()));
    directory.resize(directory_sectors * kSector, '\0');
    for (std::size_t i = streams.size() + 1; i < directory_sectors * 4; ++i)
        put_at(directory, i * 128 + 68, le32(kFree) + le32(kFree) + le32(kFree));

    std::string file = header + std::string(kSector - header.size(), '\0') + table + directory;
    for (const auto& s : streams) {
        file += s.data;
        file.resize((file.size() + kSector - 1) / kSector * kSector, '\0');
    }
    return file;
}

// One piece of text: 8-bit bytes (Windows-1252) or UTF-16 code units.
struct Piece {
    bool eight_bit = true;
    std::string bytes;     // eight_bit
    std::u16string units;  // otherwise
    std::size_t length() const { return eight_bit ? bytes.size() : units.size(); }
};

inline Piece bytes_piece(std::string text)
{
    return Piece{true, std::move(text), {}};
}

inline Piece units_piece(std::u16string text)
{
    return Piece{false, {}, std::move(text)};
}

struct Document {
    std::vector<Piece> pieces;
    unsigned version = 0x00C1;  // the block's version number
    bool second_table = true;   // the piece table in "1Table", else in "0Table"
    std::string table_name;     // the name the table stream is stored under; empty: as the block says
    std::string prefix;         // entries in front of the piece table (formatting)
    std::vector<Stream> before;  // streams stored ahead of the WordDocument stream
};

constexpr std::size_t kTextStart = 1024;  // where the pieces' bytes begin in the WordDocument stream

// The Word 97-2003 document.
inline std::string document(const Document& d)
{
    std::string word(kTextStart, '\0');
    put_at(word, 0, le16(0xA5EC) + le16(d.version));
    put_at(word, 0x0A, le16(d.second_table ? 0x0200 : 0));
    std::string positions, descriptors;
    std::uint32_t cp = 0;
    for (const auto& p : d.pieces) {
        positions += le32(cp);
        auto offset = static_cast<std::uint32_t>(word.size());
        descriptors += le16(0) + le32(p.eight_bit ? (offset * 2) | 0x40000000u : offset) + le16(0);
        if (p.eight_bit) {
            word += p.bytes;
        } else {
            for (char16_t u : p.units)
                word += le16(u);
        }
        cp += static_cast<std::uint32_t>(p.length());
    }
    positions += le32(cp);
    // The block's text range (offsets 24 and 28), which the byte loop reads: the pieces' bytes in a row.
    std::string clx = d.prefix + '\x02' + le32(static_cast<std::uint32_t>(positions.size() + descriptors.size())) +
                      positions + descriptors;
    put_at(word, 24, le32(static_cast<std::uint32_t>(kTextStart)) + le32(static_cast<std::uint32_t>(word.size())));
    // 14 16-bit values, 22 32-bit values, then 93 offset and length pairs; the piece table is pair 33.
    put_at(word, 0x20, le16(14));
    put_at(word, 0x3E, le16(22));
    put_at(word, 0x4C, le32(cp));  // characters of the main text
    put_at(word, 0x98, le16(93));
    put_at(word, 0x9A + 33 * 8, le32(0) + le32(static_cast<std::uint32_t>(clx.size())));

    std::vector<Stream> streams = d.before;
    streams.push_back({"WordDocument", word});
    std::string table_name = !d.table_name.empty() ? d.table_name : d.second_table ? "1Table" : "0Table";
    streams.push_back({table_name, clx});
    return compound_file(std::move(streams));
}

}  // namespace qxtest::word97
