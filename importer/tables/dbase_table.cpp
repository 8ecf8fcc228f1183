/*
 * Parses a dBASE table held whole in memory. Open reads the file and Open_Bytes checks the 32-byte
 * header, walks the field descriptors up to the 0x0D that ends them to give each field its offset
 * in the record, and checks that the bytes hold every record the header counts. When a memo field
 * exists, a memo file beside the table is loaded once and its block size fixed. First and Next
 * move a record index that passes over deleted records. Field_Text cuts the current record by the
 * field's offset and length, and memo_text turns a memo field's block number into text.
 */
#include "importer/tables/dbase_table.h"

#include "core/collections/glossary_entry.h"
#include "platform/files/files.h"
#include "platform/text/screen_text.h"

#include <array>

namespace qx::imp {

namespace {

constexpr std::size_t kFileHeader = 32;
constexpr std::size_t kDescriptor = 32;
constexpr unsigned char kDescriptorsEnd = 0x0D;
constexpr unsigned char kDeleted = '*';
constexpr unsigned char kMemoEnd = 0x1A;
constexpr std::size_t kDbaseBlock = 512;

// The version bytes of the dBASE III, dBASE IV, FoxBase, FoxPro and Visual FoxPro tables this reader takes
// (dBASE 7 tables have other descriptors).
constexpr std::array<std::uint8_t, 13> kVersions = {0x02, 0x03, 0x30, 0x31, 0x32, 0x43, 0x63,
                                                    0x83, 0x8B, 0xCB, 0xE5, 0xF5, 0xFB};

// For these versions load_memo_file tries the .fpt names before the .dbt ones.
bool foxpro_version(std::uint8_t version)
{
    return version == 0x30 || version == 0x31 || version == 0x32 || version == 0xF5 || version == 0xFB;
}

// Each byte goes through unsigned char so that bytes above 0x7F do not sign-extend; low byte
// first, so 0x41 0x01 gives 0x0141 = 321.
std::uint32_t le16(std::string_view b, std::size_t at)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8;
}

std::uint32_t le32(std::string_view b, std::size_t at)
{
    // Two little-endian halves, the one at at+2 shifted up 16 bits.
    return le16(b, at) | le16(b, at + 2) << 16;
}

std::uint32_t be32(std::string_view b, std::size_t at)
{
    // High byte first: bytes 00 00 00 40 give 64.
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<unsigned char>(b[at + i]);
    return value;
}

bool blank(char c)
{
    // A NUL counts as padding too, so fields filled with zeros trim the same as fields filled with
    // spaces.
    return c == ' ' || c == '\0';
}

std::string_view trim_right(std::string_view text)
{
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string_view trim(std::string_view text)
{
    text = trim_right(text);
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    return text;
}

char ascii_upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Names compared without regard to the case of their letters.
bool same_name(std::string_view a, std::string_view b)
{
    // Lengths are compared first, so a match needs names of equal length.
    return a.size() == b.size() && starts_with_nocase(a, b);
}

// The table's path with another extension.
std::string with_extension(const std::string& path, const char* extension)
{
    const std::size_t name_at = path.find_last_of("/\\");
    const std::size_t dot = path.rfind('.');
    // A dot counts as the extension only after the last slash or backslash: "NAMES.DBF" becomes
    // "NAMES.dbt", while "data.v2/NAMES" gets ".dbt" appended whole.
    const bool has_extension = dot != std::string::npos && (name_at == std::string::npos || dot > name_at);
    return (has_extension ? path.substr(0, dot) : path) + extension;
}

}  // namespace

bool DbfTable::Open(const std::string& path, plat::ScreenText& error)
{
    auto bytes = plat::read_whole_file(path);
    // A failed read leaves the earlier table's bytes but marks it closed, so Eof is true and
    // Field_Text gives "".
    if (!bytes) {
        open_ = false;
        error = "Cannot open file " + plat::shown_name(path) + ".";
        return false;
    }
    return Open_Bytes(std::move(*bytes), path, error);
}

bool DbfTable::Open_Bytes(std::string bytes, const std::string& path, plat::ScreenText& error)
{
    *this = DbfTable();
    // The object has just been reset, so nothing of an earlier table carries over; bytes_ holds
    // the data that b and every record() view point into, so it must not change while they are in
    // use.
    bytes_ = std::move(bytes);
    const std::string_view b = bytes_;
    const plat::ScreenText not_dbase = plat::shown_name(path) + " is not a dBASE table.";
    // At least the 32-byte header and one byte of the descriptor area, where the 0x0D could stand.
    if (b.size() < kFileHeader + 1) {
        error = not_dbase;
        return false;
    }
    // Byte 0 is the version, bytes 4-7 the record count, 8-9 the header length and 10-11 the
    // record length, all little-endian.
    version_ = static_cast<std::uint8_t>(b[0]);
    record_count_ = le32(b, 4);
    header_length_ = le16(b, 8);
    record_length_ = le16(b, 10);
    bool known = false;
    for (std::uint8_t v : kVersions)
        known = known || v == version_;
    // The header must reach past the 32-byte file header and lie inside the file; a record needs
    // at least its deletion byte.
    if (!known || header_length_ < kFileHeader + 1 || header_length_ > b.size() || record_length_ < 1) {
        error = not_dbase;
        return false;
    }
    std::size_t at = kFileHeader;
    // Record byte 0 is the deletion flag, so the first field starts at 1.
    std::size_t offset = 1;
    bool ended = false;
    bool has_memo = false;
    // Each descriptor holds its NUL-padded name in bytes 0-10, its type at 11, its length at 16
    // and its decimals at 17; one that would run past the header ends the loop with ended unset,
    // which rejects the table.
    while (at < header_length_) {
        if (static_cast<unsigned char>(b[at]) == kDescriptorsEnd) {
            ended = true;
            break;
        }
        if (at + kDescriptor > header_length_)
            break;
        DbfField field;
        const std::string_view raw_name = b.substr(at, 11);
        field.name = std::string(raw_name.substr(0, raw_name.find('\0')));
        field.type = ascii_upper(b[at + 11]);
        field.length = static_cast<unsigned char>(b[at + 16]);
        field.decimals = static_cast<unsigned char>(b[at + 17]);
        // Character fields longer than 255 keep the high byte of their length where the decimals would be.
        if (field.type == 'C') {
            // A length byte of 44 with 1 in the decimals byte gives 44 + 256 = 300.
            field.length += static_cast<std::size_t>(field.decimals) << 8;
            field.decimals = 0;
        }
        field.offset = offset;
        // Offsets are a running sum: fields of length 10 and 5 sit at 1 and 11, and need a record
        // length of at least 16.
        offset += field.length;
        has_memo = has_memo || field.type == 'M';
        fields_.push_back(std::move(field));
        at += kDescriptor;
    }
    if (!ended || fields_.empty() || offset > record_length_) {
        fields_.clear();
        error = not_dbase;
        return false;
    }
    // Computed in 64 bits so that the product cannot wrap: header 97 plus 1,000 records of 50
    // bytes needs 50,097 bytes.
    const auto needed = static_cast<std::uint64_t>(header_length_) +
                        static_cast<std::uint64_t>(record_count_) * static_cast<std::uint64_t>(record_length_);
    if (needed > b.size()) {
        fields_.clear();
        error = plat::shown_name(path) + " is cut short: it holds fewer records than its header says.";
        return false;
    }
    // With an empty path no memo is looked for, so memo_kind_ stays None and memo fields read "".
    if (has_memo && !path.empty())
        load_memo_file(path);
    open_ = true;
    // Puts the position on the first record not marked deleted.
    First();
    return true;
}

void DbfTable::load_memo_file(const std::string& path)
{
    const bool foxpro = foxpro_version(version_);
    const std::array<const char*, 4> extensions =
        foxpro ? std::array<const char*, 4>{".fpt", ".FPT", ".dbt", ".DBT"}
               : std::array<const char*, 4>{".dbt", ".DBT", ".fpt", ".FPT"};
    for (const char* extension : extensions) {
        auto bytes = plat::read_whole_file(with_extension(path, extension));
        if (!bytes)
            continue;
        memo_ = std::move(*bytes);
        // extension[1] is the letter after the dot, which tells the FoxPro layout from the dBASE
        // one.
        const bool fpt = extension[1] == 'f' || extension[1] == 'F';
        memo_kind_ = fpt ? MemoKind::Foxpro : MemoKind::Dbase;
        memo_block_ = kDbaseBlock;
        // For FoxPro files the block size is bytes 6-7 of the header; for the two dBASE versions
        // tested it is the little-endian word at byte 20; otherwise it stays 512.
        if (fpt && memo_.size() >= 8)
            memo_block_ = be32(memo_, 4) & 0xFFFF;  // big-endian, in bytes 6 and 7
        else if (!fpt && (version_ == 0x8B || version_ == 0xCB) && memo_.size() >= 22)
            memo_block_ = le16(memo_, 20);
        // A block size of 0 would put every block at offset 0.
        if (memo_block_ == 0)
            memo_block_ = kDbaseBlock;
        // The first file found wins; when none reads, memo_kind_ stays None.
        return;
    }
}

int DbfTable::Field_Index(std::string_view name) const
{
    // Scans in order, so with duplicate names the first field wins.
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (same_name(fields_[i].name, name))
            return static_cast<int>(i);
    return -1;
}

void DbfTable::First()
{
    current_ = 0;
    skip_deleted();
}

void DbfTable::Next()
{
    // At the end current_ stays at record_count_, so Eof keeps holding.
    if (current_ < record_count_)
        ++current_;
    skip_deleted();
}

void DbfTable::skip_deleted()
{
    // record() is read only while current_ < record_count_, inside the bytes Open_Bytes checked.
    while (current_ < record_count_ && static_cast<unsigned char>(record()[0]) == kDeleted)
        ++current_;
}

std::string_view DbfTable::record() const
{
    // Record i starts at header_length + i × record_length: header 97 and length 50 put record 2
    // at 197.
    return std::string_view(bytes_).substr(header_length_ + static_cast<std::size_t>(current_) * record_length_,
                                           record_length_);
}

std::string DbfTable::Field_Text(int index) const
{
    if (!open_ || Eof() || index < 0 || index >= Field_Count())
        return {};
    const DbfField& field = fields_[static_cast<std::size_t>(index)];
    const std::string_view stored = record().substr(field.offset, field.length);
    switch (field.type) {
    case 'C':
        // Leading blanks of character fields are kept; only the padding at the end goes.
        return std::string(trim_right(stored));
    case 'M':
        return memo_text(stored);
    case 'I':
        // A 4-byte integer is two's complement little-endian, so FF FF FF FF gives "-1".
        if (stored.size() == 4)
            return std::to_string(static_cast<std::int32_t>(le32(stored, 0)));
        return std::string(trim(stored));
    default:
        return std::string(trim(stored));
    }
}

std::string DbfTable::memo_text(std::string_view stored) const
{
    if (memo_kind_ == MemoKind::None)
        return {};
    std::uint64_t block = 0;
    // A 4-byte pointer is binary; longer ones are decimal text, e.g. "        12" gives block 12.
    if (stored.size() == 4) {
        block = le32(stored, 0);
    } else {
        for (char c : trim(stored)) {
            if (c < '0' || c > '9')
                return {};
            block = block * 10 + static_cast<unsigned>(c - '0');
            // Stops once the number exceeds the memo size, which also keeps it from growing
            // without bound.
            if (block > memo_.size())
                return {};
        }
    }
    // Block 12 of 512 bytes starts at 6,144.
    const std::uint64_t start = block * memo_block_;
    if (block == 0 || start >= memo_.size())
        return {};
    const std::string_view from = std::string_view(memo_).substr(static_cast<std::size_t>(start));
    if (memo_kind_ == MemoKind::Foxpro) {
        if (from.size() < 8)
            return {};
        // A FoxPro block opens with 8 header bytes, the text length big-endian at bytes 4-7;
        // substr clips a length that runs past the file.
        return std::string(from.substr(8, be32(from, 4)));
    }
    if (from.size() >= 8 && from.substr(0, 4) == std::string_view("\xFF\xFF\x08\x00", 4)) {
        const std::uint32_t length = le32(from, 4);
        // This length counts the 8 header bytes, so 20 gives 12 text bytes; below 8 gives "".
        return length < 8 ? std::string() : std::string(from.substr(8, length - 8));
    }
    // Otherwise the text runs to the first 0x1A, or to the end of the file when there is none.
    return std::string(from.substr(0, from.find(static_cast<char>(kMemoEnd))));
}

}  // namespace qx::imp
