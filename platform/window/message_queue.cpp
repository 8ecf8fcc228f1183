/*
 * Runs the layer's message traffic: posting, sending, dispatching, timers and the loops that drain
 * queues. All shared state lives in window_system() behind one mutex, and each function copies
 * what it needs under that lock and calls handlers, hooks and callbacks only after releasing it,
 * so a handler may post or send again without deadlocking. process_one is the single step shared
 * by run_until_idle, process_pending and the waiting paths: a sent message first, then a posted
 * one, then a due timer. Thread-local state records the message being dispatched and whether it
 * came from another thread, for current_message and in_send_message.
 */
#include "platform/window/clock.h"
#include "platform/window/remote_window.h"
#include "platform/window/window_state.h"

#include <algorithm>
#include <chrono>
#include <exception>

namespace plat {
namespace detail {

Queue& queue_of(WindowSystem& s, ThreadId thread)
{
    // A thread without a queue of its own falls back to the main queue, so this never fails; the
    // windows of loop-less threads therefore share the main queue.
    auto it = s.own_queues.find(thread);
    return it != s.own_queues.end() ? *it->second : *s.main_queue;
}

bool drains(WindowSystem& s, const Queue& q)
{
    // Compares OS thread ids, not the layer's thread identity, because only the OS thread actually
    // pumping a queue can run its handlers directly.
    ThreadId me = os_thread_id();
    if (&q == s.main_queue.get())
        return me == s.main_os_thread;
    auto it = s.own_queues.find(me);
    return it != s.own_queues.end() && it->second.get() == &q;
}

namespace {
// Per OS thread; DispatchScope saves and restores both, so nested dispatches (a handler that sends
// or pumps) give the outer handler back its own values afterwards.
thread_local bool tl_in_send = false;
thread_local Message tl_current{};

struct DispatchScope {
    DispatchScope(bool in_send, const Message& m) : old_in_send(tl_in_send), old_current(tl_current)
    {
        tl_in_send = in_send;
        tl_current = m;
    }
    ~DispatchScope()
    {
        tl_in_send = old_in_send;
        tl_current = old_current;
    }
    bool old_in_send;
    Message old_current;
};
}  // namespace

namespace {

// Runs a handler; an exception it raises goes to the application's handler when one is set.
template <class Handler>
LResult guarded(Handler&& handler)
{
    // The handler is copied under the lock and the lock is released before the window handler
    // runs, so the window handler may itself take the lock.
    std::function<void(const std::string&)> on_exception;
    {
        auto& s = window_system();
        std::lock_guard lock(s.mutex);
        on_exception = s.exception_handler;
    }
    // With no application handler installed, exceptions are not caught and reach whoever pumped or
    // sent the message.
    if (!on_exception)
        return handler();
    try {
        return handler();
    } catch (const std::exception& e) {
        on_exception(e.what());
    } catch (...) {
        on_exception("");
    }
    // Reached only after an exception was passed to the application's handler, so the message
    // answers 0.
    return 0;
}

}  // namespace

LResult call_handler(Hwnd hwnd, MessageId message, WParam wparam, LParam lparam, bool from_other_thread)
{
    // A window unknown here or one without a procedure answers 0; the procedure is held by
    // shared_ptr so it stays alive even if the window is destroyed while it runs.
    std::shared_ptr<WindowProc> proc;
    ThreadId thread = 0;
    {
        auto& s = window_system();
        std::lock_guard lock(s.mutex);
        auto it = s.windows.find(hwnd);
        if (it == s.windows.end())
            return 0;
        proc = it->second.proc;
        thread = it->second.thread;
    }
    if (!proc || !*proc)
        return 0;
    ScopedThreadIdentity as(thread);
    // A posted message being dispatched keeps its own time and cursor position; a sent one gets them now.
    Message m = tl_current;
    if (m.hwnd != hwnd || m.message != message || m.wparam != wparam || m.lparam != lparam)
        m = Message{hwnd, message, wparam, lparam, tick_count(), tl_current.pt, thread};
    DispatchScope scope(from_other_thread, m);
    return guarded([&] { return (*proc)(hwnd, message, wparam, lparam); });
}

bool queue_sent_message(Hwnd hwnd, MessageId message, WParam wparam, LParam lparam, ThreadId sender,
                        std::function<void(LResult)> on_done)
{
    auto& s = window_system();
    std::function<void()> wakeup;
    {
        std::lock_guard lock(s.mutex);
        auto it = s.windows.find(hwnd);
        // A hung window refuses new sends outright rather than letting them pile up.
        if (it == s.windows.end() || it->second.hung)
            return false;
        ThreadId receiver = it->second.thread;
        Queue& q = queue_of(s, receiver);
        // Unlike send_impl, the sender does not wait here: on_done receives the result later on
        // the receiver's thread, after serve_sent answers it.
        auto sent = std::make_shared<SentMessage>();
        sent->message = Message{hwnd, message, wparam, lparam, tick_count(), Point{}, receiver};
        sent->sender = sender;
        sent->on_done = std::move(on_done);
        q.sent.push_back(std::move(sent));
        q.cv.notify_all();
        s.sent_done.notify_all();  // the receiver may be waiting for a send of its own
        if (&q == s.main_queue.get())
            wakeup = s.wakeup;
    }
    // Called outside the lock, as the driver's wakeup may post to another event loop or take the
    // lock itself.
    if (wakeup)
        wakeup();
    return true;
}

void wake_all()
{
    auto& s = window_system();
    std::function<void()> wakeup;
    {
        std::lock_guard lock(s.mutex);
        s.main_queue->cv.notify_all();
        for (auto& [t, q] : s.own_queues)
            q->cv.notify_all();
        wakeup = s.wakeup;
    }
    if (wakeup)
        wakeup();
}

}  // namespace detail

namespace {

using detail::Queue;
using detail::window_system;

// Applied in set_timer: an interval of 0 or 5 becomes 10 ms, so a timer cannot spin the queue.
constexpr std::uint32_t kMinimumInterval = 10;

Point cursor_now()
{
    std::function<Point()> cursor;
    {
        auto& s = window_system();
        std::lock_guard lock(s.mutex);
        cursor = s.cursor;
    }
    // The source is called outside the lock, since it may query the desktop layer; without one,
    // posted messages carry 0,0.
    return cursor ? cursor() : Point{};
}

void wake(Queue& q, bool is_main)
{
    q.cv.notify_all();
    // Only the main queue has an outside driver; other queues are drained by get_message, which
    // the notify_all already wakes.
    if (is_main) {
        std::function<void()> wakeup;
        {
            auto& s = window_system();
            std::lock_guard lock(s.mutex);
            wakeup = s.wakeup;
        }
        if (wakeup)
            wakeup();
    }
}

bool enqueue(ThreadId thread, const Message& m)
{
    auto& s = window_system();
    // Holding the queue by shared_ptr keeps it alive for the wake after the lock is dropped.
    std::shared_ptr<Queue> keep;
    bool is_main = false;
    {
        std::lock_guard lock(s.mutex);
        Queue& q = detail::queue_of(s, thread);
        // queue_of returned either the main queue or an existing entry of own_queues, so this
        // operator[] never inserts.
        keep = (&q == s.main_queue.get()) ? s.main_queue : s.own_queues[thread];
        is_main = &q == s.main_queue.get();
        q.posted.push_back(m);
        q.cv.notify_all();
    }
    wake(*keep, is_main);
    // Posting never fails once a target thread is known; the message waits even if no loop drains
    // it yet.
    return true;
}

void fire_timer(const detail::TimerRecord& t)
{
    std::uint32_t now = tick_count();
    // A timer with a callback bypasses the window procedure and is framed as a non-sent dispatch
    // by hand; one without a callback goes through dispatch_message; a thread timer without a
    // callback has nothing to call.
    if (t.proc) {
        ScopedThreadIdentity as(t.thread);
        Message m{t.hwnd, WM_TIMER, t.id, 0, now, Point{}, t.thread};
        detail::DispatchScope scope(false, m);
        detail::guarded([&] {
            t.proc(t.hwnd, WM_TIMER, t.id, now);
            return LResult{0};
        });
    } else if (t.hwnd) {
        Message m{t.hwnd, WM_TIMER, t.id, 0, now, Point{}, t.thread};
        dispatch_message(m);
    }
}

// Takes the due timer of `q` that is oldest due, reschedules it and returns it (caller holds the lock).
bool take_due_timer(detail::WindowSystem& s, const Queue& q, detail::TimerRecord& out)
{
    std::uint64_t now = now_ms();
    detail::TimerRecord* best = nullptr;
    for (auto& t : s.timers) {
        // Only timers whose thread maps to this queue count, so timers of loop-less threads fire
        // on the main queue.
        if (&detail::queue_of(s, t.thread) != &q || t.due > now)
            continue;
        // Earliest due wins, ties by creation serial: with timers due at 90 and 100 and now 120,
        // the one due at 90 fires first and the other on the next call.
        if (!best || t.due < best->due || (t.due == best->due && t.serial < best->serial))
            best = &t;
    }
    if (!best)
        return false;
    // Rescheduled from now, not from its old due time: due 90, interval 10, now 120 gives 130, so
    // missed periods are dropped rather than fired in a burst.
    best->due = now + best->interval;
    out = *best;
    return true;
}

// Answers the oldest message sent to `q` (the lock is held on entry and dropped on return).
void serve_sent(std::unique_lock<std::mutex>& lock, Queue& q)
{
    auto& s = window_system();
    auto sent = q.sent.front();
    q.sent.pop_front();
    // Unlocked while the handler runs; a sender waiting in send_impl wakes on sent_done once done
    // is set below.
    lock.unlock();
    LResult r = detail::call_handler(sent->message.hwnd, sent->message.message, sent->message.wparam,
                                     sent->message.lparam, sent->sender != window_thread(sent->message.hwnd));
    lock.lock();
    sent->result = r;
    sent->done = true;
    s.sent_done.notify_all();
    lock.unlock();
    // Callbacks of queue_sent_message run after the lock is released, on the thread that served
    // the message.
    if (sent->on_done)
        sent->on_done(r);
}

// Handles one thing waiting in `q`: a sent message, else a posted one, else a due timer.
bool process_one(Queue& q, bool timers)
{
    auto& s = window_system();
    std::unique_lock lock(s.mutex);
    // Sent messages go first, so a thread blocked in send_impl is answered before any queued
    // posted work.
    if (!q.sent.empty()) {
        serve_sent(lock, q);
        return true;
    }
    if (!q.posted.empty()) {
        Message m = q.posted.front();
        q.posted.pop_front();
        lock.unlock();
        dispatch_message(m);
        return true;
    }
    detail::TimerRecord t;
    // Timers are taken only when nothing sent or posted is waiting; process_pending passes false
    // to leave due timers for its second pass.
    if (timers && take_due_timer(s, q, t)) {
        lock.unlock();
        fire_timer(t);
        return true;
    }
    return false;
}

std::shared_ptr<Queue> my_queue()
{
    auto& s = window_system();
    std::lock_guard lock(s.mutex);
    auto it = s.own_queues.find(detail::os_thread_id());
    // Falls back to the main queue for threads that never attached a queue of their own.
    return it != s.own_queues.end() ? it->second : s.main_queue;
}

bool matches(const Message& m, Hwnd hwnd, MessageId first, MessageId last, ThreadId me)
{
    // With hwnd 0, any message whose thread is the caller's matches, window messages included;
    // with a window, only that window's.
    if (hwnd ? m.hwnd != hwnd : m.thread != me)
        return false;
    // The range is inclusive, and 0, 0 means every message: first 0, last 5 matches 0 through 5.
    if (first == 0 && last == 0)
        return true;
    return m.message >= first && m.message <= last;
}

bool find_posted(Message& out, Hwnd hwnd, MessageId first, MessageId last, bool remove)
{
    auto& s = window_system();
    // Uses the layer's thread identity, so a handler running on the main thread under a window's
    // identity peeks that thread's messages.
    ThreadId me = current_thread_id();
    std::lock_guard lock(s.mutex);
    Queue& q = detail::queue_of(s, me);
    for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
        if (!matches(*it, hwnd, first, last, me))
            continue;
        out = *it;
        if (remove)
            q.posted.erase(it);
        return true;
    }
    return false;
}

LResult send_impl(Hwnd hwnd, MessageId message, WParam wparam, LParam lparam, bool timed, std::uint32_t timeout_ms,
                  bool& ok)
{
    if (detail::is_remote_handle(hwnd)) {
        LResult result = 0;
        // A timed remote send of 0 ms is raised to 1 ms, keeping 0 for an untimed send.
        ok = detail::remote_send(hwnd, message, wparam, lparam, timed ? std::max<std::uint32_t>(timeout_ms, 1) : 0,
                                 result);
        return result;
    }
    auto& s = window_system();
    ThreadId sender = current_thread_id();
    std::unique_lock lock(s.mutex);
    auto it = s.windows.find(hwnd);
    if (it == s.windows.end() || it->second.hung) {
        ok = false;
        return 0;
    }
    ThreadId receiver = it->second.thread;
    Queue& q = detail::queue_of(s, receiver);
    // When this OS thread drains the receiver's queue, queuing and waiting would wait on itself,
    // so the handler is called directly.
    if (detail::drains(s, q)) {
        lock.unlock();
        ok = true;
        return detail::call_handler(hwnd, message, wparam, lparam, sender != receiver);
    }
    auto sent = std::make_shared<detail::SentMessage>();
    sent->message = Message{hwnd, message, wparam, lparam, tick_count(), Point{}, receiver};
    sent->sender = sender;
    q.sent.push_back(sent);
    bool is_main = &q == s.main_queue.get();
    q.cv.notify_all();
    s.sent_done.notify_all();  // the receiver may itself be waiting for a send of its own
    // The wakeup copy is taken under the lock and called only after the unlock below.
    std::function<void()> wakeup = is_main ? s.wakeup : nullptr;
    // The queue this thread drains, if any: what others send to it is answered while we wait, so two
    // threads that send to each other (or a send that comes back) never wait for ever.
    std::shared_ptr<Queue> mine;
    if (detail::os_thread_id() == s.main_os_thread) {
        mine = s.main_queue;
    } else if (auto own = s.own_queues.find(detail::os_thread_id()); own != s.own_queues.end()) {
        mine = own->second;
    }
    lock.unlock();
    if (wakeup)
        wakeup();
    lock.lock();
    // Only the timed branch uses the deadline; an untimed send waits until done.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!sent->done) {
        // Messages sent to this thread are served before waiting again, which lets two threads
        // sending to each other both finish.
        if (mine && !mine->sent.empty()) {
            serve_sent(lock, *mine);
            lock.lock();
            continue;
        }
        if (!timed)
            s.sent_done.wait(lock);
        else if (s.sent_done.wait_until(lock, deadline) == std::cv_status::timeout && !sent->done)
            break;
    }
    ok = sent->done;
    if (!ok) {
        // Given up before the receiver took it: it is withdrawn, as what it carries (often the address of
        // something on this thread's stack) is not worth anything once we have gone on.
        std::erase(s.main_queue->sent, sent);
        for (auto& [t, own] : s.own_queues)
            std::erase(own->sent, sent);
    }
    return ok ? sent->result : 0;
}

}  // namespace

