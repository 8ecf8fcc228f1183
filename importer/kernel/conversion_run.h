#pragma once
// The conversion run that every text converter shares: it loads the source, tests its header, reads entries
// into a TGlossary until the source is exhausted and writes the glossary; what differs between converters is
// their texts (a ConverterProfile) and their reading (a TextConverter).
//
// Contract:
// - `Run_Conversion(converter, source, target)` uses the program-wide state: `Keep_Abbreviations` chooses the
//   entry rules and the phrase order (`Phrases_By_Short` takes its value for the run and gets its own back
//   afterwards); the conversion buffers and the current input exist only during the run. The wait cursor shows
//   while entries are read and written.
// - A converter of text lines (`Text_Lines`) reads its source as Windows-1252 text with CR LF line ends
//   whatever the file held (UTF-8 or UTF-16, CR or LF alone, or a mix of them, `Own_Line_Breaks` aside); a
//   character Windows-1252 has none for is a loss.
// - Every message is a QuietMessageBox with the exclamation icon, captioned with the profile's caption followed
//   by the source name: "Error opening file" and why, the profile's bad-header text, its glossary-creation text,
//   the message of a File_Error or Glossary_Error raised while reading, and "Words partially imported." /
//   "Phrases partially imported." when a list full at its 2,000,000 entries left entries out. The completion
//   message (Show_Conversion_Done, naming the damaged places) follows only a glossary that was written.
// - Every source is weighed by one rule once its reading has ended (`Refused_Source`), the same in every run of a
//   source (this one, the binary converters' base, PRD+, Smartype and the text lists): a source that yields no
//   whole record (a record read whole that makes an entry, or that the entry rules leave out for a reason of
//   theirs; one whose short form or expansion comes out empty is none, and one whose texts hold a control byte
//   is a damaged place) and is no empty list of its format (`TextConverter::Empty_List`: nothing but the
//   format's own bytes behind its header), or that holds more damaged places than whole records (a file damaged
//   from its first record on, or no file of the format at all, such as a program; a run of damaged bytes up to
//   the next whole record is one place, `EntryReader::Note_Stray`), is refused,
//   whatever its size: the bad-header text and why (`Refusal_Text`); nothing is written, the second glossary
//   neither. Otherwise every damaged place makes the result one with losses and is named. A text list whose
//   glossaries got no entry and that is no empty list of its format is refused once they are made
//   (`Refused_Text_List`), before anything is put in place.
// - The reading ends at `End_Of_File` (the glossary is written) or at a `File_Error` / `Glossary_Error` (nothing
//   is written). A converter's reading raises End_Of_File through `EntryReader::Next` at the end of the input.
// - The run has its files (run_files.h): the source is never written, whatever the target is named, and the
//   target and a second glossary are written together or not at all.
// - The result says whether the target was written whole, written with losses (the input ended inside an
//   entry, entries were left out for their length or by a full list (counted), damaged places) or not written,
//   and why.
// - `Add_Read_Entry(glossary, short form, expansion)` turns one read entry into glossary entries. With
//   `Keep_Abbreviations` both must have 2 characters or more and become a phrase entry (also a single word);
//   otherwise a single word becomes a word entry, a text holding a space a phrase entry with its initials as
//   short form, and anything else is dropped. Each record dropped so is counted with its reason in
//   import_state().records; the result carries them, and they make the run one with losses. A CR LF, CR or LF
//   still in the expansion becomes one pilcrow.
// - With Keep_Abbreviations a converter may offer glossaries of its own (`Kept_Glossary`, for the target and the
//   second glossary alike) that take the entries of the run in place of the builder's and write the same bytes;
//   the converter then adds through `Add_Read_Entry(reader, glossary, ...)` or `EntryReader::Kept`.
// - `Short_Form_Char(folded, short form)` appends a folded byte when it may stand in a short form ("-", "0"-"9",
//   "_", "a"-"z") and the short form holds fewer than 63 characters; the rest of a longer field is skipped.
#include "core/collections/glossary_entry.h"
#include "importer/kernel/import_kit.h"
#include "importer/kernel/import_state.h"
#include "importer/kernel/streams.h"
#include "platform/text/screen_text.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qx::imp {

