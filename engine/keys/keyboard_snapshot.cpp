#include "engine/keys/keyboard_snapshot.h"

#include "platform/input/keyboard_state.h"
#include "platform/input/vk.h"

namespace qx {

KeyboardSnapshot& keyboard_snapshot()
{
    static KeyboardSnapshot snapshot;
    return snapshot;
}

void Snapshot_Keyboard_State()
{
    auto& keys = keyboard_snapshot().keys;
    plat::get_keyboard_state(keys);
    for (int vk : {16, 17, 18})
        keys[vk] = (plat::get_async_key_state(vk) & 0x8000) ? 0x81 : 0x01;
    // Their left and right keys too, which the translation of a key reads as well: the thread's own state
    // follows the key messages it has been handed, and keys that come in a burst (those typed while a hot key held
    // the keyboard) are read before it has heard of the ones before them. A Ctrl let go just before a letter would
    // still make that letter a control character, and a Windows key held over it would be missed, the shortcut
    // read as a letter typed.
    for (int vk : {plat::kVkLeftShift, plat::kVkRightShift, plat::kVkLeftControl, plat::kVkRightControl,
                   plat::kVkLeftAlt, plat::kVkRightAlt, plat::kVkLeftWin, plat::kVkRightWin})
        keys[vk] = (plat::get_async_key_state(vk) & 0x8000) ? 0x80 : 0x00;
    // CapsLock likewise: a letter typed hard on its heels was read before the thread heard of it, in the case the
    // client did not type it, and the output that followed typed its letters inverted. A CapsLock still held over
    // the letter (a person's rollover) has toggled all the same: the client types the letter in capitals.
    keys[20] = plat::async_key_toggled(20) ? 1 : 0;
}

bool Shift_Down() { return keyboard_snapshot().keys[16] > 127; }
bool Ctrl_Down() { return keyboard_snapshot().keys[17] > 127; }
bool Alt_Down() { return keyboard_snapshot().keys[18] > 127; }
bool Left_Win_Down() { return keyboard_snapshot().keys[91] > 127; }
bool Right_Win_Down() { return keyboard_snapshot().keys[92] > 127; }
bool Caps_Lock_On() { return keyboard_snapshot().keys[20] != 0; }

}  // namespace qx