bool post_message(Hwnd hwnd, MessageId message, WParam wparam, LParam lparam)
{
    // A null window turns the post into a thread message for the caller's own thread id.
    if (!hwnd)
        return post_thread_message(current_thread_id(), message, wparam, lparam);
    if (detail::is_remote_handle(hwnd))
        return detail::remote_post(hwnd, message, wparam, lparam);
    // The cursor is read before taking the lock, as its source is called outside it.
    Point pt = cursor_now();
    ThreadId thread = 0;
    {
        auto& s = window_system();
        std::lock_guard lock(s.mutex);
        auto it = s.windows.find(hwnd);
        if (it == s.windows.end())
            return false;
        thread = it->second.thread;
    }
    // The message records the window's thread, which decides its queue and which thread-message
    // handler sees it.
    return enqueue(thread, Message{hwnd, message, wparam, lparam, tick_count(), pt, thread});
}

bool post_thread_message(ThreadId thread, MessageId message, WParam wparam, LParam lparam)
{
    // Thread id 0 is rejected; any other id is accepted even if no such thread exists, landing in
    // the main queue.
    if (!thread)
        return false;
    if (message == WM_QUIT) {
        // WM_QUIT ends the loop of the thread it is posted to: a loop thread's own queue, or the main
        // thread's. For a thread that shares the main queue (or has not started its loop yet) it is an
        // ordinary thread message, so it never ends the main loop by mistake.
        auto& s = window_system();
        std::shared_ptr<Queue> q;
        bool is_main = false;
        {
            std::lock_guard lock(s.mutex);
            auto own = s.own_queues.find(thread);
            if (own != s.own_queues.end())
                q = own->second;
            else if (thread == s.main_os_thread)
                q = s.main_queue;
            is_main = q == s.main_queue;
            if (q) {
                // The quit flag is set, not a message queued, so pending messages are still
                // handled first by get_message before it returns false.
                q->quit = true;
                q->quit_code = static_cast<int>(wparam);
            }
        }
        if (q) {
            wake(*q, is_main);
            return true;
        }
    }
    // Also reached for WM_QUIT when no queue is found, so it travels as an ordinary thread
    // message.
    return enqueue(thread, Message{0, message, wparam, lparam, tick_count(), cursor_now(), thread});
}