class TGlossary;
struct ImportState;

// A glossary of phrases under their sources' own short forms, written condensed, that a converter may offer for
// a run with Keep_Abbreviations in place of the builder's (TextConverter::Kept_Glossary_For): it takes and
// writes what a TGlossary would through AddPhrase (with the kit's numbers) and SaveCondensed, with less work, and
// is never full.
class Kept_Glossary {
public:
    virtual ~Kept_Glossary() = default;
    virtual bool Add(std::string_view short_form, std::string_view expansion) = 0;
    // Short forms of the entries left out for their length, in the order they came.
    virtual const std::vector<std::string>& Left_Out() const = 0;
    virtual bool Save() = 0;
};

// The reading stops: the source is exhausted, or its format ends the reading. The glossary is written.
class End_Of_File : public std::exception {
public:
    const char* what() const noexcept override { return "end of file"; }
};
// Failures whose message is shown; nothing is written.
class File_Error : public std::runtime_error {
public:
    explicit File_Error(const std::string& text) : std::runtime_error(text), shown_(text) {}
    // A message that names a file (as it is written).
    explicit File_Error(const plat::ScreenText& text) : std::runtime_error(text.ansi()), shown_(text) {}
    const plat::ScreenText& shown() const { return shown_; }

private:
    plat::ScreenText shown_;
};
class Glossary_Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ConverterProfile {
    const char* caption;          // followed by the source name
    const char* bad_header;       // null: the format has no header to test
    const char* creation_failed;  // the glossary object could not be made
    const char* section_failed;   // the title section could not be added
};

enum class ConversionStatus { Written, Written_With_Losses, Not_Written };

enum class NotWrittenReason {
    None,
    No_Buffers,
    Source_Unreadable,
    Bad_Header,
    Glossary_Not_Created,
    Read_Error,   // a File_Error or Glossary_Error ended the reading
    Save_Failed,  // the write failed, or a read-only target was kept
};

struct ConversionResult {
    ConversionStatus status = ConversionStatus::Not_Written;
    NotWrittenReason reason = NotWrittenReason::None;
    bool stopped_early = false;   // the input ended inside an entry, which was lost
    std::size_t left_out = 0;     // entries left out for the length of their expansions
    // A list full at its 2,000,000 entries left entries out, and how many.
    bool words_full = false;
    bool phrases_full = false;
    std::size_t words_refused = 0;
    std::size_t phrases_refused = 0;
    // Where the source is damaged: entries there were left out, or the reading stopped there.
    std::vector<std::string> damaged;
    bool supplemental_lost = false;  // the target was put in place, then the second glossary could not be
    RecordsLeftOut records;          // what the conversion's rules left out of the source
    // Blocks a Smartype vocabulary names that were not found, each as it was looked for.
    std::vector<std::string> missing_blocks;

    bool written() const { return status != ConversionStatus::Not_Written; }
};

// The bytes of the current input, one at a time. The converter says where an entry starts and where its last
// field is complete, so that the end of the input inside an entry is known as a loss. The reader keeps its own
// position (the stream's is left alone while it reads).
class EntryReader {
public:
    explicit EntryReader(TTextStream& input)
        : input_(input), bytes_(input.Bytes()), at_(static_cast<std::size_t>(input.Get_Pos())),
          keep_abbreviations_(import_state().Keep_Abbreviations)
    {
    }

