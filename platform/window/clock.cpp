/*
 * Gives the programs a millisecond clock: the steady clock, or, while any ManualClock lives, a
 * shared value that tests move and that sleep_ms advances instead of sleeping.
 */
#include "platform/window/clock.h"

#include "platform/window/window_state.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace plat {
namespace {
// Counts live ManualClocks, so nested ones keep manual time until the last is destroyed.
std::atomic<int> g_manual_clocks{0};
std::atomic<std::uint64_t> g_manual_now{0};
}  // namespace

std::uint64_t now_ms()
{
    if (g_manual_clocks.load() > 0)
        return g_manual_now.load();
    using namespace std::chrono;
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Truncates to 32 bits, so it wraps after 2^32 ms, about 49.7 days.
std::uint32_t tick_count() { return static_cast<std::uint32_t>(now_ms()); }

static std::function<void(std::uint32_t)>& sleep_hook()
{
    static std::function<void(std::uint32_t)> hook;
    return hook;
}

void set_sleep_hook(std::function<void(std::uint32_t)> hook) { sleep_hook() = std::move(hook); }

void sleep_ms(std::uint32_t ms)
{
    // Under a manual clock a sleep advances the time by `ms`, calls detail::wake_all, then the
    // hook if one is set, and returns at once.
    if (g_manual_clocks.load() > 0) {
        g_manual_now += ms;
        detail::wake_all();
        if (sleep_hook())
            sleep_hook()(ms);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

ManualClock::ManualClock(std::uint64_t start_ms)
{
    g_manual_now = start_ms;
    ++g_manual_clocks;
}

ManualClock::~ManualClock() { --g_manual_clocks; }

void ManualClock::advance(std::uint64_t ms)
{
    g_manual_now += ms;
    detail::wake_all();
}

void ManualClock::set(std::uint64_t ms)
{
    g_manual_now = ms;
    detail::wake_all();
}

std::uint64_t ManualClock::now() const { return g_manual_now.load(); }

}  // namespace plat
