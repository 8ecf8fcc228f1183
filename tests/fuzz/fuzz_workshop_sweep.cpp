// The sweep on arbitrary glossary bytes, with the default handlers and as the export: whatever the bytes, it ends
// without a crash; a default sweep writes only readable entry lines inside its sections; an export writes a list
// sorted without regard to case with no text twice.
#include "core/glossary/glossary_line.h"
#include "importer/workshop/exporter.h"
#include "importer/workshop/sweep.h"
#include "workshop_fuzz.h"

#include <cstdint>

namespace {

const std::string& input_file()
{
    static const std::string path = workshop_fuzz::scratch("sweep_in");
    return path;
}

const std::string& output_file()
{
    static const std::string path = workshop_fuzz::scratch("sweep_out");
    return path;
}

void check_default_output(const std::string& bytes)
{
    int section = 0;  // 3 words, 4 phrases, as the classifier's kinds
    for (const std::string& line : workshop_fuzz::crlf_lines(bytes)) {
        const qx::ParsedLine parsed = qx::Parse_Glossary_Line(line);
        if (parsed.kind == qx::kWordsLine || parsed.kind == qx::kPhrasesLine)
            section = parsed.kind;
        else if (parsed.kind == qx::kHeaderLine || parsed.kind == qx::kIncludeLine || parsed.kind == qx::kEndLine)
            section = 0;
        // An entry of the other kind never stays in a section.
        if (section == qx::kWordsLine && qx::is_entry_kind(parsed.kind) && parsed.kind != qx::kWordEntry)
            std::abort();
        if (section == qx::kPhrasesLine && parsed.kind == qx::kWordEntry)
            std::abort();
    }
}

void check_export(const std::string& bytes)
{
    const std::vector<std::string> lines = workshop_fuzz::crlf_lines(bytes);
    for (std::size_t i = 1; i < lines.size(); ++i)
        if (qx::imp::Compare_Without_Case(lines[i - 1], lines[i]) >= 0)
            std::abort();  // out of order, or a text twice
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    workshop_fuzz::fresh_input();
    const int choice = data[0] % 6;
    const std::string_view glossary(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (!workshop_fuzz::write_bytes(input_file(), glossary))
        return 0;
    ::unlink(output_file().c_str());

    if (choice < 4) {
        const bool written = qx::imp::Export_Glossary(choice, input_file(), output_file());
        if (written)
            check_export(workshop_fuzz::read_bytes(output_file()));
        return 0;
    }
    qx::imp::SweepHandlers handlers = qx::imp::Default_Sweep_Handlers();
    handlers.word_frequencies = (data[0] & 0x40) != 0;
    handlers.phrase_frequencies = (data[0] & 0x80) != 0;
    const bool in_place = choice == 5;
    const std::string& output = in_place ? input_file() : output_file();
    if (qx::imp::Sweep_Glossary(input_file(), output, handlers))
        check_default_output(workshop_fuzz::read_bytes(output));
    return 0;
}
