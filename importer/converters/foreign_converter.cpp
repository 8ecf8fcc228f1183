#include "importer/converters/foreign_converter.h"

#include "core/collections/glossary_entry.h"
#include "core/glossary/glossary_line.h"
#include "core/text/letters.h"
#include "core/text/text_routines.h"
#include "importer/kernel/bucket_sort.h"
#include "importer/kernel/conversion_run.h"
#include "importer/kernel/import_state.h"
#include "importer/kernel/importer_boxes.h"
#include "importer/kernel/run_files.h"
#include "platform/system/large_arrays.h"
#include "platform/text/codepage.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>
#include <string_view>

namespace qx::imp {

namespace {

constexpr const char* kBadHeader = "Incorrect file format. Conversion failed.";

bool short_form_char(unsigned char c)
{
    return c == '-' || c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z');
}

// The text without its LFs, each CR a pilcrow: the text itself when it holds no line break (most hold none, and
// a reader may know that already: `unbroken`), else made in `room`, whose room is reused. The runs between breaks
// are copied whole, found eight bytes at a time.
std::string_view lines_to_pilcrows(std::string_view raw, std::string& room, bool unbroken = false)
{
    if (unbroken)
        return raw;
    std::size_t line_break = Find_Any(raw, 0, '\r', '\n');
    if (line_break == raw.size())
        return raw;
    room.clear();
    for (std::size_t from = 0;;) {
        room.append(raw.data() + from, line_break - from);
        if (line_break == raw.size())
            break;
        if (raw[line_break] == '\r')
            room += static_cast<char>(kPilcrow);
        from = line_break + 1;
        line_break = Find_Any(raw, from, '\r', '\n');
    }
    return room;
}

void fail(const foreignConverterT& converter, const char* text)
{
    QuietMessageBox(converter.owner, text, converter.caption, plat::MB_OK | plat::MB_ICONEXCLAMATION);
}

// The entries a run keeps, their texts side by side in one buffer: no entry costs a heap block of its own, and
// all of them go at once. An expansion that stands in the source as it is kept is not copied: the entry names
// its place there. They are written as Write_Converted_Glossary writes a glossary whose only entries are these
// phrases: ordered by their short forms' bytes (entries with the same short form in reading order), an empty
// line before each group of the same first two characters.
class Kept_Entries {
public:
    // `source`: the bytes that stay as they are for the whole run.
    explicit Kept_Entries(std::string_view source) : source_(source)
    {
        // Room for every text, should the format rewrite them all; what is not used is never touched.
        texts_.reserve(source.size() + source.size() / 4);
        // Entries of fewer bytes are rare: the records seldom move while the list grows.
        entries_.reserve(source.size() / kLeastEntryBytes + 1);
    }

    void Add(std::string_view short_form, std::string_view display_form, std::string_view expansion)
    {
        // A full collection took no more: the later entries were refused.
        if (entries_.size() >= static_cast<std::size_t>(pairCollectionT::kFullCount))
            return;
        Entry entry{};
        entry.at = texts_.size();
        entry.short_size = static_cast<std::uint16_t>(short_form.size());
        entry.display_size = static_cast<std::uint16_t>(display_form.size());
        entry.expansion_size = static_cast<std::uint32_t>(expansion.size());
        // The short form's first eight bytes, the first the highest: most comparisons end on these.
        for (std::size_t i = 0; i < 8; ++i)
            entry.key = entry.key << 8 | (i < short_form.size() ? static_cast<unsigned char>(short_form[i]) : 0u);
        const std::less_equal<const char*> not_after;
        const bool in_source = not_after(source_.data(), expansion.data()) &&
                               not_after(expansion.data() + expansion.size(), source_.data() + source_.size());
        // One step of the texts' size, then each text copied in.
        const std::size_t forms = short_form.size() + display_form.size();
        texts_.resize(entry.at + forms + (in_source ? 0 : expansion.size()));
        // std::copy, not memcpy: an empty view may have no bytes behind it at all.
        char* to = texts_.data() + entry.at;
        std::copy(short_form.begin(), short_form.end(), to);
        std::copy(display_form.begin(), display_form.end(), to + short_form.size());
        if (in_source) {
            entry.expansion_at = static_cast<std::uint64_t>(expansion.data() - source_.data()) | kInSource;
        } else {
            entry.expansion_at = entry.at + forms;
            std::copy(expansion.begin(), expansion.end(), to + forms);
        }
        entries_.push_back(entry);
    }

