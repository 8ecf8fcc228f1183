#include "glossary_tools/documents/word97_text.h"

#include "glossary_tools/documents/compound_file.h"
#include "glossary_tools/documents/little_endian.h"

namespace qx {

namespace {

constexpr std::uint16_t kWord97Ident = 0xA5EC;
constexpr std::uint16_t kWord6Ident = 0xA5DC;
constexpr std::uint16_t kFirstWord97Version = 0xC1;
constexpr std::uint16_t kTableStreamFlag = 0x0200;  // the piece table is in "1Table", else in "0Table"
constexpr std::uint32_t kEightBitFlag = 0x40000000;
constexpr std::uint32_t kOffsetMask = 0x3FFFFFFF;
constexpr std::size_t kPieceTablePair = 33;  // the place of the piece table among the block's offset pairs

const unsigned char* bytes_of(const std::string& s)
{
    return reinterpret_cast<const unsigned char*>(s.data());
}

// The offset and length of the piece table in the table stream, from the variable-length parts of the
// file-information block (16-bit values, 32-bit values, then offset and length pairs).
bool find_piece_table(const std::string& fib, std::uint32_t& offset, std::uint32_t& length)
{
    const unsigned char* b = bytes_of(fib);
    std::size_t at = 0x20;
    if (at + 2 > fib.size())
        return false;
    at += 2 + 2 * std::size_t{le16(b + at)};
    if (at + 2 > fib.size())
        return false;
    at += 2 + 4 * std::size_t{le16(b + at)};
    if (at + 2 > fib.size())
        return false;
    std::size_t pairs = le16(b + at);
    at += 2;
    if (pairs <= kPieceTablePair || at + (kPieceTablePair + 1) * 8 > fib.size())
        return false;
    offset = le32(b + at + kPieceTablePair * 8);
    length = le32(b + at + kPieceTablePair * 8 + 4);
    return length > 0;
}

// The piece table: formatting entries (1, a 16-bit size, data) to skip, then 2, a 32-bit size and the table of
// n + 1 character positions followed by n 8-byte piece descriptors.
bool read_pieces(const unsigned char* clx, std::size_t size, const std::string& word_document,
                 std::vector<Word97Piece>& pieces)
{
    std::size_t at = 0;
    while (at < size && clx[at] == 1) {
        if (at + 3 > size)
            return false;
        at += 3 + le16(clx + at + 1);
    }
    if (at + 5 > size || clx[at] != 2)
        return false;
    std::uint32_t table = le32(clx + at + 1);
    at += 5;
    if (table > size - at || table < 16 || (table - 4) % 12 != 0)
        return false;
    std::size_t count = (table - 4) / 12;
    const unsigned char* positions = clx + at;
    const unsigned char* descriptors = positions + (count + 1) * 4;
    std::uint64_t total = 0;
    pieces.clear();
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t from = le32(positions + i * 4);
        std::uint32_t to = le32(positions + (i + 1) * 4);
        if (to < from)
            return false;
        std::uint32_t fc = le32(descriptors + i * 8 + 2);
        Word97Piece piece;
        piece.eight_bit = (fc & kEightBitFlag) != 0;
        piece.offset = piece.eight_bit ? (fc & kOffsetMask) / 2 : (fc & kOffsetMask);
        piece.length = to - from;
        std::uint64_t bytes = piece.eight_bit ? piece.length : std::uint64_t{piece.length} * 2;
        // Pieces never share bytes, so together they hold no more than the stream; a table that says more is
        // damaged, and reading it would write the same text over and over.
        total += bytes;
        if (piece.offset + bytes > word_document.size() || total > word_document.size())
            return false;
        if (piece.length > 0)
            pieces.push_back(piece);
    }
    return true;
}

}  // namespace

bool Is_Word_File_Info_Mark(const unsigned char* bytes)
{
    std::uint16_t ident = le16(bytes);
    if (ident == kWord6Ident)
        return bytes[2] == 0x65 || bytes[2] == 0x68;
    return Is_Word97_File_Info_Mark(bytes);
}

bool Is_Word97_File_Info_Mark(const unsigned char* bytes)
{
    return le16(bytes) == kWord97Ident && le16(bytes + 2) >= kFirstWord97Version;
}

bool Has_Word_Document_Stream(SourceStream& source)
{
    CompoundFile file;
    std::string stream;
    return file.open(source) && file.read_stream("WordDocument", stream) && stream.size() >= 4 &&
           Is_Word_File_Info_Mark(bytes_of(stream));
}

bool Read_Word97_Pieces(SourceStream& source, Word97Text& text)
{
    CompoundFile file;
    if (!file.open(source) || !file.read_stream("WordDocument", text.word_document))
        return false;
    const std::string& fib = text.word_document;
    if (fib.size() < 0x20 || !Is_Word97_File_Info_Mark(bytes_of(fib)))
        return false;
    std::uint32_t clx_offset = 0, clx_length = 0;
    if (!find_piece_table(fib, clx_offset, clx_length))
        return false;
    std::string table;
    bool second = (le16(bytes_of(fib) + 0x0A) & kTableStreamFlag) != 0;
    if (!file.read_stream(second ? "1Table" : "0Table", table))
        return false;
    if (clx_offset > table.size() || clx_length > table.size() - clx_offset)
        return false;
    return read_pieces(bytes_of(table) + clx_offset, clx_length, text.word_document, text.pieces);
}

}  // namespace qx
