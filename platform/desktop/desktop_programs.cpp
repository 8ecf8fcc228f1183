/*
 * Keeps the simulated processes and threads in the shared desktop state and answers questions
 * about real ones from /proc. Creating a process or thread takes a fresh simulated id and stores
 * its record under the desktop mutex. Lookups try those records first and fall back to /proc for
 * ids the desktop does not know. Ending a thread marks it dead, destroys its top-level windows and
 * only then sets its ended event, so waiters wake after the windows are gone.
 * create_program_window chains these calls and then seeds the new thread's focus and active
 * windows.
 */
#include "platform/desktop/desktop_state.h"

#include <climits>
#include <fstream>
#include <unistd.h>

namespace plat {
namespace {

using detail::Desktop;
using detail::desktop;
using detail::ready;
using detail::ThreadRecord;
using detail::thread_record;

// readlink does not add a terminating zero, so the returned length n bounds the copy; any failure
// (n of -1) gives the empty string.
std::string read_link(const std::string& path)
{
    char buffer[PATH_MAX];
    const ssize_t n = readlink(path.c_str(), buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

// The process of a real thread id, from /proc (0 when there is no such thread).
ProcessId real_thread_process(ThreadId thread)
{
    // A status file that cannot be opened makes the first getline fail, so an unknown thread
    // answers 0.
    std::ifstream status("/proc/" + std::to_string(thread) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        // rfind at position 0 tests the line's prefix; Tgid is the thread group, that is the
        // process id, and stoul skips the whitespace left after the five characters of "Tgid:".
        if (line.rfind("Tgid:", 0) == 0)
            return static_cast<ProcessId>(std::stoul(line.substr(5)));
    }
    return 0;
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
    // Simulated processes answer their stored path, even an empty one; any other nonzero id reads
    // /proc/<id>/exe.
    Desktop& d = desktop();
    {
        std::lock_guard lock(d.mutex);
        auto it = d.processes.find(process);
        if (it != d.processes.end())
            return it->second;
    }
    // Id 0 is never looked up in /proc and answers the empty string.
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
    // Only simulated threads get an ended event; the other functions tell simulated records from
    // real ones by this pointer being non-null.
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
        // A record without a process falls through to /proc, like an unknown id.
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
        // Only records with an ended event answer from alive; real threads count as alive while
        // /proc still lists them.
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
    // The same shared event is returned on every call, so all waiters see the one that end_thread
    // sets.
    return it->second.ended;
}

void end_thread(ThreadId thread)
{
    Desktop& d = ready();
    std::shared_ptr<Event> ended;
    {
        std::lock_guard lock(d.mutex);
        auto it = d.threads.find(thread);
        // Unknown and already-ended threads return here, so a second end_thread destroys nothing
        // and sets nothing.
        if (it == d.threads.end() || !it->second.alive)
            return;
        // alive is cleared under the lock before the windows go, so a concurrent end_thread for
        // the same thread stops at the check above.
        it->second.alive = false;
        ended = it->second.ended;
    }
    // Windows are destroyed after the lock is released; only top-level windows of this thread are
    // scanned.
    for (Hwnd h : top_level_windows()) {
        if (window_thread(h) == thread)
            destroy_window(h);
    }
    // The event is set last, so a thread woken by it finds the ended thread's windows already
    // destroyed.
    if (ended)
        ended->set();
}

void end_process(ProcessId process)
{
    std::vector<ThreadId> threads;
    {
        Desktop& d = ready();
        std::lock_guard lock(d.mutex);
        // Threads are collected first and ended after the lock is dropped, because end_thread
        // takes the same non-recursive mutex.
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
    // The process comes from the thread, so a real thread id gets its process from /proc.
    spec.process = thread_process(thread);
    // An empty handler is replaced by one that answers 0 to every message.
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
        // The child covers the top window's client area from 0,0; the default rect 100,100,900,700
        // gives an 800 by 600 child.
        child.rect = Rect{0, 0, spec.rect.width(), spec.rect.height()};
        w.focus = create_foreign_window(w.thread, child, std::move(focus_proc));
    }
    // The thread's active window becomes the top window and its focus the child, or the top when
    // no child was made; the foreground is not touched.
    Desktop& d = desktop();
    std::lock_guard lock(d.mutex);
    auto& r = thread_record(d, w.thread);
    r.active = w.top;
    r.focus = w.focus ? w.focus : w.top;
    return w;
}

}  // namespace plat
