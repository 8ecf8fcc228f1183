// Installing and removing the hooks, the keyboard hook's callback, the mouse-hook thread and the window-event
// hooks.
#include "engine/keys/key_hooks.h"

#include "core/program_services.h"
#include "engine/client/client_context.h"
#include "engine/engine_services.h"
#include "engine/keys/key_hook_state.h"
#include "engine/trace.h"
#include "platform/desktop/desktop.h"
#include "platform/input/keyboard_layout.h"
#include "platform/input/vk.h"
#include "platform/window/message_queue.h"
#include "platform/window/window.h"

#include <future>

namespace qx {

KeyHookState& key_hook_state()
{
    static KeyHookState state;
    return state;
}

namespace {

const plat::KeywatchApi* keywatch()
{
    return engine_services().keywatch;
}

bool key_down_message(plat::WParam message)
{
    return message == plat::WM_KEYDOWN || message == plat::WM_SYSKEYDOWN;
}

void trace_key(plat::WParam message, const plat::KeyboardEvent& e)
{
    const plat::LParam info = static_cast<plat::LParam>((e.extra_info & 0xFFFF) * 65536 + (e.flags & 0xFF) * 256 +
                                                        (e.vk & 0xFF));
    Post_Trace(kTraceHeldKey, message, info);
}

// The start of a key's trace line: the key, and whether the program typed it again for the person.
std::string key_line(const plat::KeyboardEvent& e, const char* chars)
{
    std::string line = "key " + Key_Name(e.vk, chars);
    if (e.extra_info == plat::kReplayedInputExtraInfo)
        line += " (held back, typed again)";
    return line + ": ";
}

bool busy()
{
    const auto& st = key_hook_state();
    return st.output_running || st.playback_active;
}

// While an output runs, the user's keys wait for it; the program's own pass, also between two playbacks (a late
// key of one stopped by Esc, read as the next output begins): held back, it would be typed again as the person's.
plat::LResult hold_back(plat::WParam message, const plat::KeyboardEvent& e)
{
    trace_key(message, e);
    const auto* kw = keywatch();
    if (e.extra_info == plat::kOwnInputExtraInfo) {
        if (key_hook_state().playback_active && kw && kw->Heartbeat)
            kw->Heartbeat();
        return 0;
    }
    if (e.vk == plat::kVkEscape) {
        if (key_down_message(message))
            call_service(engine_services().cancel_output);
        return 1;
    }
    plat::KeyInput key;
    key.vk = static_cast<std::uint16_t>(e.vk);
    key.scan = static_cast<std::uint16_t>(e.scan);
    key.flags = ((e.flags & plat::LLKHF_EXTENDED) ? plat::KEYEVENTF_EXTENDEDKEY : 0) |
                ((e.flags & plat::LLKHF_UP) ? plat::KEYEVENTF_KEYUP : 0);
    key.time = e.time;
    call_service(engine_services().defer_key, key);
    return 1;
}

plat::LResult mouse_hook_proc(int code, plat::WParam message, const plat::MouseEvent* event)
{
    auto& st = key_hook_state();
    if (code == plat::HC_ACTION && event) {
        if (busy()) {
            if (event->extra_info != plat::kOwnInputExtraInfo)
                return 1;
            return 0;
        }
        if (st.layout == kLowerLayout) {
            switch (message) {
            case plat::WM_LBUTTONUP: case plat::WM_RBUTTONUP: case plat::WM_MBUTTONUP:
            case 0x00A2: case 0x00A5: case 0x00A8:  // the non-client button-ups
                plat::post_message(st.main_window, kMsgMouseClick, static_cast<plat::WParam>(event->pt.x),
                                   static_cast<plat::LParam>(event->pt.y));
                break;
            default:
                break;
            }
        }
    }
    return plat::call_next_mouse_hook(code, message, event);
}

void mouse_thread_main(std::promise<bool> started)
{
    auto& st = key_hook_state();
    plat::attach_thread_queue();
    st.mouse_thread_id = plat::current_thread_id();
    const plat::HookHandle hook = plat::set_mouse_hook(mouse_hook_proc);
    started.set_value(hook != 0);
    if (!hook)
        return;
    plat::Message message;
    while (plat::get_message(message)) {
    }
    plat::unhook(hook);
}

bool start_mouse_thread()
{
    auto& st = key_hook_state();
    std::promise<bool> started;
    auto result = started.get_future();
    try {
        st.mouse_thread = std::thread(mouse_thread_main, std::move(started));
    } catch (const std::system_error&) {
        return false;
    }
    if (!result.get()) {
        st.mouse_thread.join();
        st.mouse_thread_id = 0;
        return false;
    }
    return true;
}

void stop_mouse_thread()
{
    auto& st = key_hook_state();
    if (!st.mouse_thread.joinable())
        return;
    plat::post_thread_message(st.mouse_thread_id, plat::WM_QUIT, 0, 0);
    st.mouse_thread.join();
    st.mouse_thread_id = 0;
}

void win_event(plat::MessageId message, plat::Hwnd hwnd)
{
    const auto& st = key_hook_state();
    if (!st.event_target || !message || plat::is_iconic(hwnd))
        return;
    plat::post_message(st.event_target, message, hwnd, 0);
}

}  // namespace

plat::LResult Keyboard_Hook_Proc(int code, plat::WParam message, const plat::KeyboardEvent* event)
{
    if (code != plat::HC_ACTION || !event)
        return plat::call_next_keyboard_hook(code, message, event);
    // The key trace: a line for each key down of the person's (the output's own keys are left out).
    const bool traced = key_down_message(message) && event->extra_info != plat::kOwnInputExtraInfo && Key_Trace_On();
    if (busy()) {
        if (traced)
            Trace_Key(key_line(*event, nullptr) + (event->vk == plat::kVkEscape
                                                       ? "cancels the output"
                                                       : "held back: an output runs, it is typed again after it"));
        return hold_back(message, *event);
    }
    // A key the program typed itself that comes back once its output is over (stopped by Esc, or its playback
    // given up while its keys were still on their way) is no key of the person's: read, the output's AltGr+'+'
    // (a German "~") would be the Alt+'=' hot key, a Shift its capitals left on, a marker in its text an
    // expansion. It passes unread; the key state still follows it, so that its modifiers end as the server has them.
    if (event->extra_info == plat::kOwnInputExtraInfo)
        return plat::call_next_keyboard_hook(code, message, event);
    auto& st = key_hook_state();
    st.main_window = engine_services().main_window;
    if (traced)
        Take_Key_Decision();
    const int context = Classify_Key();
    if (context == kKeyLinkedClient)
        trace_key(message, *event);
    const int result = Dispatch_Key(context, key_down_message(message), event->vk, event->scan);
    if (traced) {
        std::string decision = Take_Key_Decision();
        if (decision.empty())
            decision = result == 1 ? "swallowed" : "passed";
        Trace_Key(key_line(*event, st.chars) + decision);
    }
    if (context == kKeyLinkedClient && !(event->flags & plat::LLKHF_INJECTED) && st.recorder) {
        // Called through a copy: a recorder that stops itself (Set_Key_Recorder(none)) from its own call
        // would otherwise be destroyed while it runs.
        const KeyRecorder recorder = st.recorder;
        recorder(message, event->vk, event->scan, st.chars);
    }
    if (result == 1)
        return 1;
    if (Client_Flag(ClientPref::BypassOtherHooks))
        return 0;
    return plat::call_next_keyboard_hook(code, message, event);
}

bool Install_Keyboard_Hooks()
{
    auto& st = key_hook_state();
    st.slash_key = 0;
    Slash_Key();
    Publish_Hot_Keys();
    st.main_window = engine_services().main_window;
    st.layout = current_layout();
    st.keyboard_hook = plat::set_keyboard_hook(Keyboard_Hook_Proc);
    if (!st.keyboard_hook)
        return false;
    if (!start_mouse_thread())
        return false;
    const auto* kw = keywatch();
    if (!kw || !kw->InstallKeyboardHook || !kw->InstallKeyboardHook())
        return false;
    kw->SuspendKeyboardHook();
    return true;
}

void Remove_Keyboard_Hooks()
{
    auto& st = key_hook_state();
    if (st.keyboard_hook)
        plat::unhook(st.keyboard_hook);
    st.keyboard_hook = 0;
    stop_mouse_thread();
    const auto* kw = keywatch();
    if (kw && kw->UninstallKeyboardHook)
        kw->UninstallKeyboardHook();
}

void Reinstall_Keyboard_Hook()
{
    auto& st = key_hook_state();
    if (st.keyboard_hook)
        plat::unhook(st.keyboard_hook);
    const auto* kw = keywatch();
    if (kw && kw->UninstallKeyboardHook)
        kw->UninstallKeyboardHook();
    st.keyboard_hook = plat::set_keyboard_hook(Keyboard_Hook_Proc);
    if (kw && kw->InstallKeyboardHook)
        kw->InstallKeyboardHook();
}

bool Keyboard_Hook_Installed()
{
    return key_hook_state().keyboard_hook != 0;
}

bool Mouse_Hook_Running()
{
    return key_hook_state().mouse_thread.joinable();
}

bool Install_Win_Event_Hooks()
{
    auto& st = key_hook_state();
    Remove_Win_Event_Hooks();
    const auto foreground = [](plat::WinEventHook, std::uint32_t, plat::Hwnd hwnd, std::int32_t, std::int32_t,
                               plat::ThreadId, std::uint32_t) { win_event(key_hook_state().foreground_message, hwnd); };
    const auto move_size = [](plat::WinEventHook, std::uint32_t, plat::Hwnd hwnd, std::int32_t, std::int32_t,
                              plat::ThreadId, std::uint32_t) { win_event(key_hook_state().move_size_message, hwnd); };
    st.win_hooks[0] = plat::set_win_event_hook(plat::EVENT_SYSTEM_FOREGROUND, plat::EVENT_SYSTEM_FOREGROUND, foreground);
    if (!st.win_hooks[0])
        return false;
    st.win_hooks[1] =
        plat::set_win_event_hook(plat::EVENT_SYSTEM_MINIMIZEEND, plat::EVENT_SYSTEM_MINIMIZEEND, foreground);
    if (!st.win_hooks[1])
        return false;
    st.win_hooks[2] = plat::set_win_event_hook(plat::EVENT_SYSTEM_MOVESIZEEND, plat::EVENT_SYSTEM_MOVESIZEEND,
                                               move_size, plat::WINEVENT_OUTOFCONTEXT | plat::WINEVENT_SKIPOWNTHREAD);
    return st.win_hooks[2] != 0;
}

void Remove_Win_Event_Hooks()
{
    for (auto& hook : key_hook_state().win_hooks) {
        if (hook)
            plat::unhook_win_event(hook);
        hook = 0;
    }
}

void Set_Win_Event_Target(plat::Hwnd window) { key_hook_state().event_target = window; }
void Set_Foreground_Event_Message(plat::MessageId message) { key_hook_state().foreground_message = message; }
void Set_Move_Size_Event_Message(plat::MessageId message) { key_hook_state().move_size_message = message; }

void Set_Key_Recorder(KeyRecorder recorder)
{
    key_hook_state().recorder = std::move(recorder);
}

void Set_Output_Running(bool running) { key_hook_state().output_running = running; }
bool Output_Running() { return key_hook_state().output_running; }
void Set_Playback_Active(bool active) { key_hook_state().playback_active = active; }
bool Playback_Active() { return key_hook_state().playback_active; }
void Note_Layout(int layout) { key_hook_state().layout = layout; }

void reset_key_hooks()
{
    Remove_Keyboard_Hooks();
    Remove_Win_Event_Hooks();
    auto& st = key_hook_state();
    st.slash_key = 0;
    st.last_key_down = 0;
    st.dead_pending = false;
    st.swallow = false;
    st.recorder = nullptr;
    st.output_running = false;
    st.playback_active = false;
    st.layout = 0;
    st.main_window = 0;
    st.event_target = 0;
    st.foreground_message = 0;
    st.move_size_message = 0;
}

}  // namespace qx
