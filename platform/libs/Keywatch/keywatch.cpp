// Keywatch: watches the keys that reach the client's thread, so that the program learns when each block of
// injected keystrokes has been delivered (the marker that ends the block arrived), and keeps the heartbeat
// that the program's input watchdog reads.
#include "platform/input/hook_libraries.h"
#include "platform/input/input.h"
#include "platform/input/vk.h"
#include "platform/window/clock.h"
#include "platform/window/message_queue.h"

#include <atomic>
#include <type_traits>

namespace {

struct Keywatch {
    std::atomic<plat::Hwnd> window{0};
    std::atomic<std::uint32_t> block_message{0};
    std::atomic<std::uint32_t> second_message{0};
    std::atomic<plat::HookHandle> keyboard_hook{0};
    std::atomic<bool> active{true};
    std::atomic<std::uint64_t> heartbeat{0};
    std::atomic<plat::HookHandle> mouse_hook{0};
    std::atomic<bool> mouse_active{false};
};

Keywatch& state()
{
    static Keywatch k;
    return k;
}

void on_key(const plat::KeyDelivery& key)
{
    auto& k = state();
    if (!k.active || key.wparam != static_cast<plat::WParam>(plat::kVkMarker) ||
        key.extra_info != plat::kOwnInputExtraInfo)
        return;
    const plat::Hwnd window = k.window;
    const std::uint32_t message = k.block_message;
    if (window && message)
        plat::post_message(window, message, 0, 0);
}

}  // namespace

extern "C" {

void SetQuillexContext(plat::Hwnd window, std::uint32_t block_message, std::uint32_t second_message)
{
    auto& k = state();
    k.window = window;
    k.block_message = block_message;
    k.second_message = second_message;
}

bool InstallKeyboardHook()
{
    auto& k = state();
    if (const plat::HookHandle old = k.keyboard_hook.exchange(0))
        plat::unhook(old);
    k.keyboard_hook = plat::set_thread_keyboard_hook(0, on_key);
    return k.keyboard_hook != 0;
}

void SuspendKeyboardHook()
{
    state().active = false;
}

void ActivateKeyboardHook()
{
    state().active = true;
}

void UninstallKeyboardHook()
{
    if (const plat::HookHandle old = state().keyboard_hook.exchange(0))
        plat::unhook(old);
}

void Heartbeat()
{
    state().heartbeat = plat::now_ms();
}

std::uint32_t SinceLastHeartbeat()
{
    const std::uint64_t last = state().heartbeat;
    if (last == 0)
        return 0xFFFFFFFF;
    const std::uint64_t now = plat::now_ms();
    const std::uint64_t since = now > last ? now - last : 0;
    return since > 0xFFFFFFFF ? 0xFFFFFFFF : static_cast<std::uint32_t>(since);
}

bool InstallMouseHook(plat::ThreadId thread)
{
    auto& k = state();
    if (const plat::HookHandle old = k.mouse_hook.exchange(0))
        plat::unhook(old);
    k.mouse_active = false;
    if (thread == 0)
        return true;  // a console client: nothing to watch
    // The program relies on nothing from this hook; it only has to exist while the client is linked.
    k.mouse_hook = plat::set_thread_mouse_hook(thread, [](const plat::MouseDelivery&) {});
    return k.mouse_hook != 0;
}

void ActivateMouseHook()
{
    state().mouse_active = true;
}

void UninstallMouseHook()
{
    auto& k = state();
    k.mouse_active = false;
    if (const plat::HookHandle old = k.mouse_hook.exchange(0))
        plat::unhook(old);
}

}  // extern "C"

// The exports must keep the types the program resolves them with.
static_assert(std::is_same_v<decltype(&SetQuillexContext), decltype(plat::KeywatchApi::SetQuillexContext)>);
static_assert(std::is_same_v<decltype(&InstallKeyboardHook), decltype(plat::KeywatchApi::InstallKeyboardHook)>);
static_assert(std::is_same_v<decltype(&SinceLastHeartbeat), decltype(plat::KeywatchApi::SinceLastHeartbeat)>);
static_assert(std::is_same_v<decltype(&InstallMouseHook), decltype(plat::KeywatchApi::InstallMouseHook)>);
