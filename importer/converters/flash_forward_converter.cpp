#include "importer/converters/flash_forward_converter.h"

#include "core/collections/glossary_entry.h"
#include "core/minidos/clipboard_cursor.h"
#include "core/text/text_routines.h"
#include "importer/converters/kept_phrases.h"
#include "importer/kernel/glossary_builder.h"
#include "importer/kernel/import_kit.h"
#include "importer/kernel/import_state.h"
#include "importer/kernel/importer_boxes.h"
#include "importer/kernel/run_files.h"
#include "platform/text/oem_codepage.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

namespace qx::imp {

namespace {

constexpr std::int64_t kRecordsStart = 512;
constexpr unsigned kMaxExpansionLength = 31917;
constexpr unsigned kMaxShortLength = 55;
constexpr unsigned char kCtrlKey = 0x1F;
constexpr unsigned char kIgnoredPair = 0xFF;
constexpr unsigned kCtrlLetterBase = 96;

class FlashForwardConverter : public TextConverter {
public:
    const ConverterProfile& Profile() const override
    {
        static const ConverterProfile profile{"Converting Flash Forward File: ",
                                              "Incorrect file format. Conversion failed.",
                                              "Glossary creation failed.", "Error in Glossary Creation"};
        return profile;
    }
    // The records start after a header of 512 bytes: a shorter file is cut inside it, or no such file at all.
    bool Test_Header(TTextStream& input) const override
    {
        if (input.Get_Size() < kRecordsStart)
            return false;
        input.Seek_To(kRecordsStart);
        return true;
    }
    void Read_Entry(EntryReader& reader, TGlossary& glossary) const override;
    std::unique_ptr<Kept_Glossary> Kept_Glossary_For(const std::string& name, const std::string& title_file,
                                                     std::size_t source_bytes) const override
    {
        // Each record has its nine header bytes.
        constexpr std::size_t kLeastEntryBytes = 9;
        return Kept_Phrases_For(name, title_file, source_bytes, kLeastEntryBytes);
    }

private:
    // One record found from `start`: the bytes passed over to its header are a damaged place, and so is a record
    // whose texts hold a NUL byte (left out).
    void Read_Record(EntryReader& reader, TGlossary& glossary, std::size_t start) const;
};

// Whether a record's expansion holds a NUL byte, which no text holds (the byte after a key or ignored pair's
// first byte is no character of the text and may be anything).
bool expansion_holds_nul(std::string_view bytes)
{
    for (std::size_t at = bytes.find('\0'); at != std::string_view::npos; at = bytes.find('\0', at + 1)) {
        // Whether this NUL is the second byte of a pair: count the pair openers before it from the last byte
        // that cannot be the second of a pair.
        std::size_t openers = 0;
        while (openers < at) {
            const auto c = static_cast<unsigned char>(bytes[at - 1 - openers]);
            if (c != kCtrlKey && c != kIgnoredPair)
                break;
            ++openers;
        }
        if (openers % 2 == 0)
            return true;
    }
    return false;
}

void FlashForwardConverter::Read_Entry(EntryReader& reader, TGlossary& glossary) const
{
    reader.End_Entry();
    const std::size_t start = reader.Position();
    try {
        Read_Record(reader, glossary, start);
    } catch (const End_Of_File&) {
        // Bytes that hold no record up to the end of the input are damage too (the end inside a record is the
        // record's loss, said as such).
        if (!reader.In_Entry() && reader.Position() > start)
            reader.Note_Damage("byte " + std::to_string(start));
        throw;
    }
}

void FlashForwardConverter::Read_Record(EntryReader& reader, TGlossary& glossary, std::size_t start) const
{
    unsigned expansion_length = 0;
    unsigned short_length = 0;
    // Most records follow each other: a header that stands whole where the reader is, is taken at once.
    const std::string_view ahead = reader.Bytes().substr(reader.Position(), 9);
    auto byte = [&ahead](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(ahead[i])); };
    const bool header_here = ahead.size() == 9 && byte(0) < 10 && byte(1) == 0 && byte(2) == 0 &&
                             (byte(3) | byte(4) << 8) <= kMaxExpansionLength && byte(5) <= kMaxShortLength &&
                             byte(6) == 0 && byte(7) == 0 && byte(8) == 0;
    if (header_here) {
        expansion_length = byte(3) | byte(4) << 8;
        short_length = byte(5);
        reader.Skip(9);
    }
    for (int matched = header_here ? 9 : 0; matched < 9;) {
        const unsigned char c = reader.Next();
        bool fits = c == 0;
        switch (matched) {
        case 0:
            fits = c < 10;
            break;
        case 3:
            expansion_length = c;
            fits = true;
            break;
        case 4:
            expansion_length |= static_cast<unsigned>(c) << 8;
            fits = expansion_length <= kMaxExpansionLength;
            break;
        case 5:
            short_length = c;
            fits = c <= kMaxShortLength;
            break;
        default:
            break;
        }
        matched = fits ? matched + 1 : 0;
    }
    const std::size_t header_at = reader.Position() - 9;
    if (header_at > start)
        reader.Note_Damage("byte " + std::to_string(start));

