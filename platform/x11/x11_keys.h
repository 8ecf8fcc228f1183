#pragma once
// The keys of an X server as the rest of the layer knows them: each keycode's virtual key, scan code and
// extended flag, read from the server's keymap in its active group, and the keycodes the driver types with:
// the one of each virtual key, one with no symbol for the marker, and the spare ones it maps a character to
// for the moment. The same table gives the layout unit its table layout (characters, dead keys, scan codes).
//
// Contract:
// - `vk_of_keysym` maps an X key symbol to the virtual key a Windows keyboard gives for it (letters and
//   digits their upper-case character, the US punctuation keys their OEM keys, the left and right
//   modifiers their own keys); 0 for a symbol without one. AltGr (ISO_Level3_Shift) answers the right Alt.
// - The typing keys of the main block take their virtual keys as a Windows layout gives them: a key with a
//   Latin letter on its first two levels that letter, then a key with a digit there that digit, then the
//   keys of , . - and + their OEM keys, and every other key the OEM key of its place on a US keyboard (a
//   free OEM key when another key took that one). The other keys go by their first symbol.
// - `char_of_keysym`: the Windows-1252 character of a symbol (0 none); a dead key gives
//   `LayoutTable::kDead` with `dead_key_of_keysym`'s answer: its spacing accent (´ ` ^ ¨ ~ ¸ ° ¯), or for an
//   accent Windows-1252 lacks (caron, breve, ogonek, double acute, dot above, ...) a number below
//   `LayoutTable::kFirstAccent` that names it.
// - `compositions_of_dead_key`: what a dead key composes with each Windows-1252 character into one
//   Windows-1252 character, as a Compose table (libxkbcommon's) composes them for the clients.
// - `scan_of_keycode` follows the evdev numbering (keycode - 8 is the set-1 scan code of the basic keys;
//   the navigation keys, right Ctrl and Alt, keypad Enter and Divide and the Windows keys are extended).
// - A character on the third or fourth level of its key is typed with the level-3 shift (AltGr): no keymap
//   change, so a client never reads a key before its character.
// - `third_level_through_altgr`: an X client reads Ctrl+Alt as two modifiers, never as the third level, so a
//   Ctrl+Alt press pair around a key whose third level the layout has (as the output types '@' on a German
//   keyboard) becomes the right Alt key, which the driver types as the level-3 shift. Other keys are left as sent.
// - A `KeyTable` is filled from a list of each keycode's symbols; tests fill it by hand.
#include "platform/input/input.h"
#include "platform/input/input_driver.h"
#include "platform/input/keyboard_layout.h"

#include <array>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

struct xkb_compose_table;

namespace plat::x11 {

struct KeyInfo {
    int vk = 0;
    std::uint32_t scan = 0;
    bool extended = false;
};

int vk_of_keysym(unsigned long keysym);
KeyInfo scan_of_keycode(unsigned keycode);
std::uint16_t char_of_keysym(unsigned long keysym);
// A dead key's name in the layout unit's table: its spacing accent, or a number below
// `LayoutTable::kFirstAccent` for an accent without a Windows-1252 character; 0 for any other symbol.
unsigned char dead_key_of_keysym(unsigned long keysym);
std::vector<LayoutTable::Composition> compositions_of_dead_key(xkb_compose_table* table, unsigned long keysym);

std::vector<Input> third_level_through_altgr(const std::vector<Input>& keys, const KeyboardLayout& layout);

class KeyTable;

// The keys the dispatcher may swallow outright, as X grabs them (keycode, modifier mask within
// `kGrabModifiers`), on the layout in use: Ctrl with the key that types '/' and with the digits of the top row,
// each with Shift or without as `choice` asks (none for a choice other than 0 and 1), Alt with the keys that type
// / \ - = + (with Shift where the layout needs it; none for a character only the third level gives), Shift+Space,
// Ctrl+Space, and Return, the keypad's Enter, Linefeed and BackSpace alone, with Shift, with Ctrl and with both,
// BackSpace with Alt too (each on the lowest keycode that has it, never the driver's own spare Return or
// BackSpace). Linefeed, which xdotool types for a new line, reads as Return.
// The modifiers a grab is told apart by; CapsLock and NumLock (Lock, Mod2) are grabbed in every state.
extern const unsigned kGrabModifiers;  // Shift, Control, Mod1, Mod3, Mod4 and Mod5

std::set<std::pair<unsigned, unsigned>> hot_key_grabs(const KeyTable& keys, const KeyboardLayout& layout,
                                                      HotKeyChoice choice = {});

class KeyTable {
public:
    // `symbols[keycode]`: the keycode's symbols in the active group, keycodes 8 to 255: plain, Shift, the
    // level-3 shift, both; then optionally the same four with CapsLock on (when left out, CapsLock swaps the
    // case of a key whose first two levels are a letter's two cases).
    void fill(const std::array<std::vector<unsigned long>, 256>& symbols);
    // The layout unit's table for this keymap, with the dead keys' compositions and whether the level-3 shift is
    // the right Alt key.
    LayoutTable layout(std::vector<LayoutTable::Composition> compositions) const;

    KeyInfo key(unsigned keycode) const;
    // The keycode of a virtual key (the plain modifiers give their left keys); 0 when none.
    unsigned keycode_of_vk(int vk) const;
    // The keycode and level (0 plain, 1 Shift, 2 the level-3 shift, 3 both) that types a symbol, the first two
    // levels of any key before the other two; false when no key has it.
    bool keycode_of_keysym(unsigned long keysym, unsigned& keycode, int& level) const;
    // The lowest keycode whose first symbol is Linefeed; 0 when none.
    unsigned linefeed_keycode() const;
    // The key that selects the third level (AltGr, ISO_Level3_Shift); 0 when the keymap has none.
    unsigned level3_keycode() const;
    // Whether the keycode selects the third level.
    bool selects_level3(unsigned keycode) const;
    // The keycode's symbol at a level as `fill` keeps them (0 plain, 1 Shift, 2 the level-3 shift, 3 both, plus 4
    // with CapsLock); 0 when none.
    unsigned long keysym(unsigned keycode, int level) const;
    // Keycodes with no symbol at all, highest first: the marker's and the spare ones.
    const std::vector<unsigned>& empty_keycodes() const { return empty_; }

private:
    std::array<KeyInfo, 256> keys_{};
    std::array<std::vector<unsigned long>, 256> symbols_{};
    std::array<unsigned, 256> by_vk_{};
    std::vector<unsigned> empty_;
};

}  // namespace plat::x11
