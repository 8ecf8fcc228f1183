#pragma once
// A typist whose Shift goes down in the instant an output ends, on purpose and many times over: the real quillex
// with the text client in front, a short form typed, and the Shift of the capital after it pressed a few
// milliseconds before or after the output's end (the person's devices let go), then a doubled small letter. After
// each case the server is asked whether any key is still down, and the client's text is compared, capital by
// capital and letter by letter.
// Shared by the X11 tests (a few hundred cases) and the benchmark program that runs thousands.
#include "x11/x11_session.h"

#include <chrono>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace qxtest {

struct ShiftTally {
    int cases = 0;
    // Cases whose Shift went down within `kNearMs` of the output's end, before or after it.
    int near_end = 0;
    int keys_left_down = 0;  // cases after which a key stayed down
    int capitals_lost = 0;
    int capitals_added = 0;
    int garbled = 0;  // cases whose text differs otherwise (a key lost, doubled or out of place)
    std::map<int, int> by_ms;          // cases by the Shift's distance from the end, in whole milliseconds
    std::vector<std::string> faults;   // the first few faults, described
};

// Where the typist types.
enum class ShiftKeyboard {
    shared,         // the server's own XTEST keyboard, which quillex types on too and cannot hold
    second_master,  // a keyboard of a master keyboard of its own, which quillex holds during an output
    core_master,    // the server's own keyboard device beside quillex's, as a physical one is, held too
};

class ShiftTiming {
public:
    static constexpr double kNearMs = 3.0;

    // The session with quillex, a glossary of one short form and the text client in front, the typist on
    // `keyboard`.
    bool start(ShiftKeyboard keyboard, std::string& error);
    // Types `cases` cases, each Shift press drawn within `spread_ms` of the output's end.
    void run(int cases, double spread_ms, ShiftTally& tally);

    X11Session session;

private:
    using Clock = std::chrono::steady_clock;
    void key(unsigned keycode, bool down);
    void tap(unsigned keycode);
    void wait_until(Clock::time_point when);
    void one_case(double offset_ms, ShiftTally& tally);
    void clear_text();
    void note_fault(ShiftTally& tally, const std::string& what);
    void keep_trace(std::size_t first_line, int case_number);
    void judge(const std::string& got, ShiftTally& tally) const;

    ShiftKeyboard keyboard_ = ShiftKeyboard::shared;
    bool person_ = false;  // the typist types on the person's XTEST keyboard
    unsigned long client_ = 0;
    unsigned shift_ = 0, k_ = 0, x_ = 0, s_ = 0, y_ = 0, semicolon_ = 0, space_ = 0;
    std::string expected_;
    std::vector<double> durations_;  // from the marker to the end, the last cases'
    std::mt19937 random_{77};
};

}  // namespace qxtest
