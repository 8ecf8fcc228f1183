// Wndwatch: tells the program when the focus moves to a window of another program, and when a top-level
// window is maximised or restored.
#include "platform/desktop/desktop.h"
#include "platform/input/hook_libraries.h"
#include "platform/window/message_queue.h"

#include <atomic>
#include <type_traits>

namespace {

// A message number of zero disables that kind of report, and a listener of zero means no desktop
// listener is registered.
struct Wndwatch {
    std::atomic<plat::Hwnd> subscriber{0};
    std::atomic<std::uint32_t> focus_message{0};
    std::atomic<std::uint32_t> min_max_message{0};
    std::atomic<int> listener{0};
};

Wndwatch& state()
{
    static Wndwatch w;
    return w;
}

// Focus changes are posted with the window in wparam, but only for windows of another process.
// Other changes are posted only when value is maximise or restore and the window has no parent,
// with value in the low word of lparam.
void on_change(plat::DesktopChange change, plat::Hwnd hwnd, int value)
{
    auto& w = state();
    const plat::Hwnd subscriber = w.subscriber;
    if (!subscriber)
        return;
    if (change == plat::DesktopChange::focus) {
        const std::uint32_t message = w.focus_message;
        if (message && plat::window_process(hwnd) != plat::current_process_id())
            plat::post_message(subscriber, message, hwnd, 0);
        return;
    }
    const std::uint32_t message = w.min_max_message;
    if (message && (value == plat::SW_MAXIMIZE || value == plat::SW_RESTORE) && plat::window_parent(hwnd) == 0)
        plat::post_message(subscriber, message, hwnd, plat::make_lparam(static_cast<std::uint16_t>(value), 0));
}

}  // namespace

extern "C" {

void SetSubscriberWindow(plat::Hwnd window)
{
    state().subscriber = window;
}

void SetSetFocusMsg(std::uint32_t message)
{
    state().focus_message = message;
}

void SetMinMaxMsg(std::uint32_t message)
{
    state().min_max_message = message;
}

bool Hook()
{
    auto& w = state();
    // Taking the old id with exchange(0) first means a repeated Hook never leaves two listeners
    // registered.
    if (const int old = w.listener.exchange(0))
        plat::remove_desktop_listener(old);
    // The result is false when add_desktop_listener answers zero.
    w.listener = plat::add_desktop_listener(on_change);
    return w.listener != 0;
}

void Unhook()
{
    if (const int old = state().listener.exchange(0))
        plat::remove_desktop_listener(old);
}

}  // extern "C"

// These checks keep the exported signatures equal to the pointer types in WndwatchApi.
static_assert(std::is_same_v<decltype(&SetMinMaxMsg), decltype(plat::WndwatchApi::SetMinMaxMsg)>);
static_assert(std::is_same_v<decltype(&Hook), decltype(plat::WndwatchApi::Hook)>);
