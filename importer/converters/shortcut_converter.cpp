/*
 * Reads ShortCut files in either layout and turns any foreign converter's outcome into a
 * ConversionResult. Check_Header picks the layout from byte 7 and requires its whole header.
 * Skip_Header places the stream at the first entry, and for the indexed layout also reads the
 * entry count and where the data area starts. Read_Entry then clears the raw texts and hands each
 * entry to read_indexed or read_sequential. Those fill the raw views, note damaged places and
 * leave the stream where the next entry begins.
 */
#include "importer/converters/shortcut_shorthand.h"

#include <algorithm>

namespace qx::imp {

namespace {

constexpr std::int64_t kIndexStart = 18;
constexpr std::int64_t kIndexRecord = 13;
constexpr std::int64_t kEntryCountAt = 14;
// The sequential header's size: a file of exactly this many bytes holds no entries.
constexpr std::int64_t kSequentialStart = 43;
constexpr std::size_t kIndexShortForm = 10;
constexpr unsigned kLongLength = 255;

std::string place(std::int64_t offset)
{
    return "byte " + std::to_string(offset);
}

}  // namespace

bool shortcutConverterT::Check_Header()
{
    const std::string_view bytes = stream.Bytes();
    if (bytes.size() < 8 || bytes.substr(0, 6) != "HTIATr" || bytes[6] != 5)
        return false;
    // Any byte 7 other than 1 means the sequential layout.
    indexed = bytes[7] == 1 ? 1 : 0;
    return static_cast<std::int64_t>(bytes.size()) >= (indexed ? kIndexStart : kSequentialStart);
}

bool shortcutConverterT::Empty_List() const
{
    return indexed ? entry_count == 0 : stream.Get_Size() == kSequentialStart;
}

void shortcutConverterT::Skip_Header()
{
    const std::int64_t size = stream.Get_Size();
    current_entry = 0;
    if (!indexed) {
        stream.Seek_To(std::min(kSequentialStart, size));
        return;
    }
    std::uint32_t count = 0;
    // The min keeps the seek inside the stream, so the cursor reads nothing where the count would
    // run past the end.
    stream.Seek_To(std::min(kEntryCountAt, size));
    Field_Cursor(stream).Number(3, count);
    entry_count = static_cast<std::int32_t>(count);
    // The data area follows the index: 3 entries give 18 + 13 × 3 = 57.
    data_start = static_cast<std::int32_t>(kIndexStart + kIndexRecord * entry_count);
    // With no entries the stream goes straight to its end, so no entry is read.
    stream.Seek_To(entry_count > 0 ? std::min(kIndexStart, size) : size);
}

bool shortcutConverterT::Read_Entry()
{
    raw_short_form = {};
    raw_display_form = {};
    raw_expansion = {};
    return indexed ? read_indexed() : read_sequential();
}

bool shortcutConverterT::read_indexed()
{
    const std::int64_t size = stream.Get_Size();
    const std::int64_t record = stream.Get_Pos();
    Field_Cursor in(stream);
    std::uint32_t offset = 0;
    // A 10-byte short form, then a 3-byte offset counted from data_start, not from the file's
    // start.
    bool whole = in.Take(kIndexShortForm, raw_short_form) && in.Number(3, offset);
    if (whole) {
        const std::int64_t entry = static_cast<std::int64_t>(data_start) + offset;
        // An offset that lands at or past the end marks the entry damaged instead of reading
        // outside the file.
        whole = entry < size;
        if (whole)
            in.Move_To(static_cast<std::size_t>(entry));
        std::uint32_t blocks = 0;
        whole = whole && in.Number(1, blocks);
        for (std::uint32_t i = 0; whole && i < blocks; ++i) {
            std::uint32_t kind = 0;
            std::uint32_t length = 0;
            // Each block is a kind byte, a 2-byte length and that many skipped bytes; one that
            // runs past the end stops the entry.
            whole = in.Number(1, kind) && in.Number(2, length) && in.Skip(length);
        }
        std::uint32_t length = 0;
        whole = whole && in.Number(2, length) && in.Take(length, raw_expansion);
        expansion_length = static_cast<std::int32_t>(raw_expansion.size());
        // No text holds a NUL byte: an expansion that does is damaged like one cut short.
        whole = whole && raw_expansion.find('\0') == std::string_view::npos;
    }
    if (!whole) {
        // An entry that cannot be read whole is left out; the index still leads to the others.
        std::string short_form;
        for (char c : raw_short_form)
            Short_Form_Char(static_cast<unsigned char>(c), short_form);
        // A damaged entry is named by its short form, passed through Short_Form_Char, when one was
        // read; otherwise only by its record's offset.
        damaged.push_back(short_form.empty() ? place(record) : short_form + " (" + place(record) + ")");
    }
    ++current_entry;
    // The next index record is computed from the entry number, not from where the data was read,
    // so one damaged entry does not lose the rest.
    const std::int64_t next = kIndexStart + kIndexRecord * current_entry;
    stream.Seek_To(current_entry < entry_count && next < size ? next : size);
    return whole;
}

bool shortcutConverterT::read_sequential()
{
    const std::int64_t start = stream.Get_Pos();
    Field_Cursor in(stream);
    std::uint32_t length = 0;
    bool whole = in.Number(1, length) && in.Take(length, raw_short_form);
    short_length = static_cast<std::uint8_t>(length);
    whole = whole && in.Number(1, length);
    // A length byte of 255 means a 2-byte length follows: bytes 255, 0x2C, 0x01 give 300.
    if (whole && length == kLongLength)
        whole = in.Number(2, length);
    whole = whole && in.Take(length, raw_expansion);
    expansion_length = static_cast<std::int32_t>(raw_expansion.size());
    if (!whole) {
        // Without lengths to trust nothing after it can be found.
        damaged.push_back(place(start));
        stream.Seek_To(stream.Get_Size());
        return false;
    }
    // The stream passes the entry before its texts are checked, so a rejected entry still leaves
    // the next one reachable.
    stream.Seek_To(static_cast<std::int64_t>(in.At()));
    // No text holds a NUL byte, and a short form (typed on one line) no control character: such an entry is
    // damage, but the lengths still lead to the next one.
    const bool control = std::any_of(raw_short_form.begin(), raw_short_form.end(),
                                     [](char c) { return static_cast<unsigned char>(c) < 0x20; });
    if (control || raw_expansion.find('\0') != std::string_view::npos) {
        damaged.push_back(place(start));
        return false;
    }
    return true;
}

ConversionResult Foreign_Conversion_Result(const foreignConverterT& converter, bool written)
{
    ConversionResult result;
    result.left_out = converter.left_out.size();
    result.damaged = converter.damaged;
    result.records = import_state().records;
    if (written) {
        // Left-out texts, damaged entries or any import records make a written file one with
        // losses.
        const bool lossy = result.left_out > 0 || !result.damaged.empty() || !result.records.Empty();
        result.status = lossy ? ConversionStatus::Written_With_Losses : ConversionStatus::Written;
        return result;
    }
    switch (converter.failure) {
    case ForeignFailure::Source_Unreadable:
        result.reason = NotWrittenReason::Source_Unreadable;
        break;
    case ForeignFailure::Bad_Header:
        result.reason = NotWrittenReason::Bad_Header;
        break;
    case ForeignFailure::Glossary_Not_Created:
        result.reason = NotWrittenReason::Glossary_Not_Created;
        break;
    // No recorded failure without a written file is reported as a failed save.
    case ForeignFailure::None:
    case ForeignFailure::Save_Failed:
        result.reason = NotWrittenReason::Save_Failed;
        break;
    }
    return result;
}

ConversionResult Convert_ShortCut_File(const std::string& source, const std::string& target)
{
    shortcutConverterT converter;
    const bool written = Run_Foreign_Converter(converter, source, target);
    return Foreign_Conversion_Result(converter, written);
}

}  // namespace qx::imp