    std::size_t Count() const { return entries_.size(); }

    std::string Glossary_Text(const glossaryT& glossary)
    {
        // Entries came in reading order, each further on in the texts: where they are is their tie-break, so a
        // plain sort keeps equal short forms in reading order. Short forms hold no zero byte, so equal keys mean
        // equal short forms unless one of them goes on past the key.
        Bucket_Sort(
            entries_, [](const Entry& entry) { return static_cast<std::size_t>(entry.key >> 48); },
            [this](const Entry& a, const Entry& b) {
                if (a.key != b.key)
                    return a.key < b.key;
                if (a.short_size > 8 || b.short_size > 8)
                    if (const int c = short_form(a).compare(short_form(b)))
                        return c < 0;
                return a.at < b.at;
            });
        std::string text;
        text.reserve(texts_.size() + source_.size() + entries_.size() * 8 + 256);
        text += "[Glossary " + plat::path_for_display(Glossary_Name(glossary.path, true)) +
                "]\r\n\r\n[Words]\r\n\r\n[Phrases]\r\n";
        // Short forms are folded, of two characters or more: their first two bytes, the key's top ones, are their
        // group as they stand.
        auto group = [](const Entry& entry) { return entry.key >> 48; };
        // The texts lie in reading order, the entries now in another: each is asked for a few entries ahead.
        constexpr std::size_t kAhead = 8;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (i + kAhead < entries_.size()) {
                __builtin_prefetch(texts_.data() + entries_[i + kAhead].at);
                __builtin_prefetch(expansion(entries_[i + kAhead]).data());
            }
            const Entry& entry = entries_[i];
            if (i == 0 || group(entry) != group(entries_[i - 1]))
                text += "\r\n";
            Append_Glossary_Line(text, {}, short_form(entry),
                                 std::string_view(texts_.data() + entry.at + entry.short_size, entry.display_size),
                                 expansion(entry));
            text += "\r\n";
        }
        text += "\r\n";
        return text;
    }

private:
    static constexpr std::size_t kLeastEntryBytes = 16;
    static constexpr std::uint64_t kInSource = std::uint64_t{1} << 63;
    // Without initial values: the sort's room for as many records is then zeroed at once, not record by record.
    struct Entry {
        std::uint64_t key;
        std::size_t at;  // the short form, then the display form
        std::uint64_t expansion_at;  // in the texts, or in the source (kInSource)
        std::uint32_t expansion_size;
        std::uint16_t short_size;
        std::uint16_t display_size;
    };
    std::string_view short_form(const Entry& entry) const
    {
        return {texts_.data() + entry.at, entry.short_size};
    }
    std::string_view expansion(const Entry& entry) const
    {
        if (entry.expansion_at & kInSource)
            return source_.substr(entry.expansion_at & ~kInSource, entry.expansion_size);
        return {texts_.data() + entry.expansion_at, entry.expansion_size};
    }

    std::string_view source_;
    // Read in the written order, all over: in a large array's 2 MB pages that seldom misses the address cache.
    std::vector<char, plat::ArrayAllocator<char>> texts_;
    std::vector<Entry> entries_;
};

}  // namespace

