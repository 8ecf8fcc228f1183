#pragma once
// Virtual-key numbers. The numbers are what keyboard records, hooks and key combinations carry everywhere in
// the programs, so they are fixed values, not an enumeration of our own. Letters and digits are their
// upper-case ASCII codes ('A' to 'Z', '0' to '9') and have no names here.

namespace plat {

constexpr int kVkBackspace = 8;
constexpr int kVkTab = 9;
constexpr int kVkReturn = 13;
constexpr int kVkShift = 16;
constexpr int kVkControl = 17;
constexpr int kVkAlt = 18;
constexpr int kVkPause = 19;
constexpr int kVkCapsLock = 20;
constexpr int kVkEscape = 27;
constexpr int kVkSpace = 32;
constexpr int kVkPageUp = 33;
constexpr int kVkPageDown = 34;
constexpr int kVkEnd = 35;
constexpr int kVkHome = 36;
constexpr int kVkLeft = 37;
constexpr int kVkUp = 38;
constexpr int kVkRight = 39;
constexpr int kVkDown = 40;
constexpr int kVkPrintScreen = 44;
constexpr int kVkInsert = 45;
constexpr int kVkDelete = 46;
constexpr int kVkLeftWin = 91;
constexpr int kVkRightWin = 92;
constexpr int kVkApplication = 93;
constexpr int kVkNumpad0 = 96;  // numeric-pad digits are 96 to 105
constexpr int kVkMultiply = 106;
constexpr int kVkAdd = 107;
constexpr int kVkSubtract = 109;
constexpr int kVkDecimal = 110;
constexpr int kVkDivide = 111;
constexpr int kVkF1 = 112;  // function keys F1 to F24 are 112 to 135
constexpr int kVkF24 = 135;
constexpr int kVkNumLock = 144;
constexpr int kVkScrollLock = 145;
constexpr int kVkLeftShift = 160;
constexpr int kVkRightShift = 161;
constexpr int kVkLeftControl = 162;
constexpr int kVkRightControl = 163;
constexpr int kVkLeftAlt = 164;
constexpr int kVkRightAlt = 165;
// A character typed by a key that has no virtual key of its own; the key's scan code carries the character.
constexpr int kVkPacket = 231;
// The marker that ends every block of synthetic input; clients ignore it.
constexpr int kVkMarker = 252;

}  // namespace plat
