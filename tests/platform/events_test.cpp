/*
 * Checks events and wait_any. Creating an event under a name already in use returns the same event
 * and reports that it existed. An auto-reset event releases exactly one wait per set. wait_any
 * answers the lowest signalled index and fails on an empty or null entry. A thread blocked in
 * wait_any wakes when another thread sets the event.
 */
#include "platform/ipc/events.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(Events, NamedEventIsSharedAndAutoResets)
{
    bool existed = true;
    auto a = plat::create_event("QxTest.Begin", false, false, &existed);
    EXPECT_FALSE(existed);
    auto b = plat::create_event("QxTest.Begin", false, false, &existed);
    EXPECT_TRUE(existed);
    EXPECT_EQ(a, b);
    // A zero timeout only polls. The first wait times out; after one set exactly one poll answers
    // 0.
    EXPECT_EQ(plat::wait_any({a}, 0), plat::kWaitTimeout);
    b->set();
    EXPECT_EQ(plat::wait_any({a}, 0), 0);
    EXPECT_EQ(plat::wait_any({a}, 0), plat::kWaitTimeout) << "one set releases one wait";
}

TEST(Events, WaitAnswersTheLowestSignalledAndKeepsManualOnesSet)
{
    auto stop = plat::create_event("");
    auto begin = plat::create_event("");
    auto gone = std::make_shared<plat::Event>(true);  // like a thread's end: stays signalled
    std::vector<std::shared_ptr<plat::Waitable>> all{stop, begin, gone};
    begin->set();
    gone->set();
    // Index 0 is not set, so begin answers 1 and that wait resets it. The manually reset gone then
    // answers 2 on every later poll.
    EXPECT_EQ(plat::wait_any(all, 0), 1);
    EXPECT_EQ(plat::wait_any(all, 0), 2);
    EXPECT_EQ(plat::wait_any(all, 0), 2);
    EXPECT_EQ(plat::wait_any({}, 0), plat::kWaitFailed);
    EXPECT_EQ(plat::wait_any({nullptr}, 0), plat::kWaitFailed);
}

TEST(Events, AnotherThreadWakesAWaiter)
{
    auto stop = plat::create_event("QxTest.Stop");
    auto end = plat::create_event("QxTest.End");
    int woke = -3;
    std::thread waiter([&] { woke = plat::wait_any({stop, end}); });
    // Creating the name again returns the event the waiter holds, so setting it wakes the waiter
    // with index 1.
    plat::create_event("QxTest.End")->set();
    waiter.join();
    EXPECT_EQ(woke, 1);
}

}  // namespace
