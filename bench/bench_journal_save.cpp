// Saving a journal of a million records after an edit (header and every record written and replaced in one
// atomic step under the journal's lock) against copying the same file the same way (read whole, replaced
// atomically). Target: within three times the copy. Both times and the ratio are printed at the end.
#include "core/journal/journal_format.h"
#include "platform/files/files.h"
#include "platform/locale/local_clock.h"
#include "reporter/journal/journal_data.h"
#include "reporter/journal/journal_files.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "bench_ratio.h"

namespace {

// Each generated file holds this many records after the header line, and the save benchmark's
// label reports the count of records actually loaded.
constexpr int kRecords = 1000000;

// The folder is named after the process id, so two runs at once do not share files. It is only
// named here: source_path creates it, and main removes it with everything in it.
std::string folder()
{
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("qx_bench_journal_save_" + std::to_string(::getpid()))).string();
    return path;
}

const std::string& source_path()
{
    // Built on the first call only. Later calls, including the copy benchmark's call in every
    // iteration, return the same path without writing again.
    static const std::string path = [] {
        std::filesystem::create_directories(folder());
        const std::string file = folder() + "/Journal.txt";
        std::string text(qx::kJournalHeader);
        text += "\r\n";
        // This only reserves capacity so the string need not keep growing while a million lines
        // are appended; a record longer than the estimate still fits.
        text.reserve(static_cast<std::size_t>(kRecords) * 120);
        const char* typists[] = {"Ann Smith", "Bob Jones", "Cy Young", "Di Prince"};
        for (int i = 0; i < kRecords; ++i) {
            const int month = 1 + i % 12;
            const int day = 1 + (i / 12) % 28;
            const int lines = 20 + i % 700;
            const long long cents = lines * 17LL;
            char line[256];
            std::snprintf(line, sizeof line,
                          "Client %02d\tDictation %d.doc\t%d/%d/2009\t%d:%02d:%02d %s\t%lld.%02lld\t0.1700\t%d\t%d\t%d\t"
                          "%s\tCompany %d\t2009-%02d-%02d Dictation %d.rtf\r\n",
                          i % 20, i, month, day, 1 + i % 12, i % 60, (i / 7) % 60, i % 2 ? "PM" : "AM", cents / 100,
                          cents % 100, lines, lines * 9, lines * 55, typists[i % 4], i % 5, month, day, i);
            text += line;
        }
        plat::replace_file_atomically(file, text);
        return file;
    }();
    return path;
}

qx::JournalData& loaded()
{
    static qx::JournalData journal;
    // The static lambda runs the load and the edit once, on the first call. Every later call
    // returns the same edited journal, and the load is never part of the timed loop.
    static const bool ready = [] {
        journal.LoadJournal(source_path());
        // The edit goes through a copy of record 0 and Replace_Record, so the journal is in the
        // after-an-edit state the save is measured in.
        qx::JournalRecord edited = journal.Record(0);
        edited.doc = "edited.doc";
        journal.Replace_Record(0, edited);
        return true;
    }();
    (void)ready;
    return journal;
}

void BM_SaveJournal(benchmark::State& state)
{
    plat::reset_locale_formats();
    const qx::JournalData& journal = loaded();
    const std::string target = folder() + "/Saved.txt";
    for (auto _ : state) {
        // Any result other than Written stops the benchmark with an error. Its remaining
        // iterations are not run.
        if (qx::Save_Journal(target, journal) != qx::JournalWrite::Written) {
            state.SkipWithError("the journal was not written");
            return;
        }
    }
    state.SetLabel(std::to_string(journal.records().size()) + " records");
}
BENCHMARK(BM_SaveJournal)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CopyJournalFile(benchmark::State& state)
{
    const std::string target = folder() + "/Copied.txt";
    for (auto _ : state) {
        // The read is inside the timed loop, so the copy pays for reading the source as well as
        // writing the target. An empty result or a failed replacement stops the benchmark.
        const auto bytes = plat::read_whole_file(source_path());
        if (!bytes || !plat::replace_file_atomically(target, *bytes)) {
            state.SkipWithError("the copy failed");
            return;
        }
    }
}
BENCHMARK(BM_CopyJournalFile)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    qxbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // With a target of 3, the line is printed only when both benchmarks ran without error.
    reporter.print_ratio("save", "BM_SaveJournal", "copy", "BM_CopyJournalFile", 3);
    std::filesystem::remove_all(folder());
    benchmark::Shutdown();
    return 0;
}
