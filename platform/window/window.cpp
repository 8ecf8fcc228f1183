/*
 * Keeps the process's windows, window classes and observers in one WindowSystem guarded by a
 * single mutex, and implements creating, destroying, reading and changing window records. Each
 * call holds the lock only around the table: handlers, factories, observers and the native
 * follower run after it is released, so they may call back into these functions. Changes others
 * must hear of go through notify, which tells every observer and then the native follower of a
 * window that has a native object. Handles in the remote range are passed to remote_window instead
 * of the local table.
 */
#include "platform/window/remote_window.h"
#include "platform/window/window_state.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <unistd.h>

namespace plat {
namespace detail {

// Created on first use, so main_os_thread is the thread that first touches the window layer, until
// reset_window_system sets it again.
WindowSystem& window_system()
{
    // Never destroyed: stand-in libraries and Qt objects may still post while the process exits.
    static WindowSystem* s = [] {
        auto* created = new WindowSystem;
        created->main_os_thread = os_thread_id();
        return created;
    }();
    return *s;
}

ThreadId os_thread_id()
{
    // Computed once per thread; gettid gives the kernel thread id, distinct for each thread of the
    // process.
    thread_local const ThreadId id = static_cast<ThreadId>(::gettid());
    return id;
}

// Only A to Z are lowered and other bytes, UTF-8 included, stay as they are, so class names match
// case-insensitively only in ASCII.
std::string lower_ascii(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace detail

namespace {

using detail::WindowRecord;
using detail::window_system;

// The identity a thread claims through ScopedThreadIdentity; 0 means none, and current_thread_id
// then falls back to the kernel id.
thread_local ThreadId tl_identity = 0;

// Simulated ids count up atomically from this start, so concurrent callers each get a distinct
// value.
std::atomic<ThreadId> g_next_sim_thread{0x40000001};
std::atomic<ProcessId> g_next_sim_process{0x40000001};

// Guards only the follower function, which notify copies out before calling it.
std::mutex g_follower_mutex;
NativeFollower& follower()
{
    static NativeFollower f;
    return f;
}

// Observers and the native pointer are copied under the lock and called after it is released, so
// an observer may call back into this layer; one added during the calls hears only later changes.
void notify(Hwnd hwnd, WindowChange change)
{
    std::vector<WindowObserver> observers;
    void* native = nullptr;
    {
        auto& s = window_system();
        std::lock_guard lock(s.mutex);
        for (auto& [id, fn] : s.observers)
            observers.push_back(fn);
        if (auto it = s.windows.find(hwnd); it != s.windows.end())
            native = it->second.native;
    }
    for (auto& fn : observers)
        fn(hwnd, change);
    // The follower hears only of windows that have a native object at the moment of the change.
    if (!native)
        return;
    NativeFollower f;
    {
        std::lock_guard lock(g_follower_mutex);
        f = follower();
    }
    if (f)
        f(hwnd, change, native);
}

// Runs f on the record under the window mutex and returns its result, or missing when the handle
// is unknown; f must therefore not call anything that takes the same lock.
template <class F>
auto with_window(Hwnd hwnd, F&& f, decltype(f(std::declval<WindowRecord&>())) missing)
{
    auto& s = window_system();
    std::lock_guard lock(s.mutex);
    auto it = s.windows.find(hwnd);
    if (it == s.windows.end())
        return missing;
    return f(it->second);
}

// Returns 0 when the parent is not a known window or the requested handle is taken. Without a
// requested handle, numbers come from next_hwnd in steps of 4: if it holds 100, this window gets
// 100 and the next 104.
Hwnd insert_record(const WindowSpec& spec, std::shared_ptr<WindowProc> proc, Hwnd handle = 0)
{
    auto& s = window_system();
    std::lock_guard lock(s.mutex);
    if (spec.parent && !s.windows.count(spec.parent))
        return 0;
    if (handle && s.windows.count(handle))
        return 0;
    WindowRecord r;
    r.hwnd = handle;
    if (!handle) {
        r.hwnd = s.next_hwnd;
        s.next_hwnd += 4;
    }
    r.class_name = spec.class_name;
    r.title = spec.title;
    r.parent = spec.parent;
    r.owner = spec.owner;
    r.style = spec.style;
    r.ex_style = spec.ex_style;
    r.rect = spec.rect;
    // Visibility is taken from the WS_VISIBLE bit alone.
    r.visible = (spec.style & WS_VISIBLE) != 0;
    // A zero thread or process in the spec means the caller's.
    r.thread = spec.thread ? spec.thread : current_thread_id();
    r.process = spec.process ? spec.process : current_process_id();
    r.proc = std::move(proc);
    Hwnd h = r.hwnd;
    s.windows.emplace(h, std::move(r));
    return h;
}

// The handler gets a copy of the spec through lparam, so its changes do not reach the caller. A
// result of -1 destroys the window, with any children made meanwhile, and returns 0; observers
// then hear destroyed without created.
Hwnd finish_create(Hwnd h, const WindowSpec& spec)
{
    WindowSpec copy = spec;
    if (detail::call_handler(h, WM_CREATE, 0, reinterpret_cast<LParam>(&copy), false) == -1) {
        destroy_window(h);
        return 0;
    }
    notify(h, WindowChange::created);
    return h;
}

}  // namespace

// Keys are lowercased, so "Edit" and "EDIT" name one class; registering again replaces the
// factory.
bool register_class(const std::string& class_name, ClassFactory factory)
{
    if (class_name.empty() || !factory)
        return false;
    auto& s = window_system();
    std::lock_guard lock(s.mutex);
    s.classes[detail::lower_ascii(class_name)] = std::move(factory);
    return true;
}

bool unregister_class(const std::string& class_name)
{
    auto& s = window_system();
    std::lock_guard lock(s.mutex);
    return s.classes.erase(detail::lower_ascii(class_name)) > 0;
}

bool is_class_registered(std::string_view class_name)
{
    auto& s = window_system();
    std::lock_guard lock(s.mutex);
    return s.classes.count(detail::lower_ascii(class_name)) > 0;
}

// The record is inserted before the factory runs, so the factory receives the real handle; the
// factory is copied out of the table and called without the lock. If it returns no procedure, the
// record is erased with no WM_DESTROY and no notification.
Hwnd create_window(const WindowSpec& spec)
{
    ClassFactory factory;
    {
        auto& s = window_system();
        std::lock_guard lock(s.mutex);
        auto it = s.classes.find(detail::lower_ascii(spec.class_name));
        if (it == s.classes.end())
            return 0;
        factory = it->second;
    }
    Hwnd h = insert_record(spec, nullptr);
    if (!h)
        return 0;
    WindowProc proc = factory(h, spec);
    if (!proc) {
        auto& s = window_system();
        std::lock_guard lock(s.mutex);
        s.windows.erase(h);
        return 0;
    }
    with_window(h, [&](WindowRecord& r) { r.proc = std::make_shared<WindowProc>(std::move(proc)); return true; },
                false);
    return finish_create(h, spec);
}

// No class lookup here: class_name is stored as given, registered or not.
Hwnd create_window(const WindowSpec& spec, WindowProc proc)
{
    Hwnd h = insert_record(spec, std::make_shared<WindowProc>(std::move(proc)));
    return h ? finish_create(h, spec) : 0;
}

// Records a window under a caller-chosen handle with no procedure; no WM_CREATE is sent, only the
// created notification. A zero or already used handle gives 0.
Hwnd adopt_foreign_window(Hwnd handle, const WindowSpec& spec)
{
    if (!handle)
        return 0;
    Hwnd h = insert_record(spec, nullptr, handle);
    if (h)
        notify(h, WindowChange::created);
    return h;
}

// Destroys the window and all its descendants: WM_DESTROY goes to each in discovery order, then
// their records, timers and posted messages are removed, and only then are listeners stopped and
// destroyed announced.
bool destroy_window(Hwnd hwnd)
{
    auto& s = window_system();
    std::vector<Hwnd> doomed;
    {
        std::lock_guard lock(s.mutex);
        // A window whose destruction is under way (its WM_DESTROY handler, or a widget it deletes there, asks
        // again) is destroyed once: a second round would tell it WM_DESTROY again, without end.
        auto it = s.windows.find(hwnd);
        if (it == s.windows.end() || it->second.destroying)
            return false;
        it->second.destroying = true;
        doomed.push_back(hwnd);
        // Breadth-first: doomed grows while it is scanned, so A with child B and grandchild C
        // gives A, B, C, parents before children. Windows already being destroyed are skipped, so
        // nested calls do not collect them twice.
        for (std::size_t i = 0; i < doomed.size(); ++i)
            for (auto& [h, r] : s.windows)
                if (r.parent == doomed[i] && !r.destroying) {
                    r.destroying = true;
                    doomed.push_back(h);
                }
    }
    // Handlers run without the lock while the records still exist, so a WM_DESTROY handler can
    // still read its window.
    for (Hwnd h : doomed)
        detail::call_handler(h, WM_DESTROY, 0, 0, false);
    {
        std::lock_guard lock(s.mutex);
        auto gone = [&](Hwnd h) { return std::find(doomed.begin(), doomed.end(), h) != doomed.end(); };
        for (Hwnd h : doomed)
            s.windows.erase(h);
        // Timers and posted messages with no window (hwnd 0) are kept.
        std::erase_if(s.timers, [&](const detail::TimerRecord& t) { return t.hwnd && gone(t.hwnd); });
        auto purge = [&](detail::Queue& q) {
            std::erase_if(q.posted, [&](const Message& m) { return m.hwnd && gone(m.hwnd); });
        };
        purge(*s.main_queue);
        for (auto& [t, q] : s.own_queues)
            purge(*q);
    }
    // Stopping a listener joins its reader, which may be inside is_window taking the window mutex,
    // so this runs after the lock is released.
    for (Hwnd h : doomed) {
        stop_remote_messages(h);
        notify(h, WindowChange::destroyed);
    }
    return true;
}

// For a synthetic remote handle this connects to the other process and pings it, waiting up to the
// peer timeout.
bool is_window(Hwnd hwnd)
{
    if (detail::is_remote_handle(hwnd))
        return detail::remote_window_alive(hwnd);
    return with_window(hwnd, [](WindowRecord&) { return true; }, false);
}

// Returns the previous procedure, or an empty one when the window had none or does not exist.
WindowProc set_window_proc(Hwnd hwnd, WindowProc proc)
{
    return with_window(
        hwnd,
        [&](WindowRecord& r) {
            WindowProc old = r.proc ? *r.proc : WindowProc{};
            r.proc = std::make_shared<WindowProc>(std::move(proc));
            return old;
        },
        WindowProc{});
}

WindowProc window_proc(Hwnd hwnd)
{
    return with_window(hwnd, [](WindowRecord& r) { return r.proc ? *r.proc : WindowProc{}; }, WindowProc{});
}

std::string window_class(Hwnd hwnd)
{
    return with_window(hwnd, [](WindowRecord& r) { return r.class_name; }, std::string{});
}

std::string window_text(Hwnd hwnd)
{
    return with_window(hwnd, [](WindowRecord& r) { return r.title; }, std::string{});
}

bool set_window_text(Hwnd hwnd, const std::string& text)
{
    bool ok = with_window(hwnd, [&](WindowRecord& r) { r.title = text; return true; }, false);
    if (ok)
        notify(hwnd, WindowChange::text);
    return ok;
}

Hwnd window_parent(Hwnd hwnd) { return with_window(hwnd, [](WindowRecord& r) { return r.parent; }, Hwnd{0}); }
Hwnd window_owner(Hwnd hwnd) { return with_window(hwnd, [](WindowRecord& r) { return r.owner; }, Hwnd{0}); }
ThreadId window_thread(Hwnd hwnd)
{
    return with_window(hwnd, [](WindowRecord& r) { return r.thread; }, ThreadId{0});
}
ProcessId window_process(Hwnd hwnd)
{
    return with_window(hwnd, [](WindowRecord& r) { return r.process; }, ProcessId{0});
}
std::uint32_t window_style(Hwnd hwnd)
{
    return with_window(hwnd, [](WindowRecord& r) { return r.style; }, std::uint32_t{0});
}
bool set_window_style(Hwnd hwnd, std::uint32_t style)
{
    return with_window(hwnd, [&](WindowRecord& r) { r.style = style; return true; }, false);
}
std::uint32_t window_ex_style(Hwnd hwnd)
{
    return with_window(hwnd, [](WindowRecord& r) { return r.ex_style; }, std::uint32_t{0});
}
bool set_window_ex_style(Hwnd hwnd, std::uint32_t ex_style)
{
    return with_window(hwnd, [&](WindowRecord& r) { r.ex_style = ex_style; return true; }, false);
}

// Sets the flags under the lock, then sends WM_SHOWWINDOW only if visibility changed and WM_SIZE
// only if the minimized or maximized state changed, each followed by its notification. Returns
// whether the window was visible before, and false for an unknown handle.
bool show_window(Hwnd hwnd, int command)
{
    struct Before { bool exists, visible, minimized, maximized; };
    Before before{false, false, false, false};
    Before after{false, false, false, false};
    Rect rect{};
    with_window(
        hwnd,
        [&](WindowRecord& r) {
            before = {true, r.visible, r.minimized, r.maximized};
            // SW_HIDE leaves minimized and maximized as they were; any unlisted command only makes
            // the window visible. A hidden restored window given SW_SHOWMAXIMIZED gets
            // WM_SHOWWINDOW 1, then WM_SIZE with SIZE_MAXIMIZED and its current size, and the call
            // returns false.
            switch (command) {
            case SW_HIDE: r.visible = false; break;
            case SW_SHOWNORMAL:
            case SW_RESTORE: r.visible = true; r.minimized = false; r.maximized = false; break;
            case SW_SHOWMINIMIZED:
            case SW_MINIMIZE:
            case SW_SHOWMINNOACTIVE: r.visible = true; r.minimized = true; r.maximized = false; break;
            case SW_SHOWMAXIMIZED: r.visible = true; r.minimized = false; r.maximized = true; break;
            default: r.visible = true; break;
            }
            after = {true, r.visible, r.minimized, r.maximized};
            rect = r.rect;
            return true;
        },
        false);
    if (!before.exists)
        return false;
    if (before.visible != after.visible) {
        send_message(hwnd, WM_SHOWWINDOW, after.visible ? 1 : 0, 0);
        notify(hwnd, after.visible ? WindowChange::shown : WindowChange::hidden);
    }
    if (before.minimized != after.minimized || before.maximized != after.maximized) {
        WParam kind = after.minimized ? SIZE_MINIMIZED : after.maximized ? SIZE_MAXIMIZED : SIZE_RESTORED;
        // Width and height are cut to 16 bits each to fit the lparam.
        send_message(hwnd, WM_SIZE, kind,
                     make_lparam(static_cast<std::uint16_t>(rect.width()), static_cast<std::uint16_t>(rect.height())));
        notify(hwnd, after.minimized   ? WindowChange::minimized
                     : after.maximized ? WindowChange::maximized
                                       : WindowChange::restored);
    }
    return before.visible;
}

bool is_window_visible(Hwnd hwnd) { return with_window(hwnd, [](WindowRecord& r) { return r.visible; }, false); }
bool is_iconic(Hwnd hwnd) { return with_window(hwnd, [](WindowRecord& r) { return r.minimized; }, false); }
bool is_zoomed(Hwnd hwnd) { return with_window(hwnd, [](WindowRecord& r) { return r.maximized; }, false); }

Rect window_rect(Hwnd hwnd) { return with_window(hwnd, [](WindowRecord& r) { return r.rect; }, Rect{}); }

// The client area is the whole window rectangle moved to the origin; no frame is subtracted.
Rect client_rect(Hwnd hwnd)
{
    Rect r = window_rect(hwnd);
    return Rect{0, 0, r.width(), r.height()};
}

// Stores the rectangle first, then sends WM_SIZE if the size changed and WM_MOVE if the corner
// moved, in that order. Moving a 100 by 50 window from (0,0) to (10,0) sends only WM_MOVE; an
// unchanged rectangle sends nothing and notifies nobody, yet returns true.
bool move_window(Hwnd hwnd, const Rect& rect)
{
    Rect old{};
    if (!with_window(hwnd, [&](WindowRecord& r) { old = r.rect; r.rect = rect; return true; }, false))
        return false;
    if (old.width() != rect.width() || old.height() != rect.height())
        send_message(hwnd, WM_SIZE, SIZE_RESTORED,
                     make_lparam(static_cast<std::uint16_t>(rect.width()), static_cast<std::uint16_t>(rect.height())));
    if (old.left != rect.left || old.top != rect.top)
        send_message(hwnd, WM_MOVE, 0,
                     make_lparam(static_cast<std::uint16_t>(rect.left), static_cast<std::uint16_t>(rect.top)));
    if (!(old == rect))
        notify(hwnd, WindowChange::moved);
    return true;
}

// Returns the old parent, or 0 on refusal; 0 is also returned for a window that had no parent.
Hwnd set_parent(Hwnd hwnd, Hwnd parent)
{
    Hwnd old = 0;
    bool done = false;
    {
        auto& s = window_system();
        std::lock_guard lock(s.mutex);
        auto it = s.windows.find(hwnd);
        if (it == s.windows.end() || (parent && !s.windows.count(parent)) || parent == hwnd)
            return 0;
        // A window never becomes a child of its own child.
        for (Hwnd p = parent; p; ) {
            if (p == hwnd)
                return 0;
            auto up = s.windows.find(p);
            p = up == s.windows.end() ? 0 : up->second.parent;
        }
        old = it->second.parent;
        // Observers hear only of a real change; setting the same parent again still returns it.
        done = old != parent;
        it->second.parent = parent;
    }
    if (done)
        notify(hwnd, WindowChange::reparented);
    return old;
}

void set_native_follower(NativeFollower f)
{
    std::lock_guard lock(g_follower_mutex);
    follower() = std::move(f);
}

void set_window_native(Hwnd hwnd, void* native)
{
    // An unknown handle is ignored, as in set_window_hung.
    with_window(hwnd, [&](WindowRecord& r) { r.native = native; return true; }, false);
}

void* window_native(Hwnd hwnd)
{
    return with_window(hwnd, [](WindowRecord& r) { return r.native; }, static_cast<void*>(nullptr));
}

void set_window_hung(Hwnd hwnd, bool hung)
{
    with_window(hwnd, [&](WindowRecord& r) { r.hung = hung; return true; }, false);
}

// Searches top-level windows only; an empty class or title matches any, the class is compared
// case-insensitively and the title exactly. The remote lookup runs only for a class with no title
// and no local match.
Hwnd find_window(std::string_view class_name, std::string_view title)
{
    auto& s = window_system();
    std::string want = detail::lower_ascii(class_name);
    {
        std::lock_guard lock(s.mutex);
        for (auto& [h, r] : s.windows) {
            if (r.parent)
                continue;
            if (!class_name.empty() && detail::lower_ascii(r.class_name) != want)
                continue;
            if (!title.empty() && r.title != title)
                continue;
            return h;
        }
    }
    // Not here: a window of the class that another process of this user has opened to others.
    if (!class_name.empty() && title.empty())
        return detail::find_remote_window(class_name);
    return 0;
}

std::vector<Hwnd> top_level_windows()
{
    auto& s = window_system();
    std::lock_guard lock(s.mutex);
    std::vector<Hwnd> out;
    for (auto& [h, r] : s.windows)
        if (!r.parent)
            out.push_back(h);
    return out;
}

std::vector<Hwnd> child_windows(Hwnd parent)
{
    auto& s = window_system();
    std::lock_guard lock(s.mutex);
    std::vector<Hwnd> out;
    // Direct children only; passing 0 gives an empty list, not the top-level windows.
    for (auto& [h, r] : s.windows)
        if (r.parent == parent && parent)
            out.push_back(h);
    return out;
}

int add_window_observer(WindowObserver observer)
{
    auto& s = window_system();
    std::lock_guard lock(s.mutex);
    // Ids count up and are not reused, so removing one observer leaves every other id valid.
    int id = s.next_observer++;
    s.observers[id] = std::move(observer);
    return id;
}

void remove_window_observer(int id)
{
    auto& s = window_system();
    std::lock_guard lock(s.mutex);
    s.observers.erase(id);
}

// A thread under a ScopedThreadIdentity reports that identity, so windows it creates are recorded
// under it.
ThreadId current_thread_id() { return tl_identity ? tl_identity : detail::os_thread_id(); }
ProcessId current_process_id() { return static_cast<ProcessId>(::getpid()); }
ThreadId new_simulated_thread_id() { return g_next_sim_thread++; }
ProcessId new_simulated_process_id() { return g_next_sim_process++; }

// Scopes nest: each one restores the identity that was active when it began.
ScopedThreadIdentity::ScopedThreadIdentity(ThreadId thread) : previous_(tl_identity) { tl_identity = thread; }
ScopedThreadIdentity::~ScopedThreadIdentity() { tl_identity = previous_; }

// Listeners are stopped before the lock is taken, since their destructors join reader threads.
// Pending sends on the main queue are marked done and their waiters woken before the queue is
// replaced, and thread queues are told to quit. The calling thread becomes the main thread.
void reset_window_system()
{
    detail::stop_all_remote_listeners();
    auto& s = window_system();
    std::lock_guard lock(s.mutex);
    s.windows.clear();
    s.timers.clear();
    for (auto& sent : s.main_queue->sent)
        sent->done = true;
    s.sent_done.notify_all();
    // Replaced rather than cleared; holders of the old shared_ptr keep that queue alive.
    s.main_queue = std::make_shared<detail::Queue>();
    for (auto& [t, q] : s.own_queues) {
        q->quit = true;
        q->cv.notify_all();
    }
    s.own_queues.clear();
    s.thread_handlers.clear();
    s.observers.clear();
    s.cursor = nullptr;
    s.exception_handler = nullptr;
    s.main_os_thread = detail::os_thread_id();
}

}  // namespace plat
