#pragma once
// The link to the client in the lower layout: Keywatch's mouse hook on the client's thread, the program's input
// attached to that thread (so the program's keyboard snapshot is the client's), and a monitor thread that
// watches the client's thread and posts 0x8206 to the main window when it ends. Only a linked client's keys
// are expanded. A console client is linked without attachment and without monitoring.
//
// Contract:
// - Everything but the monitor thread runs on the main thread.
// - The monitor thread waits on three named auto-reset events ("STOP_LINK_MONITOR_QUILLEX_EVENT",
//   "BEGIN_MONITOR_LINK_QUILLEX_EVENT", "END_MONITOR_LINK_QUILLEX_EVENT") and on the watched thread; it touches
//   only its own handles, the thread id to watch (written before the begin event is signalled) and the main
//   window's queue. Any order of stop, begin and end signals is safe; Stop_Link_Monitor waits for the thread.
#include "platform/window/messages.h"

namespace qx {

constexpr const char* kStopLinkMonitorEvent = "STOP_LINK_MONITOR_QUILLEX_EVENT";
constexpr const char* kBeginMonitorLinkEvent = "BEGIN_MONITOR_LINK_QUILLEX_EVENT";
constexpr const char* kEndMonitorLinkEvent = "END_MONITOR_LINK_QUILLEX_EVENT";

// Start-up check 4: the events and the thread; false when one cannot be made. `target` gets 0x8206.
bool Start_Link_Monitor(plat::Hwnd target);
void Stop_Link_Monitor();
// The window that gets 0x8206 (the main window exists only after the start-up checks).
void Set_Link_Monitor_Target(plat::Hwnd target);
bool Link_Monitor_Running();
void Monitor_Client_Thread(plat::ThreadId thread);
void End_Client_Monitor();

// Only in the lower layout. The flag clears the Ctrl and Alt entries of the attached key state.
void Link_To_Client(bool clear_modifiers);
void Unlink_Client();
bool Client_Linked();
plat::ThreadId Linked_Client_Thread();
// Linked, but the focus-context window no longer exists.
bool Linked_Client_Gone();

// True without a client thread.
bool Attach_Client_Input();
bool Detach_Client_Input();

// Tests: unlinks without the hook library and stops the monitor.
void reset_client_link();

}  // namespace qx
