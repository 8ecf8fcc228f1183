#include "importer/kernel/conversion_run.h"

#include "core/collections/glossary_entry.h"
#include "core/text/letters.h"
#include "core/minidos/clipboard_cursor.h"
#include "core/text/text_routines.h"
#include "importer/kernel/glossary_builder.h"
#include "importer/kernel/import_kit.h"
#include "importer/kernel/import_state.h"
#include "importer/kernel/importer_boxes.h"
#include "importer/kernel/run_files.h"
#include "importer/kernel/text_source.h"
#include "platform/text/codepage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qx::imp {

namespace {

constexpr const char* kErrorOpeningFile = "Error opening file";
constexpr const char* kWordsPartial = "Words partially imported.";
constexpr const char* kPhrasesPartial = "Phrases partially imported.";

}  // namespace

ConversionScope::ConversionScope() : state_(import_state()), phrases_by_short_(state_.Phrases_By_Short) {}

ConversionScope::~ConversionScope()
{
    Show_Arrow();
    state_.input.reset();
    Free_Conversion_Buffers();
    state_.Phrases_By_Short = phrases_by_short_;
}

std::string Unreadable_Reason(const std::string& path)
{
    struct stat st {};
    int error = 0;
    if (::stat(path.c_str(), &st) != 0)
        error = errno;
    else if (!S_ISREG(st.st_mode))
        return "it is no regular file (a folder, a FIFO or a device)";
    else if (const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK); fd < 0)
        error = errno;
    else
        ::close(fd);
    switch (error) {
    case ENOENT:
        return "there is no such file";
    case ENOTDIR:
        return "a part of its path is no folder";
    case EACCES:
    case EPERM:
        return "there is no permission to read it";
    case ENAMETOOLONG:
        return "the name is too long";
    case ELOOP:
        return "its symbolic links loop";
    case 0:
        // It opens, yet could not be read whole (a read error of the device, or too little memory for it).
        return "it could not be read whole";
    default:
        break;
    }
    return std::strerror(error);
}

std::string Opening_Error_Text(const std::string& source)
{
    return std::string(kErrorOpeningFile) + ": " + Unreadable_Reason(source);
}

bool Open_Conversion(const std::string& source, const plat::ScreenText& caption, ConversionResult& result)
{
    if (!Alloc_Conversion_Buffers()) {
        result.reason = NotWrittenReason::No_Buffers;
        return false;
    }
    ImportState& s = import_state();
    Start_Records();
    s.Phrases_By_Short = s.Keep_Abbreviations;
    s.input = std::make_unique<TTextStream>();
    s.current_file_name = source;
    if (!s.input->Load_From_File(source)) {
        QuietMessageBox(0, Opening_Error_Text(source), caption, plat::MB_OK | plat::MB_ICONEXCLAMATION);
        result.reason = NotWrittenReason::Source_Unreadable;
        return false;
    }
    return true;
}

namespace {

// Where the text's first CR or LF stands, or its size when it holds none.
std::size_t first_line_break(std::string_view text)
{
    return Find_Any(text, 0, '\r', '\n');
}

}  // namespace

void Line_Breaks_To_Pilcrows(std::string& text)
{
    // Most texts hold no line break and are only looked through. A break of one or two bytes becomes one, so
    // the text is rewritten where it stands, never growing.
    std::size_t to = first_line_break(text);
    for (std::size_t from = to; from < text.size(); ++from) {
        const char c = text[from];
        if (c == '\r' || c == '\n') {
            text[to++] = kPilcrow;
            if (c == '\r' && from + 1 < text.size() && text[from + 1] == '\n')
                ++from;
        } else {
            text[to++] = c;
        }
    }
    text.resize(to);
}

namespace {

bool short_form_byte(unsigned char folded)
{
    return folded == '-' || folded == '_' || (folded >= '0' && folded <= '9') || (folded >= 'a' && folded <= 'z');
}

}  // namespace

