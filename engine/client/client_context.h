#pragma once
// The client context: a named shared memory that describes the application the user types into (the client)
// for this program and for other programs of the user. It holds two contexts, the top context (the foreground
// top-level window) and the focus context (the window with the keyboard focus inside it), each with its
// window, process and thread, executable and class names and the client's per-client preferences, plus up to
// three subscriber windows that are told of every change.
//
// Contract:
// - The map "Loomcraft.QX700.CLIENTCTXT.Map" is 1824 bytes; integers are 32-bit little-endian, texts are
//   zero-terminated in fixed fields, flags are -1 (true) or 0. The offsets are constants below; other programs
//   read them.
// - A named shared memory outlives the processes that use it only while one of them holds it: the program
//   closes it at its end, and a map whose creator is no longer running (a crashed run) counts as new, so the
//   subscriber slots and contexts it left behind are cleared.
// - Without the map every operation does nothing and the getters answer their defaults (0, empty texts; true for
//   ActivateLinking, EnableSpacing, EnableCaps and EnableCtrlSpace; 64 for CopyPasteLevel).
// - Only the main thread uses the map. Subscribers get their message sent with a time-out of 1000 ms that gives
//   up on a hung window.
#include "engine/client/client_prefs.h"
#include "platform/window/messages.h"

#include <cstdint>
#include <string>

namespace qx {

constexpr const char* kClientContextMapName = "Loomcraft.QX700.CLIENTCTXT.Map";
constexpr std::size_t kClientContextMapSize = 1824;

// Offsets in the map.
namespace ctx_offset {
constexpr int kSubscribers = 0;  // 3 slots of 12 bytes: window, top-context message, focus-context message
constexpr int kSubscriberSize = 12;
constexpr int kSubscriberSlots = 3;
constexpr int kOwnTool = 36;
constexpr int kShell = 40;
constexpr int kHidden = 44;
constexpr int kTopWindow = 48;
constexpr int kTopProcess = 52;
constexpr int kTopThread = 56;
constexpr int kTopExe = 60;
constexpr int kTopClass = 321;
constexpr int kFocusWindow = 952;
constexpr int kFocusProcess = 956;
constexpr int kFocusThread = 960;
constexpr int kFocusExe = 964;
constexpr int kFocusClass = 1225;
constexpr int kConsole = 1488;
constexpr int kNameField = 261;
}  // namespace ctx_offset

// The messages the client configurator subscribes with.
constexpr plat::MessageId kTopContextChanged = 0x8001;
constexpr plat::MessageId kFocusContextChanged = 0x8002;
constexpr std::uint32_t kSubscriberTimeoutMs = 1000;

struct ClientWindow {
    plat::Hwnd window = 0;
    plat::ProcessId process = 0;
    plat::ThreadId thread = 0;
    std::string exe;
    std::string class_name;
};

// Start-up check 2 and program end. `name` is the map's name (tests give their own). Failures show their box
// and answer false.
bool Open_Client_Context_Map(const std::string& name = kClientContextMapName);
bool Close_Client_Context_Map();
bool Client_Context_Map_Open();
// Tests: drops the map without notifications.
void reset_client_context();

void Clear_Client_Contexts();
void Set_Top_Context(plat::Hwnd window, plat::ProcessId process, plat::ThreadId thread);
void Set_Focus_Context(plat::Hwnd window, plat::ProcessId process, plat::ThreadId thread);

void Subscribe_Client_Context(plat::Hwnd window, plat::MessageId top_message, plat::MessageId focus_message);
void Unsubscribe_Client_Context(plat::Hwnd window);

// Getters.
ClientWindow Client_Top_Context();
ClientWindow Client_Focus_Context();
bool Client_Own_Tool();
bool Client_Shell();
bool Client_Hidden();
bool Client_Console();
// The value of a preference (flags as true/false through Client_Flag).
int Client_Value(ClientPref pref);
bool Client_Flag(ClientPref pref);
std::string Client_Text(ClientText text);
// The names of the current contexts, as the sections are built from them.
ClientNames Client_Context_Names();

// Setters of the top context (only while its window exists): store, write to the client's section, notify the
// top-context subscribers.
void Set_Client_Advisory_Alignment(int value);
void Set_Client_Word_Advisory_Visibility(int value);
void Set_Client_Phrase_Advisory_Visibility(int value);
void Set_Client_Glossary_Advisory_Visibility(int value);
void Set_Client_Automatic_Docking(int value);
void Set_Client_Quillex_X(int value);
void Set_Client_Quillex_Y(int value);
void Set_Client_Quillex_W(int value);
void Set_Client_Hor_Nb_Advisory_Lines(int value);
void Set_Client_Ver_Nb_Word_Advisory_Lines(int value);
void Set_Client_Ver_Nb_Phrase_Advisory_Lines(int value);
void Set_Client_Ver_Nb_Glossary_Advisory_Lines(int value);
// Setters of the focus context (only while both context windows exist): store, write, notify the focus-context
// subscribers.
void Set_Client_Glossary(const std::string& glossary);
void Set_Client_Activate_Linking(int value);
void Set_Client_Enable_Spacing(int value);
void Set_Client_Enable_Caps(int value);

// Process and window utilities.
bool Get_Process_Exe_Path(plat::ProcessId process, plat::ThreadId thread, std::string& path);
bool Get_Process_Exe_Name(plat::ProcessId process, plat::ThreadId thread, std::string& name);
plat::Hwnd Find_Window_By_Title(const std::string& text);

}  // namespace qx