void post_quit_message(int exit_code)
{
    post_thread_message(current_thread_id(), WM_QUIT, static_cast<WParam>(exit_code), 0);
}

bool quit_requested()
{
    // Reads the flag of the caller's own queue, or of the main queue if the thread has none.
    auto q = my_queue();
    std::lock_guard lock(window_system().mutex);
    return q->quit;
}

int quit_code()
{
    auto q = my_queue();
    std::lock_guard lock(window_system().mutex);
    return q->quit_code;
}

LResult send_message(Hwnd hwnd, MessageId message, WParam wparam, LParam lparam)
{
    bool ok = false;
    // Untimed sends ignore ok: a gone or hung window yields 0, the same as a handler answering 0.
    return send_impl(hwnd, message, wparam, lparam, false, 0, ok);
}

bool send_message_timeout(Hwnd hwnd, MessageId message, WParam wparam, LParam lparam, std::uint32_t flags,
                          std::uint32_t timeout_ms, LResult* result)
{
    bool ok = false;
    LResult r = send_impl(hwnd, message, wparam, lparam, true, timeout_ms, ok);
    // On failure the result is written as 0 rather than left untouched.
    if (result)
        *result = ok ? r : 0;
    return ok;
}

bool in_send_message() { return detail::tl_in_send; }