void EntryReader::skip_past_further(unsigned char stop, std::size_t from)
{
    // Looked for in place, not through a call that suits long runs.
    const std::size_t found = Find_Any(bytes_, from, static_cast<char>(stop));
    if (found == bytes_.size())
        run_out();
    at_ = found + 1;
}

void EntryReader::run_out()
{
    at_ = bytes_.size();
    throw End_Of_File();
}

void Short_Form_Char(unsigned char byte, std::string& short_form)
{
    const unsigned char folded = fold_char(byte);
    if (short_form_byte(folded) && short_form.size() < static_cast<std::size_t>(kMaxShortForm))
        short_form += static_cast<char>(folded);
}

namespace {

// The bytes of a short form, folded, that it keeps, gathered in `kept` (up to `room` of them); gives how many.
std::size_t gather_short_form(std::string_view bytes, std::size_t room, char* kept)
{
    const auto& fold = letters().fold;
    std::size_t n = 0;
    for (const char byte : bytes) {
        if (n == room)
            break;
        const unsigned char folded = fold[static_cast<unsigned char>(byte)];
        kept[n] = static_cast<char>(folded);
        n += short_form_byte(folded);
    }
    return n;
}

}  // namespace

void Short_Form_Chars(std::string_view bytes, std::string& short_form)
{
    // Gathered in place and appended once: the string's own appends check their room at every character.
    char kept[kMaxShortForm];
    constexpr auto kMost = static_cast<std::size_t>(kMaxShortForm);
    const std::size_t room = kMost - std::min(short_form.size(), kMost);
    short_form.append(kept, gather_short_form(bytes, room, kept));
}

std::string_view Short_Form_In(std::string_view bytes, char* room)
{
    return {room, gather_short_form(bytes, static_cast<std::size_t>(kMaxShortForm), room)};
}

Byte_Kinds::Byte_Kinds(std::string_view stops)
{
    const Letters& table = letters();
    for (int c = 0; c < 256; ++c) {
        const std::uint8_t class_of_byte = table.char_class[c];
        const unsigned char folded = table.fold[c];
        std::uint8_t kind = class_of_byte < kFirstSeparatorClass ? kWord : kSeparator;
        if (short_form_byte(folded))
            kind |= kInitial;
        if (c == ' ')
            kind |= kBlank;
        if (c == '{')
            kind |= kBrace;
        kind_[c] = kind;
        folded_[c] = static_cast<char>(folded);
    }
    // A stop ends the look before it is taken for anything else.
    for (const char stop : stops) {
        const auto c = static_cast<unsigned char>(stop);
        kind_[c] = static_cast<std::uint8_t>(kStop | (kind_[c] & kInitial));
    }
    alphanumerics_in_words_ = true;
    for (int c = 0; c < 128; ++c) {
        const bool alphanumeric = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (alphanumeric && !(kind_[c] & kWord))
            alphanumerics_in_words_ = false;
    }
}

namespace {

// Where the first byte of the eight bytes from `at` that is no ASCII letter or digit stands among them (8 for
// none). A byte between `low` and `high` (below 128) has its top bit set in `(x + 128 - low) & ~(x + 127 - high)`,
// and no such sum carries into the byte above; a byte of 128 or more may, but only into bytes above itself, and
// it is itself no letter or digit: the lowest flag is exact.
std::size_t alphanumerics_at(const unsigned char* at)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHighs = 0x8080808080808080;
    std::uint64_t x;
    std::memcpy(&x, at, sizeof x);
    auto between = [](std::uint64_t word, unsigned low, unsigned high) {
        return (word + kOnes * (128 - low)) & ~(word + kOnes * (127 - high));
    };
    // A letter of either case is a lower-case letter with its 0x20 bit set.
    const std::uint64_t kept = (between(x | (kOnes * 0x20), 'a', 'z') | between(x, '0', '9')) & ~x & kHighs;
    const std::uint64_t others = kept ^ kHighs;
    return others ? static_cast<std::size_t>(std::countr_zero(others) / 8) : 8;
}

}  // namespace

