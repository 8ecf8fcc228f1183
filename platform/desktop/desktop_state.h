#pragma once
// Inside the desktop layer only: its one state object and the helpers that desktop.cpp (state, window events,
// listeners, calls on the main thread), desktop_programs.cpp (processes and threads) and desktop_windows.cpp
// (foreground, focus, z-order, screen) share.
#include "platform/desktop/desktop.h"
#include "platform/desktop/desktop_driver.h"

#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace plat::detail {

struct ThreadRecord {
    ProcessId process = 0;
    std::shared_ptr<Event> ended;  // null for real threads
    bool alive = true;
    Hwnd focus = 0;
    Hwnd active = 0;
};

struct HookRecord {
    WinEventHook id = 0;
    std::uint32_t event_min = 0;
    std::uint32_t event_max = 0;
    std::shared_ptr<WinEventProc> proc;
    std::uint32_t flags = 0;
    ThreadId thread = 0;
};

struct Desktop {
    std::mutex mutex;
    std::recursive_mutex init_mutex;
    std::map<ProcessId, std::string> processes;
    std::map<ThreadId, ThreadRecord> threads;
    Hwnd foreground = 0;
    Hwnd focus = 0;
    std::vector<Hwnd> z;  // top-level windows, front first
    std::set<Hwnd> minimized;
    std::vector<HookRecord> hooks;
    WinEventHook next_hook = 1;
    std::map<int, DesktopListener> listeners;
    int next_listener = 1;
    // Monitors, the primary one first; never empty.
    std::vector<std::pair<Hmonitor, MonitorInfo>> monitors{{1, MonitorInfo{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true}}};
    Hmonitor next_monitor = 2;
    Point cursor{};
    ThreadId main_thread = 0;
    std::thread::id main_os_thread;
    Hwnd internal = 0;
    int observer = 0;
    std::map<std::uintptr_t, std::function<void()>> calls;
    DesktopDriver* driver = nullptr;
    std::uintptr_t next_call = 1;
};

Desktop& desktop();
// The desktop, after making sure it watches the window layer and has its call window; after a reset of the
// window layer (which drops both) it starts again with no windows.
Desktop& ready();
ThreadRecord& thread_record(Desktop& d, ThreadId thread, Hwnd hint = 0);
// Queues a window event for the hooks that want it.
void fire(std::uint32_t event, Hwnd hwnd);
// The desktop's focus moved: the focus event and the listeners.
void focus_moved(Hwnd hwnd);

}  // namespace plat::detail