    // The next byte; End_Of_File at the end of the input.
    unsigned char Next()
    {
        if (at_ >= bytes_.size())
            throw End_Of_File();
        return static_cast<unsigned char>(bytes_[at_++]);
    }
    // The next byte, or false at the end of the input (where the end is a normal end of the entry).
    bool Try_Next(unsigned char& byte)
    {
        if (at_ >= bytes_.size())
            return false;
        byte = static_cast<unsigned char>(bytes_[at_++]);
        return true;
    }
    // Skips bytes up to and including `stop`. The byte mostly stands a few bytes on: those are looked at one by
    // one in place, and only a longer way goes through the word-wise look.
    void Skip_Past(unsigned char stop)
    {
        const std::size_t near = std::min(at_ + 4, bytes_.size());
        for (std::size_t at = at_; at < near; ++at) {
            if (bytes_[at] == static_cast<char>(stop)) {
                at_ = at + 1;
                return;
            }
        }
        skip_past_further(stop, near);
    }
    // The bytes before the next `stop`, the reader then standing past it; End_Of_File (the input used up) when
    // no `stop` follows.
    std::string_view Take_Through(unsigned char stop)
    {
        const std::size_t from = at_;
        Skip_Past(stop);
        return bytes_.substr(from, at_ - 1 - from);
    }
    // As many Next calls: past the end, the input is used up and the reading ends.
    void Skip(std::size_t count)
    {
        if (count > Left())
            run_out();
        at_ += count;
    }

    void Begin_Entry() { in_entry_ = true; }
    void End_Entry() { in_entry_ = false; }
    bool In_Entry() const { return in_entry_; }

    TTextStream& Input() { return input_; }
    // The input's Lf_Line_Ends, asked of it once.
    bool Lf_Line_Ends()
    {
        if (lf_line_ends_ < 0)
            lf_line_ends_ = input_.Lf_Line_Ends() ? 1 : 0;
        return lf_line_ends_ != 0;
    }
    // Keep_Abbreviations of the run (which holds for the whole run).
    bool Keep_Abbreviations() const { return keep_abbreviations_; }
    // Where the reader stands, the bytes left, and moves that stay within the input.
    std::size_t Position() const { return at_; }
    std::size_t Left() const { return bytes_.size() - at_; }
    std::string_view Bytes() const { return bytes_; }
    void Step_Back()
    {
        if (at_ > 0)
            --at_;
    }
    void Skip_To_End() { at_ = bytes_.size(); }

    // A damaged place of the source (say, "byte 1234"): the run counts it as a loss.
    void Note_Damage(std::string place) { damaged_.push_back(std::move(place)); }
    const std::vector<std::string>& Damaged() const { return damaged_; }
    // Bytes at `at` that make no record (garbage passed over, a record broken before its texts, bytes behind the
    // list's end): a damaged place, which runs on until the next whole record, so that a tail of garbage is
    // one loss named where it begins.
    void Note_Stray(std::size_t at)
    {
        if (stray_open_ && whole_at_stray_ == whole_records_)
            return;
        Note_Damage("byte " + std::to_string(at));
        stray_open_ = true;
        whole_at_stray_ = whole_records_;
    }
    // A record read whole and sound, holding some text (a record of empty texts is none). Every converter counts
    // them: the run weighs the source by them (Refused_Source).
    void Count_Whole_Record() { ++whole_records_; }
    std::size_t Whole_Records() const { return whole_records_; }

    // The second glossary of a converter that has one (see TextConverter::Supplemental_Name), else null.
    TGlossary* Supplemental() const { return supplemental_; }
    void Set_Supplemental(TGlossary* glossary) { supplemental_ = glossary; }
    // The converter's own glossary that stands for `glossary` (the target or the second one) in this run, else
    // null: the entries then go there.
    Kept_Glossary* Kept(const TGlossary& glossary) const
    {
        return &glossary == supplemental_ ? kept_supplemental_ : kept_;
    }
    void Set_Kept(Kept_Glossary* target, Kept_Glossary* supplemental)
    {
        kept_ = target;
        kept_supplemental_ = supplemental;
    }

