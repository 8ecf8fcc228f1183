#pragma once
// Qt's key events as the programs' virtual keys: the one place where a QKeyEvent becomes the key number that
// key records, hooks and key combinations carry.
//
// Contract:
// - Letters and digits are their upper-case ASCII codes; with the keypad flag digits and operators are the
//   keypad's keys (96 to 111), F1 to F24 are 112 to 135. Shift, Ctrl and Alt are told left (160, 162, 164)
//   from right (161, 163, 165) when the window system says which (X11 keysyms), else they are the plain
//   keys (16, 17, 18); the Super keys are the left and right Win keys (91, 92).
// - Punctuation is the key that types the character on the active keyboard layout.
// - A key without a virtual key answers 0.
#include <cstdint>

class QKeyEvent;

namespace plat {

struct VirtualKeyEvent {
    bool down = false;
    std::uint32_t vk = 0;
    std::uint32_t scan = 0;
    bool repeat = false;  // the previous-state bit of a key down: the key was down already
};

VirtualKeyEvent virtual_key_of(const QKeyEvent& event);

}  // namespace plat
