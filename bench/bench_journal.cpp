// A year's journal of a busy office: a million count lines loaded, filtered to one month with one client left
// out, and the Lines and Cost columns totalled; against awk summing the same two columns of the same file.
// The load is timed reloading in this process and in a fresh process each time (what a user waits for).
// Target: within twice awk's time. The times and the ratios are printed at the end.
#include "core/journal/journal_format.h"
#include "platform/locale/local_clock.h"
#include "reporter/date_period.h"
#include "reporter/journal_data.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "bench_ratio.h"

namespace {

constexpr int kLines = 1000000;

const std::string& journal_path()
{
    static const std::string path = [] {
        const std::string folder =
            (std::filesystem::temp_directory_path() / ("qx_bench_journal_" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(folder);
        const std::string file = folder + "/Journal.txt";
        std::string text(qx::kJournalHeader);
        text += "\r\n";
        text.reserve(static_cast<std::size_t>(kLines) * 120);
        const char* typists[] = {"Ann Smith", "Bob Jones", "Cy Young", "Di Prince"};
        for (int i = 0; i < kLines; ++i) {
            const int month = 1 + i % 12;
            const int day = 1 + (i / 12) % 28;
            const int lines = 20 + i % 700;
            const long long cents = lines * 17LL;  // 17 cents a line
            char cost[32];
            if (cents >= 100000)
                std::snprintf(cost, sizeof cost, "$%lld,%03lld.%02lld", cents / 100000, cents / 100 % 1000, cents % 100);
            else
                std::snprintf(cost, sizeof cost, "$%lld.%02lld", cents / 100, cents % 100);
            char line[256];
            std::snprintf(line, sizeof line,
                          "Client %02d\tDictation %d.doc\t%d/%d/2009\t%d:%02d:%02d %s\t%s\t$0.1700\t%d\t%d\t%d\t%s\t"
                          "Company %d\t2009-%02d-%02d Dictation %d.rtf\r\n",
                          i % 20, i, month, day, 1 + i % 12, i % 60, (i / 7) % 60, i % 2 ? "PM" : "AM", cost, lines,
                          lines * 9, lines * 55, typists[i % 4], i % 5, month, day, i);
            text += line;
        }
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }();
    return path;
}

void remove_journal()
{
    std::filesystem::remove_all(std::filesystem::path(journal_path()).parent_path());
}

// The journal at `path` loaded, filtered to March 2009 without its last client, and the Lines and Cost totals.
std::string load_filter_total(const std::string& path)
{
    plat::reset_locale_formats();
    plat::set_local_now({2009, 12, 31, 12, 0, 0});
    qx::JournalData journal;
    journal.LoadJournal(path);
    qx::DatePeriod period(journal.span());
    period.Set_Dates(qx::to_date_time({2009, 3, 10, 0, 0, 0}), 0);
    period.Select_Type(qx::kPeriodMonth);
    std::vector<std::string> kept = journal.clients();
    const std::vector<std::string> left_out{kept.back()};
    kept.pop_back();
    const qx::NameList clients(kept, left_out);
    journal.Set_Filter({&period, &clients, nullptr, nullptr});
    journal.Set_Filtered(true);
    return "Lines " + journal.ColumnTotal(qx::JournalField::Lines) + ", Cost " +
           journal.ColumnTotal(qx::JournalField::Cost);
}

constexpr const char* kLoadOnce = "--load-once";

// The output of `command`, run through the shell; false when it could not be started.
bool run_command(const std::string& command, std::string& out)
{
    out.clear();
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return false;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    ::pclose(pipe);
    return true;
}

void BM_ReporterLoadFilterTotal(benchmark::State& state)
{
    const std::string& path = journal_path();
    std::string totals;
    for (auto _ : state) {
        totals = load_filter_total(path);
        benchmark::DoNotOptimize(totals.data());
    }
    state.SetLabel(totals);
}
BENCHMARK(BM_ReporterLoadFilterTotal)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same in a process of its own each time, as a user opening the Reporter waits for it: the process pays for
// its first touch of every page and its heap's growth, which the reloads above find done already.
void BM_ReporterFreshProcess(benchmark::State& state)
{
    const std::string command = "/proc/" + std::to_string(::getpid()) + "/exe " + kLoadOnce + " '" +
                                journal_path() + "'";
    std::string out;
    for (auto _ : state)
        if (!run_command(command, out)) {
            state.SkipWithError("the benchmark could not start itself");
            return;
        }
    state.SetLabel(out);
}
BENCHMARK(BM_ReporterFreshProcess)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AwkSumColumns(benchmark::State& state)
{
    const std::string command = "awk -F'\\t' 'NR > 1 { lines += $7; cost = $5; gsub(/[$,]/, \"\", cost); "
                                "total += cost } END { printf \"%d %.2f\", lines, total }' '" +
                                journal_path() + "'";
    std::string out;
    for (auto _ : state)
        if (!run_command(command, out)) {
            state.SkipWithError("awk could not be started");
            return;
        }
    state.SetLabel(out);
}
BENCHMARK(BM_AwkSumColumns)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    // The child of BM_ReporterFreshProcess: one load of the journal named, its totals printed.
    if (argc == 3 && std::string(argv[1]) == kLoadOnce) {
        std::fputs(load_filter_total(argv[2]).c_str(), stdout);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    qxbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratio("reporter", "BM_ReporterLoadFilterTotal", "awk", "BM_AwkSumColumns", 2);
    reporter.print_ratio("reporter in a fresh process", "BM_ReporterFreshProcess", "awk", "BM_AwkSumColumns", 2);
    remove_journal();
    benchmark::Shutdown();
    return 0;
}