    // Texts of the entry being read, reused entry after entry.
    std::string short_form;
    // Room for a short form gathered by Short_Form_In.
    char short_room[kMaxShortForm];
    std::string expansion;
    // Room for rebuilding the expansion (swapped with it afterwards), reused as well.
    std::string scratch;

private:
    // The input used up: End_Of_File.
    [[noreturn]] void run_out();
    // Skip_Past for a `stop` not found before `from`.
    void skip_past_further(unsigned char stop, std::size_t from);

    TTextStream& input_;
    std::string_view bytes_;
    std::size_t at_ = 0;
    bool keep_abbreviations_;
    std::int8_t lf_line_ends_ = -1;
    bool in_entry_ = false;
    std::vector<std::string> damaged_;
    std::size_t whole_records_ = 0;
    bool stray_open_ = false;
    std::size_t whole_at_stray_ = 0;
    TGlossary* supplemental_ = nullptr;
    Kept_Glossary* kept_ = nullptr;
    Kept_Glossary* kept_supplemental_ = nullptr;
};

class TextConverter {
public:
    virtual ~TextConverter() = default;
    virtual const ConverterProfile& Profile() const = 0;
    // True when the source starts as the format requires; the input is then positioned on the first entry.
    virtual bool Test_Header(TTextStream& input) const { return true; }
    // A format of text lines: the run makes the source the glossary's text with CR LF line ends before its header
    // is tested (text_source.h), and refuses one that is no text with kNotATextFile.
    virtual bool Text_Lines() const { return false; }
    // A format of text lines whose quoted entries hold line breaks of their own (Abbreviate): a lone CR or LF in
    // a file that also ends lines with CR LF is left for its reading. Every other text list ends a line at each
    // CR LF, lone CR and lone LF alike, in whatever mix.
    virtual bool Own_Line_Breaks() const { return false; }
    // Whether the source, whose header the input stood past after Test_Header with `rest` after it, is a list of
    // no records that its format writes (a header alone, say): such a source is written, as the empty list it
    // is. A format without a header of its own has none (the default): a source of it without a whole record is
    // no file of it.
    virtual bool Empty_List(std::string_view /*rest*/) const { return false; }
    // A converter that files some entries in a second glossary beside the target names it here (none by
    // default). The run makes it with the target, titles it with its own base name, writes it with the target
    // (also when it received nothing; when either cannot be written, neither is) and names both in the completion
    // message.
    virtual std::string Supplemental_Name(const std::string& /*target*/) const { return {}; }
    // Reads one entry and adds what it yields to the glossary.
    virtual void Read_Entry(EntryReader& reader, TGlossary& glossary) const = 0;
    // With Keep_Abbreviations, a glossary of the converter's own for the file `name`, titled after `title_file`,
    // from a source of `source_bytes`; null (the default) for the builder's. Asked for the target and the second
    // glossary alike: both are the converter's own or neither.
    virtual std::unique_ptr<Kept_Glossary> Kept_Glossary_For(const std::string& /*name*/,
                                                             const std::string& /*title_file*/,
                                                             std::size_t /*source_bytes*/) const
    {
        return nullptr;
    }
};

// What a run changes in the program-wide state comes back at every way out of it, an unexpected exception too:
// the arrow cursor, no input, no buffers, the phrase order as it was.
class ConversionScope {
public:
    ConversionScope();
    ~ConversionScope();
    ConversionScope(const ConversionScope&) = delete;
    ConversionScope& operator=(const ConversionScope&) = delete;

private:
    ImportState& state_;
    bool phrases_by_short_;
};

// The opening of a run, inside a ConversionScope: the buffers, the phrase order of `Keep_Abbreviations` and the
// source loaded whole as the current input. False, with the reason in `result`, when the run cannot go on; a
// source that cannot be read is "Error opening file" and why, captioned with `caption`.
bool Open_Conversion(const std::string& source, const plat::ScreenText& caption, ConversionResult& result);
// "Error opening file: " and why (Unreadable_Reason).
std::string Opening_Error_Text(const std::string& source);
// Why a file cannot be read, as a person reads it: there is no such file, no permission to read it, it is no
// regular file (a folder, a FIFO or a device, which is never opened for reading), ...
std::string Unreadable_Reason(const std::string& path);

