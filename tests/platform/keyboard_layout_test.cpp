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

// A table layout as a driver fills it from a German keyboard's keymap (a few keys): z and y change places, the
// umlauts sit on the OEM keys, / is Shift+7, @ and { are on the third level, ^ and \xB4 are dead keys.
plat::LayoutTable german_table()
{
    plat::LayoutTable t;
    constexpr std::uint16_t dead = plat::LayoutTable::kDead;
    auto key = [&t](int vk, std::uint16_t scan, std::array<std::uint16_t, 4> levels, bool caps_swaps) {
        auto& c = t.chars[static_cast<std::size_t>(vk)];
        for (std::size_t l = 0; l < 4; ++l)
            c[l] = c[l + 4] = levels[l];
        if (caps_swaps)
            std::swap(c[4], c[5]);
        t.scan[static_cast<std::size_t>(vk)] = scan;
    };
    key('Z', 0x15, {'z', 'Z', 0, 0}, true);
    key('Y', 0x2C, {'y', 'Y', 0, 0}, true);
    key('A', 0x1E, {'a', 'A', 0, 0}, true);
    key('Q', 0x10, {'q', 'Q', '@', 0}, true);
    key('E', 0x12, {'e', 'E', 0x80, 0}, true);
    key('7', 0x08, {'7', '/', '{', 0}, false);
    key(plat::kVkOemSemicolon, 0x27, {0xF6, 0xD6, 0, 0}, true);  // o umlaut
    key(plat::kVkOemTilde, 0x29, {dead | '^', 0xB0, 0, 0}, false);
    key(plat::kVkOemPlus, 0x1B, {'+', '*', '~', 0}, false);
    key(plat::kVkOemMinus, 0x35, {'-', '_', 0, 0}, false);
    key(plat::kVkOemCloseBracket, 0x0D, {dead | 0xB4, dead | '`', 0, 0}, false);
    t.compositions = {{'^', ' ', '^'}, {'^', 'e', 0xEA}, {'^', 'E', 0xCA}, {0xB4, 'e', 0xE9}, {'`', 'a', 0xE0}};
    t.altgr = true;
    return t;
}

