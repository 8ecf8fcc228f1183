#pragma once
// Message queues, sent messages and timers: one mechanism with two drivers (a test pumps it with
// `run_until_idle`; the programs drain it from Qt's event loop through platform/window/qt/queue_driver.h).
//
// Contract:
// - Every thread id has a queue. The main thread (the thread that calls `reset_window_system`, or the first
//   one to use the layer) drains the main queue, which also holds the messages of every thread that runs no
//   loop of its own (the simulated programs' threads): their windows' handlers run on the main thread, in
//   posting order with everything else. A real thread that runs its own loop (`get_message`) gets a queue
//   of its own the first time it calls `attach_thread_queue` or `get_message`.
// - Posting is safe from any thread and never blocks; it wakes the queue's driver.
// - `send_message` calls the handler directly when the calling OS thread drains the window's queue;
//   otherwise it waits until that thread handles it (sent messages go before posted ones). While it waits,
//   the calling thread still answers messages sent to its own queue, so sends that cross never deadlock.
//   `in_send_message()` is true inside a handler whose message came from another thread id.
// - Timers belong to a window (or to a thread when hwnd is 0) and fire through their thread's queue when the
//   layer's clock has reached their time and no posted message is waiting: one WM_TIMER per due timer, which
//   is then due again one interval later (no catching up). Intervals below 10 ms count as 10 ms. A timer with
//   a callback calls it instead of the window's handler. A killed timer never fires again, even when it was
//   due already.
// - WM_QUIT is never dispatched: `get_message` returns false on it, `quit_requested` reports it.
#include "platform/window/messages.h"
#include "platform/window/window.h"

#include <cstddef>
#include <functional>
#include <string>

namespace plat {

bool post_message(Hwnd hwnd, MessageId message, WParam wparam, LParam lparam);
bool post_thread_message(ThreadId thread, MessageId message, WParam wparam, LParam lparam);
void post_quit_message(int exit_code);
bool quit_requested();
int quit_code();

LResult send_message(Hwnd hwnd, MessageId message, WParam wparam, LParam lparam);
// False when the window is gone or hung, or the handler did not answer within `timeout_ms` (from another
// OS thread only; a handler on the calling thread always answers). `result` may be null. A message that the
// receiver has not begun to handle by then is withdrawn: it never reaches the window later.
bool send_message_timeout(Hwnd hwnd, MessageId message, WParam wparam, LParam lparam, std::uint32_t flags,
                          std::uint32_t timeout_ms, LResult* result);
bool in_send_message();

// Takes the oldest posted message of the calling thread's queue for `hwnd` (0: any window of the thread and
// its thread messages) whose number lies in first..last (0, 0: any). Used to coalesce a message kind.
bool peek_remove(Message& out, Hwnd hwnd = 0, MessageId first = 0, MessageId last = 0);
// The same without removing it.
bool peek_message(Message& out, Hwnd hwnd = 0, MessageId first = 0, MessageId last = 0);
// Posted messages waiting in the calling thread's queue.
std::size_t pending_message_count();

// Hands a message to its window's handler (or the thread message handler when hwnd is 0).
LResult dispatch_message(const Message& message);
// The message being dispatched on this thread (its time and cursor position: GetMessagePos).
const Message& current_message();
// Thread messages (hwnd 0) of a thread without a loop of its own go to this handler on the main thread.
void set_thread_message_handler(ThreadId thread, std::function<void(const Message&)> handler);

// The application's last word on an exception that a window's handler, a timer callback or a thread-message
// handler raised: while one is set, the exception ends there (the message answers 0) and the handler gets its
// text (empty when it has none), so the loop goes on; without one it reaches whoever pumped the message.
void set_exception_handler(std::function<void(const std::string& what)> handler);

// Where the cursor is when a message is posted (the desktop layer sets it; default 0,0).
void set_cursor_source(std::function<Point()> source);

using TimerProc = std::function<void(Hwnd, MessageId, std::uintptr_t id, std::uint32_t time)>;
// Returns the timer id (the given one for a window timer; a new one when hwnd is 0), 0 on failure.
// Setting an existing timer again restarts it with the new interval.
std::uintptr_t set_timer(Hwnd hwnd, std::uintptr_t id, std::uint32_t interval_ms, TimerProc proc = {});
bool kill_timer(Hwnd hwnd, std::uintptr_t id);

// Main thread: handles everything waiting (sent, posted, due timers) until nothing is left; returns the
// number handled. Stops after `limit` messages so that a handler that keeps re-posting cannot hang a test.
std::size_t run_until_idle(std::size_t limit = 100000);
// Handles what is waiting now (messages posted meanwhile wait for the next call).
std::size_t process_pending();
// The pump that long operations call inside their loops: the Qt driver's pump (Qt events and the queue)
// when one is installed, else process_pending.
void pump_messages();
void set_pump_hook(std::function<void()> hook);

// Real threads with their own loop.
void attach_thread_queue();
// Blocks until a message for this thread's queue arrives; sent messages and due timers are handled
// inside. Returns false on WM_QUIT.
bool get_message(Message& out);

// The driver: called (from any thread) when the main queue gets work; and the time of the next main-queue
// timer (0 when none).
void set_main_queue_wakeup(std::function<void()> wakeup);
std::uint64_t next_main_timer_due();

}  // namespace plat
