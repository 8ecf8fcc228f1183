// The keyboard hook's work for one ordinary key typed in a linked client: classification (with the repeat
// filter of the context check), the dispatcher's rules, the keyboard snapshot and the translation to a
// character, for the key down and the key up.
#include "core/install/environment.h"
#include "core/program_services.h"
#include "engine/client/client_context.h"
#include "engine/client/client_link.h"
#include "engine/client/context_changed.h"
#include "engine/engine_services.h"
#include "engine/keys/key_hooks.h"
#include "platform/desktop/simulated_client.h"
#include "platform/input/input.h"
#include "platform/window/message_queue.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

void BM_OrdinaryKey(benchmark::State& state)
{
    plat::reset_desktop();
    char folder[] = "/tmp/qx_bench_key_hook.XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no scratch folder");
        return;
    }
    qx::reset_installation();
    qx::installation().UserPref_Ini = std::string(folder) + "/UserPref.ini";
    qx::installation().TechPref_Ini = std::string(folder) + "/TechPref.ini";
    qx::program_services().layout = [] { return qx::kLowerLayout; };
    qx::Open_Client_Context_Map("QxBenchKeyHook." + std::to_string(getpid()));
    unsigned typed = 0;
    qx::engine_services().typed_char = [&typed](unsigned char) {
        ++typed;
        return false;
    };
    plat::SimulatedClient client;
    client.activate();
    plat::run_until_idle();
    qx::Context_Changed(qx::kReasonForeground, client.top(), client.edit());

    plat::KeyboardEvent down;
    down.vk = 'A';
    down.scan = 30;
    plat::KeyboardEvent up = down;
    up.flags = plat::LLKHF_UP;
    for (auto _ : state) {
        benchmark::DoNotOptimize(qx::Keyboard_Hook_Proc(plat::HC_ACTION, plat::WM_KEYDOWN, &down));
        benchmark::DoNotOptimize(qx::Keyboard_Hook_Proc(plat::HC_ACTION, plat::WM_KEYUP, &up));
    }
    state.counters["keys"] = benchmark::Counter(static_cast<double>(typed), benchmark::Counter::kIsRate);
    qx::reset_client_link();
    qx::reset_client_context();
    qx::reset_context_tracking();
    qx::reset_engine_services();
    qx::reset_program_services();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_OrdinaryKey);

}  // namespace

BENCHMARK_MAIN();