bool foreignConverterT::Normalise_Entry()
{
    // Gathered in the string's own bytes, then cut to its size: the string's appends would check their room at
    // every character, and an assignment costs more than the short form.
    const auto& fold = letters().fold;
    short_form.resize(kMaxShortForm);
    char* kept = short_form.data();
    std::size_t n = 0;
    for (const char raw : raw_short_form) {
        auto c = fold[static_cast<unsigned char>(raw)];
        if (c == '+')
            c = '-';
        kept[n] = static_cast<char>(c);
        n += short_form_char(c);
        if (n == static_cast<std::size_t>(kMaxShortForm))
            break;
    }
    short_form.resize(n);
    // A display form stands inside the entry's line like the expansion: its line breaks become pilcrows too.
    display_form = lines_to_pilcrows(raw_display_form, display_room_);
    display_form = display_form.substr(0, static_cast<std::size_t>(kMaxDisplayForm));
    expansion = lines_to_pilcrows(raw_expansion, expansion_room_, raw_expansion_unbroken);
    if (expansion.size() > static_cast<std::size_t>(kMaxExpansion)) {
        left_out.push_back(short_form);
        expansion = {};
        return false;
    }
    return true;
}

bool Run_Foreign_Converter(foreignConverterT& converter, const std::string& source, const std::string& target)
{
    converter.source = source;
    converter.target = target;
    converter.caption = "Converting " + converter.Kind_Name() + " File: " + plat::shown_name(source);
    converter.left_out.clear();
    converter.damaged.clear();
    converter.whole_records = 0;
    converter.failure = ForeignFailure::None;
    Run_Files files(source);
    Start_Records();
    if (!converter.stream.Load_From_File(source)) {
        fail(converter, Opening_Error_Text(source).c_str());
        converter.failure = ForeignFailure::Source_Unreadable;
        return false;
    }
    if (!converter.Check_Header()) {
        fail(converter, kBadHeader);
        converter.failure = ForeignFailure::Bad_Header;
        return false;
    }
    try {
        converter.glossary = std::make_unique<glossaryT>(target, 0);
    } catch (const std::bad_alloc&) {
        fail(converter, "Failed to create Quillex glossary");
        converter.failure = ForeignFailure::Glossary_Not_Created;
        return false;
    }
    converter.Skip_Header();
    const bool empty_list = converter.Empty_List();
    Kept_Entries entries(converter.stream.Bytes());
    while (converter.stream.Get_Pos() < converter.stream.Get_Size()) {
        const std::int64_t before = converter.stream.Get_Pos();
        converter.raw_expansion_unbroken = false;
        const bool entry = converter.Read_Entry();
        if (entry && (!converter.raw_short_form.empty() || !converter.raw_expansion.empty()))
            ++converter.whole_records;
        if (entry && converter.Normalise_Entry()) {
            // A short form needs two characters; a one-character expansion will do here.
            const std::string& short_form = converter.short_form;
            const char* reason = short_form.empty()                        ? kShortFormEmpty
                                 : short_form.size() == 1                  ? kShortFormOneCharacter
                                 : converter.expansion.empty()             ? kExpansionEmpty
                                                                           : nullptr;
            if (reason)
                import_state().records.Add(reason);
            else
                entries.Add(converter.short_form, converter.display_form, converter.expansion);
        }
        if (converter.stream.Get_Pos() == before)
            break;
    }
    if (Refused_Source(converter.whole_records, converter.damaged, empty_list)) {
        const std::string why = Refusal_Text(converter.whole_records, converter.damaged, false);
        fail(converter, (std::string(kBadHeader) + " " + why).c_str());
        converter.failure = ForeignFailure::Bad_Header;
        converter.glossary.reset();
        converter.stream.Clear();
        return false;
    }
    const bool written =
        Write_Glossary_Text(entries.Glossary_Text(*converter.glossary), converter.glossary->path) && files.Commit();
    if (written) {
        ImportState& state = import_state();
        state.left_out = LeftOutEntries{target, converter.left_out};
        state.written_file = target;
        state.written_entries = entries.Count();
        QuietMessageBox(converter.owner, Conversion_Done_Text(target) + Damaged_Entries_Note(converter.damaged),
                        kImporterCaption, plat::MB_OK);
    } else {
        converter.failure = ForeignFailure::Save_Failed;
    }
    converter.glossary.reset();
    converter.stream.Clear();
    return written;
}

}  // namespace qx::imp
