// The engine's work for one typed character, from the keyboard hook to the refreshed advisory lists (the
// dispatcher, the engine's keystroke and the word and phrase lists drawn into their tables), with a general
// glossary of 100,000 entries current. The text typed is lower-case words and single spaces, so no output is
// started: the delivery to the client is not part of the figure.
#include "engine_bench_setup.h"

#include "core/program_services.h"
#include "engine/advisories/advisory_tables.h"
#include "engine/client/context_changed.h"
#include "engine/keys/key_hooks.h"
#include "platform/desktop/simulated_client.h"
#include "platform/input/input.h"
#include "platform/window/message_queue.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kEntries = 100000;

// Words of 3 to 10 letters and two-word phrases, the same on every run.
std::string write_glossary(const std::string& folder)
{
    std::mt19937 random(20261212);
    std::uniform_int_distribution<int> length(3, 10);
    std::uniform_int_distribution<int> letter('a', 'z');
    std::set<std::string> words;
    while (static_cast<int>(words.size()) < kEntries / 2) {
        std::string w;
        for (int n = length(random); n > 0; --n)
            w += static_cast<char>(letter(random));
        words.insert(w);
    }
    const std::string path = folder + "/General.glo";
    std::ofstream out(path, std::ios::binary);
    out << "[Glossary General]\r\n[Words]\r\n";
    for (const std::string& w : words)
        out << w[0] << '\t' << w << "\r\n";
    out << "[Phrases]\r\n";
    int n = 0;
    std::string previous = "the";
    for (const std::string& w : words) {
        out << previous.substr(0, 2) << w.substr(0, 3) << n++ << '\t' << previous << ' ' << w << "\r\n";
        previous = w;
    }
    out << "[end]\r\n";
    return path;
}

void BM_TypedCharacter(benchmark::State& state)
{
    qxbench::BenchEngine engine("expansion", qx::kLowerLayout, write_glossary);
    if (!engine.ok()) {
        state.SkipWithError("no scratch folder");
        return;
    }
    plat::SimulatedClient client;
    client.activate();
    plat::run_until_idle();
    qx::Context_Changed(qx::kReasonForeground, client.top(), client.edit());

    const std::string text = "the quick brown fox jumps over the lazy dog and thanks the typist ";
    std::vector<plat::KeyboardEvent> downs;
    for (char c : text) {
        plat::KeyboardEvent e;
        e.vk = c == ' ' ? 0x20 : static_cast<std::uint32_t>(c - 'a' + 'A');
        downs.push_back(e);
    }
    size_t i = 0;
    double listed = 0;
    for (auto _ : state) {
        plat::KeyboardEvent down = downs[i];
        plat::KeyboardEvent up = down;
        up.flags = plat::LLKHF_UP;
        benchmark::DoNotOptimize(qx::Keyboard_Hook_Proc(plat::HC_ACTION, plat::WM_KEYDOWN, &down));
        benchmark::DoNotOptimize(qx::Keyboard_Hook_Proc(plat::HC_ACTION, plat::WM_KEYUP, &up));
        i = (i + 1) % downs.size();
        const qx::AdvisoryLists* lists = qx::advisory_lists();
        listed += lists->words.candidates.Count() + lists->phrases.candidates.Count();
    }
    state.counters["chars"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // How many candidates the lists held after a character, on average: the lists really were filled.
    state.counters["listed"] = listed / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TypedCharacter);

}  // namespace

BENCHMARK_MAIN();
