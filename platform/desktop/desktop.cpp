/*
 * Holds the process-wide Desktop record and keeps it ready. A hidden window on the main thread
 * runs calls posted from any thread. A window observer keeps the top-level z-order, the minimized
 * set, foreground, focus and each thread's focus and active windows in step with window events.
 * Win-event hooks and desktop listeners are stored in the record. fire queues each matching hook
 * onto the main thread, and tell_listeners calls listeners with no lock held. Entry points that
 * need the hidden window go through ready(), which rebuilds it when it is gone; reset_desktop
 * clears everything and rebuilds.
 */
#include "platform/desktop/desktop_state.h"

#include "platform/input/input.h"
#include "platform/input/keyboard_state.h"
#include "platform/window/clock.h"

#include <algorithm>

namespace plat {
namespace {

// A private message whose wparam carries the id of a call queued in d.calls.
constexpr MessageId kMainCallMessage = WM_USER + 0x3F0;

void on_window_change(Hwnd hwnd, WindowChange change);

void tell_listeners(DesktopChange change, Hwnd hwnd, int value);

}  // namespace

namespace detail {

Desktop& desktop()
{
    // Never destroyed: other threads and the stand-in libraries may still reach it while the process exits.
    static Desktop* d = new Desktop;
    return *d;
}

Desktop& ready()
{
    Desktop& d = desktop();
    // init_mutex makes a rebuild happen once at a time. d.mutex is held only in short spans, never
    // across add_window_observer or create_window, since on_window_change takes d.mutex itself.
    std::lock_guard init(d.init_mutex);
    Hwnd internal = 0;
    {
        std::lock_guard lock(d.mutex);
        internal = d.internal;
    }
    // Fast path: the hidden window still exists, so nothing is rebuilt.
    if (internal && is_window(internal))
        return d;
    {
        std::lock_guard lock(d.mutex);
        // The main thread is fixed by the first ready() that builds; reset_desktop sets it anew.
        if (d.main_thread == 0) {
            d.main_thread = current_thread_id();
            d.main_os_thread = std::this_thread::get_id();
        }
        // A rebuild drops the z-order, focus state and pending calls, because the window that
        // would have delivered those calls is gone.
        d.z.clear();
        d.minimized.clear();
        d.foreground = 0;
        d.focus = 0;
        d.calls.clear();
        for (auto& [t, r] : d.threads) {
            r.focus = 0;
            r.active = 0;
        }
        // The old observer is removed so that on_window_change is never registered twice.
        if (d.observer)
            remove_window_observer(d.observer);
    }
    const int observer = add_window_observer(on_window_change);
    set_cursor_source([] { return cursor_pos(); });
    WindowSpec spec;
    spec.class_name = "QxDesktopCalls";
    spec.thread = d.main_thread;
    // The call is moved out under the lock and run without it, so a call may post more calls or
    // take d.mutex. An unknown id is ignored.
    internal = create_window(spec, [](Hwnd, MessageId message, WParam wparam, LParam) -> LResult {
        if (message != kMainCallMessage)
            return 0;
        std::function<void()> call;
        {
            Desktop& dd = desktop();
            std::lock_guard lock(dd.mutex);
            auto it = dd.calls.find(wparam);
            if (it == dd.calls.end())
                return 0;
            call = std::move(it->second);
            dd.calls.erase(it);
        }
        call();
        return 0;
    });
    std::lock_guard lock(d.mutex);
    d.observer = observer;
    d.internal = internal;
    // While the window is being created, d.internal still holds the old value, so the observer may
    // have put the new window into z; it is taken out here.
    d.z.erase(std::remove(d.z.begin(), d.z.end(), internal), d.z.end());
    return d;
}

ThreadRecord& thread_record(Desktop& d, ThreadId thread, Hwnd hint)
{
    auto it = d.threads.find(thread);
    if (it != d.threads.end())
        return it->second;
    ThreadRecord r;
    // A thread first seen without a hint window gets process 0.
    r.process = hint ? window_process(hint) : 0;
    return d.threads.emplace(thread, r).first->second;
}

void fire(std::uint32_t event, Hwnd hwnd)
{
    Desktop& d = desktop();
    const ThreadId thread = window_thread(hwnd);
    const ProcessId process = window_process(hwnd);
    const std::uint32_t time = tick_count();
    // Matching hooks are copied under the lock and posted after it is released. The
    // skip-own-thread flag compares the window's thread with the thread that set the hook.
    std::vector<HookRecord> due;
    {
        std::lock_guard lock(d.mutex);
        for (const auto& h : d.hooks) {
            if (event < h.event_min || event > h.event_max)
                continue;
            if ((h.flags & WINEVENT_SKIPOWNTHREAD) && thread == h.thread)
                continue;
            if ((h.flags & WINEVENT_SKIPOWNPROCESS) && process == current_process_id())
                continue;
            due.push_back(h);
        }
    }
    for (const auto& h : due) {
        // Delivery happens later on the main thread and is dropped when the hook was unhooked
        // meanwhile. The shared proc stays valid even after the record is erased.
        post_to_main_thread([id = h.id, proc = h.proc, event, hwnd, thread, time] {
            {
                Desktop& dd = desktop();
                std::lock_guard lock(dd.mutex);
                const bool hooked = std::any_of(dd.hooks.begin(), dd.hooks.end(),
                                                [&](const HookRecord& r) { return r.id == id; });
                if (!hooked)
                    return;
            }
            (*proc)(id, event, hwnd, 0, 0, thread, time);
        });
    }
}

void focus_moved(Hwnd hwnd)
{
    fire(EVENT_OBJECT_FOCUS, hwnd);
    tell_listeners(DesktopChange::focus, hwnd, 0);
}

}  // namespace detail

namespace {

using detail::Desktop;
using detail::desktop;
using detail::fire;
using detail::HookRecord;
using detail::ready;

void tell_listeners(DesktopChange change, Hwnd hwnd, int value)
{
    // Listeners are copied and called unlocked, so a listener may add or remove listeners.
    std::vector<DesktopListener> listeners;
    {
        Desktop& d = desktop();
        std::lock_guard lock(d.mutex);
        for (auto& [id, l] : d.listeners)
            listeners.push_back(l);
    }
    for (auto& l : listeners)
        l(change, hwnd, value);
}

void on_window_change(Hwnd hwnd, WindowChange change)
{
    Desktop& d = desktop();
    // A destroyed window skips the parent check; other changes count only for top-level windows.
    const bool top_level = change == WindowChange::destroyed || window_parent(hwnd) == 0;
    if (!top_level)
        return;
    bool was_minimized = false;
    {
        std::lock_guard lock(d.mutex);
        switch (change) {
        case WindowChange::created:
            // A new top-level window goes to the front of z.
            if (hwnd != d.internal)
                d.z.insert(d.z.begin(), hwnd);
            return;
        case WindowChange::destroyed:
            d.z.erase(std::remove(d.z.begin(), d.z.end(), hwnd), d.z.end());
            d.minimized.erase(hwnd);
            if (d.foreground == hwnd)
                d.foreground = 0;
            if (d.focus == hwnd)
                d.focus = 0;
            for (auto& [t, r] : d.threads) {
                if (r.focus == hwnd)
                    r.focus = 0;
                if (r.active == hwnd)
                    r.active = 0;
            }
            return;
        case WindowChange::minimized:
            d.minimized.insert(hwnd);
            break;
        case WindowChange::maximized:
        case WindowChange::restored:
            // MINIMIZEEND fires only for a window that was minimized. Maximizing a normal window
            // gives just show_command with SW_MAXIMIZE.
            was_minimized = d.minimized.erase(hwnd) > 0;
            break;
        default:
            return;
        }
    }
    if (change == WindowChange::minimized) {
        fire(EVENT_SYSTEM_MINIMIZESTART, hwnd);
        tell_listeners(DesktopChange::show_command, hwnd, SW_MINIMIZE);
        return;
    }
    if (was_minimized)
        fire(EVENT_SYSTEM_MINIMIZEEND, hwnd);
    tell_listeners(DesktopChange::show_command, hwnd, change == WindowChange::maximized ? SW_MAXIMIZE : SW_RESTORE);
}

}  // namespace

WinEventHook set_win_event_hook(std::uint32_t event_min, std::uint32_t event_max, WinEventProc proc,
                                std::uint32_t flags)
{
    // ready() runs before the arguments are checked, so even a refused hook builds the desktop;
    // the answer is 0 for no proc or for event_min above event_max.
    Desktop& d = ready();
    if (!proc || event_min > event_max)
        return 0;
    std::lock_guard lock(d.mutex);
    HookRecord r;
    r.id = d.next_hook++;
    r.event_min = event_min;
    r.event_max = event_max;
    r.proc = std::make_shared<WinEventProc>(std::move(proc));
    r.flags = flags;
    // The registering thread is recorded for WINEVENT_SKIPOWNTHREAD.
    r.thread = current_thread_id();
    d.hooks.push_back(r);
    return r.id;
}

bool unhook_win_event(WinEventHook hook)
{
    Desktop& d = desktop();
    std::lock_guard lock(d.mutex);
    const auto before = d.hooks.size();
    std::erase_if(d.hooks, [&](const HookRecord& r) { return r.id == hook; });
    // True only when a hook with that id was removed.
    return d.hooks.size() != before;
}

int add_desktop_listener(DesktopListener listener)
{
    Desktop& d = ready();
    std::lock_guard lock(d.mutex);
    const int id = d.next_listener++;
    d.listeners[id] = std::move(listener);
    return id;
}

void remove_desktop_listener(int id)
{
    Desktop& d = desktop();
    std::lock_guard lock(d.mutex);
    d.listeners.erase(id);
}

void post_to_main_thread(std::function<void()> call)
{
    Desktop& d = ready();
    std::uintptr_t id = 0;
    Hwnd internal = 0;
    {
        std::lock_guard lock(d.mutex);
        id = d.next_call++;
        d.calls[id] = std::move(call);
        internal = d.internal;
    }
    // The message is posted outside the lock; the window procedure looks up the id and runs the
    // call.
    post_message(internal, kMainCallMessage, id, 0);
}

void set_desktop_driver(DesktopDriver* driver)
{
    Desktop& d = desktop();
    std::lock_guard lock(d.mutex);
    d.driver = driver;
}

DesktopDriver* desktop_driver()
{
    Desktop& d = desktop();
    std::lock_guard lock(d.mutex);
    return d.driver;
}

ThreadId main_thread_id()
{
    Desktop& d = ready();
    std::lock_guard lock(d.mutex);
    return d.main_thread;
}

bool on_main_thread()
{
    Desktop& d = ready();
    std::lock_guard lock(d.mutex);
    return d.main_os_thread == std::this_thread::get_id();
}

void reset_desktop()
{
    reset_window_system();
    reset_key_states();
    detail::reset_input();
    Desktop& d = desktop();
    {
        std::lock_guard init(d.init_mutex);
        std::lock_guard lock(d.mutex);
        d.processes.clear();
        d.threads.clear();
        d.hooks.clear();
        d.listeners.clear();
        // One primary monitor 1920 by 1080 with a work area 1920 by 1040; the next monitor id is
        // 2.
        d.monitors = {{1, MonitorInfo{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true}}};
        d.next_monitor = 2;
        d.cursor = Point{};
        d.main_thread = current_thread_id();
        d.main_os_thread = std::this_thread::get_id();
        d.internal = 0;
        d.observer = 0;  // the window layer's reset dropped it
        d.driver = nullptr;
    }
    // Rebuilds the hidden window and the observer at once, on the thread that reset.
    ready();
}

}  // namespace plat
