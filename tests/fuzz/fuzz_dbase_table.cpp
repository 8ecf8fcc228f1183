// Any bytes as a dBASE table and its memo file: the first two bytes (little-endian) give the table's length, the
// rest after the table is the memo file. The reader accepts or refuses it without crashing; an accepted table
// gives every field of every record, finds each field by its name, and imports in both dBASE modes (the first
// two fields chosen) to glossaries that load whole in the main program with valid short forms only.
#include "importer/tables/csv_fields.h"
#include "importer/tables/dbase_table.h"
#include "importer/tables/table_import.h"
#include "text_converter_fuzz.h"

namespace {

qx::imp::DbfTable table;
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
    if (size < 2)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
    const std::size_t table_size = std::min<std::size_t>(data[0] | data[1] << 8, bytes.size());
    const std::string folder = qxfuzz::memory_folder();
    const std::string path = folder + "/Table.dbf";
    if (!plat::replace_file_atomically(path, bytes.substr(0, table_size)) ||
        !plat::replace_file_atomically(folder + "/Table.dbt", bytes.substr(table_size)) ||
        !plat::replace_file_atomically(folder + "/Table.fpt", bytes.substr(table_size)))
        std::abort();
    plat::ScreenText error;
    if (!table.Open(path, error)) {
        if (error.empty())
            std::abort();
        return 0;
    }
    for (int i = 0; i < table.Field_Count(); ++i) {
        const int found = table.Field_Index(table.Fields()[static_cast<std::size_t>(i)].name);
        if (found < 0 || found > i)
            std::abort();
    }
    std::size_t seen = 0;
    for (table.First(); !table.Eof(); table.Next()) {
        if (++seen > table.Record_Count())
            std::abort();
        for (int i = 0; i < table.Field_Count(); ++i)
            if (table.Field_Text(i).size() > size)
                std::abort();
    }

    job = qx::imp::TableImportJob();
    job.table = &table;
    job.first_chosen_field = table.Fields().front().name;
    job.second_chosen_field = table.Fields().back().name;
    for (const auto& field : table.Fields())
        job.used_items.push_back(field.name);
    job.used_items.push_back(qx::imp::kLineBreakField);
    for (auto mode : {qx::imp::TableImportMode::DBF_Glossary, qx::imp::TableImportMode::DBF_Addresses}) {
        job.mode = mode;
        // The source name only gives the title section; the table is read already.
        const uint8_t none = 0;
        qxfuzz::fuzz_converter(&run_import, &none, 1);
    }
    return 0;
}
