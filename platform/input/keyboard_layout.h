#pragma once
// Keyboard layouts: which character a key gives in a keyboard state, which key types a character, and the
// scan codes of the keys.
//
// Contract:
// - Two layouts exist: plain US (the default) and US-International, whose ' " ` ~ and ^ keys are dead keys
//   (acute, diaeresis, grave, tilde, circumflex) and whose right Alt (Ctrl+Alt) gives a third level.
//   `set_keyboard_layout` picks the active one for the whole process; tests set the one they need.
// - `to_ascii` translates one key event against a 256-byte key state (bit 0x80: key down; bit 0x01 of
//   entry 20: CapsLock on). It answers:
//     1 or 2  characters were written to `out` (2: a stored dead key that does not compose with this key,
//             followed by the key's own character);
//     0       the key gives no character in this state;
//    -1       the key is a dead key: its accent character is written to out[0] and, on a key down, the
//             accent is stored in the active layout until the next character key consumes it.
//   Bit 15 of `scan` (0x8000) marks a key up: a key up gives the same characters as the key down would,
//   never stores a dead key and never consumes the stored one.
// - A client that translates its own keys (the simulated client) keeps its own dead-key slot and calls
//   `KeyboardLayout::translate` with it, so it never disturbs the program's stored dead key.
// - `vk_key_scan(c)`: low byte the virtual key that types c, high byte the shift state (1 Shift, 2 Ctrl,
//   4 Alt); -1 when the layout has no key for c.
// - `map_virtual_key(code, type)` with the types below; for kMapVkToChar the result has bit 31 set for a
//   dead key, and letters answer in upper case.
#include "platform/input/vk.h"

#include <cstdint>

namespace plat {

// Keys that type punctuation on the US layouts (their numbers are facts of the design's key tables).
constexpr int kVkOemSemicolon = 186;  // ; :
constexpr int kVkOemPlus = 187;       // = +
constexpr int kVkOemComma = 188;      // , <
constexpr int kVkOemMinus = 189;      // - _
constexpr int kVkOemPeriod = 190;     // . >
constexpr int kVkOemSlash = 191;      // / ?
constexpr int kVkOemTilde = 192;      // ` ~
constexpr int kVkOemOpenBracket = 219;   // [ {
constexpr int kVkOemBackslash = 220;     // \ |
constexpr int kVkOemCloseBracket = 221;  // ] }
constexpr int kVkOemQuote = 222;         // ' "

// map_virtual_key types.
constexpr unsigned kMapVkToVsc = 0;
constexpr unsigned kMapVscToVk = 1;
constexpr unsigned kMapVkToChar = 2;
constexpr unsigned kMapVscToVkEx = 3;
constexpr unsigned kMapVkToVscEx = 4;

constexpr unsigned kKeyUpScanBit = 0x8000;

enum class LayoutId { us, us_international };

class KeyboardLayout {
public:
    explicit KeyboardLayout(LayoutId id);

    LayoutId id() const { return id_; }
    // See to_ascii. `dead` is the caller's dead-key slot (0: none stored).
    int translate(unsigned vk, unsigned scan, const std::uint8_t state[256], char out[2],
                  unsigned char& dead) const;
    int key_scan(unsigned char c) const;
    std::uint32_t vk_to_char(unsigned vk) const;
    // True when the key (with the shift and AltGr level of the state) is a dead key.
    bool is_dead_key(unsigned vk, const std::uint8_t state[256]) const;

private:
    // Entries of the character table: 0 none, otherwise the byte; kDead marks a dead key's accent.
    static constexpr std::uint16_t kDead = 0x100;
    std::uint16_t level_char(unsigned vk, int level) const;
    int level_of(unsigned vk, const std::uint8_t state[256]) const;

    LayoutId id_;
};

const KeyboardLayout& active_keyboard_layout();
void set_keyboard_layout(LayoutId id);

int to_ascii(unsigned vk, unsigned scan, const std::uint8_t state[256], char out[2], unsigned flags = 0);
// Forgets the dead key stored by to_ascii (a layout switch does too).
void clear_stored_dead_key();
int vk_key_scan(unsigned char c);
std::uint32_t map_virtual_key(std::uint32_t code, unsigned type);

}  // namespace plat