    reader.Begin_Entry();
    // A record whose texts the input holds whole is sound only without a NUL byte in them; one of no text at all
    // (both lengths 0) is neither sound nor damaged.
    const std::size_t texts_length = std::size_t{expansion_length} + short_length;
    if (texts_length > 0 && texts_length <= reader.Left()) {
        const std::string_view texts = reader.Bytes().substr(reader.Position(), texts_length);
        if (expansion_holds_nul(texts.substr(0, expansion_length)) ||
            texts.substr(expansion_length).find('\0') != std::string_view::npos) {
            reader.Note_Damage("byte " + std::to_string(header_at));
            reader.Skip(texts_length);
            reader.End_Entry();
            return;
        }
        reader.Count_Whole_Record();
    }
    std::string& expansion = reader.expansion;
    expansion.clear();
    bool command = false;
    // An expansion held whole by the input is read from its bytes, plain runs (without line breaks or key
    // pairs) at once; one that the input cuts short goes byte by byte, to the end of the input where the entry is lost.
    const bool whole = expansion_length <= reader.Left();
    const std::string_view bytes = reader.Bytes().substr(reader.Position(), whole ? expansion_length : 0);
    constexpr std::size_t kKeptAtMost = static_cast<std::size_t>(kMaxExpansion) + 1;
    for (unsigned i = 0; whole && i < expansion_length;) {
        const auto run = static_cast<unsigned>(
            Find_Any(bytes, i, '\n', '\r', static_cast<char>(kCtrlKey), static_cast<char>(kIgnoredPair)));
        if (expansion.size() < kKeptAtMost)
            expansion.append(bytes.data() + i, std::min<std::size_t>(run - i, kKeptAtMost - expansion.size()));
        if (run == expansion_length)
            break;
        const auto c = static_cast<unsigned char>(bytes[run]);
        const bool keep = expansion.size() <= static_cast<std::size_t>(kMaxExpansion);
        i = run + 1;
        if (c == '\r') {
            if (keep)
                expansion += kPilcrow;
        } else if ((c == kCtrlKey || c == kIgnoredPair) && i < expansion_length) {
            const auto k = static_cast<unsigned char>(bytes[i++]);
            if (c == kCtrlKey && keep) {
                Append_Key_Name(expansion, 4, std::string(1, static_cast<char>(k + kCtrlLetterBase)));
                command = true;
            }
        }
    }
    if (whole)
        reader.Skip(expansion_length);
    for (unsigned i = 0; !whole && i < expansion_length; ++i) {
        const unsigned char c = reader.Next();
        // A key text makes eight characters of two bytes: past the longest expansion a glossary takes, the rest
        // is read but not kept (the builder leaves such an entry out and names it).
        const bool keep = expansion.size() <= static_cast<std::size_t>(kMaxExpansion);
        if (c == '\n')
            continue;
        if (c == '\r') {
            if (keep)
                expansion += kPilcrow;
        } else if ((c == kCtrlKey || c == kIgnoredPair) && i + 1 < expansion_length) {
            const unsigned char k = reader.Next();
            ++i;
            if (c == kCtrlKey && keep) {
                Append_Key_Name(expansion, 4, std::string(1, static_cast<char>(k + kCtrlLetterBase)));
                command = true;
            }
        } else if (c != kCtrlKey && c != kIgnoredPair && keep) {
            expansion += static_cast<char>(c);
        }
    }
    std::string& short_form = reader.short_form;
    short_form.clear();
    if (short_length <= reader.Left()) {
        Short_Form_Chars(reader.Bytes().substr(reader.Position(), short_length), short_form);
        reader.Skip(short_length);
    } else {
        // Cut short by the end of the input: read to it, where the entry is lost.
        for (unsigned i = 0; i < short_length; ++i)
            Short_Form_Char(reader.Next(), short_form);
    }
    reader.End_Entry();
    if (command)
        Prefix_Command_Marker(expansion);
    Add_Read_Entry(reader, glossary, short_form, expansion);
}

bool prd_code(char c)
{
    return c == '{' || c == '%';
}

bool short_form_stop(unsigned char c)
{
    return c < 32 || c == 0x88;
}

std::uint32_t little_endian(std::string_view bytes)
{
    std::uint32_t value = 0;
    for (std::size_t i = bytes.size(); i-- > 0;)
        value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    return value;
}

// An entry the input holds whole (its short form's length, the short form, the expansion's length and the
// expansion) is taken as views of the input's bytes, the input then past it; false, with nothing taken, for
// the end of the list, an entry cut short or one too long for a block, which the block reads then meet.
bool take_whole_prd_entry(TTextStream& input, std::string_view& raw_short, std::string_view& expansion)
{
    const std::string_view bytes = input.Bytes();
    const auto at = static_cast<std::size_t>(input.Get_Pos());
    const std::size_t end = std::min(bytes.size(), static_cast<std::size_t>(input.Get_Size()));
    if (at >= end || bytes[at] == 0)
        return false;
    const std::size_t short_at = at + 1;
    const std::size_t length_at = short_at + static_cast<unsigned char>(bytes[at]);
    if (length_at + 2 > end)
        return false;
    const std::size_t expansion_at = length_at + 2;
    const std::size_t expansion_length = little_endian(bytes.substr(length_at, 2));
    if (expansion_length >= kMaxInputLine || expansion_at + expansion_length > end)
        return false;
    raw_short = bytes.substr(short_at, length_at - short_at);
    expansion = bytes.substr(expansion_at, expansion_length);
    input.Seek_To(static_cast<std::int64_t>(expansion_at + expansion_length));
    return true;
}

std::string_view without_trailing_spaces(std::string_view text)
{
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

// The expansion made a glossary's text in the line buffer, where the entry is taken from: no entry costs a heap
// block of its own. False for an entry the format skips.
bool prd_expansion(std::string_view raw_short, std::string_view raw_expansion)
{
    if ((!raw_short.empty() && prd_code(raw_short[0])) || (!raw_expansion.empty() && prd_code(raw_expansion[0])))
        return false;
    // The OEM bytes as Windows-1252, a no-break space (OEM 255) taken for the line break it stands for.
    static const std::array<unsigned char, 256> kOemText = [] {
        std::array<unsigned char, 256> table{};
        for (unsigned c = 0; c < table.size(); ++c) {
            const unsigned char text = plat::oem_to_char(static_cast<unsigned char>(c));
            table[c] = text == 0xA0 ? static_cast<unsigned char>(kPilcrow) : text;
        }
        return table;
    }();
    // Where the table leaves every byte below 128 as it is, eight of them are passed over at once.
    static const bool kAsciiKept = [] {
        for (unsigned c = 0; c < 128; ++c)
            if (kOemText[c] != c)
                return false;
        return true;
    }();
    std::string& expansion = import_state().line_buffer;
    expansion.assign(without_trailing_spaces(raw_expansion));
    char* const text = expansion.data();
    const std::size_t size = expansion.size();
    auto map = [text](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
            text[i] = static_cast<char>(kOemText[static_cast<unsigned char>(text[i])]);
    };
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text + i, sizeof word);
        if (!kAsciiKept || (word & 0x8080808080808080) != 0)
            map(i, i + 8);
    }
    map(i, size);
    Line_Breaks_To_Pilcrows(expansion);
    return true;
}