ConversionResult Run_Conversion(const TextConverter& converter, const std::string& source,
                                const std::string& target);

// The one rule every run weighs its source by, once the reading has ended: a source is refused as no file of its
// format when it yields no whole record and is no empty list of its format, or holds more damaged places than
// whole records. The records counted whole are weighed less those left out for an empty short form or
// expansion (import_state().records), which hold nothing a person wrote. The refusal says why after the format's bad-header text (`stopped_early`: the input ended
// inside a record).
bool Refused_Source(std::size_t whole_records, const std::vector<std::string>& damaged, bool empty_list);
std::string Refusal_Text(std::size_t whole_records, const std::vector<std::string>& damaged, bool stopped_early);
// A text list is read line by line whatever its bytes are, so any text parses into records: one whose glossary
// got no entry at all (lines of control characters, a line too long, lines no entry can be made of) is no list
// of its kind unless it is an empty list of its format (blank lines), and is refused like any other source that
// yields no whole record, never written as a glossary of none.
bool Refused_Text_List(std::size_t entries_written, bool empty_list);
// Whether a text holds nothing but blanks, tabs, line ends and the end-of-file mark of DOS text (Ctrl+Z): a text
// list of no records.
bool Blank_Text(std::string_view text);

// What the glossary's full lists left out, into the result (added to what it holds already).
void Note_Full_Lists(const TGlossary& glossary, ConversionResult& result);

// Either text may lie in the source itself. `may_hold_breaks` false: the reader knows the expansion holds no CR
// or LF, and it is not looked through for them.
void Add_Read_Entry(TGlossary& glossary, std::string_view short_form, std::string_view raw_expansion,
                    bool may_hold_breaks = true);
// The same into the converter's own glossary standing for `glossary` in the reader's run, when there is one.
void Add_Read_Entry(const EntryReader& reader, TGlossary& glossary, std::string_view short_form,
                    std::string_view raw_expansion, bool may_hold_breaks = true);
// The reason a kept short form and its expansion make no entry (either holds fewer than two characters), in the
// order short form, expansion; null when both will do.
const char* Too_Short(std::string_view short_form, std::string_view expansion);
// After the line buffer was offered as a word or phrase entry: a text that made none (`added` false), though it
// was not empty, not too long for an entry and its list not full, is counted among the records left out.
void Count_Unmade_Entry(const TGlossary& glossary, bool added);
// The same for a text offered from elsewhere.
void Count_Unmade_Entry(const TGlossary& glossary, bool added, std::string_view text);
void Short_Form_Char(unsigned char byte, std::string& short_form);
// Short_Form_Char for each byte in turn.
void Short_Form_Chars(std::string_view bytes, std::string& short_form);
// The same for a short form read afresh, gathered in `room` (kMaxShortForm characters): a view of it there.
std::string_view Short_Form_In(std::string_view bytes, char* room);
// The kinds of bytes that one look through an expansion where it lies in the source tells apart, where short
// forms are made: a word's byte, one that starts an initial (it folds to a short form's character), a separator,
// a blank, a "{", and the bytes at which the format ends the expansion or stops taking it as it lies (the stops,
// which are no word's bytes). Made from the character tables, whose content never changes.
class Byte_Kinds {
public:
    static constexpr std::uint8_t kWord = 1;
    static constexpr std::uint8_t kInitial = 2;
    static constexpr std::uint8_t kSeparator = 4;
    static constexpr std::uint8_t kBlank = 8;
    static constexpr std::uint8_t kBrace = 16;
    static constexpr std::uint8_t kStop = 32;

