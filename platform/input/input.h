#pragma once
// Input: the low-level keyboard and mouse hook chains, injected input (`send_input`), the hooks that see an
// event when it reaches a thread, and the "hardware" through which tests type and click as a person would.
//
// Contract:
// - Every event, typed on the hardware or injected, joins one input queue and is handled when the main
//   thread pumps (run_until_idle, or the Qt driver), in order. Handling an event:
//   1. the low-level chain of its kind runs, the latest hook first. A hook answers 1 to swallow the event,
//      0 to pass it without calling later hooks, or the result of `call_next_keyboard_hook` /
//      `call_next_mouse_hook` (which answers 0 past the last hook). Any non-zero answer swallows.
//   2. unless swallowed, the asynchronous key state takes the event, and the event is delivered to the focus
//      window (keys; the foreground window when nothing has the focus) or the window under the point
//      (mouse): queued behind everything already waiting, and, when the main thread reaches it, the
//      receiving thread's key state takes the key, the thread hooks (`set_thread_keyboard_hook`,
//      `set_thread_mouse_hook`) see it, and the window's handler gets WM_KEYDOWN/WM_KEYUP (WM_SYSKEYDOWN/
//      WM_SYSKEYUP with Alt and without Ctrl) or the mouse message with the point in client coordinates.
//      A button press on another program's window brings that window to the foreground first.
// - Injected events carry LLKHF_INJECTED (LLMHF_INJECTED) and their extra information (1964 for the
//   program's own input, 1940 for replayed user keys); hardware events carry neither.
// - A keyboard hook's callback runs on the main thread. A mouse hook installed on another thread runs on
//   that thread, which must run its own loop (`get_message`): the main thread waits for the answer (and
//   skips the hook after 5 s, as the system does with a hook that hangs).
// - A hook may unhook itself or others, and install new hooks, from inside its callback: the running chain
//   skips hooks that are gone and does not see new ones until the next event.
// - Hardware modifiers reach the low-level hooks as their left keys (160, 162, 164) and the windows as the
//   plain keys (16, 17, 18). `hardware::type` types each character with the key `vk_key_scan` gives (with
//   Shift, Ctrl and Alt as it asks) and characters without a key through Alt and the numeric pad.
// - Tests can make an install of a given kind fail (`set_hook_install_fails`).
#include "platform/window/messages.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace plat {

constexpr int HC_ACTION = 0;

// Low-level keyboard event flags.
constexpr std::uint32_t LLKHF_EXTENDED = 0x01;
constexpr std::uint32_t LLKHF_INJECTED = 0x10;
constexpr std::uint32_t LLKHF_ALTDOWN = 0x20;
constexpr std::uint32_t LLKHF_UP = 0x80;
constexpr std::uint32_t LLMHF_INJECTED = 0x01;

// The extra information that marks the program's own input and the replayed user keys.
constexpr std::uintptr_t kOwnInputExtraInfo = 1964;
constexpr std::uintptr_t kReplayedInputExtraInfo = 1940;

struct KeyboardEvent {
    std::uint32_t vk = 0;
    std::uint32_t scan = 0;
    std::uint32_t flags = 0;
    std::uint32_t time = 0;
    std::uintptr_t extra_info = 0;
};

struct MouseEvent {
    Point pt{};
    std::uint32_t mouse_data = 0;
    std::uint32_t flags = 0;
    std::uint32_t time = 0;
    std::uintptr_t extra_info = 0;
};

using HookHandle = std::uintptr_t;
using KeyboardHookProc = std::function<LResult(int code, WParam message, const KeyboardEvent* event)>;
using MouseHookProc = std::function<LResult(int code, WParam message, const MouseEvent* event)>;

HookHandle set_keyboard_hook(KeyboardHookProc proc);
HookHandle set_mouse_hook(MouseHookProc proc);
// Removes a hook of any kind (also the thread hooks below); false when it is not installed.
bool unhook(HookHandle hook);
LResult call_next_keyboard_hook(int code, WParam message, const KeyboardEvent* event);
LResult call_next_mouse_hook(int code, WParam message, const MouseEvent* event);

// Injected input.
constexpr std::uint32_t INPUT_MOUSE = 0;
constexpr std::uint32_t INPUT_KEYBOARD = 1;
constexpr std::uint32_t KEYEVENTF_EXTENDEDKEY = 0x0001;
constexpr std::uint32_t KEYEVENTF_KEYUP = 0x0002;
constexpr std::uint32_t KEYEVENTF_SCANCODE = 0x0008;
constexpr std::uint32_t MOUSEEVENTF_MOVE = 0x0001;
constexpr std::uint32_t MOUSEEVENTF_LEFTDOWN = 0x0002;
constexpr std::uint32_t MOUSEEVENTF_LEFTUP = 0x0004;
constexpr std::uint32_t MOUSEEVENTF_RIGHTDOWN = 0x0008;
constexpr std::uint32_t MOUSEEVENTF_RIGHTUP = 0x0010;
constexpr std::uint32_t MOUSEEVENTF_MIDDLEDOWN = 0x0020;
constexpr std::uint32_t MOUSEEVENTF_MIDDLEUP = 0x0040;
constexpr std::uint32_t MOUSEEVENTF_ABSOLUTE = 0x8000;  // dx, dy on the 0..65535 scale of the screen

struct KeyInput {
    std::uint16_t vk = 0;
    std::uint16_t scan = 0;
    std::uint32_t flags = 0;
    std::uint32_t time = 0;  // 0: the time it is handled
    std::uintptr_t extra_info = 0;
};

struct MouseInput {
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    std::uint32_t mouse_data = 0;
    std::uint32_t flags = 0;
    std::uint32_t time = 0;
    std::uintptr_t extra_info = 0;
};

struct Input {
    std::uint32_t type = INPUT_KEYBOARD;
    KeyInput ki{};
    MouseInput mi{};
};

// Queues the events; answers how many were taken (all of them).
unsigned send_input(const Input* inputs, unsigned count);
unsigned send_input(const std::vector<Input>& inputs);
void keybd_event(std::uint8_t vk, std::uint8_t scan, std::uint32_t flags, std::uintptr_t extra_info);

// What reaches a thread (the hook libraries' view).
struct KeyDelivery {
    Hwnd window = 0;
    ThreadId thread = 0;
    MessageId message = 0;
    WParam wparam = 0;  // the virtual key
    LParam lparam = 0;  // repeat count, scan code, extended, context, previous state, transition
    std::uintptr_t extra_info = 0;
};

struct MouseDelivery {
    Hwnd window = 0;
    ThreadId thread = 0;
    MessageId message = 0;
    Point client{};
    Point screen{};
    std::uintptr_t extra_info = 0;
};

// `thread` 0 watches every thread. Answers 0 when installing fails.
HookHandle set_thread_keyboard_hook(ThreadId thread, std::function<void(const KeyDelivery&)> proc);
HookHandle set_thread_mouse_hook(ThreadId thread, std::function<void(const MouseDelivery&)> proc);

enum class HookKind { keyboard, mouse, thread_keyboard, thread_mouse };
void set_hook_install_fails(HookKind kind, bool fails);

// The test hardware.
namespace hardware {
enum class Button { left, right, middle };
void key_down(int vk);
void key_up(int vk);
void press(int vk);  // down and up
void type(std::string_view text);
void mouse_move(Point screen);
void mouse_down(Button button, Point screen);
void mouse_up(Button button, Point screen);
void click(Button button, Point screen);
}  // namespace hardware

namespace detail {
void reset_input();
}  // namespace detail

}  // namespace plat
