/*
 * Builds the Importer's glossary object and turns it into glossary text. Converted_Glossary_Lines
 * finds the glossary's own path in its file list and emits include lines for low-numbered files
 * before and after it, a title line, then the [Words] and [Phrases] sections holding only the
 * entries tagged with the own file's index. Write_Converted_Glossary joins those lines with CR LF
 * and hands the text to Write_Glossary_Text. That function stages it with the run's files while a
 * conversion run holds them, and otherwise replaces the file atomically and reports a failure.
 */
#include "importer/kernel/importer_glossary.h"

#include "core/glossary/glossary_line.h"
#include "core/minidos/file_routines.h"
#include "importer/kernel/import_state.h"
#include "importer/kernel/run_files.h"
#include "importer/kernel/streams.h"
#include "platform/files/files.h"
#include "platform/text/codepage.h"

namespace qx::imp {

namespace {

// The constructor keeps at most this many characters of the path, so a longer path is cut rather
// than rejected.
constexpr std::size_t kMaxPathLength = 260;
// Files numbered below this are the glossary's own and its includes.
constexpr std::int32_t kIncludedFileNumbers = 2;

char ascii_lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Compares the first `length` characters without regard to ASCII case, reading positions past a
// string's end as '\0'. With length 1, "a" and "Ab" match; with length 2, "a" and "ab" differ.
bool same_group(const std::string& a, const std::string& b, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i) {
        const char x = i < a.size() ? ascii_lower(a[i]) : '\0';
        const char y = i < b.size() ? ascii_lower(b[i]) : '\0';
        if (x != y)
            return false;
    }
    return true;
}

// Writes the heading, then each entry whose number equals `own`. An empty line opens each group,
// including the first one, and a new group starts whenever the first `group_length` characters of
// the short form differ from the previously written entry's. A null collection gives only the
// heading and the closing empty line.
void append_section(std::vector<std::string>& lines, const char* heading, const pairCollectionT* entries,
                    int own, std::size_t group_length)
{
    lines.emplace_back(heading);
    const pairT* previous = nullptr;
    for (std::int32_t i = 0; entries && i < entries->Count(); ++i) {
        const pairT& p = (*entries)[i];
        if (p.number != own)
            continue;
        if (!previous || !same_group(previous->short_form, p.short_form, group_length))
            lines.emplace_back();
        lines.push_back(Format_Glossary_Line("", p.short_form, p.display_form, p.long_form));
        previous = &p;
    }
    lines.emplace_back();
}

}  // namespace

// `name` is computed from the already cut `path`, which relies on `path` being declared before
// `name` in the class.
glossaryT::glossaryT(const std::string& path_, int kind_)
    : path(path_.substr(0, kMaxPathLength)), name(Glossary_Name(path, true)), kind(kind_)
{
    if (kind == 0) {
        WordCollectionOptions options = Word_Options_For_Kind(0);
        options.variant = LookupVariant::kImporter;
        words = std::make_unique<wordCollectionT>(options);
    }
    if (kind >= 0 && kind <= 4)
        phrases = std::make_unique<phraseCollectionT>(Importer_Phrase_Options());
}

// Uses an exact, case-sensitive comparison of names, and the first match wins.
int File_Index(const glossaryT& glossary)
{
    for (std::size_t i = 0; i < glossary.files.size(); ++i)
        if (glossary.files[i].name == glossary.path)
            return static_cast<int>(i);
    return -1;
}

std::string Glossary_Name(const std::string& path, bool capitalise)
{
    std::string folder, name, extension;
    Split_File_Name(path, folder, name, extension);
    if (capitalise && !name.empty() && name[0] >= 'a' && name[0] <= 'z')
        name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}

std::vector<std::string> Converted_Glossary_Lines(const glossaryT& glossary, const std::optional<std::string>& title)
{
    std::vector<std::string> lines;
    // When the path is not in the list, `own` is -1: no includes come before the title, and the
    // whole list is scanned for the includes after the sections.
    const int own = File_Index(glossary);
    const int file_count = static_cast<int>(glossary.files.size());
    bool included = false;
    for (int i = 0; i < own; ++i) {
        const GlossaryListFile& file = glossary.files[static_cast<std::size_t>(i)];
        // Only files numbered below kIncludedFileNumbers become include lines, both before and
        // after the own file; the rest are skipped.
        if (file.number < kIncludedFileNumbers) {
            lines.push_back("[Include " + file.name + "]");
            included = true;
        }
    }
    if (included)
        lines.emplace_back();
    lines.push_back("[Glossary " + (title ? *title : plat::path_for_display(Glossary_Name(glossary.path, true))) + "]");
    lines.emplace_back();
    // Words are grouped by their first character and phrases by their first two.
    append_section(lines, "[Words]", glossary.words.get(), own, 1);
    append_section(lines, "[Phrases]", glossary.phrases.get(), own, 2);
    bool first_after = true;
    for (int i = own + 1; i < file_count; ++i) {
        const GlossaryListFile& file = glossary.files[static_cast<std::size_t>(i)];
        if (file.number >= kIncludedFileNumbers)
            continue;
        // Only when at least one trailing include exists, an extra empty line goes after the
        // phrase section's own closing blank line.
        if (first_after)
            lines.emplace_back();
        first_after = false;
        lines.push_back("[Include " + file.name + "]");
    }
    return lines;
}

bool Write_Converted_Glossary(const glossaryT& glossary, const std::optional<std::string>& title,
                              const std::string& file_name)
{
    std::string text;
    for (const std::string& line : Converted_Glossary_Lines(glossary, title)) {
        text += line;
        text += "\r\n";
    }
    return Write_Glossary_Text(text, file_name);
}

bool Write_Glossary_Text(const std::string& text, const std::string& file_name)
{
    // During a conversion run the text is only staged, and Stage's result is returned without
    // writing the file here.
    if (Run_Files* run = import_state().run_files)
        return run->Stage(file_name, text);
    // On failure the file name is reported before false is returned.
    if (!plat::replace_file_atomically(file_name, text)) {
        Report_Write_Failure(file_name);
        return false;
    }
    return true;
}

}  // namespace qx::imp