bool peek_remove(Message& out, Hwnd hwnd, MessageId first, MessageId last)
{
    return find_posted(out, hwnd, first, last, true);
}

bool peek_message(Message& out, Hwnd hwnd, MessageId first, MessageId last)
{
    return find_posted(out, hwnd, first, last, false);
}

std::size_t pending_message_count()
{
    auto q = my_queue();
    std::lock_guard lock(window_system().mutex);
    return q->posted.size();
}

LResult dispatch_message(const Message& message)
{
    if (message.hwnd) {
        // Setting tl_current to the posted message before call_handler makes it keep the posting
        // time and cursor position rather than stamping new ones.
        detail::DispatchScope scope(false, message);
        return detail::call_handler(message.hwnd, message.message, message.wparam, message.lparam, false);
    }
    std::function<void(const Message&)> handler;
    {
        auto& s = window_system();
        std::lock_guard lock(s.mutex);
        auto it = s.thread_handlers.find(message.thread);
        if (it != s.thread_handlers.end())
            handler = it->second;
    }
    // A thread message whose thread has no handler is dropped and answers 0.
    if (handler) {
        ScopedThreadIdentity as(message.thread);
        detail::DispatchScope scope(false, message);
        detail::guarded([&] {
            handler(message);
            return LResult{0};
        });
    }
    return 0;
}

