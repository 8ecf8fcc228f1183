#pragma once
// Converters of two binary abbreviation formats read through the converter base (foreign_converter.h): ShortCut
// files (".sc") and ShortHand files (".spf"). Both give phrase entries under the file's own short forms
// whatever `Keep_Abbreviations` says, written without counts.
//
// Contract:
// - ShortCut: "HTIATr" and the byte 5 open the file and byte 7 is 1 for the indexed layout; a file shorter than
//   its layout's header (18 bytes indexed, 43 sequential) is cut inside it ("Incorrect file format. Conversion
//   failed." for both). Indexed: the number of entries N (3 bytes at 14), then N index records of a 10-byte
//   short form and a 3-byte offset into the data area at 18 + 13 N; there an entry is a byte k, k blocks (a
//   byte, a 2-byte length and that many bytes) that are skipped, a 2-byte length and the expansion. Sequential:
//   entries from byte 43, each a length byte and the short form, a length byte (255: a 2-byte length follows)
//   and the expansion. An entry that runs past the end of the file is damaged and left out; an indexed file goes
//   on with its next index record, a sequential one ends there. An entry whose expansion holds a NUL byte, or
//   whose sequential short form holds a control character, is damaged and left out too, and the reading goes on
//   after it. An indexed file of 0 entries that ends with its header and a sequential
//   one that ends with its header are lists of none.
// - ShortHand: a file shorter than its 212-byte header is refused ("Incorrect file format. Conversion failed.");
//   entries from byte 212, each behind four zero bytes: a length byte and the short form, a length byte and the
//   display form, a 4-byte length and the expansion (`Translate_ShortHand_Expansion`). A bad entry header, a
//   length running past the end or a NUL byte in one of the texts is damage: reading goes on after the next
//   five zero bytes in a row. An entry read whole is kept even when the header after it is damaged. The last
//   entry ends the file: a file that ends inside or right after an entry header is cut inside that entry, a
//   damaged place. A file
//   without an entry of text, or with more damaged places than whole entries of text, is refused as no
//   ShortHand file (its header has no mark: a header alone is none).
// - Damaged entries are counted and named by byte offset (and short form, when known) in the completion
//   message, and make the conversion one with losses.
// - Every length is checked against the bytes left before anything is copied.
#include "importer/kernel/conversion_run.h"
#include "importer/converters/foreign_converter.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace qx::imp {

class shortcutConverterT : public foreignConverterT {
public:
    shortcutConverterT() : foreignConverterT(0) {}
    std::string Kind_Name() const override { return "ShortCut"; }
    // The whole header of its layout: 18 bytes for the indexed one, 43 for the sequential one.
    bool Check_Header() override;
    void Skip_Header() override;
    bool Read_Entry() override;
    // An indexed file whose count is 0, or a sequential one that ends with its header.
    bool Empty_List() const override;

    std::int32_t indexed = 0;
    std::int32_t entry_count = 0;
    std::int32_t data_start = 0;
    std::int32_t current_entry = 0;
    std::uint8_t short_length = 0;
    std::int32_t expansion_length = 0;

private:
    bool read_indexed();
    bool read_sequential();
};

class shorthandConverterT : public foreignConverterT {
public:
    shorthandConverterT() : foreignConverterT(0) {}
    std::string Kind_Name() const override { return "ShortHand"; }
    // The entries start after a header of 212 bytes: a shorter file is cut inside it, or no such file at all.
    bool Check_Header() override;
    void Skip_Header() override;
    bool Read_Entry() override;

    std::int64_t entry_start = 0;
    std::uint8_t short_length = 0;
    std::uint8_t display_length = 0;
    std::int32_t expansion_length = 0;

private:
    // Four zero bytes at the position with an entry after them; false, and a resynchronisation, when not, or a
    // damaged place when the file ends inside or right after them.
    bool check_entry_header();
    // Reads on from `from` until five zero bytes in a row have passed, or to the end.
    void resynchronise(std::int64_t from);
    // The translated expansion (the raw one is a view of the source), its room kept from entry to entry.
    std::string translated_;
};

ConversionResult Convert_ShortCut_File(const std::string& source, const std::string& target);
ConversionResult Convert_ShortHand_File(const std::string& source, const std::string& target);

// Fields read one after the other from the bytes of a loaded stream, from a place of the cursor's own (the
// stream's position is left alone). A read that asks for more than is left takes nothing and answers false.
class Field_Cursor {
public:
    explicit Field_Cursor(const QX_MemoryStream& stream)
        : bytes_(stream.Bytes()), at_(static_cast<std::size_t>(stream.Get_Pos()))
    {
    }
    // An unsigned little-endian number of `size` bytes (at most 4).
    bool Number(int size, std::uint32_t& value)
    {
        const auto n = static_cast<std::size_t>(size);
        if (size > 4 || n > Left())
            return false;
        value = 0;
        for (std::size_t i = n; i-- > 0;)
            value = value << 8 | static_cast<unsigned char>(bytes_[at_ + i]);
        at_ += n;
        return true;
    }
    // The next n bytes, as a view of the stream's.
    bool Take(std::size_t n, std::string_view& out)
    {
        if (n > Left())
            return false;
        out = bytes_.substr(at_, n);
        at_ += n;
        return true;
    }
    bool Skip(std::size_t n)
    {
        if (n > Left())
            return false;
        at_ += n;
        return true;
    }
    void Move_To(std::size_t at) { at_ = std::min(at, bytes_.size()); }
    std::size_t At() const { return at_; }
    std::size_t Left() const { return at_ < bytes_.size() ? bytes_.size() - at_ : 0; }

private:
    std::string_view bytes_;
    std::size_t at_;
};

// The conversion of a converter run through Run_Foreign_Converter, as the other converters report theirs.
ConversionResult Foreign_Conversion_Result(const foreignConverterT& converter, bool written);

// ShortHand's codes in braces turned into the command language: "{" and a code name (without regard to case)
// directly followed by CR, a space, "(" (an argument runs to the next "}") or "}". Dropped: @DELETELINE,
// @INPUT..., @KEYDOWN, @KEYUP, @REM. @KEY (a key name and an optional repeat count), @NOSPACE and @PAUSE
// (seconds, in milliseconds up to 10,000) make a command text ("{command}" first, once); @LEFTBRACE and
// @RIGHTBRACE are braces; the dates and times become the date tags. Anything else is copied as it stands.
// A text that grows far beyond the longest expansion a glossary takes is given back unfinished, still too long.
std::string Translate_ShortHand_Expansion(std::string_view raw);
// The same, made in `room` (whose room is reused): the text is the view given back, valid while `room` stays as
// it is.
std::string_view Translate_ShortHand_Expansion(std::string_view raw, std::string& room);
// The same, its first `plain` bytes known to hold no brace and no line break; `line_breaks` says whether the
// text holds a CR or LF.
std::string_view Translate_ShortHand_Expansion(std::string_view raw, std::size_t plain, std::string& room,
                                               bool& line_breaks);

}  // namespace qx::imp
