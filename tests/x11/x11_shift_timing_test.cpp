// A Shift pressed in the instant an output ends, a few hundred times, on the server's own XTEST keyboard (where
// quillex types too), on a master keyboard of the person's own and on a keyboard of the server's master keyboard
// beside quillex's (both of which quillex holds during an output): no key is left down after any case, and every
// capital comes out as typed, neither lost nor added.
#include "x11/x11_shift_timing.h"

#include <gtest/gtest.h>

namespace {

struct Keyboard {
    const char* name;
    qxtest::ShiftKeyboard keyboard;
};

class X11ShiftAtTheEnd : public ::testing::TestWithParam<Keyboard> {};

TEST_P(X11ShiftAtTheEnd, LeavesNoKeyDownAndEveryCapitalAsTyped)
{
    qxtest::ShiftTiming timing;
    std::string error;
    ASSERT_TRUE(timing.start(GetParam().keyboard, error)) << error;
    qxtest::ShiftTally tally;
    timing.run(300, 4.0, tally);
    std::string faults;
    for (const std::string& f : tally.faults)
        faults += f + "\n";
    EXPECT_EQ(tally.keys_left_down, 0) << faults;
    EXPECT_EQ(tally.capitals_lost, 0) << faults;
    EXPECT_EQ(tally.capitals_added, 0) << faults;
    EXPECT_EQ(tally.garbled, 0) << faults;
    // The timing was met: a good share of the Shifts went down within a few milliseconds of the end (the rest
    // lie around it, further off as the machine's load scatters the outputs' ends).
    EXPECT_GE(tally.near_end, tally.cases / 10) << tally.near_end << " of " << tally.cases;
}

INSTANTIATE_TEST_SUITE_P(, X11ShiftAtTheEnd,
                         ::testing::Values(Keyboard{"ServerXtestKeyboard", qxtest::ShiftKeyboard::shared},
                                           Keyboard{"SecondMaster", qxtest::ShiftKeyboard::second_master},
                                           Keyboard{"KeyboardOfTheCoreMaster", qxtest::ShiftKeyboard::core_master}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