const Byte_Kinds& Byte_Kinds_Without_Stops()
{
    static const Byte_Kinds kinds{std::string_view()};
    return kinds;
}

void Scan_Expansion(std::string_view text, std::size_t from, const Byte_Kinds& kinds, Scanned_Expansion& scanned)
{
    // One walk, with every table it asks in one: the initial of each word, the shape noted at
    // the bytes between words, and the end found on the way at a byte between words (a stop ends any word).
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    constexpr std::size_t kMost = kMaxShortForm;
    std::uint8_t seen = 0;
    std::size_t count = 0;
    std::size_t i = from;
    for (;;) {
        std::uint8_t kind = 0;
        while (i < n && !((kind = kinds.Kind(bytes[i])) & (Byte_Kinds::kInitial | Byte_Kinds::kStop))) {
            seen |= kind;
            ++i;
        }
        if (i >= n || (kind & Byte_Kinds::kStop))
            break;
        if (count >= kMost) {
            // Past the last initial a short form can hold, the rest still has its shape and its end.
            while (i < n && !((kind = kinds.Kind(bytes[i])) & Byte_Kinds::kStop)) {
                seen |= kind;
                ++i;
            }
            break;
        }
        const char folded = kinds.Folded(bytes[i]);
        if (count == 0 && folded >= '0' && folded <= '9')
            scanned.initials[count++] = 'n';
        scanned.initials[count++] = folded;
        ++i;
        // The rest of the word: its letters and digits eight at a time where the table allows, any other byte
        // through the table.
        if (kinds.Alphanumerics_In_Words()) {
            for (;;) {
                if (i + 8 <= n) {
                    const std::size_t run = alphanumerics_at(bytes + i);
                    i += run;
                    if (run == 8)
                        continue;
                }
                if (i < n && (kinds.Kind(bytes[i]) & Byte_Kinds::kWord)) {
                    ++i;
                    continue;
                }
                break;
            }
        } else {
            while (i + 4 <= n && (kinds.Kind(bytes[i]) & kinds.Kind(bytes[i + 1]) & kinds.Kind(bytes[i + 2]) &
                                  kinds.Kind(bytes[i + 3]) & Byte_Kinds::kWord))
                i += 4;
            while (i < n && (kinds.Kind(bytes[i]) & Byte_Kinds::kWord))
                ++i;
        }
        if (i >= n)
            break;
        kind = kinds.Kind(bytes[i]);
        if (kind & Byte_Kinds::kStop)
            break;
        seen |= kind;
        ++i;
    }
    scanned.end = std::min(i, n);
    scanned.count = count;
    scanned.shape.separator = (seen & Byte_Kinds::kSeparator) != 0;
    scanned.shape.blank = (seen & Byte_Kinds::kBlank) != 0;
    scanned.shape.brace = (seen & Byte_Kinds::kBrace) != 0;
}