const Message& current_message() { return detail::tl_current; }

void set_thread_message_handler(ThreadId thread, std::function<void(const Message&)> handler)
{
    auto& s = window_system();
    std::lock_guard lock(s.mutex);
    // An empty handler removes the entry, so later thread messages for that thread are dropped.
    if (handler)
        s.thread_handlers[thread] = std::move(handler);
    else
        s.thread_handlers.erase(thread);
}

void set_cursor_source(std::function<Point()> source)
{
    auto& s = window_system();
    std::lock_guard lock(s.mutex);
    s.cursor = std::move(source);
}

std::uintptr_t set_timer(Hwnd hwnd, std::uintptr_t id, std::uint32_t interval_ms, TimerProc proc)
{
    auto& s = window_system();
    std::shared_ptr<Queue> q;
    bool is_main = false;
    {
        std::lock_guard lock(s.mutex);
        ThreadId thread = current_thread_id();
        if (hwnd) {
            auto it = s.windows.find(hwnd);
            if (it == s.windows.end())
                return 0;
            thread = it->second.thread;
            // Setting a window timer again replaces the record with the same id, restarting its
            // period from now.
            std::erase_if(s.timers, [&](const detail::TimerRecord& t) { return t.hwnd == hwnd && t.id == id; });
        } else {
            // For thread timers the given id is ignored and a fresh one drawn from a counter, so
            // repeated calls never replace each other.
            id = s.next_thread_timer_id++;
        }
        detail::TimerRecord t;
        t.hwnd = hwnd;
        t.id = id;
        t.interval = std::max(interval_ms, kMinimumInterval);
        t.due = now_ms() + t.interval;
        t.proc = std::move(proc);
        t.thread = thread;
        // The serial orders timers that fall due at the same moment by creation.
        t.serial = s.next_timer_serial++;
        s.timers.push_back(std::move(t));
        Queue& found = detail::queue_of(s, thread);
        is_main = &found == s.main_queue.get();
        q = is_main ? s.main_queue : s.own_queues[thread];
    }
    // Waking the queue lets a waiting get_message recompute its wait for the new due time.
    wake(*q, is_main);
    return id;
}

