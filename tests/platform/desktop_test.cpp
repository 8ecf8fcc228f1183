/*
 * Checks the simulated desktop: made-up processes and threads beside real ones, window event hooks
 * whose events wait until the main thread pumps, the ending of threads and processes, hit testing
 * by z-order, and a reset of the window layer alone. Each test starts from the fixture's empty
 * desktop.
 */
#include "desktop_fixture.h"

#include "platform/ipc/events.h"

#include <thread>
#include <unistd.h>

namespace {

using Desktop = DesktopTest;

struct Event {
    std::uint32_t event;
    plat::Hwnd hwnd;
    // The defaulted comparison lets whole lists of events be compared.
    bool operator==(const Event&) const = default;
};

TEST_F(Desktop, ProcessesAnswerTheirExecutablesAndRealOnesComeFromProc)
{
    const plat::ProcessId pid = plat::create_process("C:\\Windows\\notepad.exe");
    EXPECT_EQ(plat::process_exe_path(pid), "C:\\Windows\\notepad.exe");
    const plat::ThreadId tid = plat::create_thread(pid);
    EXPECT_EQ(plat::thread_process(tid), pid);

    // Real ids are looked up from the running system: the test's own pid gives its executable
    // path, and its thread id maps back to that pid.
    const std::string own = plat::process_exe_path(static_cast<plat::ProcessId>(getpid()));
    EXPECT_NE(own.find("test_platform"), std::string::npos) << own;
    EXPECT_EQ(plat::thread_process(static_cast<plat::ThreadId>(gettid())), static_cast<plat::ProcessId>(getpid()));
    EXPECT_EQ(plat::process_exe_path(0), "");
    EXPECT_EQ(plat::open_thread(static_cast<plat::ThreadId>(gettid())), nullptr) << "real threads are not watched";
}

TEST_F(Desktop, WindowEventsArriveOnTheMainThreadWhenItPumps)
{
    std::vector<Event> seen;
    // One hook covers the range of event ids from foreground to minimize end.
    plat::set_win_event_hook(plat::EVENT_SYSTEM_FOREGROUND, plat::EVENT_SYSTEM_MINIMIZEEND,
                             [&](plat::WinEventHook, std::uint32_t e, plat::Hwnd h, std::int32_t, std::int32_t,
                                 plat::ThreadId, std::uint32_t) { seen.push_back({e, h}); });
    auto editor = plat::create_program_window({});
    plat::ProgramSpec word_spec;
    word_spec.exe_path = "C:\\Office\\WINWORD.EXE";
    word_spec.top_class = "OpusApp";
    auto word = plat::create_program_window(word_spec);

    plat::set_foreground_window(editor.focus);
    // Events queue until pump() runs them on the main thread.
    EXPECT_TRUE(seen.empty()) << "delivered only when the main thread pumps";
    pump();
    EXPECT_EQ(seen, (std::vector<Event>{{plat::EVENT_SYSTEM_FOREGROUND, editor.top}}));
    EXPECT_EQ(plat::foreground_window(), editor.top);
    EXPECT_EQ(plat::focus_window(), editor.focus);

    seen.clear();
    plat::user_minimize(word.top);
    plat::user_restore(word.top);
    plat::user_move_window(word.top, plat::Rect{0, 0, 500, 400});
    plat::user_maximize(editor.top);
    pump();
    // Restoring word also brings it to the front, so a foreground event falls between the minimize
    // and move events; maximizing editor adds nothing here.
    const std::vector<Event> expected{
        {plat::EVENT_SYSTEM_MINIMIZESTART, word.top},
        {plat::EVENT_SYSTEM_MINIMIZEEND, word.top},
        {plat::EVENT_SYSTEM_FOREGROUND, word.top},
        {plat::EVENT_SYSTEM_MOVESIZESTART, word.top},
        {plat::EVENT_SYSTEM_MOVESIZEEND, word.top},
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(plat::focus_window(), word.focus);
    // Focus moves to word, yet editor's thread keeps its own focus window.
    EXPECT_EQ(plat::thread_focus_window(editor.thread), editor.focus) << "each thread keeps its focus";
}

TEST_F(Desktop, SkipOwnThreadAndUnhookedHooksGetNothing)
{
    std::vector<Event> seen;
    auto record = [&](plat::WinEventHook, std::uint32_t e, plat::Hwnd h, std::int32_t, std::int32_t, plat::ThreadId,
                      std::uint32_t) { seen.push_back({e, h}); };
    // Skips events from this thread's own windows, so moving own is not reported.
    plat::set_win_event_hook(plat::EVENT_SYSTEM_MOVESIZEEND, plat::EVENT_SYSTEM_MOVESIZEEND, record,
                             plat::WINEVENT_SKIPOWNTHREAD);
    const auto gone = plat::set_win_event_hook(plat::EVENT_SYSTEM_FOREGROUND, plat::EVENT_SYSTEM_FOREGROUND, record);
    RecordingWindow own;
    auto other = plat::create_program_window({});
    plat::user_move_window(own.hwnd, plat::Rect{0, 0, 10, 10});
    plat::user_move_window(other.top, plat::Rect{0, 0, 10, 10});
    plat::set_foreground_window(other.top);
    // Unhooked before the pump, so its queued foreground event is dropped even though the change
    // came first.
    EXPECT_TRUE(plat::unhook_win_event(gone));
    pump();
    EXPECT_EQ(seen, (std::vector<Event>{{plat::EVENT_SYSTEM_MOVESIZEEND, other.top}}));
}

TEST_F(Desktop, EndingAThreadClosesItsWindowsAndWakesItsWatcher)
{
    auto client = plat::create_program_window({});
    auto watched = plat::open_thread(client.thread);
    ASSERT_TRUE(watched);
    auto stop = plat::create_event("QxTest.Monitor.Stop");
    // Starts outside the indices wait_any returns, so a result of 1 can only mean the watched
    // thread, not stop.
    int woke = -3;
    std::thread monitor([&] { woke = plat::wait_any({stop, watched}); });
    plat::end_thread(client.thread);
    monitor.join();
    EXPECT_EQ(woke, 1);
    EXPECT_FALSE(plat::is_window(client.top));
    EXPECT_FALSE(plat::is_window(client.focus));
    EXPECT_FALSE(plat::thread_alive(client.thread));
    EXPECT_EQ(plat::open_thread(client.thread), nullptr);

    auto other = plat::create_program_window({});
    const plat::ThreadId second = plat::create_thread(other.process);
    // Ending a process ends every one of its threads, including one created after its window.
    plat::end_process(other.process);
    EXPECT_FALSE(plat::thread_alive(other.thread));
    EXPECT_FALSE(plat::thread_alive(second));
    EXPECT_FALSE(plat::is_window(other.top));
}

TEST_F(Desktop, WindowFromPointFollowsZOrderAndChildren)
{
    plat::ProgramSpec back;
    back.rect = plat::Rect{0, 0, 400, 300};
    auto behind = plat::create_program_window(back);
    plat::ProgramSpec front;
    front.rect = plat::Rect{100, 100, 300, 200};
    // With no focus child, a point over the front window hits its top window itself.
    front.focus_class.clear();
    auto above = plat::create_program_window(front);
    RecordingWindow child("Button", above.top, plat::Rect{10, 10, 50, 30});

    EXPECT_EQ(plat::window_from_point({120, 115}), child.hwnd);
    // The child sits at 10,10 inside above, which starts at 100,100, so screen point 120,115 is
    // 10,5 in the child.
    EXPECT_EQ(plat::screen_to_client(child.hwnd, {120, 115}), (plat::Point{10, 5}));
    EXPECT_EQ(plat::window_from_point({200, 150}), above.top);
    EXPECT_EQ(plat::window_from_point({50, 50}), behind.focus);
    plat::set_foreground_window(behind.top);
    // Bringing behind to the front puts it over above at the same point.
    EXPECT_EQ(plat::window_from_point({200, 150}), behind.focus);
    plat::user_minimize(behind.top);
    // A minimized window is hit by nothing, so 0 comes back.
    EXPECT_EQ(plat::window_from_point({50, 50}), 0u);
}

TEST_F(Desktop, ABareWindowLayerResetIsNoticed)
{
    auto client = plat::create_program_window({});
    plat::set_foreground_window(client.top);
    plat::reset_window_system();
    EXPECT_EQ(plat::foreground_window(), 0u);
    int calls = 0;
    plat::post_to_main_thread([&] { ++calls; });
    pump();
    // The main-thread queue still runs a posted call exactly once after the reset.
    EXPECT_EQ(calls, 1);
}

}  // namespace
