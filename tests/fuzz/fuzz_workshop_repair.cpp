// Repair on arbitrary bytes: it always writes its target, and every line it writes inside a section is an entry
// the glossary reader takes, of the section's kind.
#include "core/glossary/glossary_line.h"
#include "importer/workshop/repair.h"
#include "workshop_fuzz.h"

#include <cstdint>

namespace {

const std::string& source_file()
{
    static const std::string path = workshop_fuzz::scratch("repair_in");
    return path;
}

const std::string& target_file()
{
    static const std::string path = workshop_fuzz::scratch("repair_out");
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    workshop_fuzz::fresh_input();
    if (!workshop_fuzz::write_bytes(source_file(), std::string_view(reinterpret_cast<const char*>(data), size)))
        return 0;
    ::unlink(target_file().c_str());
    if (!qx::imp::Repair_Glossary("/work/Medical.glo", source_file(), target_file()))
        std::abort();  // a readable source always gives a target
    const std::vector<std::string> lines = workshop_fuzz::crlf_lines(workshop_fuzz::read_bytes(target_file()));
    if (lines.size() < 2 || !lines.back().empty())
        std::abort();  // the file ends with "[end]" (or the source's last lines) and one empty line
    int section = 0;
    for (const std::string& line : lines) {
        if (line.empty())
            continue;
        if (line[0] == '[') {
            section = line == "[Words]" ? 1 : line == "[Phrases]" ? 2 : 0;
            continue;
        }
        if (line.size() > 19998)
            std::abort();  // the reader would stop at it
        const qx::ParsedLine parsed = qx::Parse_Glossary_Line(line);
        if (section == 1 && parsed.kind != qx::kWordEntry)
            std::abort();
        if (section == 2 && (!qx::is_entry_kind(parsed.kind) || parsed.kind == qx::kWordEntry))
            std::abort();
        if (section == 0)
            std::abort();  // outside the sections only empty lines and bracket lines are written
    }
    return 0;
}
