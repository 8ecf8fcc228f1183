#include "importer/converters/kept_phrases.h"

#include "core/collections/glossary_entry.h"
#include "core/minidos/file_routines.h"
#include "core/minidos/message_boxes.h"
#include "importer/kernel/bucket_sort.h"
#include "importer/kernel/glossary_builder.h"
#include "importer/kernel/import_kit.h"
#include "importer/kernel/import_state.h"
#include "importer/kernel/phrase_writer.h"
#include "importer/kernel/streams.h"
#include "importer/strings/glossary_builder_strings.h"
#include "platform/dialogs/message_box.h"

#include <algorithm>
#include <cstring>

namespace qx::imp {

// Room for every text, should the format lengthen them a little; what is not used is never touched.
Kept_Phrases::Kept_Phrases(std::string name, const std::string& title_file, std::size_t source_bytes)
    : name_(std::move(name))
{
    texts_.reserve(source_bytes + source_bytes / 2);
    title_ = Title_Name(title_file);
    // Entries of fewer bytes are rare: the records seldom move while the list grows.
    constexpr std::size_t kCommonEntryBytes = 16;
    entries_.reserve(source_bytes / kCommonEntryBytes + 1);
}

bool Kept_Phrases::Fits(std::size_t source_bytes, std::size_t least_entry_bytes)
{
    return source_bytes / least_entry_bytes < static_cast<std::size_t>(kMaxListRecords);
}

bool Kept_Phrases::Add(std::string_view short_form, std::string_view expansion)
{
    if (short_form.empty() || expansion.empty())
        return false;
    // Short forms are made with at most kMaxShortForm characters; held to that, a longer one would still fit.
    short_form = short_form.substr(0, static_cast<std::size_t>(kMaxShortForm));
    if (expansion.size() > static_cast<std::size_t>(kMaxExpansion)) {
        left_out_.emplace_back(short_form);
        return false;
    }
    Entry entry{};
    entry.at = texts_.size();
    entry.short_size = static_cast<std::uint32_t>(short_form.size());
    entry.expansion_size = static_cast<std::uint32_t>(expansion.size());
    entry.count = kKitCount;
    entry.letters = static_cast<std::int32_t>(expansion.size()) - Spaces_In(expansion);
    auto byte = [short_form](std::size_t i) -> std::uint64_t {
        return i < short_form.size() ? static_cast<unsigned char>(short_form[i]) : 0u;
    };
    entry.key = byte(0) << 56 | byte(1) << 48 | std::uint64_t{std::min<std::size_t>(short_form.size(), 255)} << 40;
    for (std::size_t i = 2; i < 7; ++i)
        entry.key |= byte(i) << (8 * (6 - i));
    // One step of the texts' size, then both copied in (cheaper than two inserts).
    texts_.resize(entry.at + short_form.size() + expansion.size());
    std::memcpy(texts_.data() + entry.at, short_form.data(), short_form.size());
    std::memcpy(texts_.data() + entry.at + short_form.size(), expansion.data(), expansion.size());
    entries_.push_back(entry);
    return true;
}

std::string_view Kept_Phrases::short_form(const Entry& entry) const
{
    return {texts_.data() + entry.at, entry.short_size};
}

std::string_view Kept_Phrases::expansion(const Entry& entry) const
{
    return {texts_.data() + entry.at + entry.short_size, entry.expansion_size};
}

void Kept_Phrases::put_in_order()
{
    // The condensed order: by group, within a group by the short forms' lengths, then by their bytes and the
    // expansions' bytes; the same short form and expansion again is merged into the first.
    auto same_texts = [this](const Entry& a, const Entry& b) {
        return a.key == b.key && short_form(a) == short_form(b) && expansion(a) == expansion(b);
    };
    Bucket_Sort(
        entries_, [](const Entry& entry) { return static_cast<std::size_t>(entry.key >> 48); },
        [this](const Entry& a, const Entry& b) {
            if (a.key != b.key)
                return a.key < b.key;
            // Equal keys: equal lengths, and the first seven bytes agree.
            if (a.short_size > 7)
                if (const int c = short_form(a).compare(short_form(b)))
                    return c < 0;
            if (const int c = expansion(a).compare(expansion(b)))
                return c < 0;
            // Entries came in reading order, each further on in the texts.
            return a.at < b.at;
        });
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (kept > 0 && same_texts(entries_[kept - 1], entries_[i]))
            entries_[kept - 1].count = Saturated_Sum(entries_[kept - 1].count, entries_[i].count);
        else
            entries_[kept++] = entries_[i];
    }
    entries_.resize(kept);
}