namespace {

// A word entry of a text that holds no separator, a phrase entry of one that holds a blank, under its initials.
void add_unkept_entry(TGlossary& glossary, std::string_view expansion, const Text_Shape& shape,
                      std::string_view initials)
{
    bool added = false;
    if (!shape.separator)
        added = Add_Word_Entry(&glossary, expansion);
    else if (shape.blank)
        added = Add_Phrase_With_Initials(&glossary, expansion, shape, initials);
    if (!added)
        Count_Unmade_Entry(glossary, added, expansion);
}

// A line break stored inside an expansion is always the pilcrow, also one that a format's own reading let through
// (a lone LF): raw, it would break the glossary line. The text itself when it holds none (or the reader knows it
// holds none), else made in `lines`.
std::string_view with_pilcrows(std::string_view raw_expansion, bool may_hold_breaks, std::string& lines)
{
    if (!may_hold_breaks || first_line_break(raw_expansion) == raw_expansion.size())
        return raw_expansion;
    lines = raw_expansion;
    Line_Breaks_To_Pilcrows(lines);
    return lines;
}

// The entry into `kept` when the run has the converter's own glossary there (only a run with Keep_Abbreviations
// has one), else into the builder's.
void add_read_entry(TGlossary& glossary, Kept_Glossary* kept, std::string_view short_form,
                    std::string_view raw_expansion, bool may_hold_breaks)
{
    std::string lines;
    const std::string_view expansion = with_pilcrows(raw_expansion, may_hold_breaks, lines);
    ImportState& s = import_state();
    if (s.Keep_Abbreviations) {
        if (const char* reason = Too_Short(short_form, expansion))
            s.records.Add(reason);
        else if (kept)
            kept->Add(short_form, expansion);
        // A full list takes nothing more, without a box per refused entry.
        else if (!glossary.Refuses_Phrase())
            glossary.AddPhrase(kKitWeight, kKitCount, expansion, short_form);
        return;
    }
    // The entry is made where the text lies, not from a copy in the line buffer. One look through a text that
    // fits the entry buffer makes its initials and tells what kind of entry it makes.
    if (expansion.size() <= kMaxEntryText) {
        Scanned_Expansion scanned;
        Scan_Expansion(expansion, 0, Byte_Kinds_Without_Stops(), scanned);
        add_unkept_entry(glossary, expansion, scanned.shape, scanned.Initials());
        return;
    }
    bool added = false;
    if (Is_Single_Word(expansion)) {
        added = Add_Word_Entry(&glossary, expansion);
    } else if (Has_Blank(expansion)) {
        added = Add_Phrase_With_Initials(&glossary, expansion);
    }
    Count_Unmade_Entry(glossary, added, expansion);
}

}  // namespace

void Add_Scanned_Entry(TGlossary& glossary, std::string_view expansion, const Scanned_Expansion& scanned)
{
    if (expansion.size() <= kMaxEntryText)
        add_unkept_entry(glossary, expansion, scanned.shape, scanned.Initials());
    else
        add_read_entry(glossary, nullptr, std::string_view(), expansion, false);
}

void Add_Read_Entry(const EntryReader& reader, TGlossary& glossary, std::string_view short_form,
                    std::string_view raw_expansion, bool may_hold_breaks)
{
    add_read_entry(glossary, reader.Kept(glossary), short_form, raw_expansion, may_hold_breaks);
}

void Add_Read_Entry(TGlossary& glossary, std::string_view short_form, std::string_view raw_expansion,
                    bool may_hold_breaks)
{
    add_read_entry(glossary, nullptr, short_form, raw_expansion, may_hold_breaks);
}

const char* Too_Short(std::string_view short_form, std::string_view expansion)
{
    if (short_form.empty())
        return kShortFormEmpty;
    if (short_form.size() == 1)
        return kShortFormOneCharacter;
    if (expansion.empty())
        return kExpansionEmpty;
    if (expansion.size() == 1)
        return kExpansionOneCharacter;
    return nullptr;
}

void Count_Unmade_Entry(const TGlossary& glossary, bool added)
{
    Count_Unmade_Entry(glossary, added, import_state().line_buffer);
}

void Count_Unmade_Entry(const TGlossary& glossary, bool added, std::string_view text)
{
    // A full list and a text too long for an entry are losses of their own.
    if (!added && !text.empty() && text.size() <= static_cast<std::size_t>(kMaxExpansion) &&
        !glossary.Word_List_Full() && !glossary.Phrase_List_Full())
        import_state().records.Add(kNoShortFormMade);
}

void Note_Full_Lists(const TGlossary& glossary, ConversionResult& result)
{
    result.words_refused += glossary.Refused_Words();
    result.phrases_refused += glossary.Refused_Phrases();
    result.words_full = result.words_refused > 0;
    result.phrases_full = result.phrases_refused > 0;
}

