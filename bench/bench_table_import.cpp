// The table imports on 100,000 rows: a CSV address file and a dBASE glossary table become glossaries (written),
// against reading the same data with the same routines (loading the file and splitting every line into its
// fields; opening the table and taking every field of every record). Each import should stay within 20 times
// its reading.
#include "core/text/letters.h"
#include "importer/tables/csv_fields.h"
#include "importer/tables/dbase_table.h"
#include "importer/kernel/import_state.h"
#include "importer/tables/table_import.h"
#include "importer/tables/text_lines.h"
#include "platform/dialogs/message_box.h"
#include "platform/files/files.h"
#include "support/dbf_builder.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>

#include "import_bench_entries.h"

namespace {

constexpr int kRows = 100000;

// Eight names picked by i % 8, one of them beginning with a byte above 127, so the import meets a
// non-ASCII letter and a name with a dot and a space.
const char* const kFirst[] = {"Anna", "Bob", "Dr. Cy", "Dana", "\xC9lise", "Frank", "Gwen", "Hal"};
// Picked by i % 4: every fourth row's street field holds double quotes and a comma inside the one
// unquoted CSV field.
const char* const kStreets[] = {"Elm Street", "Main St", "Oak Road", "\"Long, Winding\" Lane"};
// Eight words for the dBASE TEXT field, picked by (i + w * 3) % 8.
const char* const kWords[] = {"patient", "was", "seen", "today", "caf\xE9", "normal", "limits", "follow-up"};

// All four paths lie in one scratch folder; the CSV and dBASE imports write the same target
// glossary, each run replacing it.
struct Files {
    std::string folder;
    std::string csv;
    std::string dbf;
    std::string target;
};

// Built on the first call and kept in a function-local static, so every later call returns the
// same paths without writing the files again.
const Files& files()
{
    static const Files f = [] {
        Files made;
        made.folder = qxbench::scratch_folder("qx_bench_tables");
        made.csv = made.folder + "/Clients.csv";
        made.dbf = made.folder + "/Codes.dbf";
        made.target = made.folder + "/Target.glo";
        std::string csv;
        qxtest::DbfBuilder table;
        // CODE is a character field of 10, TEXT one of 80, COUNT a numeric field of 6; records
        // must match this order.
        table.field("CODE", 'C', 10).field("TEXT", 'C', 80).field("COUNT", 'N', 6);
        for (int i = 0; i < kRows; ++i) {
            // For i = 905 this gives "Bob,Clark905,5 Main St,Springfield,MA,10905": six fields,
            // matching the six columns that set_up maps.
            csv += std::string(kFirst[i % 8]) + ",Clark" + std::to_string(i) + "," + std::to_string(i % 900) + " " +
                   kStreets[i % 4] + ",Springfield,MA," + std::to_string(10000 + i % 89999) + "\r\n";
            std::string text;
            // From two to six words: 2 + i % 5.
            for (int w = 0; w < 2 + i % 5; ++w)
                text += std::string(w ? " " : "") + kWords[(i + w * 3) % 8];
            // CODE is a letter and the row number, e.g. i = 27 gives "b27", so every code is
            // distinct; TEXT ends with the row number too.
            table.record({std::string(1, static_cast<char>('a' + i % 26)) + std::to_string(i), text + " " +
                          std::to_string(i), std::to_string(i % 1000)});
        }
        plat::replace_file_atomically(made.csv, csv);
        plat::replace_file_atomically(made.dbf, table.table());
        return made;
    }();
    return f;
}

// The mapping and short-form builder are global import state, so each benchmark sets them again
// before its loop; <line break> and <comma> take index 0 along with FirstName.
void set_up()
{
    qx::Build_Letter_Tables();
    auto& mapping = qx::imp::csv_fields_state().Field_Mapping;
    mapping = {{"<line break>", 0}, {"<comma>", 0}, {"FirstName", 0}, {"LastName", 1}, {"Street", 2},
               {"City", 3},         {"State", 4},   {"Zip", 5}};
    qx::imp::table_import_state().Short_Builder = &qx::imp::Field_Short_By_Initials;
}

void BM_CsvRead(benchmark::State& state)
{
    set_up();
    for (auto _ : state) {
        // The whole file is loaded again in every iteration, so its reading is part of the
        // baseline the import is held against.
        const auto text = plat::read_whole_file(files().csv);
        std::size_t fields = 0;
        for (const std::string& line : qx::imp::Split_Text_Lines(*text)) {
            const int count = qx::imp::CSV_Field_Count(line);
            for (int i = 0; i < count + 2; ++i)
                fields += qx::imp::CSV_Field(line, i).size();
        }
        benchmark::DoNotOptimize(fields);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kRows);
}
BENCHMARK(BM_CsvRead)->Unit(benchmark::kMillisecond);

void BM_CsvImport(benchmark::State& state)
{
    set_up();
    // used_items lays out each entry: names, a line break, the street, a line break, then city, a
    // comma, state and zip.
    qx::imp::TableImportJob job;
    job.used_items = {"FirstName", "LastName", "<line break>", "Street", "<line break>", "City", "<comma>",
                      "State", "Zip"};
    for (auto _ : state) {
        // The scripted boxes are reset before each import, so answers recorded in one round do not
        // carry into the next.
        plat::scripted_message_boxes().reset();
        if (!qx::imp::Run_Table_Import(job, files().csv, files().target).written)
            state.SkipWithError("the glossary was not written");
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kRows);
}
BENCHMARK(BM_CsvImport)->Unit(benchmark::kMillisecond);

void BM_DbfRead(benchmark::State& state)
{
    set_up();
    for (auto _ : state) {
        // Opening the table is inside the loop, as the import has to open it too.
        qx::imp::DbfTable table;
        plat::ScreenText error;
        if (!table.Open(files().dbf, error))
            state.SkipWithError("the table did not open");
        std::size_t length = 0;
        // Walks every record from First until Eof and takes the text of every field, the same work
        // the glossary import needs.
        for (table.First(); !table.Eof(); table.Next())
            for (int i = 0; i < table.Field_Count(); ++i)
                length += table.Field_Text(i).size();
        benchmark::DoNotOptimize(length);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kRows);
}
BENCHMARK(BM_DbfRead)->Unit(benchmark::kMillisecond);

void BM_DbfGlossaryImport(benchmark::State& state)
{
    set_up();
    for (auto _ : state) {
        qx::imp::DbfTable table;
        plat::ScreenText error;
        if (!table.Open(files().dbf, error))
            state.SkipWithError("the table did not open");
        // CODE becomes each entry's short form and TEXT its expansion; the job points at the table
        // opened just above, which lives only for this iteration.
        qx::imp::TableImportJob job;
        job.mode = qx::imp::TableImportMode::DBF_Glossary;
        job.table = &table;
        job.first_chosen_field = "CODE";
        job.second_chosen_field = "TEXT";
        plat::scripted_message_boxes().reset();
        if (!qx::imp::Run_Table_Import(job, files().dbf, files().target).written)
            state.SkipWithError("the glossary was not written");
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kRows);
}
BENCHMARK(BM_DbfGlossaryImport)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
