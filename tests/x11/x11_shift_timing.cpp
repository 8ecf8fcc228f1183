#include "x11/x11_shift_timing.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sched.h>
#include <thread>

namespace qxtest {

namespace {

// What the typist types each case, and what the client should then hold: the short form, its expansion with the
// automatic space, a capital typed with Shift and a doubled small letter after it (a key the output held back,
// typed again after it, and the same key typed once more by the person right behind it).
constexpr const char* kExpansion = "see you tomorrow";
constexpr const char* kCaseText = "see you tomorrow Kxx ";
constexpr int kCasesBetweenClears = 20;  // the client's whole text is reported at each change: kept short

}  // namespace

bool ShiftTiming::start(ShiftKeyboard keyboard, std::string& error)
{
    keyboard_ = keyboard;
    person_ = keyboard != ShiftKeyboard::shared;
    if (!session.start_server(error) || !session.start_window_manager(error))
        return false;
    session.tech_pref("text_client", "CopyPasteLevel", "100000");
    if (!session.start_quillex({{"sy", kExpansion}}, error) || !session.start_client("Notes", client_, error) ||
        !session.activate(client_, error))
        return false;
    if (keyboard == ShiftKeyboard::second_master && !session.add_person(client_, error))
        return false;
    if (keyboard == ShiftKeyboard::core_master && !session.type_on_core_keyboard(error))
        return false;
    shift_ = session.keycode(XK_Shift_L);
    k_ = session.keycode(XK_k);
    x_ = session.keycode(XK_x);
    s_ = session.keycode(XK_s);
    y_ = session.keycode(XK_y);
    semicolon_ = session.keycode(XK_semicolon);
    space_ = session.keycode(XK_space);
    return true;
}

void ShiftTiming::key(unsigned keycode, bool down)
{
    session.keycode_key(person_, keycode, down);
}

void ShiftTiming::tap(unsigned keycode)
{
    key(keycode, true);
    key(keycode, false);
}

// Sleeps until a moment before `when`, then looks at the clock until it has come: a sleep alone overshoots by
// more than the few milliseconds that matter here.
void ShiftTiming::wait_until(Clock::time_point when)
{
    const auto early = when - std::chrono::microseconds(1500);
    if (Clock::now() < early)
        std::this_thread::sleep_until(early);
    while (Clock::now() < when)
        sched_yield();
}

void ShiftTiming::note_fault(ShiftTally& tally, const std::string& what)
{
    if (tally.faults.size() < 20)
        tally.faults.push_back(what);
}

// Every key let go on both keyboards, the client emptied with Ctrl+A and BackSpace.
void ShiftTiming::clear_text()
{
    Display* dpy = session.display();
    char keys[32];
    XQueryKeymap(dpy, keys);
    for (int kc = 8; kc < 256; ++kc) {
        if (keys[kc / 8] & (1 << (kc % 8)))
            session.keycode_key(false, static_cast<unsigned>(kc), false);
    }
    if (person_) {
        for (unsigned kc : {shift_, k_, x_, s_, y_, semicolon_, space_})
            session.keycode_key(true, kc, false);
    }
    session.wait_no_key_down(std::chrono::seconds(10));
    // On the typist's own keyboard, so that the next case's keys come after them.
    if (person_) {
        session.person_press(XK_a, {XK_Control_L});
        session.person_press(XK_BackSpace);
    } else {
        session.press(XK_a, {XK_Control_L});
        session.press(XK_BackSpace);
    }
    session.wait_text("", std::chrono::seconds(10));
    expected_.clear();
}

// With QX_TEST_X11_TRACE=2 quillex traces every key: a case that went wrong keeps its part of the trace in
// x11_shift_timing-<keyboard>-<case>.trace of the working folder.
void ShiftTiming::keep_trace(std::size_t first_line, int case_number)
{
    const char* trace = std::getenv("QX_TEST_X11_TRACE");
    if (!trace || std::strcmp(trace, "2") != 0)
        return;
    session.quillex_output();
    const char* const kNames[] = {"server-xtest", "second-master", "core-master"};
    const std::string name = std::string("x11_shift_timing-") + kNames[static_cast<int>(keyboard_)] + "-" +
                             std::to_string(case_number) + ".trace";
    std::ofstream out(name, std::ios::binary);
    const auto& lines = session.quillex_lines();
    for (std::size_t i = first_line; i < lines.size(); ++i)
        out << lines[i] << '\n';
}

// The client's text differs from what was typed: the capitals lost and added in the last case, when the letters
// are the same and all before them too; a text lost, doubled or out of place otherwise.
void ShiftTiming::judge(const std::string& got, ShiftTally& tally) const
{
    const std::string want = kCaseText;
    const std::size_t from = expected_.size() - want.size();
    const std::string seen = got.size() >= from ? got.substr(from) : got;
    auto upper = [](char c) { return std::isupper(static_cast<unsigned char>(c)) != 0; };
    auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
    bool same_letters = seen.size() == want.size() && got.compare(0, from, expected_, 0, from) == 0;
    int lost = 0, added = 0;
    for (std::size_t i = 0; same_letters && i < want.size(); ++i) {
        same_letters = lower(seen[i]) == lower(want[i]);
        lost += upper(want[i]) && !upper(seen[i]);
        added += !upper(want[i]) && upper(seen[i]);
    }
    if (!same_letters) {
        ++tally.garbled;
        return;
    }
    tally.capitals_lost += lost;
    tally.capitals_added += added;
}

void ShiftTiming::one_case(double offset_ms, ShiftTally& tally)
{
    using std::chrono::duration;
    using std::chrono::duration_cast;
    ++tally.cases;
    session.quillex_output();
    const std::size_t first_line = session.quillex_lines().size();
    tap(s_);
    tap(y_);
    tap(semicolon_);
    const Clock::time_point marker = Clock::now();
    // The end of the output: the person's devices let go, as quillex says. The Shift goes down at the moment
    // the last cases' ends predict, moved by the offset.
    double predicted = 30.0;
    if (!durations_.empty()) {
        std::vector<double> sorted = durations_;
        std::sort(sorted.begin(), sorted.end());
        predicted = sorted[sorted.size() / 2];
    }
    const Clock::time_point at =
        marker + duration_cast<Clock::duration>(duration<double, std::milli>(std::max(0.0, predicted + offset_ms)));
    std::optional<Clock::time_point> end;
    bool held = false;
    auto watch = [&](Clock::time_point until) {
        std::string line;
        while (!end && session.next_quillex_line(line, until)) {
            if (line.rfind("x11: holding ", 0) == 0)
                held = true;
            else if (held && line.rfind("x11: hold released", 0) == 0)
                end = Clock::now();
        }
    };
    // The end is read as it comes, also in the last moment before the press (the poll's bound is a whole
    // millisecond) and in the pauses between the keys after it.
    watch(at - std::chrono::milliseconds(2));
    while (Clock::now() < at) {
        watch(Clock::now());
        sched_yield();
    }
    key(shift_, true);
    const Clock::time_point pressed = Clock::now();
    auto pause = [&](int most_ms) {
        const auto until =
            Clock::now() + std::chrono::microseconds(std::uniform_int_distribution<int>(0, most_ms * 1000)(random_));
        watch(until);
        wait_until(until);
    };
    pause(3);
    tap(k_);
    pause(2);
    key(shift_, false);
    pause(2);
    // The first x held a moment, so that it too may be down across the end, and typed again right after.
    key(x_, true);
    pause(2);
    key(x_, false);
    tap(x_);
    tap(space_);
    watch(Clock::now() + std::chrono::seconds(30));
    expected_ += kCaseText;
    if (end) {
        const double offset = duration<double, std::milli>(pressed - *end).count();
        // A Shift pressed before the end holds the end back (its keys are typed again after the output), so an
        // aim too early comes out later, which moves the next aim later, until the Shifts fall around the end.
        durations_.push_back(duration<double, std::milli>(*end - marker).count());
        if (durations_.size() > 15)
            durations_.erase(durations_.begin());
        if (std::fabs(offset) <= kNearMs)
            ++tally.near_end;
        ++tally.by_ms[std::clamp(static_cast<int>(std::floor(offset)), -20, 20)];
    }
    char at_text[64];
    std::snprintf(at_text, sizeof at_text, "case %d, Shift %+.1f ms from the end", tally.cases,
                  end ? duration<double, std::milli>(pressed - *end).count() : 0.0);
    const std::string got = session.wait_text(expected_, std::chrono::seconds(3));
    const bool released = session.wait_no_key_down(std::chrono::seconds(2));
    bool fault = false;
    if (!released) {
        ++tally.keys_left_down;
        note_fault(tally, std::string(at_text) + ": left down: " + session.keys_down());
        fault = true;
    }
    if (got != expected_) {
        fault = true;
        judge(got, tally);
        const std::size_t from = expected_.size() - std::string(kCaseText).size();
        note_fault(tally, std::string(at_text) + ": \"" + (got.size() >= from ? got.substr(from) : got) +
                              "\" for \"" + kCaseText + "\"");
    }
    if (fault)
        keep_trace(first_line, tally.cases);
    if (fault || tally.cases % kCasesBetweenClears == 0)
        clear_text();
}

void ShiftTiming::run(int cases, double spread_ms, ShiftTally& tally)
{
    std::uniform_real_distribution<double> offset(-spread_ms, spread_ms);
    for (int i = 0; i < cases; ++i)
        one_case(offset(random_), tally);
}

}  // namespace qxtest
