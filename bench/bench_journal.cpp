// A year's journal of a busy office: a million count lines loaded, filtered to one month with one client left
// out, and the Lines and Cost columns totalled; against awk summing the same two columns of the same file.
// Target: within twice awk's time. Both times and the ratio are printed at the end.
#include "core/journal/journal_format.h"
#include "platform/locale/local_clock.h"
#include "reporter/date_period.h"
#include "reporter/journal_data.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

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
        std::atexit([] {});
        return file;
    }();
    return path;
}

void remove_journal()
{
    std::filesystem::remove_all(std::filesystem::path(journal_path()).parent_path());
}

void BM_ReporterLoadFilterTotal(benchmark::State& state)
{
    const std::string& path = journal_path();
    plat::reset_locale_formats();
    plat::set_local_now({2009, 12, 31, 12, 0, 0});
    std::string lines_total, cost_total;
    for (auto _ : state) {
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
        lines_total = journal.ColumnTotal(qx::JournalField::Lines);
        cost_total = journal.ColumnTotal(qx::JournalField::Cost);
        benchmark::DoNotOptimize(lines_total.data());
    }
    state.SetLabel("Lines " + lines_total + ", Cost " + cost_total);
}
BENCHMARK(BM_ReporterLoadFilterTotal)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AwkSumColumns(benchmark::State& state)
{
    const std::string command = "awk -F'\\t' 'NR > 1 { lines += $7; cost = $5; gsub(/[$,]/, \"\", cost); "
                                "total += cost } END { printf \"%d %.2f\", lines, total }' '" +
                                journal_path() + "'";
    std::string out;
    for (auto _ : state) {
        out.clear();
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) {
            state.SkipWithError("awk could not be started");
            return;
        }
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        ::pclose(pipe);
    }
    state.SetLabel(out);
}
BENCHMARK(BM_AwkSumColumns)->Unit(benchmark::kMillisecond)->Iterations(3);

// Keeps each run's time per iteration, to print the ratio after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double ours = 0, awk = 0;
    for (const auto& [name, time] : reporter.times) {
        if (name.find("BM_ReporterLoadFilterTotal") == 0)
            ours = time;
        else if (name.find("BM_AwkSumColumns") == 0)
            awk = time;
    }
    if (ours > 0 && awk > 0)
        std::printf("reporter %.0f ms, awk %.0f ms, ratio %.2f (target at most 2.00)\n", ours, awk, ours / awk);
    remove_journal();
    benchmark::Shutdown();
    return 0;
}