    explicit Byte_Kinds(std::string_view stops);
    std::uint8_t Kind(unsigned char byte) const { return kind_[byte]; }
    char Folded(unsigned char byte) const { return folded_[byte]; }
    // Whether every ASCII letter and digit is a word's byte (and no stop): a word's run of them may then be
    // passed over eight at a time without the table.
    bool Alphanumerics_In_Words() const { return alphanumerics_in_words_; }

private:
    std::uint8_t kind_[256];
    char folded_[256];
    bool alphanumerics_in_words_ = false;
};

// What that look tells: where the expansion ends, and the initials and shape of the bytes up to there.
struct Scanned_Expansion {
    std::size_t end = 0;  // the first stop from where the look began, or the size of the bytes
    Text_Shape shape;
    std::size_t count = 0;  // initials gathered
    char initials[kMaxShortForm];

    std::string_view Initials() const { return {initials, count}; }
};
void Scan_Expansion(std::string_view bytes, std::size_t from, const Byte_Kinds& kinds, Scanned_Expansion& scanned);
// The kinds for a text that goes on to its end (no stops): Initials_And_Shape's look.
const Byte_Kinds& Byte_Kinds_Without_Stops();
// Add_Read_Entry without Keep_Abbreviations for an expansion of the bytes looked through, up to its end, that
// holds no line break.
void Add_Scanned_Entry(TGlossary& glossary, std::string_view expansion, const Scanned_Expansion& scanned);
// Whether any of the bytes starts an initial, that is, whether Short_Form_Chars would keep any of them (where short
// forms are made, a reader only needs to know that the source's own short form is not empty).
inline bool Holds_Initial(std::string_view bytes, const Byte_Kinds& kinds)
{
    for (const char byte : bytes)
        if (kinds.Kind(static_cast<unsigned char>(byte)) & Byte_Kinds::kInitial)
            return true;
    return false;
}
// CR LF, and each lone CR or LF, becomes one pilcrow.
void Line_Breaks_To_Pilcrows(std::string& text);
// Where the first of `chars` stands in `text` from `from` on, or the text's size when none does.
template <class... Chars>
std::size_t Find_Any(std::string_view text, std::size_t from, Chars... chars)
{
    // Eight bytes at a time: a byte equal to one of them is a zero byte of the word XORed with eight of it. The
    // quick test of a zero byte may flag a byte above a zero byte too, but never one below it: the lowest flag
    // is the first byte found.
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHighs = 0x8080808080808080;
    constexpr std::uint64_t kLows = 0x7F7F7F7F7F7F7F7F;
    auto load = [&text](std::size_t at) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + at, sizeof word);
        return word;
    };
    auto has_zero = [](std::uint64_t word) { return (word - kOnes) & ~word & kHighs; };
    const std::size_t n = text.size();
    std::size_t at = from;
    for (; at + 8 <= n; at += 8) {
        const std::uint64_t word = load(at);
        if (const std::uint64_t found = (has_zero(word ^ (kOnes * static_cast<unsigned char>(chars))) | ...))
            return at + static_cast<std::size_t>(std::countr_zero(found) / 8);
    }
    if (at >= n)
        return n;
    if (n >= 8) {
        // The last eight bytes, of which those before `at` were looked through already: the exact test of a
        // zero byte (no flag spills over from a byte left out).
        auto zero_bytes = [](std::uint64_t word) { return ~(((word & kLows) + kLows) | word) & kHighs; };
        const std::uint64_t word = load(n - 8);
        const std::uint64_t found = (zero_bytes(word ^ (kOnes * static_cast<unsigned char>(chars))) | ...) &
                                    (~std::uint64_t{0} << (8 * (at - (n - 8))));
        return found ? n - 8 + static_cast<std::size_t>(std::countr_zero(found) / 8) : n;
    }
    while (at < n && ((text[at] != chars) && ...))
        ++at;
    return at;
}

}  // namespace qx::imp
