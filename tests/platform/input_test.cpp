/*
 * Exercises the simulated desktop's low-level input. The latest hook runs first, and the hook
 * results decide whether the client gets a key. Sent and hardware events reach hooks with their
 * flags and extra info, and only when the main thread pumps. A hook may reinstall itself inside
 * its callback. A mouse hook runs on the thread that installed it. Key state is kept per thread
 * and shared by attached threads. Swallowed keys change no state, and injected install failures
 * surface as failed calls.
 */
#include "desktop_fixture.h"

#include "platform/desktop/simulated_client.h"
#include "platform/input/input.h"
#include "platform/input/keyboard_state.h"

#include <thread>

namespace {

using Input = DesktopTest;

TEST_F(Input, HookResultsDecideWhoSeesTheKey)
{
    // The earlier hook is "first", the later one "second"; the later one is called first.
    struct Case {
        const char* name;
        int second;  // 1 swallow, 0 pass, -1 call the next hook
        int first;
        bool first_called;
        bool client_gets_it;
    } cases[] = {
        {"second swallows", 1, 0, false, false},
        {"second passes without the first", 0, 1, false, true},
        {"second hands on, first swallows", -1, 1, true, false},
        {"second hands on, first passes", -1, 0, true, true},
        {"second hands on, first hands on", -1, -1, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts on a fresh desktop so the previous case's two hooks are gone.
        plat::reset_desktop();
        plat::SimulatedClient client;
        client.activate();
        bool first_called = false;
        // A value of 0 or more is returned as the hook's result without calling further: 1
        // swallows the key, 0 lets it through. A negative value hands on to the next hook. When
        // both hand on, the key runs off the chain's end to the client.
        auto answer = [](int how, int code, plat::WParam m, const plat::KeyboardEvent* e) -> plat::LResult {
            return how >= 0 ? how : plat::call_next_keyboard_hook(code, m, e);
        };
        plat::set_keyboard_hook([&](int code, plat::WParam m, const plat::KeyboardEvent* e) {
            first_called = true;
            return answer(c.first, code, m, e);
        });
        plat::set_keyboard_hook([&](int code, plat::WParam m, const plat::KeyboardEvent* e) {
            return answer(c.second, code, m, e);
        });
        plat::hardware::press('Q');
        pump();
        EXPECT_EQ(first_called, c.first_called);
        EXPECT_EQ(client.text(), c.client_gets_it ? "q" : "");
    }
}

TEST_F(Input, InjectedEventsReachTheHookWithTheirMarksBeforeTheClient)
{
    plat::SimulatedClient client;
    client.activate();
    std::vector<std::string> log;
    plat::set_keyboard_hook([&](int code, plat::WParam message, const plat::KeyboardEvent* e) {
        log.push_back("hook " + std::to_string(e->vk) + " extra " + std::to_string(e->extra_info) +
                      ((e->flags & plat::LLKHF_INJECTED) ? " injected" : "") + " client '" + client.text() + "'");
        return plat::call_next_keyboard_hook(code, message, e);
    });
    // The first pair carries key()'s default extra info (1964 in the log). The second pair
    // overrides it with 1940. Only sent events have LLKHF_INJECTED; the hardware X has extra 0.
    plat::send_input({key('H', false), key('H', true), key('I', false, 1940), key('I', true, 1940)});
    plat::hardware::press('X');
    EXPECT_TRUE(log.empty()) << "nothing happens before the main thread pumps";
    pump();
    // The client text is still empty at all six hook calls, so every event passes the hook before
    // the client types anything.
    const std::vector<std::string> expected{
        "hook 72 extra 1964 injected client ''", "hook 72 extra 1964 injected client ''",
        "hook 73 extra 1940 injected client ''", "hook 73 extra 1940 injected client ''",
        "hook 88 extra 0 client ''",            "hook 88 extra 0 client ''",
    };
    EXPECT_EQ(log, expected);
    EXPECT_EQ(client.text(), "hix");
}

TEST_F(Input, AHookCanReinstallItselfFromItsOwnCallback)
{
    plat::SimulatedClient client;
    client.activate();
    int older_calls = 0;
    plat::set_keyboard_hook([&](int code, plat::WParam m, const plat::KeyboardEvent* e) {
        ++older_calls;
        return plat::call_next_keyboard_hook(code, m, e);
    });
    plat::HookHandle mine = 0;
    int my_calls = 0;
    // A std::function captured by reference lets the lambda register itself again. The old handle
    // is unhooked first, so each event meets one copy.
    std::function<plat::LResult(int, plat::WParam, const plat::KeyboardEvent*)> proc;
    proc = [&](int code, plat::WParam m, const plat::KeyboardEvent* e) {
        ++my_calls;
        plat::unhook(mine);
        mine = plat::set_keyboard_hook(proc);
        return plat::call_next_keyboard_hook(code, m, e);
    };
    mine = plat::set_keyboard_hook(proc);
    plat::hardware::type("ab");
    pump();
    // Two keys give four events: once down and once up each. The older hook also sees all four.
    EXPECT_EQ(my_calls, 4) << "once per event, never twice";
    EXPECT_EQ(older_calls, 4);
    EXPECT_EQ(client.text(), "ab");
}

TEST_F(Input, MouseHookRunsOnTheThreadThatInstalledIt)
{
    RecordingWindow target("Target", 0, plat::Rect{0, 0, 100, 100});
    std::thread::id hook_thread_seen;
    plat::Point seen_point{};
    std::atomic<plat::ThreadId> hook_thread{0};
    std::atomic<bool> installed{false};
    // Installs the hook on its own thread and pumps there until WM_QUIT. The main thread waits on
    // installed before sending clicks.
    std::thread mouse_thread([&] {
        hook_thread = plat::current_thread_id();
        const auto h = plat::set_mouse_hook([&](int code, plat::WParam m, const plat::MouseEvent* e) {
            hook_thread_seen = std::this_thread::get_id();
            seen_point = e->pt;
            // Swallows the right press, so the target never gets WM_RBUTTONDOWN. The point is
            // still recorded: (31,41).
            return m == plat::WM_RBUTTONDOWN ? 1 : plat::call_next_mouse_hook(code, m, e);
        });
        installed = h != 0;
        installed.notify_all();
        plat::Message msg;
        while (plat::get_message(msg))
            plat::dispatch_message(msg);
        plat::unhook(h);
    });
    installed.wait(false);
    const std::thread::id mouse_thread_id = mouse_thread.get_id();
    ASSERT_TRUE(installed);
    plat::hardware::click(plat::hardware::Button::left, {30, 40});
    plat::hardware::mouse_down(plat::hardware::Button::right, {31, 41});
    pump();
    // WM_QUIT ends get_message, letting the thread unhook and exit before join.
    plat::post_thread_message(hook_thread, plat::WM_QUIT, 0, 0);
    mouse_thread.join();
    EXPECT_EQ(hook_thread_seen, mouse_thread_id);
    EXPECT_EQ(seen_point, (plat::Point{31, 41}));
    ASSERT_EQ(target.with(plat::WM_LBUTTONDOWN).size(), 1u);
    EXPECT_EQ(target.with(plat::WM_LBUTTONDOWN)[0].lparam, plat::make_lparam(30, 40));
    EXPECT_TRUE(target.with(plat::WM_RBUTTONDOWN).empty()) << "the hook swallowed it";
    // The swallowed press at (31,41) did not move the cursor from where the left click left it.
    EXPECT_EQ(plat::cursor_pos(), (plat::Point{30, 40}));
}

TEST_F(Input, KeyStatesFollowDeliveryAndAttachedThreadsShareOne)
{
    plat::SimulatedClient client;
    client.activate();
    const plat::ThreadId me = plat::current_thread_id();
    plat::hardware::key_down(plat::kVkShift);
    pump();
    // Async state sees Shift as down, generic and left key alike. This thread's own state stays 0
    // because the key went to the client's thread, which has 0x80 set.
    EXPECT_LT(plat::get_async_key_state(plat::kVkShift), 0);
    EXPECT_LT(plat::get_async_key_state(plat::kVkLeftShift), 0);
    EXPECT_EQ(plat::get_key_state(plat::kVkShift), 0) << "this thread got no key";
    EXPECT_TRUE(plat::thread_key_state(client.thread())[plat::kVkShift] & 0x80);

    // While attached, this thread reads the client's state and writes to it, as clearing Shift
    // here shows.
    ASSERT_TRUE(plat::attach_thread_input(me, client.thread(), true));
    EXPECT_LT(plat::get_key_state(plat::kVkShift), 0) << "attached: the client's state is ours";
    std::uint8_t state[256];
    plat::get_keyboard_state(state);
    state[plat::kVkShift] = 0;
    plat::set_keyboard_state(state);
    EXPECT_FALSE(plat::thread_key_state(client.thread())[plat::kVkShift] & 0x80);
    ASSERT_TRUE(plat::attach_thread_input(me, client.thread(), false));
    plat::hardware::press(plat::kVkCapsLock);
    pump();
    EXPECT_EQ(plat::get_key_state(plat::kVkCapsLock), 0) << "detached again";
    // A full press toggles CapsLock's low bit (0x01) and leaves the held bit 0x80 clear. The
    // detached thread sees nothing.
    EXPECT_EQ(plat::thread_key_state(client.thread())[plat::kVkCapsLock], 0x01) << "toggled, not held";

    plat::set_attach_thread_input_fails(true);
    EXPECT_FALSE(plat::attach_thread_input(me, client.thread(), true));
    // Under the forced failure attaching fails, including a thread to itself.
    EXPECT_FALSE(plat::attach_thread_input(me, me, true));
}

TEST_F(Input, SwallowedKeysChangeNoState)
{
    plat::SimulatedClient client;
    client.activate();
    // A hook returning 1 swallows Control, so neither async state nor the client thread records
    // it.
    const auto h = plat::set_keyboard_hook([](int, plat::WParam, const plat::KeyboardEvent*) { return 1; });
    plat::hardware::key_down(plat::kVkControl);
    pump();
    EXPECT_EQ(plat::get_async_key_state(plat::kVkControl), 0);
    EXPECT_EQ(plat::thread_key_state(client.thread())[plat::kVkControl], 0);
    plat::unhook(h);
    plat::set_hook_install_fails(plat::HookKind::keyboard, true);
    // With keyboard hook installs forced to fail, set_keyboard_hook hands back the 0 handle.
    EXPECT_EQ(plat::set_keyboard_hook([](int, plat::WParam, const plat::KeyboardEvent*) { return 0; }), 0u);
}

}  // namespace
