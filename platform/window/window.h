#pragma once
// Windows: handles, classes, titles, owners, state and the message handler of each window.
//
// Contract:
// - A window is a record in the layer: a 32-bit handle, class name, title, parent, owner thread and process,
//   styles, visibility, minimised/maximised state, rectangle, a message handler and one opaque native slot
//   (the Qt backend keeps the window's QWidget there). Windows of "other programs" (the simulated desktop)
//   are ordinary records with a foreign thread and process id.
// - A handler runs on the thread that drains the queue of the window's thread (see message_queue.h); while
//   it runs, `current_thread_id()` is the window's thread.
// - Creating a window of a registered class asks the class for the handler; a window created with a handler
//   of its own needs no registered class. Creation sends WM_CREATE; a handler that answers -1 to it makes the
//   creation fail (0 handle).
// - Destroying a window sends WM_DESTROY to it and then to its children (deepest last), kills their timers
//   and drops their queued messages. Handles are never reused.
// - Class and `find_window` comparisons ignore ASCII case, as the design's class lookups do.
// - Every function is safe from any thread; none holds the layer's lock while a handler runs.
#include "platform/window/messages.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

using WindowProc = std::function<LResult(Hwnd, MessageId, WParam, LParam)>;

struct WindowSpec {
    std::string class_name;
    std::string title;
    Hwnd parent = 0;          // a child window lives inside its parent and dies with it
    Hwnd owner = 0;           // an owned top-level window (dialogs, the hidden API window)
    std::uint32_t style = 0;  // WS_ bits; WS_VISIBLE makes it visible at once
    std::uint32_t ex_style = 0;
    Rect rect{};
    ThreadId thread = 0;      // 0: the calling thread
    ProcessId process = 0;    // 0: this process
    void* create_param = nullptr;  // handed to the class factory
};

// A class makes the handler of each new window of it.
using ClassFactory = std::function<WindowProc(Hwnd self, const WindowSpec& spec)>;

// Registers (or replaces) a window class. False for an empty name.
bool register_class(const std::string& class_name, ClassFactory factory);
bool unregister_class(const std::string& class_name);
bool is_class_registered(std::string_view class_name);

// Creates a window of a registered class; 0 when the class is unknown or WM_CREATE refused.
Hwnd create_window(const WindowSpec& spec);
// Creates a window with its own handler (its class name is only a label).
Hwnd create_window(const WindowSpec& spec, WindowProc proc);
bool destroy_window(Hwnd hwnd);
bool is_window(Hwnd hwnd);
// A window of another program on a real desktop keeps the handle its window system gave it (this layer's own
// handles start far below those), without a handler. 0 when the handle is 0 or already taken.
Hwnd adopt_foreign_window(Hwnd handle, const WindowSpec& spec);

// Replaces the handler (subclassing); returns the previous one so the new one can hand messages on.
WindowProc set_window_proc(Hwnd hwnd, WindowProc proc);
WindowProc window_proc(Hwnd hwnd);

std::string window_class(Hwnd hwnd);
std::string window_text(Hwnd hwnd);
bool set_window_text(Hwnd hwnd, const std::string& text);
Hwnd window_parent(Hwnd hwnd);
// Makes the window a child of `parent` (0: top-level) keeping its rectangle, now in the new parent's
// coordinates; answers the previous parent, 0 when the window or the new parent does not exist. The backend's
// widget follows (see `set_native_follower`).
Hwnd set_parent(Hwnd hwnd, Hwnd parent);
Hwnd window_owner(Hwnd hwnd);
ThreadId window_thread(Hwnd hwnd);
ProcessId window_process(Hwnd hwnd);
std::uint32_t window_style(Hwnd hwnd);
bool set_window_style(Hwnd hwnd, std::uint32_t style);
std::uint32_t window_ex_style(Hwnd hwnd);
bool set_window_ex_style(Hwnd hwnd, std::uint32_t ex_style);

// Visibility and state. `show_window` takes the SW_ commands; it answers whether the window was visible
// before. Changes send WM_SHOWWINDOW (visibility) and WM_SIZE (minimise/maximise/restore) to the window.
bool show_window(Hwnd hwnd, int command);
bool is_window_visible(Hwnd hwnd);
bool is_iconic(Hwnd hwnd);
bool is_zoomed(Hwnd hwnd);

// Rectangle in the parent's coordinates (screen coordinates for top-level windows). A change of size sends
// WM_SIZE (width, height), a change of place WM_MOVE.
Rect window_rect(Hwnd hwnd);
bool move_window(Hwnd hwnd, const Rect& rect);
Rect client_rect(Hwnd hwnd);  // 0,0 to width,height

// The opaque native object of the window (the Qt backend's QWidget); null when none.
void set_window_native(Hwnd hwnd, void* native);
void* window_native(Hwnd hwnd);

// Test hook: a hung window answers no sent message (send_message gives 0, send_message_timeout fails).
void set_window_hung(Hwnd hwnd, bool hung);

// The first visible-or-not top-level window of the class (and title, when given), in creation order.
Hwnd find_window(std::string_view class_name, std::string_view title = {});
std::vector<Hwnd> top_level_windows();
std::vector<Hwnd> child_windows(Hwnd parent);

// Observers of window changes, for the desktop layer's window events. Called after the change, outside the
// layer's lock, on the thread that made the change.
enum class WindowChange { created, destroyed, shown, hidden, minimized, maximized, restored, moved, text, reparented };
using WindowObserver = std::function<void(Hwnd, WindowChange)>;
int add_window_observer(WindowObserver observer);
void remove_window_observer(int id);

// The backend that shows windows on the screen follows the changes of every window that has a native object:
// it is told after the observers, on the thread that made the change, with that object. One follower at a
// time; `reset_window_system` keeps it (it belongs to the backend, not to a test's windows).
using NativeFollower = std::function<void(Hwnd, WindowChange, void* native)>;
void set_native_follower(NativeFollower follower);

// Threads and processes. A thread id is the OS thread id, or a simulated one from `new_simulated_thread_id`
// (never equal to an OS id). `ScopedThreadIdentity` makes the calling OS thread act as another thread id
// (the desktop layer runs simulated programs' code on the main thread this way).
ThreadId current_thread_id();
ProcessId current_process_id();
ThreadId new_simulated_thread_id();
ProcessId new_simulated_process_id();

class ScopedThreadIdentity {
public:
    explicit ScopedThreadIdentity(ThreadId thread);
    ~ScopedThreadIdentity();
    ScopedThreadIdentity(const ScopedThreadIdentity&) = delete;
    ScopedThreadIdentity& operator=(const ScopedThreadIdentity&) = delete;

private:
    ThreadId previous_;
};

// Tests: destroys every window (without messages), empties every queue, drops timers, observers and thread
// message handlers, and makes the calling thread the main thread. Registered classes stay.
void reset_window_system();

}  // namespace plat
