// "Importer /i txt" on word lists of 100,000 and 1,000,000 lines, each run in a process of its own as a user
// starts it, against awk writing the same word lines from the same list. Targets: the million-word list within
// five times awk's time, and the time a line within 1.2 times from 100,000 to 1,000,000 lines (the glossary
// grows in proportion). The times and the ratios are printed at the end.
#include "support/temp_installation.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

#include "bench_ratio.h"
#include "import_bench_entries.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kSmall = 100000;
constexpr int kLarge = 1000000;

// A list of `lines` different words, one a line with CR LF.
std::string word_list(int lines)
{
    const std::string path = qxbench::scratch_folder("qx_bench_word_list") + "/words" + std::to_string(lines) + ".txt";
    if (!fs::exists(path)) {
        std::string text;
        for (int i = 0; i < lines; ++i) {
            text += qxbench::kImportWords[static_cast<std::size_t>(i) * 7 % qxbench::kImportWordCount];
            text += std::to_string(i);
            text += "\r\n";
        }
        std::ofstream(path, std::ios::binary) << text;
    }
    return path;
}

// Runs `args` to its end with its standard output into `out` (or nowhere); false when it failed.
bool run(std::vector<std::string> args, const std::string& out = "/dev/null")
{
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return spawned == 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string importer()
{
    return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin" / "Importer").string();
}

void importer_words(benchmark::State& state, int lines)
{
    const std::string list = word_list(lines);
    const std::string target = qxbench::scratch_folder(nullptr) + "/Words.glo";
    for (auto _ : state)
        if (!run({importer(), "/i", "txt", list, target})) {
            state.SkipWithError("the Importer failed");
            return;
        }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * lines);
}

void awk_words(benchmark::State& state, int lines)
{
    const std::string list = word_list(lines);
    const std::string target = qxbench::scratch_folder(nullptr) + "/Words.awk";
    for (auto _ : state)
        if (!run({"awk", "{ printf \"{     5} %s\\t%s\\r\\n\", tolower(substr($0, 1, 1)), $0 }", list}, target)) {
            state.SkipWithError("awk failed");
            return;
        }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * lines);
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // The Importer runs in an installation of its own, with a runtime folder of its own, on no screen.
    qxtest::TempInstallation installation;
    const std::string runtime = qxbench::scratch_folder("qx_bench_word_list") + "/runtime";
    fs::create_directories(runtime);
    ::chmod(runtime.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("HOME", installation.dir().str().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    benchmark::RegisterBenchmark("BM_ImporterWords100k", importer_words, kSmall)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("BM_AwkWords100k", awk_words, kSmall)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("BM_ImporterWords1M", importer_words, kLarge)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    benchmark::RegisterBenchmark("BM_AwkWords1M", awk_words, kLarge)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    qxbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double small = reporter.median("BM_ImporterWords100k");
    const double large = reporter.median("BM_ImporterWords1M");
    const double awk = reporter.median("BM_AwkWords1M");
    if (large > 0 && awk > 0)
        std::printf("Importer 1,000,000 words %.0f ms, awk %.0f ms, ratio %.2f (target at most 5.00)\n", large, awk,
                    large / awk);
    if (small > 0 && large > 0) {
        const double per_small = small * 1000 / kSmall;
        const double per_large = large * 1000 / kLarge;
        std::printf("a line: %.2f us at 100,000, %.2f us at 1,000,000, growth %.2f (target at most 1.20)\n",
                    per_small, per_large, per_large / per_small);
    }
    benchmark::Shutdown();
    return 0;
}
