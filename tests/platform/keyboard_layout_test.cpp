#include "platform/input/keyboard_layout.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using plat::LayoutId;

struct State {
    std::array<std::uint8_t, 256> keys{};
    State& down(int vk)
    {
        keys[static_cast<std::size_t>(vk)] = 0x80;
        return *this;
    }
    State& caps()
    {
        keys[plat::kVkCapsLock] = 0x01;
        return *this;
    }
};

// Types one key (down, then up) and gives what the key-down produced; "<dead>" for a dead key.
std::string press(int vk, const State& s = {})
{
    char out[2] = {};
    const unsigned scan = plat::map_virtual_key(static_cast<unsigned>(vk), plat::kMapVkToVsc);
    const int n = plat::to_ascii(static_cast<unsigned>(vk), scan, s.keys.data(), out);
    char up[2] = {};
    plat::to_ascii(static_cast<unsigned>(vk), scan | plat::kKeyUpScanBit, s.keys.data(), up);
    if (n < 0)
        return "<dead>";
    return std::string(out, static_cast<std::size_t>(n));
}

class KeyboardLayoutTest : public ::testing::Test {
protected:
    void TearDown() override { plat::set_keyboard_layout(LayoutId::us); }
};

TEST_F(KeyboardLayoutTest, UsLayoutTranslatesShiftCapsAndCtrl)
{
    struct Case { int vk; State state; const char* expected; } cases[] = {
        {'A', {}, "a"},
        {'A', State().down(plat::kVkShift), "A"},
        {'A', State().caps(), "A"},
        {'A', State().caps().down(plat::kVkShift), "a"},
        {'1', State().caps(), "1"},
        {'1', State().down(plat::kVkShift), "!"},
        {plat::kVkOemSlash, {}, "/"},
        {plat::kVkOemQuote, State().down(plat::kVkShift), "\""},
        {plat::kVkReturn, {}, "\r"},
        {plat::kVkBackspace, {}, "\b"},
        {plat::kVkNumpad0 + 7, {}, "7"},
        {'C', State().down(plat::kVkControl), "\x03"},
        {'A', State().down(plat::kVkAlt), "a"},                              // Alt alone does not change it
        {'E', State().down(plat::kVkControl).down(plat::kVkAlt), ""},        // no third level on US
        {plat::kVkShift, State().down(plat::kVkShift), ""},
        {plat::kVkLeft, {}, ""},
        {plat::kVkMarker, {}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(press(c.vk, c.state), c.expected) << "key " << c.vk;
}

TEST_F(KeyboardLayoutTest, UsInternationalComposesDeadKeys)
{
    plat::set_keyboard_layout(LayoutId::us_international);
    const State shift = State().down(plat::kVkShift);
    struct Case { int dead_vk; State dead_state; int vk; State state; const char* expected; } cases[] = {
        {plat::kVkOemQuote, {}, 'E', {}, "\xE9"},                 // acute + e
        {plat::kVkOemQuote, {}, 'E', shift, "\xC9"},
        {plat::kVkOemQuote, {}, 'X', {}, "\xB4x"},                // does not compose: accent and letter
        {plat::kVkOemQuote, {}, plat::kVkSpace, {}, "'"},
        {plat::kVkOemQuote, shift, 'U', {}, "\xFC"},              // diaeresis
        {plat::kVkOemTilde, {}, 'A', {}, "\xE0"},                 // grave
        {plat::kVkOemTilde, shift, 'N', {}, "\xF1"},              // tilde
        {'6', shift, 'O', {}, "\xF4"},                            // circumflex
        {'6', shift, 'O', State().caps(), "\xD4"},
        {plat::kVkOemQuote, {}, plat::kVkOemQuote, {}, "\xB4\xB4"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(press(c.dead_vk, c.dead_state), "<dead>");
        EXPECT_EQ(press(c.vk, c.state), c.expected) << "key " << c.vk << " after " << c.dead_vk;
        EXPECT_EQ(press('A'), "a") << "the dead key is consumed";
    }
    EXPECT_EQ(press('E', State().down(plat::kVkControl).down(plat::kVkAlt)), "\xE9");  // third level
    EXPECT_EQ(press('6'), "6");
}

TEST_F(KeyboardLayoutTest, KeyUpNeitherStoresNorConsumesADeadKey)
{
    plat::set_keyboard_layout(LayoutId::us_international);
    const State none;
    char out[2] = {};
    const unsigned up = plat::kKeyUpScanBit;
    EXPECT_EQ(plat::to_ascii(plat::kVkOemQuote, up, none.keys.data(), out), -1);  // up alone stores nothing
    EXPECT_EQ(plat::to_ascii('E', 0, none.keys.data(), out), 1);
    EXPECT_EQ(out[0], 'e');

    EXPECT_EQ(plat::to_ascii(plat::kVkOemQuote, 0, none.keys.data(), out), -1);
    EXPECT_EQ(out[0], '\xB4');
    EXPECT_EQ(plat::to_ascii('E', up, none.keys.data(), out), 1);  // the up gives what the down would
    EXPECT_EQ(out[0], '\xE9');
    EXPECT_EQ(plat::to_ascii('E', 0, none.keys.data(), out), 1);   // and the down still composes
    EXPECT_EQ(out[0], '\xE9');

    // A client's own slot is apart from the one to_ascii uses.
    unsigned char client_dead = 0;
    EXPECT_EQ(plat::active_keyboard_layout().translate(plat::kVkOemQuote, 0, none.keys.data(), out, client_dead), -1);
    EXPECT_EQ(plat::to_ascii('E', 0, none.keys.data(), out), 1);
    EXPECT_EQ(out[0], 'e');
    EXPECT_EQ(client_dead, 0xB4);
}

TEST_F(KeyboardLayoutTest, VkKeyScanFindsKeyAndShiftState)
{
    struct Case { LayoutId layout; unsigned char c; int expected; } cases[] = {
        {LayoutId::us, 'a', 'A'},
        {LayoutId::us, 'A', 0x100 | 'A'},
        {LayoutId::us, '/', plat::kVkOemSlash},      // the main block's key, not the numeric pad's
        {LayoutId::us, '-', plat::kVkOemMinus},
        {LayoutId::us, '+', 0x100 | plat::kVkOemPlus},
        {LayoutId::us, '\\', plat::kVkOemBackslash},
        {LayoutId::us, '\r', plat::kVkReturn},
        {LayoutId::us, '\t', plat::kVkTab},
        {LayoutId::us, '\n', 0x200 | plat::kVkReturn},
        {LayoutId::us, 0x01, 0x200 | 'A'},
        {LayoutId::us, 0xE9, -1},
        {LayoutId::us_international, 0xE9, 0x600 | 'E'},
        {LayoutId::us_international, '\'', plat::kVkOemQuote},
        {LayoutId::us_international, '"', 0x100 | plat::kVkOemQuote},
        {LayoutId::us_international, '^', 0x100 | '6'},
    };
    for (const auto& c : cases) {
        plat::set_keyboard_layout(c.layout);
        EXPECT_EQ(plat::vk_key_scan(c.c), c.expected) << "char " << int(c.c);
    }
}

TEST_F(KeyboardLayoutTest, MapVirtualKeyBetweenKeysScanCodesAndCharacters)
{
    struct Case { std::uint32_t code; unsigned type; std::uint32_t expected; } cases[] = {
        {'A', plat::kMapVkToVsc, 0x1E},
        {plat::kVkLeft, plat::kMapVkToVsc, 0x4B},
        {plat::kVkLeft, plat::kMapVkToVscEx, 0xE04B},
        {plat::kVkRightControl, plat::kMapVkToVscEx, 0xE01D},
        {plat::kVkMarker, plat::kMapVkToVsc, 0},
        {0x1E, plat::kMapVscToVk, 'A'},
        {0x2A, plat::kMapVscToVk, plat::kVkShift},
        {0x36, plat::kMapVscToVkEx, plat::kVkRightShift},
        {0xE01D, plat::kMapVscToVkEx, plat::kVkRightControl},
        {0x4B, plat::kMapVscToVk, plat::kVkNumpad0 + 4},
        {0xE04B, plat::kMapVscToVk, plat::kVkLeft},
        {'A', plat::kMapVkToChar, 'A'},
        {plat::kVkOemComma, plat::kMapVkToChar, ','},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::map_virtual_key(c.code, c.type), c.expected) << c.code << " type " << c.type;
    plat::set_keyboard_layout(LayoutId::us_international);
    EXPECT_EQ(plat::map_virtual_key(plat::kVkOemQuote, plat::kMapVkToChar), 0x800000B4u);
}

}  // namespace
