// The window layer's queue: how many messages a second go from post to handler, on one thread and when
// another thread posts (the mouse-hook thread and the link monitor post to the main window).
#include "platform/window/message_queue.h"
#include "platform/window/window.h"

#include <benchmark/benchmark.h>

#include <thread>

namespace {

// The handler captures `count` by reference, so each benchmark keeps its counter on its own stack
// for as long as it uses the window.
plat::Hwnd counting_window(long& count)
{
    plat::WindowSpec spec;
    spec.class_name = "Bench";
    return plat::create_window(spec, [&count](plat::Hwnd, plat::MessageId, plat::WParam, plat::LParam) -> plat::LResult {
        ++count;
        return 0;
    });
}

void BM_PostAndDispatch(benchmark::State& state)
{
    // Each benchmark resets the window system before creating its window, so it starts without the
    // window and messages left by an earlier one.
    plat::reset_window_system();
    long count = 0;
    plat::Hwnd w = counting_window(count);
    const auto batch = state.range(0);
    for (auto _ : state) {
        for (long i = 0; i < batch; ++i)
            plat::post_message(w, plat::WM_USER, static_cast<plat::WParam>(i), 0);
        plat::run_until_idle(static_cast<std::size_t>(batch) + 1);
    }
    // Items are counted as iterations times messages per iteration, so the reported rate is
    // messages per second.
    state.SetItemsProcessed(state.iterations() * batch);
    benchmark::DoNotOptimize(count);
}
BENCHMARK(BM_PostAndDispatch)->Arg(1)->Arg(64)->Arg(4096);

void BM_SendDirect(benchmark::State& state)
{
    plat::reset_window_system();
    long count = 0;
    plat::Hwnd w = counting_window(count);
    for (auto _ : state)
        benchmark::DoNotOptimize(plat::send_message(w, plat::WM_USER, 1, 0));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SendDirect);

void BM_PostFromAnotherThread(benchmark::State& state)
{
    plat::reset_window_system();
    long count = 0;
    plat::Hwnd w = counting_window(count);
    const long batch = 4096;
    for (auto _ : state) {
        // The thread is started and joined inside the timed loop, so its start-up is part of the
        // measured time. The handler only runs after the join, when this thread dispatches the
        // messages.
        std::thread poster([w] {
            for (long i = 0; i < batch; ++i)
                plat::post_message(w, plat::WM_USER, 0, 0);
        });
        poster.join();
        plat::run_until_idle(batch + 1);
    }
    state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_PostFromAnotherThread);

void BM_PeekRemoveCoalescing(benchmark::State& state)
{
    plat::reset_window_system();
    long count = 0;
    plat::Hwnd w = counting_window(count);
    for (auto _ : state) {
        for (int i = 0; i < 64; ++i)
            plat::post_message(w, 0x8213, 0, 0);
        plat::Message m;
        // The same message id is given as both bounds, so the loop drains only the 64 just posted
        // and stops when peek_remove returns false.
        while (plat::peek_remove(m, w, 0x8213, 0x8213)) {
        }
    }
    state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(BM_PeekRemoveCoalescing);

}  // namespace

BENCHMARK_MAIN();
