#pragma once
// A year's journal of a busy office, a million count lines (about 134 MB), written once per benchmark process into
// a scratch folder of its own.
#include "core/journal/journal_format.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace qxbench {

constexpr int kJournalLines = 1000000;

inline const std::string& journal_path()
{
    static const std::string path = [] {
        const std::string folder =
            (std::filesystem::temp_directory_path() / ("qx_bench_journal_" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(folder);
        const std::string file = folder + "/Journal.txt";
        std::string text(qx::kJournalHeader);
        text += "\r\n";
        text.reserve(static_cast<std::size_t>(kJournalLines) * 120);
        const char* typists[] = {"Ann Smith", "Bob Jones", "Cy Young", "Di Prince"};
        for (int i = 0; i < kJournalLines; ++i) {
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

inline void remove_journal()
{
    std::filesystem::remove_all(std::filesystem::path(journal_path()).parent_path());
}

// The output of `command`, run through the shell; false when it could not be started.
inline bool run_command(const std::string& command, std::string& out)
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

// awk summing the Lines and Cost columns of the journal: the yardstick of the journal's benchmarks.
inline void BM_AwkSumColumns(benchmark::State& state)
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

}  // namespace qxbench
