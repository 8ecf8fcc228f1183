// The line edits on arbitrary glossary files: whatever the bytes, adding, deleting and replacing an entry ends
// without a crash, and no line disappears from the file except the lines of the entries being changed.
#include "core/glossary/glossary.h"
#include "core/glossary/glossary_line.h"
#include "core/glossary/line_editor.h"
#include "core/preferences.h"
#include "glossary_tools/edits/line_edits.h"
#include "platform/dialogs/message_box.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <string>
#include <unistd.h>

namespace {

const std::string& scratch_file()
{
    static const std::string path = [] {
        std::string tmpl = "/tmp/qx_fuzz_line_edits.XXXXXX";
        int fd = ::mkstemp(tmpl.data());
        if (fd >= 0)
            ::close(fd);
        return tmpl;
    }();
    return path;
}

struct Entry {
    std::string short_form;
    std::string display_form;
    std::string long_form;
    std::string line;
};

// An entry from one line of the input; a fixed one when the line is not an entry line.
Entry entry_from(std::string_view text, const char* fallback)
{
    qx::ParsedLine parsed = qx::Parse_Glossary_Line(text);
    if (!qx::is_entry_kind(parsed.kind))
        parsed = qx::Parse_Glossary_Line(fallback);
    Entry e{parsed.short_form, parsed.display_form, parsed.expansion, {}};
    e.line = qx::Format_Glossary_Line("", e.short_form, e.display_form, e.long_form);
    return e;
}

std::string_view take_line(std::string_view& rest)
{
    const size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return line;
}

bool is_line_of(std::string_view line, const Entry& e)
{
    const qx::ParsedLine parsed = qx::Parse_Glossary_Line(line);
    return qx::is_entry_kind(parsed.kind) && parsed.short_form == e.short_form && parsed.expansion == e.long_form;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks the operation and the phrase options, the next two lines (LF-ended) the entry and
    // its replacement, the rest is the glossary file.
    const int op = data[0] % 8;
    qx::preferences().phrase_sorting = (data[0] & 0x10) != 0;
    qx::preferences().phrase_alphabetization = (data[0] & 0x20) != 0;
    qx::preferences().glossary_word_letters = 1;
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const Entry entry = entry_from(take_line(rest), "ab\tabout");
    const Entry other = entry_from(take_line(rest), "cd\tcould");

    const std::string& path = scratch_file();
    int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
    if (fd < 0)
        return 0;
    const bool written = ::write(fd, rest.data(), rest.size()) == static_cast<ssize_t>(rest.size());
    ::close(fd);
    if (!written)
        return 0;

    plat::scripted_message_boxes().reset();
    const bool singles = op == 1 || op == 4 || op == 7;
    qx::glossaryT glossary(path, singles ? qx::kSinglesGlossary : qx::kGeneralGlossary);
    qx::lineEditorT lines;
    if (!lines.load(path))
        return 0;
    std::map<std::string, int> before;
    for (const auto& line : lines.lines())
        ++before[line];

    const Entry& e = entry;
    switch (op) {
    case 0: qx::Add_Word_Entry_To_File(glossary, lines, e.short_form, e.line, e.display_form, e.long_form); break;
    case 1: qx::Add_Singles_Entry(glossary, lines, e.short_form, e.line, e.display_form, e.long_form); break;
    case 2: qx::Add_Phrase_Entry_To_File(glossary, lines, e.short_form, e.line, e.display_form, e.long_form); break;
    case 3: qx::Delete_Word_Entry(glossary, lines, e.short_form, e.long_form); break;
    case 4: qx::Delete_Singles_Entry(glossary, lines, e.short_form, e.long_form); break;
    case 5: qx::Delete_Phrase_Entry(glossary, lines, e.short_form, e.long_form); break;
    case 6:
        qx::Replace_Phrase_Entry(glossary, lines, e.short_form, other.line, other.display_form, other.long_form,
                                 other.short_form, e.long_form);
        break;
    default:
        qx::Replace_Singles_Entry(glossary, lines, e.short_form, other.line, other.display_form, other.long_form,
                                  other.short_form, e.long_form);
        break;
    }

    std::map<std::string, int> after;
    for (const auto& line : lines.lines())
        ++after[line];
    for (const auto& [line, count] : before) {
        if (after[line] < count && !is_line_of(line, entry) && !is_line_of(line, other))
            std::abort();  // a line that is not the entry's was lost
    }
    return 0;
}
