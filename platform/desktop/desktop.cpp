#include "platform/desktop/desktop.h"

#include "platform/input/input.h"
#include "platform/input/keyboard_state.h"
#include "platform/window/clock.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <unistd.h>
#include <vector>

namespace plat {
namespace {

constexpr MessageId kMainCallMessage = WM_USER + 0x3F0;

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
    Rect screen{0, 0, 1920, 1080};
    Rect work{0, 0, 1920, 1040};
    Point cursor{};
    ThreadId main_thread = 0;
    std::thread::id main_os_thread;
    Hwnd internal = 0;
    int observer = 0;
    std::map<std::uintptr_t, std::function<void()>> calls;
    std::uintptr_t next_call = 1;
};

Desktop& desktop()
{
    // Never destroyed: other threads and the stand-in libraries may still reach it while the process exits.
    static Desktop* d = new Desktop;
    return *d;
}

void on_window_change(Hwnd hwnd, WindowChange change);

// Makes sure the desktop watches the window layer and has its call window; after a reset of the window
// layer (which drops both) it starts again with no windows.
Desktop& ready()
{
    Desktop& d = desktop();
    std::lock_guard init(d.init_mutex);
    Hwnd internal = 0;
    {
        std::lock_guard lock(d.mutex);
        internal = d.internal;
    }
    if (internal && is_window(internal))
        return d;
    {
        std::lock_guard lock(d.mutex);
        if (d.main_thread == 0) {
            d.main_thread = current_thread_id();
            d.main_os_thread = std::this_thread::get_id();
        }
        d.z.clear();
        d.minimized.clear();
        d.foreground = 0;
        d.focus = 0;
        d.calls.clear();
        for (auto& [t, r] : d.threads) {
            r.focus = 0;
            r.active = 0;
        }
        if (d.observer)
            remove_window_observer(d.observer);
    }
    const int observer = add_window_observer(on_window_change);
    set_cursor_source([] { return cursor_pos(); });
    WindowSpec spec;
    spec.class_name = "QxDesktopCalls";
    spec.thread = d.main_thread;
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
    d.z.erase(std::remove(d.z.begin(), d.z.end(), internal), d.z.end());
    return d;
}

ThreadRecord& thread_record(Desktop& d, ThreadId thread, Hwnd hint = 0)
{
    auto it = d.threads.find(thread);
    if (it != d.threads.end())
        return it->second;
    ThreadRecord r;
    r.process = hint ? window_process(hint) : 0;
    return d.threads.emplace(thread, r).first->second;
}

void tell_listeners(DesktopChange change, Hwnd hwnd, int value)
{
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

void fire(std::uint32_t event, Hwnd hwnd)
{
    Desktop& d = desktop();
    const ThreadId thread = window_thread(hwnd);
    const ProcessId process = window_process(hwnd);
    const std::uint32_t time = tick_count();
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

void on_window_change(Hwnd hwnd, WindowChange change)
{
    Desktop& d = desktop();
    const bool top_level = change == WindowChange::destroyed || window_parent(hwnd) == 0;
    if (!top_level)
        return;
    bool was_minimized = false;
    {
        std::lock_guard lock(d.mutex);
        switch (change) {
        case WindowChange::created:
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

std::string read_link(const std::string& path)
{
    char buffer[PATH_MAX];
    const ssize_t n = readlink(path.c_str(), buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

// The process of a real thread id, from /proc (0 when there is no such thread).
ProcessId real_thread_process(ThreadId thread)
{
    std::ifstream status("/proc/" + std::to_string(thread) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Tgid:", 0) == 0)
            return static_cast<ProcessId>(std::stoul(line.substr(5)));
    }
    return 0;
}

bool contains(const Rect& r, Point p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

Hwnd deepest_child(Hwnd hwnd, Point local)
{
    auto children = child_windows(hwnd);
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        const Rect r = window_rect(*it);
        if (is_window_visible(*it) && contains(r, local))
            return deepest_child(*it, Point{local.x - r.left, local.y - r.top});
    }
    return hwnd;
}

Point origin_of(Hwnd hwnd)
{
    Point p{};
    for (Hwnd h = hwnd; h; h = window_parent(h)) {
        const Rect r = window_rect(h);
        p.x += r.left;
        p.y += r.top;
    }
    return p;
}

}  // namespace

ProcessId create_process(const std::string& exe_path)
{
    Desktop& d = ready();
    const ProcessId pid = new_simulated_process_id();
    std::lock_guard lock(d.mutex);
    d.processes[pid] = exe_path;
    return pid;
}

std::string process_exe_path(ProcessId process)
{
    Desktop& d = desktop();
    {
        std::lock_guard lock(d.mutex);
        auto it = d.processes.find(process);
        if (it != d.processes.end())
            return it->second;
    }
    if (process == 0)
        return {};
    return read_link("/proc/" + std::to_string(process) + "/exe");
}

ThreadId create_thread(ProcessId process)
{
    Desktop& d = ready();
    const ThreadId tid = new_simulated_thread_id();
    std::lock_guard lock(d.mutex);
    ThreadRecord r;
    r.process = process;
    r.ended = std::make_shared<Event>(true, false);
    d.threads[tid] = r;
    return tid;
}

ProcessId thread_process(ThreadId thread)
{
    Desktop& d = desktop();
    {
        std::lock_guard lock(d.mutex);
        auto it = d.threads.find(thread);
        if (it != d.threads.end() && it->second.process)
            return it->second.process;
    }
    return thread ? real_thread_process(thread) : 0;
}

bool thread_alive(ThreadId thread)
{
    Desktop& d = desktop();
    {
        std::lock_guard lock(d.mutex);
        auto it = d.threads.find(thread);
        if (it != d.threads.end() && it->second.ended)
            return it->second.alive;
    }
    return thread && real_thread_process(thread) != 0;
}

std::shared_ptr<Waitable> open_thread(ThreadId thread)
{
    Desktop& d = desktop();
    std::lock_guard lock(d.mutex);
    auto it = d.threads.find(thread);
    if (it == d.threads.end() || !it->second.ended || !it->second.alive)
        return nullptr;
    return it->second.ended;
}

void end_thread(ThreadId thread)
{
    Desktop& d = ready();
    std::shared_ptr<Event> ended;
    {
        std::lock_guard lock(d.mutex);
        auto it = d.threads.find(thread);
        if (it == d.threads.end() || !it->second.alive)
            return;
        it->second.alive = false;
        ended = it->second.ended;
    }
    for (Hwnd h : top_level_windows()) {
        if (window_thread(h) == thread)
            destroy_window(h);
    }
    if (ended)
        ended->set();
}

void end_process(ProcessId process)
{
    std::vector<ThreadId> threads;
    {
        Desktop& d = ready();
        std::lock_guard lock(d.mutex);
        for (const auto& [t, r] : d.threads) {
            if (r.process == process && r.ended && r.alive)
                threads.push_back(t);
        }
    }
    for (ThreadId t : threads)
        end_thread(t);
}

Hwnd create_foreign_window(ThreadId thread, WindowSpec spec, WindowProc proc)
{
    ready();
    spec.thread = thread;
    spec.process = thread_process(thread);
    if (!proc)
        proc = [](Hwnd, MessageId, WParam, LParam) -> LResult { return 0; };
    return create_window(spec, std::move(proc));
}

ProgramWindow create_program_window(const ProgramSpec& spec, WindowProc focus_proc, WindowProc top_proc)
{
    ProgramWindow w;
    w.process = create_process(spec.exe_path);
    w.thread = create_thread(w.process);
    WindowSpec top;
    top.class_name = spec.top_class;
    top.title = spec.title;
    top.rect = spec.rect;
    top.style = spec.style;
    w.top = create_foreign_window(w.thread, top, std::move(top_proc));
    if (!spec.focus_class.empty()) {
        WindowSpec child;
        child.class_name = spec.focus_class;
        child.parent = w.top;
        child.style = WS_CHILD | WS_VISIBLE;
        child.rect = Rect{0, 0, spec.rect.width(), spec.rect.height()};
        w.focus = create_foreign_window(w.thread, child, std::move(focus_proc));
    }
    Desktop& d = desktop();
    std::lock_guard lock(d.mutex);
    auto& r = thread_record(d, w.thread);
    r.active = w.top;
    r.focus = w.focus ? w.focus : w.top;
    return w;
}

Hwnd foreground_window()
{
    Desktop& d = ready();
    std::lock_guard lock(d.mutex);
    return d.foreground;
}

bool set_foreground_window(Hwnd hwnd)
{
    Desktop& d = ready();
    const Hwnd top = root_window(hwnd);
    if (!top || !is_window(top))
        return false;
    const ThreadId thread = window_thread(top);
    bool changed = false;
    bool focus_changed = false;
    Hwnd focus = 0;
    {
        std::lock_guard lock(d.mutex);
        changed = d.foreground != top;
        d.foreground = top;
        d.z.erase(std::remove(d.z.begin(), d.z.end(), top), d.z.end());
        d.z.insert(d.z.begin(), top);
        auto& r = thread_record(d, thread, top);
        r.active = top;
        if (r.focus != top && !is_child_of(top, r.focus))
            r.focus = top;
        focus = r.focus;
        focus_changed = d.focus != focus;
        d.focus = focus;
    }
    if (changed)
        fire(EVENT_SYSTEM_FOREGROUND, top);
    if (focus_changed)
        focus_moved(focus);
    return true;
}

Hwnd focus_window()
{
    Desktop& d = ready();
    std::lock_guard lock(d.mutex);
    return d.focus;
}

Hwnd set_focus(Hwnd hwnd)
{
    Desktop& d = ready();
    if (!is_window(hwnd))
        return 0;
    const ThreadId thread = window_thread(hwnd);
    const Hwnd top = root_window(hwnd);
    Hwnd previous = 0;
    bool moved = false;
    {
        std::lock_guard lock(d.mutex);
        auto& r = thread_record(d, thread, hwnd);
        previous = r.focus;
        r.focus = hwnd;
        if (top == d.foreground && d.focus != hwnd) {
            d.focus = hwnd;
            moved = true;
        }
    }
    if (moved)
        focus_moved(hwnd);
    return previous;
}

Hwnd thread_focus_window(ThreadId thread)
{
    Desktop& d = ready();
    Hwnd h = 0;
    {
        std::lock_guard lock(d.mutex);
        auto it = d.threads.find(thread);
        h = it == d.threads.end() ? 0 : it->second.focus;
    }
    return is_window(h) ? h : 0;
}

Hwnd thread_active_window(ThreadId thread)
{
    Desktop& d = ready();
    Hwnd h = 0;
    {
        std::lock_guard lock(d.mutex);
        auto it = d.threads.find(thread);
        h = it == d.threads.end() ? 0 : it->second.active;
    }
    return is_window(h) ? h : 0;
}

Hwnd root_window(Hwnd hwnd)
{
    if (!is_window(hwnd))
        return 0;
    Hwnd h = hwnd;
    for (Hwnd p = window_parent(h); p; p = window_parent(p))
        h = p;
    return h;
}

bool is_child_of(Hwnd parent, Hwnd hwnd)
{
    if (!parent || !hwnd)
        return false;
    for (Hwnd p = window_parent(hwnd); p; p = window_parent(p)) {
        if (p == parent)
            return true;
    }
    return false;
}

Hwnd window_from_point(Point screen)
{
    Desktop& d = ready();
    std::vector<Hwnd> order;
    {
        std::lock_guard lock(d.mutex);
        order = d.z;
    }
    for (Hwnd h : top_level_windows()) {
        if (std::find(order.begin(), order.end(), h) == order.end())
            order.push_back(h);
    }
    for (Hwnd h : order) {
        if (h == d.internal || !is_window_visible(h) || is_iconic(h))
            continue;
        const Rect r = window_rect(h);
        if (contains(r, screen))
            return deepest_child(h, Point{screen.x - r.left, screen.y - r.top});
    }
    return 0;
}

Point screen_to_client(Hwnd hwnd, Point screen)
{
    const Point o = origin_of(hwnd);
    return Point{screen.x - o.x, screen.y - o.y};
}

Point client_to_screen(Hwnd hwnd, Point client)
{
    const Point o = origin_of(hwnd);
    return Point{client.x + o.x, client.y + o.y};
}

bool bring_window_to_top(Hwnd hwnd)
{
    Desktop& d = ready();
    const Hwnd top = root_window(hwnd);
    if (!top)
        return false;
    std::lock_guard lock(d.mutex);
    d.z.erase(std::remove(d.z.begin(), d.z.end(), top), d.z.end());
    d.z.insert(d.z.begin(), top);
    return true;
}

Rect screen_rect()
{
    Desktop& d = desktop();
    std::lock_guard lock(d.mutex);
    return d.screen;
}

Rect work_area()
{
    Desktop& d = desktop();
    std::lock_guard lock(d.mutex);
    return d.work;
}

void set_screen(const Rect& screen, const Rect& work)
{
    Desktop& d = desktop();
    std::lock_guard lock(d.mutex);
    d.screen = screen;
    d.work = work;
}

Point cursor_pos()
{
    Desktop& d = desktop();
    std::lock_guard lock(d.mutex);
    return d.cursor;
}

void set_cursor_pos(Point screen)
{
    Desktop& d = desktop();
    std::lock_guard lock(d.mutex);
    d.cursor = screen;
}

WinEventHook set_win_event_hook(std::uint32_t event_min, std::uint32_t event_max, WinEventProc proc,
                                std::uint32_t flags)
{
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
    return d.hooks.size() != before;
}

bool user_minimize(Hwnd hwnd)
{
    ready();
    if (!is_window(hwnd))
        return false;
    show_window(hwnd, SW_MINIMIZE);
    return true;
}

bool user_maximize(Hwnd hwnd)
{
    ready();
    if (!is_window(hwnd))
        return false;
    show_window(hwnd, SW_MAXIMIZE);
    return true;
}

bool user_restore(Hwnd hwnd)
{
    ready();
    if (!is_window(hwnd))
        return false;
    show_window(hwnd, SW_RESTORE);
    return set_foreground_window(hwnd);
}

bool user_move_window(Hwnd hwnd, const Rect& rect)
{
    ready();
    if (!is_window(hwnd))
        return false;
    fire(EVENT_SYSTEM_MOVESIZESTART, hwnd);
    move_window(hwnd, rect);
    fire(EVENT_SYSTEM_MOVESIZEEND, hwnd);
    return true;
}

bool user_close(Hwnd hwnd)
{
    ready();
    return destroy_window(hwnd);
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
    post_message(internal, kMainCallMessage, id, 0);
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
        d.screen = Rect{0, 0, 1920, 1080};
        d.work = Rect{0, 0, 1920, 1040};
        d.cursor = Point{};
        d.main_thread = current_thread_id();
        d.main_os_thread = std::this_thread::get_id();
        d.internal = 0;
        d.observer = 0;  // the window layer's reset dropped it
    }
    ready();
}

}  // namespace plat
