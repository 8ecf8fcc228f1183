#pragma once
// The desktop: the world outside the program, simulated. Other programs are processes with threads and
// top-level windows (ordinary windows of the window layer with a foreign thread and process); the desktop
// keeps which window is in the foreground, which window of each thread has the focus, the z-order, the
// cursor and the screen, and reports changes as window events.
//
// Contract:
// - Processes: `create_process` makes a simulated one with an executable path (Windows form, e.g.
//   "C:\\Windows\\notepad.exe"). `process_exe_path` answers it for simulated processes and, through /proc,
//   for real ones (this program's own process included; those paths use '/'); "" when unknown.
// - Threads: `create_thread` makes a simulated thread of a simulated process. `end_thread` destroys the
//   thread's windows and signals its thread object (`open_thread`, a Waitable that a thread can wait on
//   with the named events of platform/ipc/events.h). `open_thread` answers null for an unknown or ended
//   thread and for real threads (they cannot be watched).
// - Foreground and focus: `set_foreground_window` brings a window's top-level window to the front and makes
//   it the foreground; the focus goes to that thread's focus window when it lies inside it, else to the
//   top-level window. `set_focus` gives a window its thread's focus; when its top-level window is the
//   foreground it becomes the focus of the desktop (`focus_window`). `thread_focus_window` and
//   `thread_active_window` answer what GetGUIThreadInfo would.
// - Window events (`set_win_event_hook`, the system's numbers below) are delivered "out of context": queued
//   and handled on the main thread when it pumps, in the order they happened. Sources: foreground change
//   (EVENT_SYSTEM_FOREGROUND), focus change (EVENT_OBJECT_FOCUS), minimise start and end (a minimised window
//   that is restored or maximised), move/size start and end (only the user's moves: `user_move_window`).
//   WINEVENT_SKIPOWNTHREAD/SKIPOWNPROCESS skip events of the hooking thread's or process's windows.
// - Desktop listeners (`add_desktop_listener`) are told synchronously, on the thread that made the change,
//   of focus changes and of top-level windows maximised (show command 3), minimised (6) or restored (9);
//   the hook-library stand-ins are built on them.
// - `post_to_main_thread` runs a call on the main thread when it pumps, in order with its messages; the
//   input layer queues its events through it. Safe from any thread.
// - The main thread is the one that first uses the desktop (or calls `reset_desktop`): the programs touch it
//   on their main thread at start-up (installing the keyboard hook does) before any other thread does.
// - Tests start from `reset_desktop()`, which also resets the window layer, the key states and the input
//   layer. A bare `reset_window_system()` is noticed too: the desktop then forgets its windows.
#include "platform/ipc/events.h"
#include "platform/window/message_queue.h"
#include "platform/window/window.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat {

// Window events.
constexpr std::uint32_t EVENT_SYSTEM_FOREGROUND = 0x0003;
constexpr std::uint32_t EVENT_SYSTEM_MOVESIZESTART = 0x000A;
constexpr std::uint32_t EVENT_SYSTEM_MOVESIZEEND = 0x000B;
constexpr std::uint32_t EVENT_SYSTEM_MINIMIZESTART = 0x0016;
constexpr std::uint32_t EVENT_SYSTEM_MINIMIZEEND = 0x0017;
constexpr std::uint32_t EVENT_OBJECT_FOCUS = 0x8005;
constexpr std::uint32_t WINEVENT_OUTOFCONTEXT = 0x0000;
constexpr std::uint32_t WINEVENT_SKIPOWNTHREAD = 0x0001;
constexpr std::uint32_t WINEVENT_SKIPOWNPROCESS = 0x0002;
constexpr std::uint32_t WS_EX_TOPMOST = 0x00000008;

using WinEventHook = std::uintptr_t;
using WinEventProc = std::function<void(WinEventHook hook, std::uint32_t event, Hwnd hwnd, std::int32_t id_object,
                                        std::int32_t id_child, ThreadId thread, std::uint32_t time)>;

// Processes and threads.
ProcessId create_process(const std::string& exe_path);
std::string process_exe_path(ProcessId process);
ThreadId create_thread(ProcessId process);
ProcessId thread_process(ThreadId thread);
bool thread_alive(ThreadId thread);
std::shared_ptr<Waitable> open_thread(ThreadId thread);
void end_thread(ThreadId thread);
// Ends every thread of a simulated process (the program is closed).
void end_process(ProcessId process);

// A window of another program: made on `thread`, owned by its process. Without a handler it answers 0.
Hwnd create_foreign_window(ThreadId thread, WindowSpec spec, WindowProc proc = {});

// A program with one thread, a top-level window and (unless `focus_class` is empty) a child window that
// holds the thread's focus. Not made foreground.
struct ProgramWindow {
    ProcessId process = 0;
    ThreadId thread = 0;
    Hwnd top = 0;
    Hwnd focus = 0;
};
struct ProgramSpec {
    std::string exe_path = "C:\\Windows\\notepad.exe";
    std::string top_class = "Notepad";
    std::string title = "Untitled - Notepad";
    std::string focus_class = "Edit";
    Rect rect{100, 100, 900, 700};
    std::uint32_t style = WS_VISIBLE;
};
ProgramWindow create_program_window(const ProgramSpec& spec, WindowProc focus_proc = {}, WindowProc top_proc = {});

