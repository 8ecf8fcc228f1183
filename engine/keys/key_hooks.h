#pragma once
// The key road's hooks: the low-level keyboard hook on the main thread, which decides key by key whether the
// engine takes a key (the dispatcher and its hot keys, characters through the program's own keyboard snapshot
// with dead keys composed by the program); the low-level mouse hook on a thread of its own, which reports
// button releases in the lower layout; and the window-event hooks that report foreground changes and the end of
// moves and resizes to the main window.
//
// Contract:
// - The keyboard hook calls the engine synchronously (engine_services()): whether a key is swallowed depends on
//   the engine's answer.
// - While an output runs (or its input plays back), the user's keys are held back for the output engine and Esc
//   cancels the output; the program's own events (extra information 1964) pass and beat Keywatch's heartbeat.
// - The mouse-hook thread reads only the output-busy and layout flags (atomics, written on the main thread) and
//   posts 0x8211 to the main window; it never touches other state.
// - Everything else runs on the main thread.
#include "platform/input/input.h"
#include "platform/window/messages.h"

#include <functional>

namespace qx {

// Key contexts, the result of classifying a key.
enum KeyContext : int { kKeyIgnore = 1, kKeyLinkedClient = 2, kKeyLinkingOff = 3, kKeyOwnWindow = 4 };

constexpr plat::MessageId kTraceHeldKey = 0x8064;

// The entry editor's keystroke recorder: message, virtual key, scan code, the dispatcher's character buffer.
using KeyRecorder = std::function<void(plat::WParam message, std::uint32_t vk, std::uint32_t scan, const char* chars)>;

// Start-up check 3: the keyboard hook, the mouse-hook thread, and Keywatch's keyboard hook (then suspended).
bool Install_Keyboard_Hooks();
void Remove_Keyboard_Hooks();
// Puts the program's keyboard hook ahead of hooks other programs installed since.
void Reinstall_Keyboard_Hook();
bool Keyboard_Hook_Installed();
bool Mouse_Hook_Running();

bool Install_Win_Event_Hooks();
void Remove_Win_Event_Hooks();
void Set_Win_Event_Target(plat::Hwnd window);
void Set_Foreground_Event_Message(plat::MessageId message);
void Set_Move_Size_Event_Message(plat::MessageId message);

void Set_Key_Recorder(KeyRecorder recorder);

// Flags that the output engine and the playback keep up to date for the hooks (read by the mouse thread too).
void Set_Output_Running(bool running);
bool Output_Running();
void Set_Playback_Active(bool active);
bool Playback_Active();
// Mirrors the layout for the mouse thread; Context_Changed refreshes it too.
void Note_Layout(int layout);

// The parts of the keyboard hook, open for tests and the benchmark.
plat::LResult Keyboard_Hook_Proc(int code, plat::WParam message, const plat::KeyboardEvent* event);
int Classify_Key();
// 1 swallows the key, 0 passes it.
int Dispatch_Key(int context, bool down, std::uint32_t vk, std::uint32_t scan);
void Ctrl_Digit_Key(int digit);
// The virtual key that types '/' on the keyboard layout in use (read when the hooks are installed and again after
// each switch of layout).
int Slash_Key();
// Tells the input layer which Ctrl hot keys the [Special Keys] settings ask for now, so that a driver that takes
// hot keys away from the other programs (X11) takes exactly those; called at the hooks' start and at each
// change of context, an options dialog closed among them.
void Publish_Hot_Keys();
int Last_Key_Down();
const char* Key_Chars();

// Tests: removes every hook and forgets the hook state.
void reset_key_hooks();

}  // namespace qx
