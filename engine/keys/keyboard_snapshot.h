#pragma once
// The program's own view of the keyboard: a 256-byte key state taken from the thread's state (which, while a
// client is linked, is the client's: the input is attached) with the modifiers read from the keys as they are
// physically now, so that a key the hook is deciding on sees the modifiers the user really holds.
#include <cstdint>

namespace qx {

struct KeyboardSnapshot {
    std::uint8_t keys[256] = {};
};

KeyboardSnapshot& keyboard_snapshot();

// Takes the thread's key state, then Shift, Ctrl, Alt become 0x81 when physically down and 0x01 otherwise,
// and CapsLock 1 when toggled by the keys the chain has passed (or as the window system had it for the key
// being read, where the driver says), held or not, else 0.
void Snapshot_Keyboard_State();
bool Shift_Down();
bool Ctrl_Down();
bool Alt_Down();
bool Left_Win_Down();
bool Right_Win_Down();
bool Caps_Lock_On();

}  // namespace qx