// Where a PRD+ run puts its entries: the builder's glossary, or with Keep_Abbreviations and a source that
// cannot fill a list, the lighter glossary of kept phrases.
struct PRD_Target {
    TGlossary& glossary;
    std::unique_ptr<Kept_Glossary> kept;
    // The entries read whole that hold some text, whatever the rules make of them.
    std::size_t whole_records = 0;

    void Add(std::string_view raw_short, std::string_view raw_expansion)
    {
        if (!raw_short.empty() || !raw_expansion.empty())
            ++whole_records;
        ImportState& s = import_state();
        if (!prd_expansion(raw_short, raw_expansion))
            return;
        const std::string& expansion = s.line_buffer;
        if (!s.Keep_Abbreviations) {
            Add_Read_Entry(glossary, std::string(), expansion);
            return;
        }
        // As Add_Phrase_Entry takes the line buffer's phrase under the short buffer's short form: the short form
        // is the file's own, so nothing else of the line is needed.
        PRD_Short_Form(raw_short, s.short_buffer);
        // An entry without a short form or text makes none: a record left out, counted.
        if (s.short_buffer.empty() || expansion.empty()) {
            s.records.Add(s.short_buffer.empty() ? kShortFormEmpty : kExpansionEmpty);
            return;
        }
        if (kept) {
            kept->Add(s.short_buffer, expansion);
            return;
        }
        if (glossary.Refuses_Phrase())
            return;
        glossary.AddPhrase(kKitWeight, kKitCount, expansion, s.short_buffer);
    }
};

}  // namespace