bool kill_timer(Hwnd hwnd, std::uintptr_t id)
{
    auto& s = window_system();
    std::lock_guard lock(s.mutex);
    // Removed under the lock, so a due timer not yet taken by take_due_timer cannot fire
    // afterwards.
    return std::erase_if(s.timers, [&](const detail::TimerRecord& t) { return t.hwnd == hwnd && t.id == id; }) > 0;
}

std::size_t run_until_idle(std::size_t limit)
{
    auto q = my_queue();
    std::size_t handled = 0;
    // A handler that re-posts endlessly stops here after limit steps instead of looping forever.
    while (handled < limit && process_one(*q, true))
        ++handled;
    return handled;
}

std::size_t process_pending()
{
    auto q = my_queue();
    std::size_t waiting = 0;
    std::size_t due = 0;
    {
        auto& s = window_system();
        std::lock_guard lock(s.mutex);
        // Counts are taken once up front; they bound the number of steps, not which items are
        // taken.
        waiting = q->posted.size() + q->sent.size();
        std::uint64_t now = now_ms();
        for (auto& t : s.timers)
            if (&detail::queue_of(s, t.thread) == q.get() && t.due <= now)
                ++due;
    }
    std::size_t handled = 0;
    // The first pass skips timers so that the messages waiting now are handled ahead of them; the
    // second runs once per timer that was due.
    for (std::size_t i = 0; i < waiting && process_one(*q, false); ++i)
        ++handled;
    for (std::size_t i = 0; i < due && process_one(*q, true); ++i)
        ++handled;
    return handled;
}

