#pragma once
// The layer's clock: milliseconds on a monotonic scale, the one time source of timers, message times and
// heartbeats.
//
// Contract:
// - `now_ms()` reads the steady system clock, unless a `ManualClock` is alive: then it reads the manual time,
//   which moves only through `ManualClock::advance`. Tests create one so that timers fire without sleeping.
// - `tick_count()` is the low 32 bits of `now_ms()` (what the design calls the tick count; it wraps).
// - Advancing the manual clock wakes every thread that waits for a timer; timers themselves fire when the
//   owning queue is pumped next (run_until_idle, the Qt driver, get_message).
// - Safe from any thread.
#include <cstdint>
#include <functional>

namespace plat {

std::uint64_t now_ms();
std::uint32_t tick_count();
// Holds the calling thread for `ms`: a real sleep, or under a manual clock an advance of the manual time (so a
// hold that the design asks for passes at once in tests, and timers see the time go by).
void sleep_ms(std::uint32_t ms);
// Tests: called (on the sleeping thread) after each hold under a manual clock, so that a test can let the
// world move on while the program waits (a window still being dragged). Empty: nothing.
void set_sleep_hook(std::function<void(std::uint32_t ms)> hook);

class ManualClock {
public:
    // Starts at `start_ms` (a non-zero default, so a time of 0 never looks like "never").
    explicit ManualClock(std::uint64_t start_ms = 1000000);
    ~ManualClock();
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    void advance(std::uint64_t ms);
    void set(std::uint64_t ms);
    std::uint64_t now() const;
};

}  // namespace plat
