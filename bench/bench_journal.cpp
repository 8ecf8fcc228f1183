// A year's journal of a busy office: a million count lines loaded, filtered to one month with one client left
// out, and the Lines and Cost columns totalled; against awk summing the same two columns of the same file.
// The load is timed reloading in this process and in a fresh process each time (what a user waits for).
// Target: within twice awk's time. The times and the ratios are printed at the end.
#include "platform/locale/local_clock.h"
#include "reporter/report/date_period.h"
#include "reporter/journal/journal_data.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "bench_journal_file.h"
#include "bench_ratio.h"

namespace {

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

void BM_ReporterLoadFilterTotal(benchmark::State& state)
{
    const std::string& path = qxbench::journal_path();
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
                                qxbench::journal_path() + "'";
    std::string out;
    for (auto _ : state)
        if (!qxbench::run_command(command, out)) {
            state.SkipWithError("the benchmark could not start itself");
            return;
        }
    state.SetLabel(out);
}
BENCHMARK(BM_ReporterFreshProcess)->Unit(benchmark::kMillisecond)->Iterations(3);

using qxbench::BM_AwkSumColumns;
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
    qxbench::remove_journal();
    benchmark::Shutdown();
    return 0;
}
