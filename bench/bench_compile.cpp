// A whole glossary compilation of 10 MB of generated prose (a Zipf vocabulary in sentences with capitals and
// commas) with the default options, against the shell's word count of the same file in the same run:
//     LC_ALL=C tr -cs A-Za-z '\n' | LC_ALL=C sort | uniq -c
// The compile benchmark reports its time as a multiple of the pipeline's ("x_pipeline"); the aim is 5 or less.
// The meter's pauses between phases (200 ms each, for the user's eye) pass on a manual clock: they are not
// compilation work.
#include "core/install/environment.h"
#include "core/preferences.h"
#include "glossary_tools/compile/compile_driver.h"
#include "platform/window/clock.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kProseSize = 10u << 20;
constexpr int kVocabulary = 30000;

std::string make_prose()
{
    std::mt19937 random(1964);
    // Words of 1 to 12 letters, the short ones the frequent ones, as in real text.
    std::vector<std::string> words;
    words.reserve(kVocabulary);
    for (int i = 0; i < kVocabulary; ++i) {
        const int length = 1 + static_cast<int>(std::min(11.0, std::log2(2.0 + i) * 0.9)) + static_cast<int>(random() % 3);
        std::string w;
        for (int k = 0; k < length; ++k)
            w += static_cast<char>('a' + random() % 26);
        words.push_back(w);
    }
    // Zipf: the word of rank r has weight 1 / r.
    std::vector<double> weights(kVocabulary);
    for (int r = 0; r < kVocabulary; ++r)
        weights[static_cast<std::size_t>(r)] = 1.0 / (r + 1);
    std::discrete_distribution<int> pick(weights.begin(), weights.end());
    std::string text;
    text.reserve(kProseSize + 256);
    while (text.size() < kProseSize) {
        const int sentence = 5 + static_cast<int>(random() % 20);
        for (int i = 0; i < sentence; ++i) {
            std::string w = words[static_cast<std::size_t>(pick(random))];
            // Sentence starts and a name now and then carry a capital.
            if (i == 0 || random() % 50 == 0)
                w[0] = static_cast<char>(w[0] - 'a' + 'A');
            text += w;
            if (i + 1 == sentence)
                text += random() % 8 == 0 ? "?" : ".";
            else if (random() % 9 == 0)
                text += ",";
            text += random() % 15 == 0 ? "\r\n" : " ";
        }
    }
    return text;
}

struct Scratch {
    std::string folder;
    std::string input;
    double pipeline_seconds = 0;
    ~Scratch()
    {
        if (!folder.empty())
            std::filesystem::remove_all(folder);
    }
};

double run_pipeline(const std::string& input)
{
    const std::string command = "LC_ALL=C tr -cs A-Za-z '\\n' < '" + input +
                                "' | LC_ALL=C sort | uniq -c > /dev/null";
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0)
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

Scratch& scratch()
{
    static Scratch s;
    if (!s.folder.empty())
        return s;
    s.folder = (std::filesystem::temp_directory_path() / "qxbench_compile.XXXXXX").string();
    if (!mkdtemp(s.folder.data()))
        std::abort();
    s.input = s.folder + "/prose.txt";
    std::ofstream(s.input, std::ios::binary) << make_prose();
    qx::installation().Temp_Folder = s.folder;
    qx::installation().Data_Root = s.folder;
    // The pipeline's best of three, measured once for the whole run.
    double best = 1e9;
    for (int i = 0; i < 3; ++i)
        best = std::min(best, run_pipeline(s.input));
    s.pipeline_seconds = best;
    return s;
}

void BM_Pipeline(benchmark::State& state)
{
    const Scratch& s = scratch();
    for (auto _ : state) {
        const double seconds = run_pipeline(s.input);
        if (seconds < 0) {
            state.SkipWithError("the pipeline failed");
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kProseSize));
}
BENCHMARK(BM_Pipeline)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Compile(benchmark::State& state)
{
    const Scratch& s = scratch();
    plat::ManualClock clock;
    qx::reset_preferences();
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        qx::CompileResult result;
        if (!qx::Compile_Glossary(s.input, 0, false, &result)) {
            state.SkipWithError("the compilation failed");
            return;
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
        state.counters["words"] = result.words;
        state.counters["phrases"] = result.phrases;
        state.counters["groups"] = result.groups;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kProseSize));
    if (s.pipeline_seconds > 0)
        state.counters["x_pipeline"] = total / static_cast<double>(state.iterations()) / s.pipeline_seconds;
}
BENCHMARK(BM_Compile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
