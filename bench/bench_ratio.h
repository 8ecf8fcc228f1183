#pragma once
// A console reporter that keeps each benchmark's time per iteration, so a program can print the ratio of two of
// them after the table.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace qxbench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colours on a terminal only, as the library's own reporter has them: a log or a pipe gets plain text.
    RatioReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        // Only the measured repetitions: under --benchmark_repetitions the aggregate rows (mean, median, stddev,
        // cv) come under the same benchmark and a spread is no time. Their median row is kept too, for the runs
        // whose output holds the aggregates alone (--benchmark_report_aggregates_only and
        // --benchmark_display_aggregates_only).
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            if (run.run_type == Run::RT_Iteration)
                times_[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
            else if (run.aggregate_name == "median")
                median_rows_[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The median time per iteration over the repetitions of the benchmark `function`, or 0 when it did not run.
    double median(const std::string& function) const
    {
        const auto found = times_.find(function);
        if (found == times_.end() || found->second.empty()) {
            const auto row = median_rows_.find(function);
            return row == median_rows_.end() ? 0 : row->second;
        }
        std::vector<double> times = found->second;
        std::sort(times.begin(), times.end());
        const std::size_t n = times.size();
        return n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    }

    // "<label> T ms, <against_label> Y ms, ratio R (target at most X)" from the medians of `function` and of its
    // yardstick `against` (both timed in milliseconds), when both ran.
    void print_ratio(const char* label, const std::string& function, const char* against_label,
                     const std::string& against, double target) const
    {
        const double time = median(function);
        const double yardstick = median(against);
        if (time > 0 && yardstick > 0)
            std::printf("%s %.1f ms, %s %.1f ms, ratio %.2f (target at most %.2f)\n", label, time, against_label,
                        yardstick, time / yardstick, target);
    }

private:
    std::map<std::string, std::vector<double>> times_;
    std::map<std::string, double> median_rows_;
};

}  // namespace qxbench
