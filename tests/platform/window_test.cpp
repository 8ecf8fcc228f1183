/*
 * Tests a simulated window and message layer. Windows are made with a handler or through a
 * registered class, and posted messages reach them only when run_until_idle, get_message or
 * pump_messages pumps the queue. The tests also cover sends across real and simulated threads,
 * with and without time-outs, timers driven by a ManualClock, thread messages, quit handling,
 * where handler exceptions go, and destruction. The WindowTest fixture resets the shared window
 * system before and after each test. Its recorder windows append every message except WM_CREATE to
 * seen, so a test can compare the exact order of arrival.
 */
#include "platform/window/clock.h"
#include "platform/window/message_queue.h"
#include "platform/window/window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace plat;

namespace {

// Two message ids used only to tell two kinds of posted message apart in the recorded order.
constexpr MessageId kForeground = 0x8213;
constexpr MessageId kStep = 0x8208;

// One recorded message, its id and wparam, compared field by field through the defaulted ==.
struct Seen {
    MessageId message;
    WParam wparam;
    bool operator==(const Seen&) const = default;
};

class WindowTest : public ::testing::Test {
protected:
    // Resetting on both sides keeps windows, timers and handlers left by one test from reaching
    // the next.
    void SetUp() override { reset_window_system(); }
    void TearDown() override { reset_window_system(); }

    // A top-level window that records every message it gets (WM_CREATE aside).
    Hwnd recorder(const std::string& cls = "Recorder", Hwnd parent = 0)
    {
        WindowSpec spec;
        spec.class_name = cls;
        spec.parent = parent;
        // The answer wparam + 1 lets a send's result show which wparam the handler received.
        return create_window(spec, [this](Hwnd, MessageId m, WParam w, LParam) -> LResult {
            if (m != WM_CREATE)
                seen.push_back({m, w});
            return static_cast<LResult>(w) + 1;
        });
    }

    // A "Main" window that answers WM_USER with wParam times `factor` and notes whether it came by an
    // inter-thread send.
    Hwnd multiplier(bool& in_send, LResult factor)
    {
        WindowSpec spec;
        spec.class_name = "Main";
        // Every message is answered with wparam times factor, but only WM_USER updates in_send;
        // for example, factor 2 and wparam 21 answer 42.
        return create_window(spec, [&in_send, factor](Hwnd, MessageId m, WParam wp, LParam) -> LResult {
            if (m == WM_USER)
                in_send = in_send_message();
            return static_cast<LResult>(wp) * factor;
        });
    }