void Kept_Phrases::write_to(QX_MemoryStream& stream) const
{
    // The lines gather in a piece that stays in the cache, handed to the stream whenever it has grown.
    constexpr std::size_t kPieceBytes = 64 << 10;
    std::string text;
    text.reserve(2 * kPieceBytes);
    if (!title_.empty())
        text += Section_Line_Text({title_, 5, 6}) + "\r\n";
    text += "\r\n\r\n[Words]\r\n\r\n\r\n[Phrases]\r\n";
    // The first phrase ends the empty group before it; each group ends with an empty line. A short form of one
    // character is a group of its own, written as that empty line alone.
    if (!entries_.empty())
        text += "\r\n";
    auto group = [](const Entry& entry) { return entry.key >> 48; };
    // Most lines share a few counts and weights: each prefix is made once and kept in a small table by its
    // numbers (the line, the count and weight followed by a blank).
    struct Prefix {
        std::int64_t count = -1;
        std::int64_t weight = -1;
        std::string text;
    };
    std::vector<Prefix> prefixes(256);
    // The texts lie in reading order, the entries now in another: each one's first and last bytes are asked for
    // a few entries ahead.
    constexpr std::size_t kAhead = 16;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (i + kAhead < entries_.size()) {
            const Entry& ahead = entries_[i + kAhead];
            __builtin_prefetch(texts_.data() + ahead.at);
            __builtin_prefetch(texts_.data() + ahead.at + ahead.short_size + ahead.expansion_size - 1);
        }
        const Entry& entry = entries_[i];
        if (i > 0 && group(entry) != group(entries_[i - 1]))
            text += "\r\n";
        if (entry.short_size < 2)
            continue;
        const std::int64_t letters = entry.letters;
        const std::int64_t weight = std::int64_t{entry.count} * (letters <= 5 ? letters : letters - 5);
        Prefix& prefix = prefixes[static_cast<std::size_t>(weight ^ entry.count) % prefixes.size()];
        if (prefix.count != entry.count || prefix.weight != weight)
            prefix = {entry.count, weight, Phrase_Prefix(entry.count, weight) + ' '};
        text += prefix.text;
        Append_Entry_Tail(text, short_form(entry), expansion(entry));
        text += "\r\n";
        if (text.size() >= kPieceBytes) {
            stream.Write(text);
            text.clear();
        }
    }
    if (!entries_.empty())
        text += "\r\n";
    text += "\r\n[end]\r\n\r\n\r\n";
    stream.Write(text);
}

bool Kept_Phrases::Save()
{
    put_in_order();
    if (title_.empty() && entries_.empty()) {
        Path_Res_Message_Box(0, name_, kStrNotAGlossary, plat::MB_OK | plat::MB_ICONERROR, kStrOpenGlossaryFails);
        return false;
    }
    QX_MemoryStream out;
    // Room for the whole file at once: the texts, and a line's numbers and separators.
    const std::size_t expected = texts_.size() + 32 * entries_.size() + title_.size() + 256;
    out.initial_size = static_cast<std::int32_t>(std::min<std::size_t>(expected, 0x3FFFFFFF));
    write_to(out);
    const bool written = Save_Stream_To_File(out, name_);
    ImportState& state = import_state();
    state.left_out = LeftOutEntries{name_, left_out_};
    state.written_file = written ? name_ : std::string();
    state.written_entries = entries_.size();
    return written;
}

}  // namespace qx::imp

namespace qx::imp {

std::unique_ptr<Kept_Glossary> Kept_Phrases_For(const std::string& name, const std::string& title_file,
                                                std::size_t source_bytes, std::size_t least_entry_bytes)
{
    if (!Kept_Phrases::Fits(source_bytes, least_entry_bytes))
        return nullptr;
    return std::make_unique<Kept_Phrases>(name, title_file, source_bytes);
}

}  // namespace qx::imp