std::string PRD_Short_Form(std::string_view raw)
{
    std::string short_form;
    PRD_Short_Form(raw, short_form);
    return short_form;
}

void PRD_Short_Form(std::string_view raw, std::string& short_form)
{
    short_form.clear();
    std::string_view text = without_trailing_spaces(raw);
    const auto stop = std::find_if(text.begin() + (text.empty() ? 0 : 1), text.end(),
                                   [](char c) { return short_form_stop(static_cast<unsigned char>(c)); });
    text = text.substr(0, static_cast<std::size_t>(stop - text.begin()));
    // A stop byte in front stands for the digit 0.
    if (!text.empty() && short_form_stop(static_cast<unsigned char>(text[0]))) {
        Short_Form_Char('0', short_form);
        text.remove_prefix(1);
    }
    Short_Form_Chars(text, short_form);
}

ConversionResult Convert_Flash_Forward_File(const std::string& source, const std::string& target)
{
    return Run_Conversion(FlashForwardConverter(), source, target);
}

ConversionResult Convert_PRD_File(const std::string& source, const std::string& target)
{
    ConversionResult result;
    ConversionScope scope;
    Run_Files files(source);
    if (!Open_Conversion(source, plat::shown_name(source), result))
        return result;
    ImportState& s = import_state();
    if (!Read_Input_Block(source, 6)) {
        result.reason = NotWrittenReason::Bad_Header;
        return result;
    }
    if (s.line_buffer.compare(0, 3, "PSI") != 0) {
        Input_Error_Box("Not a PRD file.");
        result.reason = NotWrittenReason::Bad_Header;
        return result;
    }
    // The header alone, or with the mark that ends the list at once, is a list of none.
    const std::string_view rest = s.input->Bytes().substr(std::min<std::size_t>(6, s.input->Bytes().size()));
    const bool empty_list = rest.empty() || rest[0] == '\0';
    TGlossary glossary;
    try {
        glossary.Init(target);
    } catch (const Silent_Abort&) {
        result.reason = NotWrittenReason::Glossary_Not_Created;
        return result;
    }
    Add_Title_Section(&glossary, source);
    // An entry takes five bytes at least: its short form's length, a short form, the expansion's length (two)
    // and an expansion.
    constexpr std::size_t kLeastEntryBytes = 5;
    const auto source_bytes = static_cast<std::size_t>(s.input->Get_Size());
    PRD_Target into{glossary, nullptr};
    if (s.Keep_Abbreviations)
        into.kept = Kept_Phrases_For(target, source, source_bytes, kLeastEntryBytes);
    Show_Hourglass();
    std::string raw_short;
    while (!s.input->At_End()) {
        std::string_view whole_short;
        std::string_view whole_expansion;
        if (take_whole_prd_entry(*s.input, whole_short, whole_expansion)) {
            into.Add(whole_short, whole_expansion);
            continue;
        }
        if (!Read_Input_Block(source, 1)) {
            result.reason = NotWrittenReason::Read_Error;
            return result;
        }
        const auto short_length = static_cast<unsigned char>(s.line_buffer[0]);
        if (short_length == 0)
            break;
        bool read = Read_Input_Block(source, short_length);
        if (read) {
            raw_short = s.line_buffer;
            read = Read_Input_Block(source, 2) && Read_Input_Block(source, little_endian(s.line_buffer));
        }
        if (!read) {
            result.reason = NotWrittenReason::Read_Error;
            return result;
        }
        into.Add(raw_short, s.line_buffer);
    }
    if (Refused_Source(into.whole_records, {}, empty_list)) {
        Show_Arrow();
        Input_Error_Box(std::string("Not a PRD file. ") + Refusal_Text(into.whole_records, {}, false));
        result.reason = NotWrittenReason::Bad_Header;
        return result;
    }
    bool written = false;
    if (into.kept) {
        result.left_out = into.kept->Left_Out().size();
        written = into.kept->Save();
    } else {
        Note_Full_Lists(glossary, result);
        result.left_out = glossary.Left_Out().size();
        written = s.Keep_Abbreviations ? glossary.SaveCondensed() : glossary.Save();
    }
    written = written && files.Commit();
    Show_Arrow();
    if (!written) {
        result.reason = NotWrittenReason::Save_Failed;
        return result;
    }
    result.records = s.records;
    const bool lossy = result.left_out > 0 || result.words_full || result.phrases_full || !result.records.Empty();
    result.status = lossy ? ConversionStatus::Written_With_Losses : ConversionStatus::Written;
    Show_Conversion_Done(target);
    return result;
}

}  // namespace qx::imp