    // Tests move time only through this clock's advance, and timers fall due against it.
    ManualClock clock;
    std::vector<Seen> seen;
};

TEST_F(WindowTest, PostedMessagesArriveInPostingOrderOnlyWhenPumped)
{
    Hwnd w = recorder();
    ASSERT_NE(w, 0u);
    // Posting only queues: seen stays empty until run_until_idle, which returns how many messages
    // it dispatched (3 here).
    post_message(w, kStep, 1, 0);
    post_message(w, kForeground, 2, 0);
    post_message(w, kStep, 3, 0);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(run_until_idle(), 3u);
    EXPECT_EQ(seen, (std::vector<Seen>{{kStep, 1}, {kForeground, 2}, {kStep, 3}}));
    EXPECT_FALSE(post_message(0x7FFFFFF0, kStep, 0, 0)) << "expected posting to an unknown handle to fail";
}

TEST_F(WindowTest, SendIsSynchronousAndInSendOnlyAcrossThreads)
{
    bool inside = true;
    WindowSpec spec;
    spec.class_name = "Target";
    Hwnd w = create_window(spec, [&](Hwnd, MessageId m, WParam w, LParam) -> LResult {
        if (m == WM_USER)
            inside = in_send_message();
        return 40 + static_cast<LResult>(w);
    });
    EXPECT_EQ(send_message(w, WM_USER, 2, 0), 42);
    EXPECT_FALSE(inside) << "a send from the window's own thread is not an inter-thread send";

    // A fresh simulated id stands for a thread that owns no window.
    ThreadId other = new_simulated_thread_id();
    {
        // Within this block the calls count as coming from the simulated id, so the same OS thread
        // makes an inter-thread send, answered 40 + 1.
        ScopedThreadIdentity as(other);
        EXPECT_EQ(send_message(w, WM_USER, 1, 0), 41);
    }
    EXPECT_TRUE(inside) << "a send from another thread id sets in_send_message";
    EXPECT_FALSE(in_send_message());

    LResult r = 0;
    // A window not marked hung is sent to normally, and r receives 40 + 3.
    EXPECT_TRUE(send_message_timeout(w, WM_USER, 3, 0, SMTO_ABORTIFHUNG, 1000, &r));
    EXPECT_EQ(r, 43);
    set_window_hung(w, true);
    // Once the window is marked hung the send fails and r is overwritten with 0, replacing the 43
    // left by the previous call.
    EXPECT_FALSE(send_message_timeout(w, WM_USER, 3, 0, SMTO_ABORTIFHUNG, 1000, &r));
    EXPECT_EQ(r, 0);
    EXPECT_FALSE(send_message_timeout(0x7FFFFFF0, WM_USER, 0, 0, 0, 1000, nullptr));
}

TEST_F(WindowTest, PeekRemoveCoalescesOneKindAndLeavesTheRest)
{
    std::vector<WParam> handled;
    WindowSpec spec;
    spec.class_name = "Main";
    Hwnd w = create_window(spec, [&](Hwnd self, MessageId m, WParam wp, LParam) -> LResult {
        if (m == kForeground) {
            // Only the newest foreground change counts.
            Message newer;
            // Each further kForeground for this window is taken off the queue and the kStep
            // between them is left there. Posts 1, 7, 2, 3 therefore give {3, 1007}: the first
            // foreground swallows 2 and 3, and step 7 is then handled as 1007.
            while (peek_remove(newer, self, kForeground, kForeground))
                wp = newer.wparam;
            handled.push_back(wp);
        } else if (m == kStep) {
            handled.push_back(1000 + wp);
        }
        return 0;
    });
    post_message(w, kForeground, 1, 0);
    post_message(w, kStep, 7, 0);
    post_message(w, kForeground, 2, 0);
    post_message(w, kForeground, 3, 0);
    run_until_idle();
    EXPECT_EQ(handled, (std::vector<WParam>{3, 1007}));
}

TEST_F(WindowTest, TimersFireOnlyWhenTheClockPassesTheirTime)
{
    Hwnd w = recorder();
    // set_timer returns the timer id, 1, on success.
    ASSERT_EQ(set_timer(w, 1, 600), 1u);
    run_until_idle();
    EXPECT_TRUE(seen.empty());
    // 599 ms is one short of the 600 ms interval.
    clock.advance(599);
    run_until_idle();
    EXPECT_TRUE(seen.empty()) << "expected no tick 1 ms early";
    clock.advance(1);
    run_until_idle();
    EXPECT_EQ(seen, (std::vector<Seen>{{WM_TIMER, 1}}));
    // 5000 ms spans eight intervals, yet only one more WM_TIMER follows.
    clock.advance(5000);
    run_until_idle();
    EXPECT_EQ(seen.size(), 2u) << "a late timer ticks once, without catching up";
    EXPECT_TRUE(kill_timer(w, 1));
    clock.advance(5000);
    run_until_idle();
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(WindowTest, PostedMessagesGoBeforeDueTimers)
{
    Hwnd w = recorder();
    set_timer(w, 2, 10);
    clock.advance(10);
    // The timer is already due when this is posted, yet the posted message is dispatched before
    // the tick.
    post_message(w, kStep, 5, 0);
    run_until_idle();
    EXPECT_EQ(seen, (std::vector<Seen>{{kStep, 5}, {WM_TIMER, 2}}));
}

TEST_F(WindowTest, OneShotTimerKilledAtItsFirstTickNeverTicksAgain)
{
    int ticks = 0;
    Hwnd w = recorder();
    // The callback receives the timer id, so it can kill its own timer. With a callback the tick
    // goes to it and not to the window's handler.
    set_timer(w, 2, 250, [&](Hwnd h, MessageId m, std::uintptr_t id, std::uint32_t) {
        ++ticks;
        EXPECT_EQ(m, WM_TIMER);
        kill_timer(h, id);
    });
    clock.advance(250);
    run_until_idle();
    clock.advance(10000);
    run_until_idle();
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(seen.empty()) << "a timer with a callback does not reach the window's handler";
}

TEST_F(WindowTest, KillingAnotherDueTimerStopsItEvenWhenAlreadyDue)
{
    Hwnd w = recorder();
    int second = 0;
    // Both timers fall due at the same advance. The test relies on timer 1, set first, ticking
    // first and killing timer 2 before its tick is handled.
    set_timer(w, 1, 100, [&](Hwnd h, MessageId, std::uintptr_t, std::uint32_t) { kill_timer(h, 2); });
    set_timer(w, 2, 100, [&](Hwnd, MessageId, std::uintptr_t, std::uint32_t) { ++second; });
    clock.advance(100);
    run_until_idle();
    EXPECT_EQ(second, 0);
}

TEST_F(WindowTest, PostFromAnotherThreadArrivesInOrderAndWakesTheDriver)
{
    Hwnd w = recorder();
    std::atomic<int> wakeups{0};
    // The hook is called as posts arrive from the other thread. It is cleared before pumping, so
    // the count covers only the poster's posts.
    set_main_queue_wakeup([&] { ++wakeups; });
    std::thread poster([w] {
        for (WParam i = 0; i < 200; ++i)
            post_message(w, kStep, i, 0);
    });
    poster.join();
    set_main_queue_wakeup(nullptr);
    EXPECT_GT(wakeups.load(), 0);
    run_until_idle();
    ASSERT_EQ(seen.size(), 200u);
    // All 200 posts from one thread arrive in the order they were made.
    for (WParam i = 0; i < 200; ++i)
        EXPECT_EQ(seen[i].wparam, i);
}

TEST_F(WindowTest, SendFromAnotherThreadWaitsForTheMainThread)
{
    bool inside = false;
    Hwnd w = multiplier(inside, 2);
    std::atomic<LResult> answer{0};
    std::atomic<bool> timed_out_ok{true};
    // Nobody pumps the main queue yet: a zero time-out fails at once.
    std::thread([&] { timed_out_ok = send_message_timeout(w, WM_USER, 1, 0, SMTO_NORMAL, 0, nullptr); }).join();
    EXPECT_FALSE(timed_out_ok.load());
    // The sender blocks in send_message until the main loop below serves it, and posts WM_APP only
    // after it has its answer.
    std::thread sender([&] {
        answer = send_message(w, WM_USER, 21, 0);
        post_message(w, WM_APP, 0, 0);
    });
    Message m;
    // Stopping at WM_APP guarantees the send was already answered when answer is checked.
    while (get_message(m) && m.message != WM_APP)
        dispatch_message(m);
    sender.join();
    // wparam 21 times factor 2.
    EXPECT_EQ(answer.load(), 42);
    EXPECT_TRUE(inside);
}

// A thread that waits for its own send still answers what is sent to it meanwhile: the main thread sends to a
// loop thread's window whose handler sends back to the main window before it answers.
TEST_F(WindowTest, SendsBetweenTwoWaitingThreadsAreBothAnswered)
{
    bool main_in_send = false;
    Hwnd main_window = multiplier(main_in_send, 10);
    // Used as a one-shot signal: the main thread waits while it is still 0 until the loop thread
    // has created its window.
    std::atomic<Hwnd> far{0};
    std::thread loop([&] {
        // Gives this thread its own queue, so the window created next belongs to it and
        // get_message below serves it.
        attach_thread_queue();
        WindowSpec far_spec;
        far_spec.class_name = "Far";
        // Far answers by sending wp on to the main window and adding 1: 4 becomes 4 × 10 = 40,
        // then 41. The main thread is blocked in its own send at that moment, so this nested send
        // must be served during that wait.
        far = create_window(far_spec, [main_window](Hwnd, MessageId m, WParam wp, LParam) -> LResult {
            if (m != WM_USER)
                return 0;
            LResult back = -1;
            if (!send_message_timeout(main_window, WM_USER, wp, 0, SMTO_NORMAL, 2000, &back))
                return -1;
            return back + 1;
        });
        far.notify_all();
        Message m;
        while (get_message(m))
            dispatch_message(m);
    });
    far.wait(0);
    EXPECT_EQ(send_message(far, WM_USER, 4, 0), 41);
    EXPECT_TRUE(main_in_send) << "the send that came back is an inter-thread send";
    EXPECT_FALSE(in_send_message());
    // The loop thread ends when get_message returns false for this WM_QUIT.
    post_thread_message(window_thread(far), WM_QUIT, 0, 0);
    loop.join();
}

// A send that timed out never reaches the window afterwards: its parameters may point at the sender's stack.
TEST_F(WindowTest, ATimedOutSendIsWithdrawnBeforeTheReceiverGetsToIt)
{
    std::atomic<bool> busy{false};
    std::atomic<bool> release{false};
    std::atomic<int> late{0};
    std::atomic<Hwnd> far{0};
    std::thread loop([&] {
        attach_thread_queue();
        WindowSpec spec;
        spec.class_name = "Busy";
        // WM_APP holds the loop thread inside its handler until release is set, so the WM_USER
        // send below cannot be served while it waits.
        far = create_window(spec, [&](Hwnd, MessageId m, WParam, LParam) -> LResult {
            if (m == WM_APP) {
                busy = true;
                busy.notify_all();
                release.wait(false);
            } else if (m == WM_USER) {
                ++late;
            }
            return 0;
        });
        far.notify_all();
        Message m;
        while (get_message(m))
            dispatch_message(m);
    });
    far.wait(0);
    post_message(far, WM_APP, 0, 0);
    busy.wait(false);
    // The zero time-out fails while the receiver is held. After the release, late staying 0 shows
    // the withdrawn send was never dispatched.
    EXPECT_FALSE(send_message_timeout(far, WM_USER, 0, 0, SMTO_NORMAL, 0, nullptr));
    release = true;
    release.notify_all();
    post_thread_message(window_thread(far), WM_QUIT, 0, 0);
    loop.join();
    EXPECT_EQ(late.load(), 0);
}

TEST_F(WindowTest, ThreadWithItsOwnLoopGetsItsMessagesAndQuits)
{
    std::atomic<ThreadId> tid{0};
    std::vector<WParam> got;
    std::thread loop([&] {
        attach_thread_queue();
        // The id is published through tid, and the main thread waits on tid before it posts.
        tid = current_thread_id();
        tid.notify_all();
        Message m;
        // WM_QUIT ends the loop without being pushed, so got holds only 1 and 2.
        while (get_message(m))
            got.push_back(m.wparam);
    });
    tid.wait(0);
    post_thread_message(tid, WM_USER, 1, 0);
    post_thread_message(tid, WM_USER, 2, 0);
    post_thread_message(tid, WM_QUIT, 0, 0);
    loop.join();
    EXPECT_EQ(got, (std::vector<WParam>{1, 2}));
    EXPECT_EQ(run_until_idle(), 0u) << "the loop thread's messages never reach the main queue";
}

TEST_F(WindowTest, QuitForAnotherThreadNeverEndsTheMainLoop)
{
    ThreadId simulated = new_simulated_thread_id();
    std::vector<MessageId> got;
    // A simulated id has no loop of its own; its thread messages go to this handler when the main
    // queue is pumped.
    set_thread_message_handler(simulated, [&](const Message& m) { got.push_back(m.message); });
    // WM_QUIT for another thread arrives as an ordinary message and leaves quit_requested false.
    post_thread_message(simulated, WM_QUIT, 0, 0);
    run_until_idle();
    EXPECT_FALSE(quit_requested());
    EXPECT_EQ(got, std::vector<MessageId>{WM_QUIT}) << "it reaches the simulated thread as a message";

    // A loop thread that starts after its WM_QUIT was posted still ends.
    std::atomic<ThreadId> tid{0};
    std::atomic<bool> go{false};
    bool ended = false;
    // This thread never attaches a queue and calls get_message only after the post, so the WM_QUIT
    // must be held for it until then.
    std::thread loop([&] {
        tid = current_thread_id();
        tid.notify_all();
        go.wait(false);
        Message m;
        ended = !get_message(m);
    });
    tid.wait(0);
    post_thread_message(tid, WM_QUIT, 0, 0);
    go = true;
    go.notify_all();
    loop.join();
    EXPECT_TRUE(ended);
    EXPECT_FALSE(quit_requested());

    // Only a quit from the main thread sets the flag and the code 3 that quit_code returns.
    post_quit_message(3);
    EXPECT_TRUE(quit_requested());
    EXPECT_EQ(quit_code(), 3);
}

TEST_F(WindowTest, ThreadMessagesOfTheMainThreadReachItsHandler)
{
    std::vector<WParam> got;
    set_thread_message_handler(current_thread_id(), [&](const Message& m) { got.push_back(m.wparam); });
    post_thread_message(current_thread_id(), WM_USER + 5, 9, 0);
    // Handle 0 makes this a thread message to the posting thread, so it reaches the same handler
    // after 9.
    post_message(0, WM_USER + 5, 10, 0);
    run_until_idle();
    EXPECT_EQ(got, (std::vector<WParam>{9, 10}));
}

TEST_F(WindowTest, AHandlersExceptionStopsAtTheApplicationsHandler)
{
    std::vector<std::string> faults;
    set_exception_handler([&](const std::string& what) { faults.push_back(what); });
    WindowSpec spec;
    spec.class_name = "Main";
    // WM_USER throws a text and WM_USER + 1 throws an int, which reaches the exception handler as
    // "". WM_APP is recorded to show that dispatch went on after the throws.
    Hwnd w = create_window(spec, [&](Hwnd, MessageId m, WParam wp, LParam) -> LResult {
        if (m == WM_USER)
            throw std::runtime_error("handler " + std::to_string(wp));
        if (m == WM_USER + 1)
            throw 7;  // no text
        if (m == WM_APP)
            seen.push_back({m, wp});
        return 5;
    });
    set_thread_message_handler(current_thread_id(), [](const Message&) { throw std::runtime_error("thread"); });
    set_timer(w, 3, 10, [](Hwnd, MessageId, std::uintptr_t, std::uint32_t) { throw std::runtime_error("timer"); });

    post_message(w, WM_USER, 1, 0);
    post_message(w, WM_USER + 1, 0, 0);
    post_thread_message(current_thread_id(), WM_USER, 0, 0);
    post_message(w, WM_APP, 9, 0);
    clock.advance(10);
    // Starts at -1, so 0 proves the send was answered.
    std::atomic<LResult> answer{-1};
    // A sender on another thread gets its answer (0) instead of waiting for ever.
    std::thread sender([&] {
        answer = send_message(w, WM_USER, 2, 0);
        post_message(w, WM_APP + 1, 0, 0);
    });
    Message m;
    while (get_message(m) && m.message != WM_APP + 1)
        dispatch_message(m);
    sender.join();
    run_until_idle();
    kill_timer(w, 3);
    // The send whose handler threw ("handler 2") is answered with 0.
    EXPECT_EQ(answer.load(), 0);
    EXPECT_EQ(seen, (std::vector<Seen>{{WM_APP, 9}})) << "the loop went on";
    // The faults come from posts, a thread message, a timer and a cross-thread send whose relative
    // order the test does not fix, so they are sorted before comparing.
    std::sort(faults.begin(), faults.end());
    EXPECT_EQ(faults, (std::vector<std::string>{"", "handler 1", "handler 2", "thread", "timer"}));

    // Without a handler the exception reaches whoever pumps.
    set_exception_handler(nullptr);
    post_message(w, WM_USER, 3, 0);
    // With the handler cleared, the exception leaves run_until_idle.
    EXPECT_THROW(run_until_idle(), std::runtime_error);
}

TEST_F(WindowTest, FindWindowLooksAtTopLevelClassesWithoutCase)
{
    Hwnd main = recorder("Quillex");
    Hwnd child = recorder("GenericTraceFormClass", main);
    ASSERT_NE(child, 0u);
    // find_window's optional second argument is matched against this text.
    set_window_text(main, "Quillex Pro");
    EXPECT_EQ(find_window("quillex"), main);
    EXPECT_EQ(find_window("Quillex", "Quillex Pro"), main);
    EXPECT_EQ(find_window("Quillex", "Other"), 0u);
    EXPECT_EQ(find_window("GenericTraceFormClass"), 0u) << "child windows are not found";
    EXPECT_EQ(window_class(child), "GenericTraceFormClass");
    EXPECT_EQ(window_parent(child), main);
    EXPECT_EQ(window_thread(main), current_thread_id());
    EXPECT_EQ(window_process(main), current_process_id());
}

TEST_F(WindowTest, DestroyTellsChildrenAndDropsTheirMessagesAndTimers)
{
    Hwnd parent = recorder();
    std::vector<Hwnd> destroyed;
    WindowSpec spec;
    spec.class_name = "Child";
    spec.parent = parent;
    Hwnd child = create_window(spec, [&](Hwnd self, MessageId m, WParam, LParam) -> LResult {
        if (m == WM_DESTROY)
            destroyed.push_back(self);
        return 0;
    });
    // A message and a timer are left pending for the child, so the final count of 0 shows that
    // destroying the parent dropped both.
    post_message(child, kStep, 0, 0);
    set_timer(child, 1, 10);
    EXPECT_TRUE(destroy_window(parent));
    EXPECT_FALSE(is_window(child));
    EXPECT_EQ(destroyed, std::vector<Hwnd>{child});
    // The parent recorder sees only its own WM_DESTROY, with wparam 0.
    EXPECT_EQ(seen, (std::vector<Seen>{{WM_DESTROY, 0}}));
    clock.advance(100);
    EXPECT_EQ(run_until_idle(), 0u);
}

// A window may be destroyed again from its own WM_DESTROY (as when the handler deletes the widget that holds
// it): it is told once, and its messages still go.
TEST_F(WindowTest, DestroyAskedAgainFromWmDestroyTellsTheWindowOnce)
{
    int told = 0;
    bool again = true;
    WindowSpec spec;
    spec.class_name = "SelfDestroying";
    Hwnd w = create_window(spec, [&](Hwnd self, MessageId m, WParam, LParam) -> LResult {
        if (m == WM_DESTROY && ++told < 4)  // the bound only keeps a failing run from overflowing the stack
            again = destroy_window(self);
        return 0;
    });
    post_message(w, kStep, 0, 0);
    // The nested destroy_window from WM_DESTROY returns false and sends no second WM_DESTROY, so
    // told stays 1. The posted kStep is dropped as well.
    EXPECT_TRUE(destroy_window(w));
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(again);
    EXPECT_FALSE(is_window(w));
    EXPECT_EQ(run_until_idle(), 0u);
}

TEST_F(WindowTest, RegisteredClassMakesTheHandlerAndCanRefuseCreation)
{
    // A registered class supplies a factory that builds each new window's handler. A handler that
    // answers WM_CREATE with -1 makes create_window return 0.
    register_class("Refuser", [](Hwnd, const WindowSpec&) -> WindowProc {
        return [](Hwnd, MessageId m, WParam, LParam) -> LResult { return m == WM_CREATE ? -1 : 0; };
    });
    int made = 0;
    register_class("Maker", [&](Hwnd, const WindowSpec& spec) -> WindowProc {
        ++made;
        // The factory reads create_param as an int*, so the spec must point at a live int during
        // create_window. Base 100 plus wparam 5 gives 105.
        int base = *static_cast<int*>(spec.create_param);
        return [base](Hwnd, MessageId, WParam w, LParam) -> LResult { return base + static_cast<LResult>(w); };
    });
    WindowSpec spec;
    spec.class_name = "Refuser";
    EXPECT_EQ(create_window(spec), 0u);
    int base = 100;
    // "MAKER" finds the class registered as "Maker", so class names are matched in any case.
    spec.class_name = "MAKER";
    spec.create_param = &base;
    Hwnd w = create_window(spec);
    ASSERT_NE(w, 0u);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(send_message(w, WM_USER, 5, 0), 105);
    spec.class_name = "Unknown";
    EXPECT_EQ(create_window(spec), 0u);
    unregister_class("Refuser");
    unregister_class("Maker");
}

TEST_F(WindowTest, ShowWindowKeepsStateAndTellsTheWindow)
{
    Hwnd w = recorder();
    // show_window returns false here, while the window is still hidden, and true at SW_HIDE, while
    // it is shown.
    EXPECT_FALSE(show_window(w, SW_SHOW));
    EXPECT_TRUE(is_window_visible(w));
    show_window(w, SW_MINIMIZE);
    EXPECT_TRUE(is_iconic(w));
    show_window(w, SW_SHOWMAXIMIZED);
    EXPECT_TRUE(is_zoomed(w));
    EXPECT_FALSE(is_iconic(w));
    show_window(w, SW_RESTORE);
    EXPECT_FALSE(is_zoomed(w));
    EXPECT_TRUE(show_window(w, SW_HIDE));
    EXPECT_FALSE(is_window_visible(w));
    // WM_SHOWWINDOW carries 1 when the window is shown and 0 when it is hidden.
    EXPECT_EQ(seen.front(), (Seen{WM_SHOWWINDOW, 1}));
    EXPECT_EQ(seen.back(), (Seen{WM_SHOWWINDOW, 0}));
}

TEST_F(WindowTest, PumpWithoutDriverHandlesWhatIsWaiting)
{
    Hwnd w = recorder();
    post_message(w, kStep, 1, 0);
    // Handles what is already queued even though no wakeup hook is set.
    pump_messages();
    EXPECT_EQ(seen.size(), 1u);
}

TEST(WordPacking, HighAndLowWords)
{
    // The low word holds 0x1234 and the high word 28. hiword of make_lparam(5, 0xFFFF) keeps all
    // 16 bits.
    WParam w = make_wparam(0x1234, 28);
    EXPECT_EQ(loword(w), 0x1234);
    EXPECT_EQ(hiword(w), 28);
    EXPECT_EQ(hiword(make_lparam(5, 0xFFFF)), 0xFFFF);
}

}  // namespace