std::size_t Sound_Records(std::size_t whole_records)
{
    // A record whose short form or expansion came out empty holds nothing a person wrote: bytes that happened to
    // parse as a record (zeros, a program, random bytes) are no evidence that the source is a list.
    std::size_t hollow = 0;
    for (const auto& [reason, count] : import_state().records.by_reason)
        if (reason == kShortFormEmpty || reason == kExpansionEmpty)
            hollow += count;
    return whole_records > hollow ? whole_records - hollow : 0;
}

bool Refused_Source(std::size_t whole_records, const std::vector<std::string>& damaged, bool empty_list)
{
    const std::size_t sound = Sound_Records(whole_records);
    return sound < damaged.size() || (sound == 0 && !empty_list);
}

bool Refused_Text_List(std::size_t entries_written, bool empty_list)
{
    return entries_written == 0 && !empty_list;
}

std::string Refusal_Text(std::size_t whole_records, const std::vector<std::string>& damaged, bool stopped_early)
{
    whole_records = Sound_Records(whole_records);
    if (!damaged.empty())
        return "The file is damaged at " + damaged.front() + ": it holds " +
               Plural(whole_records, "whole record", "whole records") + " and " +
               Plural(damaged.size(), "damaged place", "damaged places") + ". Nothing was written.";
    if (stopped_early)
        return "The file holds no whole record: it ends inside its first one. Nothing was written.";
    return "The file holds no whole record of its format. Nothing was written.";
}

bool Blank_Text(std::string_view text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\x1A'; });
}

