#pragma once
// Inside the window layer only: the one state object of windows, queues and timers, shared by window.cpp,
// message_queue.cpp and clock.cpp. It lives in the shared platform library, so the programs and the
// outside-library stand-ins see the same windows.
#include "platform/window/message_queue.h"
#include "platform/window/window.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace plat::detail {

struct WindowRecord {
    Hwnd hwnd = 0;
    std::string class_name;
    std::string title;
    Hwnd parent = 0;
    Hwnd owner = 0;
    std::uint32_t style = 0;
    std::uint32_t ex_style = 0;
    Rect rect{};
    bool visible = false;
    bool minimized = false;
    bool maximized = false;
    bool hung = false;
    bool destroying = false;  // its WM_DESTROY is under way
    ThreadId thread = 0;
    ProcessId process = 0;
    void* native = nullptr;
    std::shared_ptr<WindowProc> proc;
};

struct SentMessage {
    Message message;
    ThreadId sender = 0;
    LResult result = 0;
    bool done = false;
    std::function<void(LResult)> on_done;  // a send from another process: answers it when served
};

struct Queue {
    std::deque<Message> posted;
    std::deque<std::shared_ptr<SentMessage>> sent;
    bool quit = false;
    int quit_code = 0;
    std::condition_variable cv;  // a loop thread waiting in get_message
};

struct TimerRecord {
    Hwnd hwnd = 0;
    std::uintptr_t id = 0;
    std::uint32_t interval = 0;
    std::uint64_t due = 0;
    TimerProc proc;
    ThreadId thread = 0;
    std::uint64_t serial = 0;
};

struct WindowSystem {
    std::mutex mutex;
    std::condition_variable sent_done;
    std::map<Hwnd, WindowRecord> windows;  // handles grow, so this is creation order too
    std::map<std::string, ClassFactory> classes;  // key: lower-case name
    Hwnd next_hwnd = 0x00010010;
    ThreadId main_os_thread = 0;
    std::shared_ptr<Queue> main_queue = std::make_shared<Queue>();
    std::map<ThreadId, std::shared_ptr<Queue>> own_queues;  // OS threads with a loop of their own
    std::vector<TimerRecord> timers;
    std::uint64_t next_timer_serial = 1;
    std::uintptr_t next_thread_timer_id = 0x7F00;
    std::map<ThreadId, std::function<void(const Message&)>> thread_handlers;
    std::function<void()> wakeup;
    std::function<void()> pump_hook;
    std::function<Point()> cursor;
    std::function<void(const std::string&)> exception_handler;
    std::map<int, WindowObserver> observers;
    int next_observer = 1;
};

WindowSystem& window_system();
ThreadId os_thread_id();
// The queue that holds the messages of a thread id (caller holds the lock).
Queue& queue_of(WindowSystem& s, ThreadId thread);
// Whether the calling OS thread is the one that drains `q` (caller holds the lock).
bool drains(WindowSystem& s, const Queue& q);
// Calls a window's handler as its thread; `from_other_thread` feeds in_send_message.
LResult call_handler(Hwnd hwnd, MessageId message, WParam wparam, LParam lparam, bool from_other_thread);
// Queues a sent message for the window's thread without waiting for it; `on_done` gets the result on that
// thread once the handler has answered. False when the window is gone or hung.
bool queue_sent_message(Hwnd hwnd, MessageId message, WParam wparam, LParam lparam, ThreadId sender,
                        std::function<void(LResult)> on_done);
// Wakes every waiting loop and the main driver (the clock moved).
void wake_all();
std::string lower_ascii(std::string_view text);

}  // namespace plat::detail