// Foreground, focus, z-order.
Hwnd foreground_window();
bool set_foreground_window(Hwnd hwnd);
Hwnd focus_window();
Hwnd set_focus(Hwnd hwnd);  // answers the thread's previous focus window
Hwnd thread_focus_window(ThreadId thread);
Hwnd thread_active_window(ThreadId thread);
Hwnd root_window(Hwnd hwnd);  // the top-level window that holds it (itself for a top-level window)
bool is_child_of(Hwnd parent, Hwnd hwnd);
Hwnd window_from_point(Point screen);
Point screen_to_client(Hwnd hwnd, Point screen);
Point client_to_screen(Hwnd hwnd, Point client);
bool bring_window_to_top(Hwnd hwnd);

// Monitors. Each has its rectangle and its work area (the rectangle less the task bars); the primary one
// holds the point 0, 0 on a real desktop and is the first here. The virtual screen is the smallest rectangle
// around all of them. Tests add and remove monitors; the programs take the screens of the window system
// (platform/window/qt/screens.h). There is always at least one: removing the last one is refused.
using Hmonitor = std::uint32_t;
constexpr std::uint32_t MONITOR_DEFAULTTONULL = 0;
constexpr std::uint32_t MONITOR_DEFAULTTOPRIMARY = 1;
constexpr std::uint32_t MONITOR_DEFAULTTONEAREST = 2;
struct MonitorInfo {
    Rect monitor;
    Rect work;
    bool primary = false;
};
// A new monitor beside the others (not primary).
Hmonitor add_monitor(const Rect& monitor, const Rect& work);
bool remove_monitor(Hmonitor monitor);
// Replaces every monitor; the one marked primary (else the first) becomes the primary one. Empty: refused.
bool set_monitors(const std::vector<MonitorInfo>& monitors);
std::vector<Hmonitor> monitors();
bool get_monitor_info(Hmonitor monitor, MonitorInfo& info);
// The monitor that holds the point, or by `flags` none, the primary or the nearest one.
Hmonitor monitor_from_point(Point point, std::uint32_t flags);
// The monitor that holds the largest part of the window (in screen coordinates), or by `flags` as above.
Hmonitor monitor_from_window(Hwnd hwnd, std::uint32_t flags);
Rect virtual_screen_rect();

// The primary monitor's rectangle and work area; `set_screen` makes it the only monitor.
Rect screen_rect();
Rect work_area();
void set_screen(const Rect& screen, const Rect& work_area);
Point cursor_pos();
void set_cursor_pos(Point screen);

// Placement in the z-order of top-level windows. `insert_after` is a window or one of the HWND_ values;
// HWND_TOPMOST and HWND_NOTOPMOST also set and clear WS_EX_TOPMOST. The window first gets
// WM_WINDOWPOSCHANGING with the request (its handler may change the flags). A child window is only moved.
constexpr Hwnd HWND_TOP = 0;
constexpr Hwnd HWND_BOTTOM = 1;
constexpr Hwnd HWND_TOPMOST = 0xFFFFFFFFu;
constexpr Hwnd HWND_NOTOPMOST = 0xFFFFFFFEu;
constexpr std::uint32_t SWP_FRAMECHANGED = 0x0020;
constexpr std::uint32_t SWP_SHOWWINDOW = 0x0040;
constexpr std::uint32_t SWP_HIDEWINDOW = 0x0080;
bool set_window_pos(Hwnd hwnd, Hwnd insert_after, int x, int y, int cx, int cy, std::uint32_t flags);
// The top-level window just above this one in the z-order (GW_HWNDPREV), 0 for the topmost one.
Hwnd window_above(Hwnd hwnd);
// The window's rectangle in screen coordinates (a child's too).
Rect screen_rect_of(Hwnd hwnd);
// Window events.
WinEventHook set_win_event_hook(std::uint32_t event_min, std::uint32_t event_max, WinEventProc proc,
                                std::uint32_t flags = WINEVENT_OUTOFCONTEXT);
bool unhook_win_event(WinEventHook hook);

// What a person does to other programs' windows (each makes the changes and events the system would).
bool user_minimize(Hwnd hwnd);
bool user_maximize(Hwnd hwnd);
bool user_restore(Hwnd hwnd);  // also brings it to the foreground
bool user_move_window(Hwnd hwnd, const Rect& rect);
bool user_close(Hwnd hwnd);

enum class DesktopChange { focus, show_command };
// `value` is the show command for show_command (3, 6 or 9), 0 for focus.
using DesktopListener = std::function<void(DesktopChange change, Hwnd hwnd, int value)>;
int add_desktop_listener(DesktopListener listener);
void remove_desktop_listener(int id);

void post_to_main_thread(std::function<void()> call);
ThreadId main_thread_id();
// True on the OS thread that drains the main queue (whatever thread identity it acts under).
bool on_main_thread();

void reset_desktop();

}  // namespace plat
