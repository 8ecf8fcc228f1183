#include "core/glossary/glossary_writer.h"

#include "core/glossary/glossary.h"
#include "core/glossary/glossary_backup.h"
#include "core/collections/glossary_entry.h"
#include "core/glossary/glossary_files.h"
#include "core/glossary/glossary_line.h"
#include "core/glossary/glossary_strings.h"
#include "core/glossary/line_editor.h"
#include "core/minidos/file_routines.h"
#include "core/minidos/message_boxes.h"
#include "platform/dialogs/message_box.h"
#include "platform/files/files.h"
#include "platform/text/codepage.h"

#include <algorithm>

namespace qx {

namespace {

struct EntryView {
    const std::string* short_form;
    std::string_view long_form;
    std::string_view display_form;
    std::int32_t number;
};

char ascii_lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The n-th character of a short form, the end of a shorter one counting as 0.
char group_char(const std::string& text, size_t n)
{
    return n < text.size() ? ascii_lower(text[n]) : '\0';
}

bool same_group(const EntryView& a, const EntryView& b, size_t group_length)
{
    for (size_t n = 0; n < group_length; ++n)
        if (group_char(*a.short_form, n) != group_char(*b.short_form, n))
            return false;
    return true;
}

std::vector<EntryView> collection_entries(const pairCollectionT& collection)
{
    std::vector<EntryView> entries;
    entries.reserve(static_cast<size_t>(collection.Count()));
    for (int32_t i = 0; i < collection.Count(); ++i) {
        const pairT& p = collection[i];
        entries.push_back({&p.short_form, p.long_form, p.display_form, p.number});
    }
    return entries;
}

// The word collection with the words that loading set aside merged in, all in word order.
std::vector<EntryView> word_entries(const glossaryT& glossary)
{
    std::vector<EntryView> entries = collection_entries(*glossary.words);
    if (glossary.set_aside_words.empty())
        return entries;
    std::vector<EntryView> aside;
    for (const auto& w : glossary.set_aside_words)
        aside.push_back({&w.short_form, w.long_form, w.display_form, w.number});
    auto before = [](const EntryView& a, const EntryView& b) {
        return Compare_Word_Pairs(PairKey{*a.short_form, a.long_form, a.number},
                                  PairKey{*b.short_form, b.long_form, b.number}) < 0;
    };
    std::stable_sort(aside.begin(), aside.end(), before);
    std::vector<EntryView> merged;
    merged.reserve(entries.size() + aside.size());
    std::merge(entries.begin(), entries.end(), aside.begin(), aside.end(), std::back_inserter(merged),
               [&](const EntryView& a, const EntryView& b) { return before(a, b); });
    return merged;
}

// The entries of the own file, an empty line before each one that opens a new group (compared with whatever
// entry stands before it in the collection), and one empty line after the section when it holds anything.
void append_section(lineEditorT& lines, const std::vector<EntryView>& entries, int own, size_t group_length)
{
    for (size_t i = 0; i < entries.size(); ++i) {
        const EntryView& e = entries[i];
        if (e.number != own)
            continue;
        if (i > 0 && !same_group(entries[i - 1], e, group_length))
            lines.Append_Blank();
        lines.Append_Text(Format_Glossary_Line("", *e.short_form, e.display_form, e.long_form));
    }
    if (!entries.empty())
        lines.Append_Blank();
}

void append_include(lineEditorT& lines, const std::string& path)
{
    lines.Append_Text("[Include " + path + "]");
}

bool refuse(const std::string& path, unsigned text_id)
{
    Path_Res_Message_Box(0, path, text_id, plat::MB_OK | plat::MB_ICONEXCLAMATION, kStrGlossaryNotSaved);
    return false;
}

bool save_lines(const lineEditorT& lines, const std::string& path)
{
    if (lines.save(path))
        return true;
    return refuse(path, kStrNotRewrittenWriteFailed);
}

}  // namespace

std::string Glossary_Header_Name(const std::string& path)
{
    std::string folder, file_name, extension;
    Split_File_Name(path, folder, file_name, extension);
    // The title is text of the glossary, Windows-1252 as the rest of it; the file's name is the system's bytes.
    std::string name = plat::path_for_display(file_name);
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z')
        name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}

void Build_Empty_Glossary(lineEditorT& lines, const std::string& path)
{
    lines.clear();
    lines.Append_Text("[Glossary " + Glossary_Header_Name(path) + "]");
    lines.Append_Blank();
    lines.Append_Text("[Words]");
    lines.Append_Blank();
    lines.Append_Text("[Phrases]");
    lines.Append_Blank();
    lines.Append_Text("[end]");
}

void Build_Glossary_Text(lineEditorT& lines, const glossaryT& glossary)
{
    lines.clear();
    const int own = glossary.file_index(glossary.path());
    const int file_count = static_cast<int>(glossary.files.size());

    // Include lines for the files of the list from `first` up to, not including, `last` (a merged shorts file
    // is not an include). An include that could not be read at load keeps its place: before the file it
    // preceded in the list, or at `last` when nothing followed it.
    auto append_includes = [&](int first, int last) {
        for (int i = first; i <= last; ++i) {
            for (const auto& inc : glossary.unread_includes)
                if (inc.before_file == i)
                    append_include(lines, inc.path);
            if (i < last && glossary.files[static_cast<size_t>(i)].number == kOwnFileNumber)
                append_include(lines, glossary.files[static_cast<size_t>(i)].path);
        }
    };

    lines.Append_Text("[Glossary " + Glossary_Header_Name(glossary.path()) + "]");
    lines.Append_Blank();

    int written = lines.count();
    if (own >= 0)
        append_includes(0, own);
    if (own != 0 || lines.count() != written)
        lines.Append_Blank();

    lines.Append_Text("[Words]");
    lines.Append_Blank();
    if (glossary.words)
        append_section(lines, word_entries(glossary), own, 1);
    lines.Append_Text("[Phrases]");
    lines.Append_Blank();
    if (glossary.phrases)
        append_section(lines, collection_entries(*glossary.phrases), own, 2);

    const int first_after = own < 0 ? 0 : own + 1;
    written = lines.count();
    append_includes(first_after, file_count);
    if (first_after < file_count || lines.count() != written)
        lines.Append_Blank();
    lines.Append_Text("[end]");
}

bool Create_Empty_Glossary(const std::string& path)
{
    const std::string target = plat::to_native_path(path);
    if (plat::is_read_only(target))
        return refuse(target, kStrNotRewrittenReadOnly);
    if (plat::file_exists(target) && !Backup_Glossary(target))
        return false;
    lineEditorT lines;
    Build_Empty_Glossary(lines, target);
    return save_lines(lines, target);
}

bool Glossary_Rewrite_Text(const glossaryT& glossary, std::string& bytes)
{
    const std::string& path = glossary.path();
    if (!glossary.loaded_whole())
        return refuse(path, kStrNotRewrittenIncomplete);
    if (plat::is_read_only(path))
        return refuse(path, kStrNotRewrittenReadOnly);
    lineEditorT lines;
    Build_Glossary_Text(lines, glossary);
    bytes = lines.text();
    return true;
}

bool Write_Glossary_Text(const glossaryT& glossary, bool backup)
{
    const std::string& path = glossary.path();
    std::string bytes;
    if (!Glossary_Rewrite_Text(glossary, bytes))
        return false;
    if (backup && !Backup_Glossary(path))
        return false;
    if (plat::replace_file_atomically(path, bytes))
        return true;
    return refuse(path, kStrNotRewrittenWriteFailed);
}

}  // namespace qx
