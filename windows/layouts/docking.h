#pragma once
// Docking: in the lower layout the program's strip follows the client application. It docks against the side
// of the client's top window that the active advisory alignment names (above, below, left or right), shifting
// or shortening the client so that both stay inside the work area of their monitor, and leaves room beside a
// maximized client. The other placements put the strip at the client's remembered position, at its place
// before the last docking, or where it is, always clamped to the layout's size limits and a monitor's work area.
//
// Contract:
// - Every routine does nothing outside the lower layout or before the main window exists, and posts its trace
//   message first.
// - Waiting for a client that is still being moved takes the layer's clock (six holds of 100 ms); a client that
//   keeps moving, lies wholly off the virtual screen or was closed is not docked (the next move end tries again).
// - `docking_state()` is the unit's one object; `reset_docking()` gives a fresh one (tests).
// - Main thread only.
#include "platform/window/messages.h"

#include <cstdint>

namespace qx {

constexpr plat::MessageId kTraceDockToClient = 0x82BC;
constexpr plat::MessageId kTracePlaceAtClientPosition = 0x82C6;
constexpr plat::MessageId kTracePlaceAtUndockedPosition = 0x82D0;
constexpr plat::MessageId kTracePlaceAtCurrentPosition = 0x82DA;
constexpr plat::MessageId kTraceFitDockedSize = 0x82E4;
constexpr plat::MessageId kTraceMaximizeClient = 0x82EE;
constexpr plat::MessageId kTraceFitBesideMaximizedClient = 0x82F8;

struct DockingState {
    // The main window's left, top and width before the last docking moved them.
    int undocked_left = 0;
    int undocked_top = 0;
    int undocked_width = 0;
    std::uint32_t last_docking = 0;  // tick count; 0 before the first
};
DockingState& docking_state();
void reset_docking();

void Dock_To_Client();
void Fit_Beside_Maximized_Client();
void Maximize_Client();
void Place_Window(int left, int top, int width);
void Place_At_Client_Position();
void Place_At_Undocked_Position();
void Place_At_Current_Position();
void Fit_Docked_Size();

// The parts, open for tests.
bool Wait_Stable_Rect(plat::Hwnd window, plat::Rect& rect);
bool Is_Overlapped(plat::Hwnd window);
// `strip` gets the strip's rectangle; `client` the client's, moved or cut where it must be.
void Place_Above(plat::Rect& strip, plat::Rect& client);
void Place_Below(plat::Rect& strip, plat::Rect& client);
void Place_Left(plat::Rect& strip, plat::Rect& client);
void Place_Right(plat::Rect& strip, plat::Rect& client);

}  // namespace qx
