// A Shift pressed in the instant an output ends, thousands of times, on the real quillex and the text client of the
// X11 tests: on the server's own XTEST keyboard (which quillex types on too), on a master keyboard of the
// person's own and on a keyboard of the server's master keyboard beside quillex's, as a physical one is (both of
// which quillex holds during each output). Each case types a short form, then a capital with Shift pressed a few
// milliseconds before or after the output's end (the person's devices let go), then a doubled small letter; after
// each case the server is asked whether a key is still down, and the client's text is compared.
//
// Not a test: it measures how often the rare timing goes wrong (the test suite runs a few hundred cases).
//   build/bench/bench_x11_shift [--cases 5000] [--keyboards shared,second,core] [--spread 4]
// Prints, per keyboard: the cases, how many Shifts went down within 3 ms of the end, keys left down after a case,
// capitals lost and capitals added, other text wrong (the goal is 0 of each), and the Shifts by their distance
// from the end. With QX_TEST_X11_TRACE=2 a case that went wrong keeps quillex's trace in a file of the working
// folder.
#include "x11/x11_shift_timing.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Keyboard {
    const char* key;
    const char* name;
    qxtest::ShiftKeyboard keyboard;
};

}  // namespace

int main(int argc, char** argv)
{
    int cases = 5000;
    double spread = 4.0;
    std::string keyboards = "shared,second,core";
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--cases"))
            cases = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--keyboards"))
            keyboards = argv[i + 1];
        else if (!std::strcmp(argv[i], "--spread"))
            spread = std::atof(argv[i + 1]);
    }
    const Keyboard kKeyboards[] = {{"shared", "the server's XTEST keyboard", qxtest::ShiftKeyboard::shared},
                                   {"second", "a second master keyboard", qxtest::ShiftKeyboard::second_master},
                                   {"core", "a keyboard of the server's master keyboard",
                                    qxtest::ShiftKeyboard::core_master}};
    bool all_right = true;
    for (const Keyboard& k : kKeyboards) {
        if (keyboards.find(k.key) == std::string::npos)
            continue;
        qxtest::ShiftTiming timing;
        std::string error;
        if (!timing.start(k.keyboard, error)) {
            std::fprintf(stderr, "%s: %s\n", k.name, error.c_str());
            return 1;
        }
        const auto began = std::chrono::steady_clock::now();
        qxtest::ShiftTally t;
        timing.run(cases, spread, t);
        const double minutes =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count() / 60.0;
        std::printf("%s: %d cases in %.1f minutes, %d with Shift within %.0f ms of the end\n", k.name, t.cases, minutes,
                    t.near_end, qxtest::ShiftTiming::kNearMs);
        std::printf("  keys left down after a case %d, capitals lost %d, capitals added %d, other text wrong %d\n",
                    t.keys_left_down, t.capitals_lost, t.capitals_added, t.garbled);
        std::printf("  Shift from the end (ms):");
        for (const auto& [ms, n] : t.by_ms)
            std::printf(" %s%d:%d", ms <= -20 ? "<=" : ms >= 20 ? ">=" : "", ms, n);
        std::printf("\n");
        for (const std::string& f : t.faults)
            std::printf("  %s\n", f.c_str());
        std::fflush(stdout);
        all_right = all_right && t.keys_left_down == 0 && t.capitals_lost == 0 && t.capitals_added == 0 &&
                    t.garbled == 0;
    }
    return all_right ? 0 : 2;
}