ConversionResult Run_Conversion(const TextConverter& converter, const std::string& source, const std::string& target)
{
    ConversionResult result;
    const ConverterProfile& profile = converter.Profile();
    const plat::ScreenText caption = profile.caption + plat::shown_name(source);
    auto say = [&caption](std::string_view text) {
        QuietMessageBox(0, text, caption, plat::MB_OK | plat::MB_ICONEXCLAMATION);
    };

    ConversionScope scope;
    Run_Files files(source);
    if (!Open_Conversion(source, caption, result))
        return result;
    ImportState& s = import_state();
    if (converter.Text_Lines() && !Make_Glossary_Text(*s.input, true, !converter.Own_Line_Breaks())) {
        say(kNotATextFile);
        result.reason = NotWrittenReason::Bad_Header;
        return result;
    }
    if (!converter.Test_Header(*s.input)) {
        say(profile.bad_header ? profile.bad_header : "");
        result.reason = NotWrittenReason::Bad_Header;
        return result;
    }
    const bool empty_list = converter.Empty_List(s.input->Bytes().substr(
        std::min(static_cast<std::size_t>(s.input->Get_Pos()), s.input->Bytes().size())));

    TGlossary glossary;
    const std::string supplemental_name = converter.Supplemental_Name(target);
    std::unique_ptr<TGlossary> supplemental;
    try {
        glossary.Init(target);
        if (!supplemental_name.empty()) {
            supplemental = std::make_unique<TGlossary>();
            supplemental->Init(supplemental_name);
        }
    } catch (const Silent_Abort&) {
        say(profile.creation_failed);
        result.reason = NotWrittenReason::Glossary_Not_Created;
        return result;
    }
    // The converter's own glossaries, when it has them for this run: both, or the builder's for both.
    std::unique_ptr<Kept_Glossary> kept;
    std::unique_ptr<Kept_Glossary> kept_supplemental;
    if (s.Keep_Abbreviations) {
        const auto source_bytes = static_cast<std::size_t>(s.input->Get_Size());
        kept = converter.Kept_Glossary_For(target, source, source_bytes);
        if (kept && supplemental)
            kept_supplemental = converter.Kept_Glossary_For(supplemental_name, supplemental_name, source_bytes);
        if (supplemental && !kept_supplemental)
            kept.reset();
    }
    Show_Hourglass();
    EntryReader reader(*s.input);
    reader.Set_Supplemental(supplemental.get());
    reader.Set_Kept(kept.get(), kept_supplemental.get());
    bool exhausted = false;
    try {
        if (!Add_Title_Section(&glossary, source) ||
            (supplemental && !Add_Title_Section(supplemental.get(), supplemental_name)))
            throw Glossary_Error(profile.section_failed);
        for (;;)
            converter.Read_Entry(reader, glossary);
    } catch (const End_Of_File&) {
        exhausted = true;
        result.stopped_early = reader.In_Entry();
    } catch (const File_Error& e) {
        Show_Arrow();
        QuietMessageBox(0, e.shown(), caption, plat::MB_OK | plat::MB_ICONEXCLAMATION);
        result.reason = NotWrittenReason::Read_Error;
    } catch (const Glossary_Error& e) {
        Show_Arrow();
        say(e.what());
        result.reason = NotWrittenReason::Read_Error;
    }

    Note_Full_Lists(glossary, result);
    if (supplemental)
        Note_Full_Lists(*supplemental, result);
    result.damaged = reader.Damaged();
    if (exhausted && Refused_Source(reader.Whole_Records(), result.damaged, empty_list)) {
        Show_Arrow();
        // Nothing of the format was found: its bad-header text says so, with the reason.
        const std::string why = Refusal_Text(reader.Whole_Records(), result.damaged, result.stopped_early);
        say(profile.bad_header ? std::string(profile.bad_header) + " " + why : why);
        result.reason = NotWrittenReason::Bad_Header;
        return result;
    }
    if (exhausted) {
        auto save = [&s, &reader](TGlossary& g) {
            if (Kept_Glossary* own = reader.Kept(g))
                return own->Save();
            return s.Keep_Abbreviations ? g.SaveCondensed() : g.Save();
        };
        auto left_out_of = [&reader](const TGlossary& g) -> const std::vector<std::string>& {
            const Kept_Glossary* own = reader.Kept(g);
            return own ? own->Left_Out() : g.Left_Out();
        };
        bool written = save(glossary);
        // The completion message names what both glossaries left out and counts what both hold.
        std::vector<std::string> left_out = left_out_of(glossary);
        if (written && supplemental) {
            const std::size_t entries = s.written_entries;
            written = save(*supplemental);
            const std::vector<std::string>& more = left_out_of(*supplemental);
            left_out.insert(left_out.end(), more.begin(), more.end());
            s.left_out = LeftOutEntries{target, left_out};
            s.written_entries += entries;
            s.written_file = target;
        }
        if (written && converter.Text_Lines() && Refused_Text_List(s.written_entries, empty_list)) {
            Show_Arrow();
            const std::string why = Refusal_Text(0, {}, false);
            say(profile.bad_header ? std::string(profile.bad_header) + " " + why : why);
            result.reason = NotWrittenReason::Bad_Header;
            return result;
        }
        // Both glossaries are put in place together; only a rename that fails between them parts them.
        if (written && !files.Commit()) {
            written = files.Written(target);
            result.supplemental_lost = written;
        }
        result.left_out = left_out.size();
        result.records = s.records;
        Show_Arrow();
        if (written) {
            const bool lossy = result.stopped_early || result.left_out > 0 || result.words_full ||
                               result.phrases_full || !result.damaged.empty() || result.supplemental_lost ||
                               !result.records.Empty();
            result.status = lossy ? ConversionStatus::Written_With_Losses : ConversionStatus::Written;
            if (supplemental && !result.supplemental_lost)
                Show_Macro_Conversion_Done(target, supplemental_name, result.damaged);
            else
                Show_Conversion_Done(target, result.damaged);
        } else {
            result.reason = NotWrittenReason::Save_Failed;
        }
    }
    if (result.words_full)
        say(kWordsPartial);
    if (result.phrases_full)
        say(kPhrasesPartial);
    return result;
}

}  // namespace qx::imp
