// Any bytes as a CSV address file. Every line splits consistently (fields past the count are empty, no field
// keeps two double quotes in a row), and the whole file runs through the import's record loop with columns
// mapped from its first line and every column used: the run ends, and a glossary it writes loads whole in the
// main program with CR LF line ends and valid short forms only. The first byte chooses the short-form way, word
// entries and titles.
#include "importer/tables/csv_fields.h"
#include "importer/tables/table_import.h"
#include "importer/tables/text_lines.h"
#include "text_converter_fuzz.h"

namespace {

void check_splitting(std::string_view line)
{
    const int count = qx::imp::CSV_Field_Count(line);
    if (count < 0 || (line.empty() != (count == 0)))
        std::abort();
    for (int i = 0; i <= count; ++i) {
        const std::string field = qx::imp::CSV_Field(line, i);
        if (field.size() > line.size() || field.find("\"\"") != std::string::npos)
            std::abort();
        if (i == count && !field.empty())
            std::abort();
    }
}

qx::imp::TableImportJob job;

qx::imp::ConversionResult run_import(const std::string& source, const std::string& target)
{
    qx::imp::ConversionResult result;
    if (qx::imp::Run_Table_Import(job, source, target).written)
        result.status = qx::imp::ConversionStatus::Written;
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = qx::imp::Split_Text_Lines(text.substr(size > 0 ? 1 : 0));
    for (const std::string& line : lines)
        check_splitting(line);

    const unsigned choice = size > 0 ? data[0] : 0;
    auto& mapping = qx::imp::csv_fields_state().Field_Mapping;
    mapping = {{qx::imp::kLineBreakField, 0}, {qx::imp::kCommaField, 0}};
    job = qx::imp::TableImportJob();
    job.ignore_titles = (choice & 0x80) != 0;
    const int columns = lines.empty() ? 0 : std::min(qx::imp::CSV_Field_Count(lines.front()), 64);
    for (int i = 0; i < columns; ++i) {
        const auto role = static_cast<qx::imp::MappingRole>(i % qx::imp::kMappingRoles);
        mapping.push_back({i < qx::imp::kMappingRoles ? qx::imp::Role_Name(role)
                                                      : qx::imp::kFieldNamePrefix + std::to_string(i + 1),
                           i});
    }
    for (const auto& record : mapping)
        job.used_items.push_back(record.name);
    const auto way = static_cast<qx::imp::ShortFormChoice>((choice >> 1) % 6);
    qx::imp::table_import_state().Short_Builder = qx::imp::Field_Builder_For(way);
    qx::imp::table_import_state().word_entry = way == qx::imp::ShortFormChoice::Word_Entry;
    qxfuzz::fuzz_converter(&run_import, data, size);
    return 0;
}
