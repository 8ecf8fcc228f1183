// Penwatch: reports a mouse button pressed on one of the three advisory table windows to the program's
// pen-handler window, with the button and the point in the table window.
#include "platform/desktop/desktop.h"
#include "platform/input/hook_libraries.h"
#include "platform/input/input.h"
#include "platform/window/message_queue.h"

#include <atomic>
#include <type_traits>

namespace {

constexpr std::uint32_t kWordTableClick = 0x8217;
constexpr std::uint32_t kPhraseTableClick = 0x8218;
constexpr std::uint32_t kGlossaryTableClick = 0x8219;
// What the program reads as the left and the right button.
constexpr plat::WParam kLeftButton = 513;
constexpr plat::WParam kRightButton = 517;

struct Penwatch {
    std::atomic<plat::HookHandle> hook{0};
    std::atomic<bool> active{false};
    std::atomic<plat::Hwnd> handler{0};
    std::atomic<plat::Hwnd> word{0};
    std::atomic<plat::Hwnd> phrase{0};
    std::atomic<plat::Hwnd> glossary{0};
};

Penwatch& state()
{
    static Penwatch p;
    return p;
}

void on_mouse(const plat::MouseDelivery& m)
{
    auto& p = state();
    if (!p.active || (m.message != plat::WM_LBUTTONDOWN && m.message != plat::WM_RBUTTONDOWN))
        return;
    const plat::Hwnd handler = p.handler;
    if (!handler)
        return;
    // The press may land on a window inside a table; the table is the one that counts.
    for (plat::Hwnd h = m.window; h; h = plat::window_parent(h)) {
        std::uint32_t message = 0;
        if (h == p.word)
            message = kWordTableClick;
        else if (h == p.phrase)
            message = kPhraseTableClick;
        else if (h == p.glossary)
            message = kGlossaryTableClick;
        if (message == 0)
            continue;
        const plat::Point pt = plat::screen_to_client(h, m.screen);
        plat::post_message(handler, message, m.message == plat::WM_LBUTTONDOWN ? kLeftButton : kRightButton,
                           plat::make_lparam(static_cast<std::uint16_t>(pt.x), static_cast<std::uint16_t>(pt.y)));
        return;
    }
}

}  // namespace

extern "C" {

bool InstallMouseHook()
{
    auto& p = state();
    if (const plat::HookHandle old = p.hook.exchange(0))
        plat::unhook(old);
    p.hook = plat::set_thread_mouse_hook(0, on_mouse);
    return p.hook != 0;
}

void ActivateMouseHook()
{
    state().active = true;
}

void SetPenHandlerWindow(plat::Hwnd window)
{
    state().handler = window;
}

void SetWordWindow(plat::Hwnd window)
{
    state().word = window;
}

void SetPhraseWindow(plat::Hwnd window)
{
    state().phrase = window;
}

void SetGlossaryWindow(plat::Hwnd window)
{
    state().glossary = window;
}

void RemoveMouseHook()
{
    auto& p = state();
    p.active = false;
    if (const plat::HookHandle old = p.hook.exchange(0))
        plat::unhook(old);
}

}  // extern "C"

static_assert(std::is_same_v<decltype(&InstallMouseHook), decltype(plat::PenwatchApi::InstallMouseHook)>);
static_assert(std::is_same_v<decltype(&SetWordWindow), decltype(plat::PenwatchApi::SetWordWindow)>);
