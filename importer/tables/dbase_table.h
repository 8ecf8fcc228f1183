#pragma once
// dBASE tables (.dbf), read whole: the header, the field descriptors and the fixed-length records, with the memo
// texts of a .dbt or .fpt file beside the table. What the table and dBASE imports need, and no more: field names,
// records in order, and each field's text.
//
// Contract:
// - `Open(path, error)` reads the table; false with a one-line reason in `error` when the file cannot be read,
//   is not a dBASE table (an unknown version byte, a header that does not hold its 32-byte field descriptors up
//   to the 0x0D that ends them, no field, fields longer than the record) or is cut short (fewer record bytes than
//   the header's record count asks for).
// - Records are walked with First / Next / Eof; deleted records ("*" in their first byte) are passed over.
// - `Field_Text(i)` of the current record ("" at the end, or for a field that does not exist): character fields
//   without trailing blanks (and NULs), numbers, dates and logicals without blanks on either side, integers of
//   Visual FoxPro tables in decimal, memo fields the memo's text (empty when the memo file is missing, the block
//   is 0 or lies outside the file). Bytes are Windows-1252 and come through as they are.
// - The memo file is the table's path with the extension ".dbt" or ".fpt" (either case): dBASE III blocks of
//   512 bytes ending at 0x1A; dBASE IV blocks (FF FF 08 00 and a length) of the size in the memo header;
//   FoxPro blocks of the header's size with a type and a big-endian length.
// - `Field_Index(name)`: the position of the field of that name, without regard to case; -1 when none.
#include "platform/text/screen_text.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qx::imp {

struct DbfField {
    std::string name;
    char type = 'C';
    std::size_t length = 0;
    int decimals = 0;
    std::size_t offset = 0;  // within the record (its first byte is the deletion flag)
};

class DbfTable {
public:
    // `error` says why a table does not open, naming its file as it is written.
    bool Open(const std::string& path, plat::ScreenText& error);
    // Reads a table already in memory (`path` names its memo file; "" for none).
    bool Open_Bytes(std::string bytes, const std::string& path, plat::ScreenText& error);
    bool Is_Open() const { return open_; }

    const std::vector<DbfField>& Fields() const { return fields_; }
    int Field_Count() const { return static_cast<int>(fields_.size()); }
    int Field_Index(std::string_view name) const;
    std::uint32_t Record_Count() const { return record_count_; }

    void First();
    void Next();
    bool Eof() const { return !open_ || current_ >= record_count_; }

    std::string Field_Text(int index) const;

private:
    void skip_deleted();
    std::string_view record() const;
    std::string memo_text(std::string_view stored) const;
    void load_memo_file(const std::string& path);

    bool open_ = false;
    std::string bytes_;
    std::vector<DbfField> fields_;
    std::uint8_t version_ = 0;
    std::size_t header_length_ = 0;
    std::size_t record_length_ = 0;
    std::uint32_t record_count_ = 0;
    std::uint32_t current_ = 0;

    enum class MemoKind { None, Dbase, Foxpro };
    MemoKind memo_kind_ = MemoKind::None;
    std::string memo_;
    std::size_t memo_block_ = 512;
};

}  // namespace qx::imp