void pump_messages()
{
    std::function<void()> hook;
    {
        auto& s = window_system();
        std::lock_guard lock(s.mutex);
        hook = s.pump_hook;
    }
    // The pump hook replaces process_pending entirely when set.
    if (hook)
        hook();
    else
        process_pending();
}

void set_exception_handler(std::function<void(const std::string& what)> handler)
{
    auto& s = window_system();
    std::lock_guard lock(s.mutex);
    s.exception_handler = std::move(handler);
}

void set_pump_hook(std::function<void()> hook)
{
    auto& s = window_system();
    std::lock_guard lock(s.mutex);
    s.pump_hook = std::move(hook);
}

void attach_thread_queue()
{
    auto& s = window_system();
    std::lock_guard lock(s.mutex);
    ThreadId me = detail::os_thread_id();
    // The main thread already drains the main queue and a second call changes nothing, so both
    // return at once.
    if (me == s.main_os_thread || s.own_queues.count(me))
        return;
    auto q = std::make_shared<Queue>();
    // Messages posted to this thread before it started its loop move over with it.
    auto& main = *s.main_queue;
    // Until now queue_of sent this thread's posts to the main queue; moving them keeps their order
    // and keeps them from being handled on the main thread.
    for (auto it = main.posted.begin(); it != main.posted.end();) {
        if (it->thread == me) {
            q->posted.push_back(*it);
            it = main.posted.erase(it);
        } else {
            ++it;
        }
    }
    s.own_queues[me] = q;
}

bool get_message(Message& out)
{
    attach_thread_queue();
    auto q = my_queue();
    auto& s = window_system();
    for (;;) {
        std::unique_lock lock(s.mutex);
        // Sent messages are served inside get_message and never returned to the caller.
        if (!q->sent.empty()) {
            lock.unlock();
            process_one(*q, false);
            continue;
        }
        if (!q->posted.empty()) {
            out = q->posted.front();
            q->posted.pop_front();
            // A WM_QUIT posted before this thread had a queue arrives as an ordinary message; it
            // still ends the loop, and out carries it.
            if (out.message == WM_QUIT && out.hwnd == 0)
                return false;  // posted before this thread had a queue of its own
            return true;
        }
        // The quit flag is not cleared, so every later call returns false once the posted messages
        // are gone.
        if (q->quit) {
            out = Message{0, WM_QUIT, static_cast<WParam>(q->quit_code), 0, tick_count(), Point{}, current_thread_id()};
            return false;
        }
        detail::TimerRecord due;
        if (take_due_timer(s, *q, due)) {
            lock.unlock();
            fire_timer(due);
            continue;
        }
        std::uint64_t next = 0;
        // The nearest timer of this queue bounds the wait, so it fires on time without a post
        // waking the thread.
        for (auto& t : s.timers)
            if (&detail::queue_of(s, t.thread) == q.get() && (!next || t.due < next))
                next = t.due;
        if (next)
            q->cv.wait_for(lock, std::chrono::milliseconds(next - std::min(next, now_ms())));
        else
            q->cv.wait(lock);
    }
}

void set_main_queue_wakeup(std::function<void()> wakeup)
{
    auto& s = window_system();
    std::lock_guard lock(s.mutex);
    s.wakeup = std::move(wakeup);
}

std::uint64_t next_main_timer_due()
{
    auto& s = window_system();
    std::lock_guard lock(s.mutex);
    // Tells the Qt driver when to arm its timer; 0 means no main-queue timer exists.
    std::uint64_t next = 0;
    for (auto& t : s.timers)
        if (&detail::queue_of(s, t.thread) == s.main_queue.get() && (!next || t.due < next))
            next = t.due;
    return next;
}

}  // namespace plat
