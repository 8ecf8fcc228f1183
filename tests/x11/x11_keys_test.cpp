// The X keymap as the layer's keys: virtual keys and scan codes of keycodes, and the keycodes the driver types with.
#include "platform/input/keyboard_layout.h"
#include "platform/input/vk.h"
#include "platform/x11/x11_keys.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

namespace {

using plat::x11::KeyInfo;
using plat::x11::KeyTable;

// A few keys of an evdev keymap, by keycode, as `XkbKeycodeToKeysym` gives their levels.
KeyTable evdev_sample()
{
    std::array<std::vector<unsigned long>, 256> symbols{};
    symbols[10] = {XK_1, XK_exclam};
    symbols[22] = {XK_BackSpace, XK_BackSpace};
    symbols[26] = {XK_e, XK_E, XK_eacute, XK_Eacute};  // AltGr gives the third and fourth levels
    symbols[38] = {XK_a, XK_A};
    symbols[47] = {XK_semicolon, XK_colon};
    symbols[48] = {XK_dead_acute, XK_dead_diaeresis};
    symbols[50] = {XK_Shift_L};
    symbols[87] = {XK_KP_End, XK_KP_1};
    symbols[105] = {XK_Control_R};
    symbols[108] = {XK_ISO_Level3_Shift};
    symbols[113] = {XK_Left};
    symbols[200] = {XK_a, XK_A};  // a second copy of a key, as some keymaps hold
    KeyTable table;
    table.fill(symbols);
    return table;
}

TEST(X11Keys, KeycodesGiveTheirVirtualKeysAndScanCodes)
{
    const KeyTable table = evdev_sample();
    struct Case {
        unsigned keycode;
        int vk;
        std::uint32_t scan;
        bool extended;
    };
    const Case cases[] = {
        {10, '1', 0x02, false},
        {22, plat::kVkBackspace, 0x0E, false},
        {38, 'A', 0x1E, false},
        {47, plat::kVkOemSemicolon, 0x27, false},
        {48, plat::kVkOemQuote, 0x28, false},     // a dead key keeps its key
        {50, plat::kVkLeftShift, 0x2A, false},
        {87, plat::kVkNumpad0 + 1, 0x4F, false},  // the keypad's digit, not its navigation key
        {105, plat::kVkRightControl, 0x1D, true},
        {108, plat::kVkRightAlt, 0x38, true},     // AltGr
        {113, plat::kVkLeft, 0x4B, true},
    };
    for (const auto& c : cases) {
        const KeyInfo info = table.key(c.keycode);
        EXPECT_EQ(info.vk, c.vk) << "keycode " << c.keycode;
        EXPECT_EQ(info.scan, c.scan) << "keycode " << c.keycode;
        EXPECT_EQ(info.extended, c.extended) << "keycode " << c.keycode;
    }
}

TEST(X11Keys, TypingFindsTheMainKeyboardsKeyAndTheFreeKeycodes)
{
    const KeyTable table = evdev_sample();
    EXPECT_EQ(table.keycode_of_vk('A'), 38u) << "the main keyboard's key, not the copy";
    EXPECT_EQ(table.keycode_of_vk(plat::kVkShift), 50u) << "the plain Shift types the left one";
    EXPECT_EQ(table.keycode_of_vk(plat::kVkControl), 0u) << "no left Ctrl in this keymap";
    unsigned keycode = 0;
    int level = -1;
    struct Case {
        unsigned long keysym;
        unsigned keycode;
        int level;
    };
    const Case cases[] = {
        {XK_colon, 47, 1},
        {XK_e, 26, 0},
        {XK_eacute, 26, 2},
        {XK_Eacute, 26, 3},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(table.keycode_of_keysym(c.keysym, keycode, level)) << c.keysym;
        EXPECT_EQ(keycode, c.keycode) << c.keysym;
        EXPECT_EQ(level, c.level) << c.keysym;
    }
    EXPECT_FALSE(table.keycode_of_keysym(XK_ntilde, keycode, level)) << "no key has it: a spare keycode types it";
    EXPECT_EQ(table.level3_keycode(), 108u);
    const auto& empty = table.empty_keycodes();
    ASSERT_FALSE(empty.empty());
    EXPECT_EQ(empty.front(), 255u) << "the highest free keycode first (the marker's)";
    EXPECT_EQ(std::count(empty.begin(), empty.end(), 38u), 0);
}

}  // namespace