TEST_F(KeyboardLayoutTest, ATableLayoutTranslatesItsKeysLevelsAndCapsLock)
{
    plat::set_keyboard_layout(german_table());
    EXPECT_EQ(plat::active_keyboard_layout().id(), LayoutId::table);
    const State altgr = State().down(plat::kVkRightAlt);
    const State ctrl_alt = State().down(plat::kVkControl).down(plat::kVkAlt);
    struct Case { int vk; State state; const char* expected; } cases[] = {
        {'Z', {}, "z"},
        {'Z', State().down(plat::kVkShift), "Z"},
        {'Z', State().caps(), "Z"},
        {'Z', State().caps().down(plat::kVkShift), "z"},
        {plat::kVkOemSemicolon, {}, "\xF6"},
        {plat::kVkOemSemicolon, State().caps(), "\xD6"},
        {'7', State().down(plat::kVkShift), "/"},
        {'7', State().caps(), "7"},                          // CapsLock leaves the digits alone
        {'Q', altgr, "@"},                                   // AltGr alone gives the third level
        {'Q', ctrl_alt, "@"},
        {'7', altgr, "{"},
        {'E', altgr, "\x80"},
        {'Z', altgr, ""},                                    // no third level on this key
        {'Q', State().down(plat::kVkControl), "\x11"},      // Ctrl alone: control characters
        {'Q', State().down(plat::kVkAlt), "q"},
        {plat::kVkReturn, {}, "\r"},                          // keys the table leaves out keep theirs
        {plat::kVkSpace, {}, " "},
        {plat::kVkNumpad0 + 3, {}, "3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(press(c.vk, c.state), c.expected) << "key " << c.vk;
}

TEST_F(KeyboardLayoutTest, ATableLayoutsDeadKeysComposeByItsOwnCompositions)
{
    plat::set_keyboard_layout(german_table());
    const State shift = State().down(plat::kVkShift);
    struct Case { int dead_vk; State dead_state; int vk; State state; const char* expected; } cases[] = {
        {plat::kVkOemTilde, {}, 'E', {}, "\xEA"},
        {plat::kVkOemTilde, {}, 'E', shift, "\xCA"},
        {plat::kVkOemTilde, {}, plat::kVkSpace, {}, "^"},
        {plat::kVkOemTilde, {}, 'Z', {}, "^z"},                      // no composition: both
        {plat::kVkOemCloseBracket, {}, 'E', {}, "\xE9"},
        {plat::kVkOemCloseBracket, shift, 'A', {}, "\xE0"},
        {plat::kVkOemCloseBracket, {}, 'A', {}, "\xB4" "a"},          // the built-in layouts' acute + a is not here
        {plat::kVkOemTilde, {}, plat::kVkOemCloseBracket, {}, "^\xB4"}, // two dead keys
    };
    for (const auto& c : cases) {
        EXPECT_EQ(press(c.dead_vk, c.dead_state), "<dead>");
        EXPECT_EQ(press(c.vk, c.state), c.expected) << "key " << c.vk << " after " << c.dead_vk;
        EXPECT_EQ(press('Y'), "y") << "the dead key is consumed";
    }
    // Another layout forgets a stored dead key.
    EXPECT_EQ(press(plat::kVkOemTilde), "<dead>");
    plat::set_keyboard_layout(german_table());
    EXPECT_EQ(press('E'), "e");
}

// A Czech keyboard's key beside Backspace: a dead acute, and with Shift a dead caron, an accent that has no
// Windows-1252 character; the table names it 1. Its compositions with s and z do have characters.
TEST_F(KeyboardLayoutTest, ADeadKeyWithoutACharacterComposesOrGivesTheNextKeyAlone)
{
    plat::LayoutTable t = german_table();
    constexpr std::uint16_t dead = plat::LayoutTable::kDead;
    constexpr unsigned char caron = 1;
    for (int l : {0, 4}) {
        t.chars[plat::kVkOemPlus][static_cast<std::size_t>(l)] = dead | 0xB4;
        t.chars[plat::kVkOemPlus][static_cast<std::size_t>(l + 1)] = dead | caron;
    }
    t.chars['S'] = {'s', 'S', 0, 0, 'S', 's', 0, 0};
    t.compositions = {{caron, 's', 0x9A}, {caron, 'S', 0x8A}, {caron, 'z', 0x9E}, {caron, 'Z', 0x8E},
                      {0xB4, 'e', 0xE9}};
    plat::set_keyboard_layout(t);
    const State shift = State().down(plat::kVkShift);
    struct Case { State dead_state; int vk; State state; const char* expected; } cases[] = {
        {shift, 'S', {}, "\x9A"},
        {shift, 'S', shift, "\x8A"},
        {shift, 'Z', {}, "\x9E"},
        {shift, 'Z', State().caps(), "\x8E"},
        {shift, 'Q', {}, "q"},                            // no composition: the accent has nothing to give
        {shift, plat::kVkSpace, {}, " "},
        {{}, 'Q', {}, "\xB4q"},                           // an accent with a character still gives both
    };
    for (const auto& c : cases) {
        char out[2] = {'x', 'x'};
        ASSERT_EQ(plat::to_ascii(plat::kVkOemPlus, 0x0D, c.dead_state.keys.data(), out), -1);
        EXPECT_EQ(out[0], (c.dead_state.keys[plat::kVkShift] ? '\0' : '\xB4'));
        EXPECT_EQ(press(c.vk, c.state), c.expected) << "key " << c.vk;
        EXPECT_EQ(press('Y'), "y") << "the dead key is consumed";
    }
    // Two dead keys: the caron has nothing to give, the acute comes out; two carons leave the second waiting.
    EXPECT_EQ(press(plat::kVkOemPlus, shift), "<dead>");
    EXPECT_EQ(press(plat::kVkOemPlus), "\xB4");
    EXPECT_EQ(press(plat::kVkOemPlus, shift), "<dead>");
    EXPECT_EQ(press(plat::kVkOemPlus, shift), "<dead>");
    EXPECT_EQ(press('S'), "\x9A");
    EXPECT_EQ(plat::map_virtual_key(plat::kVkOemPlus, plat::kMapVkToChar), 0x800000B4u);
    EXPECT_EQ(plat::vk_key_scan(0x9A), -1) << "composed only: typed by its code";
}

TEST_F(KeyboardLayoutTest, ATableLayoutGivesTheKeysOfCharactersAndItsScanCodes)
{
    plat::set_keyboard_layout(german_table());
    struct Case { unsigned char c; int expected; } keys[] = {
        {'z', 'Z'},
        {'Y', 0x100 | 'Y'},
        {'/', 0x100 | '7'},
        {'@', 0x600 | 'Q'},
        {'~', 0x600 | plat::kVkOemPlus},
        {0xF6, plat::kVkOemSemicolon},
        {'-', plat::kVkOemMinus},                // the main block's key before the numeric pad's
        {'^', -1},                               // only on a dead key: the output types it by its code
        {'`', -1},
        {0xE9, -1},
        {'\r', plat::kVkReturn},
        {0x1A, 0x200 | 'Z'},
    };
    for (const auto& k : keys)
        EXPECT_EQ(plat::vk_key_scan(k.c), k.expected) << "char " << int(k.c);
    struct Map { std::uint32_t code; unsigned type; std::uint32_t expected; } maps[] = {
        {'Z', plat::kMapVkToVsc, 0x15},
        {'Y', plat::kMapVkToVsc, 0x2C},
        {0x15, plat::kMapVscToVk, 'Z'},
        {0x2C, plat::kMapVscToVkEx, 'Y'},
        {plat::kVkOemMinus, plat::kMapVkToVsc, 0x35},
        {0x35, plat::kMapVscToVk, plat::kVkOemMinus},
        {0xE035, plat::kMapVscToVkEx, plat::kVkDivide},   // the numeric pad's / keeps its place
        {plat::kVkReturn, plat::kMapVkToVsc, 0x1C},       // keys the table leaves out keep the US codes
        {plat::kVkRightAlt, plat::kMapVkToVscEx, 0xE038},
        {plat::kVkOemTilde, plat::kMapVkToChar, 0x8000005Eu},
    };
    for (const auto& m : maps)
        EXPECT_EQ(plat::map_virtual_key(m.code, m.type), m.expected) << m.code << " type " << m.type;

    // Back on a built-in layout the US keys and codes return, and each switch is a new generation.
    const std::uint64_t generation = plat::keyboard_layout_generation();
    plat::set_keyboard_layout(LayoutId::us);
    EXPECT_NE(plat::keyboard_layout_generation(), generation);
    EXPECT_EQ(plat::map_virtual_key('Z', plat::kMapVkToVsc), 0x2Cu);
    EXPECT_EQ(plat::vk_key_scan('/'), plat::kVkOemSlash);
}

}  // namespace
