#pragma once
// The message API: other programs of the user steer the program through messages sent to a hidden window of
// the class "QXAPIServerForm", and pass texts through the shared memory "QXAPIDLL_Map". They link the program
// to a window or switch linking off, reset the typing state, minimise, restore and switch the program's window,
// query and change the advisory lines, open, activate, query, view, close and reopen glossaries and add entries.
//
// Contract:
// - `Create_API_Server(owner)` makes the hidden window (caption "QX API Server", no border), owned by the main
//   window, opens it to the user's other processes (platform/window/remote_window.h) and maps the shared
//   memory. The map stays until the process ends: destroying the window leaves it; only the window's close
//   handler (WM_CLOSE) unmaps it.
// - The map is 33307 bytes; its fields (offsets below) hold zero-terminated Windows-1252 texts. A caller writes
//   its text before it sends the message and reads the answer after the send returns; nothing is locked.
// - A text is read only within its field: a field without a terminator gives the field's bytes and nothing
//   beyond. Answers are written zero-terminated and cut to the field.
// - Without the map (it could not be made, or the close handler unmapped it) every message that reads or
//   writes a text is refused: it does nothing and answers 0.
// - Other programs reach the window only when they run as the same user (the channel's socket and the shared
//   memory are the user's own, mode 0600).
// - Everything runs on the main thread. The effects that belong to the program's windows go through
//   engine_services(); where an entry is empty the API does what the engine and the glossary core can.
#include "platform/window/messages.h"

#include <cstddef>
#include <string>

namespace qx {

constexpr const char* kApiWindowClass = "QXAPIServerForm";
constexpr const char* kApiWindowCaption = "QX API Server";
constexpr const char* kApiMapName = "QXAPIDLL_Map";
constexpr std::size_t kApiMapSize = 33307;

namespace api_field {
constexpr std::size_t kLinkTitle = 0;      // window title text for linking by title
constexpr std::size_t kOpenPath = 261;     // glossary file to open
constexpr std::size_t kShortName = 522;    // glossary short name, in and out
constexpr std::size_t kLongName = 783;     // glossary path, in and out
constexpr std::size_t kEntryText = 1044;   // expansion of the entry to add
constexpr std::size_t kReserved = 17045;
constexpr std::size_t kReservedTail = 33046;
constexpr std::size_t kPathWidth = 261;
constexpr std::size_t kTextWidth = 16001;
}  // namespace api_field

// The messages.
constexpr plat::MessageId kApiAskClose = 0x1970;
constexpr plat::MessageId kApiLink = 0x1971;
constexpr plat::MessageId kApiUnlink = 0x1972;
constexpr plat::MessageId kApiStartState = 0x1973;
constexpr plat::MessageId kApiLinkByName = 0x1974;
constexpr plat::MessageId kApiMinimize = 0x1980;
constexpr plat::MessageId kApiRestore = 0x1981;
constexpr plat::MessageId kApiLowerLayout = 0x1982;
constexpr plat::MessageId kApiFullScreen = 0x1983;
constexpr plat::MessageId kApiTopMost = 0x1984;
constexpr plat::MessageId kApiNonTop = 0x1985;
constexpr plat::MessageId kApiGetAdvisoryLines = 0x198A;
constexpr plat::MessageId kApiSetAdvisoryLines = 0x198B;
constexpr plat::MessageId kApiOpenGlossary = 0x1990;
constexpr plat::MessageId kApiViewGlossary = 0x1991;
constexpr plat::MessageId kApiActivateShortName = 0x1992;
constexpr plat::MessageId kApiActivateLongName = 0x1993;
constexpr plat::MessageId kApiActivateNumber = 0x1994;
constexpr plat::MessageId kApiCurrentShortName = 0x1995;
constexpr plat::MessageId kApiCurrentLongName = 0x1996;
constexpr plat::MessageId kApiCurrentNumber = 0x1997;
constexpr plat::MessageId kApiAddEntry = 0x19A0;
constexpr plat::MessageId kApiCloseGlossary = 0x19A1;
constexpr plat::MessageId kApiReopenGlossary = 0x19A2;
constexpr plat::MessageId kApiAltEqualEntry = 0x9A4;

// The system commands the API sends its main window.
constexpr plat::WParam kScMinimize = 0xF020;
constexpr plat::WParam kScRestore = 0xF120;

// String numbers of the line-count refusal.
constexpr unsigned kStrAdvisoryOptions = 560;
constexpr unsigned kStrLinesOutOfRange = 562;

// Makes the window (0 when it cannot be made) and maps `map_name` (tests give their own name).
plat::Hwnd Create_API_Server(plat::Hwnd owner, const std::string& map_name = kApiMapName);
// Destroys the window, as the main window's end does; the map stays.
void Destroy_API_Server();
plat::Hwnd API_Server_Window();
bool API_Map_Open();

// The window's handler (the messages above, WM_CLOSE; everything else answers 0).
plat::LResult API_Server_Message(plat::MessageId message, plat::WParam wparam, plat::LParam lparam);

// Link_Client_Window: the link request of 0x1971 and 0x1974.
void Link_Client_Window(plat::Hwnd window);

// Tests: destroys the window and unmaps the map.
void reset_message_api();

}  // namespace qx
