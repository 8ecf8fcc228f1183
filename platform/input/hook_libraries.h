#pragma once
// The three hook libraries beside the program: "Keywatch.so", "Penwatch.so" and "Wndwatch.so" in the program
// folder, each loaded on its own (Keywatch and Penwatch export functions of the same names with different
// arguments, so neither may bind to the other's).
//
// Contract:
// - `load_hook_libraries(folder)` opens the three libraries and resolves every function below; it fails
//   (and names the library or function in `error`) when one is missing, as a program linked against them
//   would not start. The libraries stay loaded until `unload_hook_libraries`.
// - What each function does is fixed by the program's needs:
//   Keywatch: `SetQuillexContext(window, block message, second message)`; while its keyboard hook is
//   installed and active, one block message is posted to the window for each marker event (virtual key 252,
//   extra information 1964) when the marker reaches the focus thread, after the events before it.
//   `InstallKeyboardHook` answers false when the hook cannot be installed; suspending and activating keep
//   their state across a re-installation. `Heartbeat` marks the present moment of the layer's clock;
//   `SinceLastHeartbeat` answers the milliseconds since (0xFFFFFFFF before the first). The mouse hook
//   functions install, activate and remove a hook on the given thread (0: none) and post nothing.
//   Penwatch: while its hook is installed and active, a left or right button press on the word, phrase or
//   glossary table window (or a window inside it) posts 0x8217, 0x8218 or 0x8219 to the pen-handler window
//   with wParam 513 (left) or 517 (right) and lParam the point in the table window (x low, y high word).
//   Wndwatch: after `Hook`, the focus moving to a window of another process posts the focus message with
//   wParam that window; a top-level window maximised or restored posts the min/max message with wParam the
//   window and the show command (3 or 9) in lParam's low word. A message number of 0 posts nothing.
//   Every removal is harmless when nothing is installed.
#include "platform/window/messages.h"

#include <cstdint>
#include <string>

namespace plat {

struct KeywatchApi {
    void (*SetQuillexContext)(Hwnd window, std::uint32_t block_message, std::uint32_t second_message) = nullptr;
    bool (*InstallKeyboardHook)() = nullptr;
    void (*SuspendKeyboardHook)() = nullptr;
    void (*ActivateKeyboardHook)() = nullptr;
    void (*UninstallKeyboardHook)() = nullptr;
    void (*Heartbeat)() = nullptr;
    std::uint32_t (*SinceLastHeartbeat)() = nullptr;
    bool (*InstallMouseHook)(ThreadId thread) = nullptr;
    void (*ActivateMouseHook)() = nullptr;
    void (*UninstallMouseHook)() = nullptr;
};

struct PenwatchApi {
    bool (*InstallMouseHook)() = nullptr;
    void (*ActivateMouseHook)() = nullptr;
    void (*SetPenHandlerWindow)(Hwnd window) = nullptr;
    void (*SetWordWindow)(Hwnd window) = nullptr;
    void (*SetPhraseWindow)(Hwnd window) = nullptr;
    void (*SetGlossaryWindow)(Hwnd window) = nullptr;
    void (*RemoveMouseHook)() = nullptr;
};

struct WndwatchApi {
    void (*SetSubscriberWindow)(Hwnd window) = nullptr;
    void (*SetSetFocusMsg)(std::uint32_t message) = nullptr;
    void (*SetMinMaxMsg)(std::uint32_t message) = nullptr;
    bool (*Hook)() = nullptr;
    void (*Unhook)() = nullptr;
};

struct HookLibraries {
    KeywatchApi keywatch;
    PenwatchApi penwatch;
    WndwatchApi wndwatch;
    void* handles[3] = {nullptr, nullptr, nullptr};
};

bool load_hook_libraries(const std::string& folder, HookLibraries& out, std::string* error = nullptr);
void unload_hook_libraries(HookLibraries& libraries);

}  // namespace plat
