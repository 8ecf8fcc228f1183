#pragma once
// The keys of an X server as the rest of the layer knows them: each keycode's virtual key, scan code and
// extended flag, read from the server's keymap (the key's first-level symbol of the first group), and the
// keycodes the driver types with: the one of each virtual key, one with no symbol for the marker, and the
// spare ones it maps a character to for the moment.
//
// Contract:
// - `vk_of_keysym` maps an X key symbol to the virtual key a Windows keyboard gives for it (letters and
//   digits their upper-case character, the US punctuation keys their OEM keys, the left and right
//   modifiers their own keys); 0 for a symbol without one. AltGr (ISO_Level3_Shift) answers the right Alt.
// - `scan_of_keycode` follows the evdev numbering (keycode - 8 is the set-1 scan code of the basic keys;
//   the navigation keys, right Ctrl and Alt, keypad Enter and Divide and the Windows keys are extended).
// - A character on the third or fourth level of its key is typed with the level-3 shift (AltGr): no keymap
//   change, so a client never reads a key before its character.
// - A `KeyTable` is filled from a list of each keycode's symbols; tests fill it by hand.
#include <array>
#include <cstdint>
#include <vector>

namespace plat::x11 {

struct KeyInfo {
    int vk = 0;
    std::uint32_t scan = 0;
    bool extended = false;
};

int vk_of_keysym(unsigned long keysym);
KeyInfo scan_of_keycode(unsigned keycode);

class KeyTable {
public:
    // `symbols[keycode]`: the keycode's symbols by level (first group); keycodes 8 to 255.
    void fill(const std::array<std::vector<unsigned long>, 256>& symbols);

    KeyInfo key(unsigned keycode) const;
    // The keycode of a virtual key (the plain modifiers give their left keys); 0 when none.
    unsigned keycode_of_vk(int vk) const;
    // The keycode and level (0 plain, 1 Shift, 2 the level-3 shift, 3 both) that types a symbol, the first two
    // levels of any key before the other two; false when no key has it.
    bool keycode_of_keysym(unsigned long keysym, unsigned& keycode, int& level) const;
    // The key that selects the third level (AltGr, ISO_Level3_Shift); 0 when the keymap has none.
    unsigned level3_keycode() const;
    // Keycodes with no symbol at all, highest first: the marker's and the spare ones.
    const std::vector<unsigned>& empty_keycodes() const { return empty_; }

private:
    std::array<KeyInfo, 256> keys_{};
    std::array<std::vector<unsigned long>, 256> symbols_{};
    std::array<unsigned, 256> by_vk_{};
    std::vector<unsigned> empty_;
};

}  // namespace plat::x11
