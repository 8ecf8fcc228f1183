#pragma once
// Keyboard layouts: which character a key gives in a keyboard state, which key types a character, and the
// scan codes of the keys.
//
// Contract:
// - Two layouts are built in: plain US (the default) and US-International, whose ' " ` ~ and ^ keys are dead
//   keys (acute, diaeresis, grave, tilde, circumflex) and whose right Alt (Ctrl+Alt) gives a third level.
//   `set_keyboard_layout` picks the active one for the whole process; tests set the one they need.
// - A third kind is a table (`LayoutTable`), filled by a desktop driver from the keyboard it watches: each
//   virtual key's character on each level, with and without CapsLock, its scan code, and the compositions of
//   its dead keys. `set_keyboard_layout(table)` makes it the active layout (id `LayoutId::table`).
//   `keyboard_layout_generation` changes with every switch, so tables derived from a layout can be redone.
// - `to_ascii` translates one key event against a 256-byte key state (bit 0x80: key down; bit 0x01 of
//   entry 20: CapsLock on). It answers:
//     1 or 2  characters were written to `out` (2: a stored dead key that does not compose with this key,
//             followed by the key's own character);
//     0       the key gives no character in this state;
//    -1       the key is a dead key: its accent character is written to out[0] and, on a key down, the
//             accent is stored in the active layout until the next character key consumes it. A table's dead
//             key whose accent Windows-1252 lacks (caron, breve, ogonek, ...) writes '\0' there, as a Windows
//             layout whose code page lacks the accent does: it composes like any other, and before a key it
//             does not compose with it gives that key's character alone (1).
//   Bit 15 of `scan` (0x8000) marks a key up: a key up gives the same characters as the key down would,
//   never stores a dead key and never consumes the stored one.
// - A table may say that its clients compose dead keys themselves (`clients_compose`, as an X server's do):
//   `clients_compose_dead_keys` tells the keyboard hook, which then leaves a composed character in the client
//   instead of taking it back and typing it again.
// - A client that translates its own keys (the simulated client) keeps its own dead-key slot and calls
//   `KeyboardLayout::translate` with it, so it never disturbs the program's stored dead key.
// - `vk_key_scan(c)`: low byte the virtual key that types c, high byte the shift state (1 Shift, 2 Ctrl,
//   4 Alt); -1 when the layout has no key for c.
// - `map_virtual_key(code, type)` with the types below; for kMapVkToChar the result has bit 31 set for a
//   dead key, and letters answer in upper case.
#include "platform/input/vk.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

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

enum class LayoutId { us, us_international, table };

struct LayoutTable {
    // An entry of `chars`: 0 none, otherwise the Windows-1252 byte; kDead marks a dead key's accent. A dead key
    // whose accent has no Windows-1252 character is named by a number below kFirstAccent of the table's own
    // choosing, which its compositions use as their `accent`.
    static constexpr std::uint16_t kDead = 0x100;
    static constexpr unsigned char kFirstAccent = 0x20;
    // chars[vk][level + 4 * capslock]: level 0 plain, 1 Shift, 2 the third level (Ctrl+Alt, AltGr), 3 Shift with
    // the third level; the last four with CapsLock on.
    std::array<std::array<std::uint16_t, 8>, 256> chars{};
    // Set-1 scan code of each virtual key (0xE0xx extended); 0: the US keyboard's code.
    std::array<std::uint16_t, 256> scan{};
    struct Composition {
        unsigned char accent;
        unsigned char base;
        unsigned char composed;
        bool operator==(const Composition&) const = default;
    };
    // What a dead key (by its accent) followed by a character gives.
    std::vector<Composition> compositions;
    // The right Alt key selects the third level by itself (AltGr), as well as Ctrl+Alt does.
    bool altgr = false;
    // The clients of this keyboard compose its dead keys themselves (an X server's clients do): the key that
    // completes a composition has reached the client already, which shows the composed character.
    bool clients_compose = false;
    bool operator==(const LayoutTable&) const = default;
};

// The compositions of the built-in international layout (acute, grave, circumflex, diaeresis, tilde).
std::vector<LayoutTable::Composition> standard_compositions();

class KeyboardLayout {
public:
    explicit KeyboardLayout(LayoutId id);
    explicit KeyboardLayout(std::shared_ptr<const LayoutTable> table);

    LayoutId id() const { return id_; }
    // The table of a table layout (null for the built-in ones).
    const LayoutTable* table() const { return table_.get(); }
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
    // The level (0 to 3, plus 4 with CapsLock on for a table), or -1 for Ctrl without Alt.
    int level_of(unsigned vk, const std::uint8_t state[256]) const;
    unsigned char compose(unsigned char accent, unsigned char base) const;

    LayoutId id_;
    std::shared_ptr<const LayoutTable> table_;
};

const KeyboardLayout& active_keyboard_layout();
void set_keyboard_layout(LayoutId id);
void set_keyboard_layout(const LayoutTable& table);
std::uint64_t keyboard_layout_generation();

int to_ascii(unsigned vk, unsigned scan, const std::uint8_t state[256], char out[2], unsigned flags = 0);
// Forgets the dead key stored by to_ascii (a layout switch does too).
void clear_stored_dead_key();
// True when the active layout is a table whose clients compose its dead keys themselves.
bool clients_compose_dead_keys();
int vk_key_scan(unsigned char c);
std::uint32_t map_virtual_key(std::uint32_t code, unsigned type);

}  // namespace plat
