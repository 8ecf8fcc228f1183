// The X keymap as the layer's keys: virtual keys and scan codes of keycodes, and the keycodes the driver types with.
#include "platform/input/keyboard_layout.h"
#include "platform/input/vk.h"
#include "platform/x11/x11_keys.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include <X11/X.h>
#include <X11/keysym.h>
#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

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
    symbols[104] = {XK_KP_Enter};
    symbols[105] = {XK_Control_R};
    symbols[108] = {XK_ISO_Level3_Shift};
    symbols[109] = {XK_Linefeed};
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
        {104, plat::kVkReturn, 0x1C, true},       // the keypad's Enter
        {105, plat::kVkRightControl, 0x1D, true},
        {108, plat::kVkRightAlt, 0x38, true},     // AltGr
        {109, plat::kVkReturn, 0, false},         // Linefeed, where xdotool types a new line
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
    // An arrow goes on its own key, never the keypad's, which types a digit while NumLock is on.
    std::array<std::vector<unsigned long>, 256> pad{};
    pad[83] = {XK_KP_Left, XK_KP_4, XK_KP_Left, XK_KP_4};
    pad[113] = {XK_Left, NoSymbol, XK_Left};
    pad[91] = {XK_KP_Delete, XK_KP_Decimal, XK_KP_Delete, XK_KP_Decimal};
    pad[119] = {XK_Delete, NoSymbol, XK_Delete};
    KeyTable with_pad;
    with_pad.fill(pad);
    EXPECT_EQ(with_pad.keycode_of_vk(plat::kVkLeft), 113u);
    EXPECT_EQ(with_pad.keycode_of_vk(plat::kVkDelete), 119u);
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

// The typing keys of a few layouts, by keycode and level (plain, Shift, AltGr, Shift+AltGr).
using Symbols = std::array<std::vector<unsigned long>, 256>;

Symbols german_sample()
{
    Symbols s{};
    s[10] = {XK_1, XK_exclam, XK_onesuperior, XK_exclamdown};
    s[16] = {XK_7, XK_slash, XK_braceleft};
    s[20] = {XK_ssharp, XK_question, XK_backslash};
    s[21] = {XK_dead_acute, XK_dead_grave};
    s[24] = {XK_q, XK_Q, XK_at};
    s[26] = {XK_e, XK_E, XK_EuroSign};
    s[29] = {XK_z, XK_Z};
    s[34] = {XK_udiaeresis, XK_Udiaeresis};
    s[35] = {XK_plus, XK_asterisk, XK_asciitilde};
    s[38] = {XK_a, XK_A};
    s[47] = {XK_odiaeresis, XK_Odiaeresis};
    s[48] = {XK_adiaeresis, XK_Adiaeresis};
    s[49] = {XK_dead_circumflex, XK_degree};
    s[51] = {XK_numbersign, XK_apostrophe};
    s[52] = {XK_y, XK_Y};
    s[59] = {XK_comma, XK_semicolon};
    s[60] = {XK_period, XK_colon};
    s[61] = {XK_minus, XK_underscore};
    s[94] = {XK_less, XK_greater, XK_bar};
    s[50] = {XK_Shift_L};
    s[36] = {XK_Return};
    s[92] = {XK_ISO_Level3_Shift};
    s[108] = {XK_ISO_Level3_Shift};
    return s;
}

Symbols french_sample()
{
    Symbols s{};
    s[10] = {XK_ampersand, XK_1};
    s[11] = {XK_eacute, XK_2, XK_asciitilde};
    s[15] = {XK_minus, XK_6, XK_bar};
    s[20] = {XK_parenright, XK_degree};
    s[21] = {XK_equal, XK_plus};
    s[24] = {XK_a, XK_A};
    s[25] = {XK_z, XK_Z};
    s[34] = {XK_dead_circumflex, XK_dead_diaeresis};
    s[38] = {XK_q, XK_Q};
    s[47] = {XK_m, XK_M};
    s[58] = {XK_comma, XK_question};
    s[59] = {XK_semicolon, XK_period};
    s[60] = {XK_colon, XK_slash};
    s[61] = {XK_exclam, XK_section};
    return s;
}

TEST(X11Keys, TypingKeysTakeTheVirtualKeysAWindowsLayoutGivesThem)
{
    struct Case {
        const char* layout;
        unsigned keycode;
        int vk;
    };
    const Case cases[] = {
        {"de", 29, 'Z'},                         // z where the US keyboard has y
        {"de", 52, 'Y'},
        {"de", 16, '7'},
        {"de", 61, plat::kVkOemMinus},           // the key that types -, not the one in the US place of -
        {"de", 59, plat::kVkOemComma},
        {"de", 35, plat::kVkOemPlus},
        {"de", 47, plat::kVkOemSemicolon},       // ö: its place's key
        {"de", 49, plat::kVkOemTilde},           // the dead ^
        {"de", 94, 226},
        {"de", 36, plat::kVkReturn},
        {"fr", 10, '1'},                         // digits on the second level still make the digit keys
        {"fr", 15, '6'},
        {"fr", 24, 'A'},
        {"fr", 38, 'Q'},
        {"fr", 47, 'M'},
        {"fr", 58, plat::kVkOemComma},
        {"fr", 59, plat::kVkOemPeriod},
        {"fr", 21, plat::kVkOemPlus},
        {"fr", 61, plat::kVkOemSlash},
    };
    KeyTable de, fr;
    de.fill(german_sample());
    fr.fill(french_sample());
    for (const auto& c : cases) {
        const KeyTable& table = std::string(c.layout) == "de" ? de : fr;
        EXPECT_EQ(table.key(c.keycode).vk, c.vk) << c.layout << " keycode " << c.keycode;
        EXPECT_EQ(table.keycode_of_vk(c.vk), c.keycode) << c.layout << " keycode " << c.keycode;
    }
    // The keys whose places' keys are taken get other OEM keys, each its own.
    for (const KeyTable* table : {&de, &fr}) {
        std::set<int> seen;
        for (unsigned kc = 8; kc < 256; ++kc) {
            const int vk = table->key(kc).vk;
            if (kc >= 10 && kc <= 94 && vk)
                EXPECT_TRUE(seen.insert(vk).second) << "keycode " << kc << " shares the key " << vk;
        }
        EXPECT_NE(table->key(20).vk, 0) << "ß on de, ) on fr";
    }
    EXPECT_NE(fr.key(60).vk, 0) << ": and / on fr";
}

TEST(X11Keys, TheKeymapBecomesTheLayoutUnitsTable)
{
    KeyTable de;
    de.fill(german_sample());
    const plat::LayoutTable t = de.layout({{'^', 'e', 0xEA}});
    auto chars = [&t](int vk) { return t.chars[static_cast<std::size_t>(vk)]; };
    constexpr std::uint16_t dead = plat::LayoutTable::kDead;
    EXPECT_EQ(chars('Z')[0], 'z');
    EXPECT_EQ(chars('Z')[4], 'Z') << "CapsLock swaps a letter's cases";
    EXPECT_EQ(chars('7')[5], '/') << "and leaves a digit's alone";
    EXPECT_EQ(chars('Q')[2], '@');
    EXPECT_EQ(chars('E')[2], 0x80) << "the euro sign in Windows-1252";
    EXPECT_EQ(chars(plat::kVkOemSemicolon)[0], 0xF6);
    EXPECT_EQ(chars(plat::kVkOemSemicolon)[4], 0xD6);
    EXPECT_EQ(chars(plat::kVkOemTilde)[0], dead | '^');
    EXPECT_EQ(chars(plat::kVkOemTilde)[1], 0xB0);
    EXPECT_EQ(chars(de.key(21).vk)[0], dead | 0xB4);
    EXPECT_EQ(chars(de.key(21).vk)[1], dead | '`');
    EXPECT_EQ(chars(plat::kVkReturn)[0], '\r');
    EXPECT_EQ(t.scan['Z'], 0x15);
    EXPECT_EQ(t.scan['Y'], 0x2C);
    EXPECT_EQ(t.scan[plat::kVkReturn], 0) << "keys that never move keep the US codes";
    EXPECT_TRUE(t.altgr) << "the right Alt is the level-3 shift";
    ASSERT_EQ(t.compositions.size(), 1u);
    KeyTable fr;
    fr.fill(french_sample());
    EXPECT_FALSE(fr.layout({}).altgr);
    EXPECT_EQ(fr.layout({}).chars['2'][0], 0xE9);
    EXPECT_EQ(plat::x11::char_of_keysym(XK_Cyrillic_a), 0);
}

// Dead keys whose accent Windows-1252 lacks are dead keys all the same, each named apart, and compose as the
// Compose table says into the characters Windows-1252 has.
TEST(X11Keys, EveryDeadKeyComposesAsTheComposeTableSays)
{
    constexpr std::uint16_t dead = plat::LayoutTable::kDead;
    const std::uint16_t caron = plat::x11::char_of_keysym(XK_dead_caron);
    const std::uint16_t abovedot = plat::x11::char_of_keysym(XK_dead_abovedot);
    EXPECT_EQ(caron & dead, dead);
    EXPECT_LT(caron & 0xFF, plat::LayoutTable::kFirstAccent);
    EXPECT_NE(caron & 0xFF, 0);
    EXPECT_EQ(abovedot & dead, dead);
    EXPECT_NE(caron, abovedot);
    EXPECT_EQ(plat::x11::char_of_keysym(XK_dead_acute), dead | 0xB4);

    const std::string text = "<dead_caron> <s> : \"\xC5\xA1\"\n"   // s caron
                             "<dead_caron> <Z> : \"\xC5\xBD\"\n"   // Z caron
                             "<dead_caron> <c> : \"\xC4\x8D\"\n"   // c caron: not in Windows-1252
                             "<dead_abovedot> <z> : \"\xC5\xBC\"\n"
                             "<dead_acute> <e> : \"\xC3\xA9\"\n"
                             "<dead_acute> <dead_acute> <e> : \"\xC3\xAB\"\n";
    const std::unique_ptr<xkb_context, void (*)(xkb_context*)> context(xkb_context_new(XKB_CONTEXT_NO_FLAGS),
                                                                        xkb_context_unref);
    const std::unique_ptr<xkb_compose_table, void (*)(xkb_compose_table*)> table(
        xkb_compose_table_new_from_buffer(context.get(), text.data(), text.size(), "C", XKB_COMPOSE_FORMAT_TEXT_V1,
                                          XKB_COMPOSE_COMPILE_NO_FLAGS),
        xkb_compose_table_unref);
    ASSERT_TRUE(table);
    using C = plat::LayoutTable::Composition;
    const auto id = static_cast<unsigned char>(caron & 0xFF);
    struct Case { unsigned long keysym; std::vector<C> expected; } cases[] = {
        {XK_dead_caron, {C{id, 'Z', 0x8E}, C{id, 's', 0x9A}}},
        {XK_dead_abovedot, {}},                            // z with a dot above is not in Windows-1252
        {XK_dead_acute, {C{0xB4, 'e', 0xE9}}},            // a longer sequence is no composition of one key
        {XK_a, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::x11::compositions_of_dead_key(table.get(), c.keysym), c.expected) << c.keysym;
}

// The hot keys are grabbed where the layout in use has them: on German '/' and '=' take Shift (7 and 0), '-' and
// '+' have keys of their own elsewhere than on a US keyboard, and '\' is on the third level, so no Alt hot key.
// The Ctrl hot keys are grabbed with the Shift state the settings ask for, or not at all. Return and BackSpace
// are grabbed on the keymap's keys, never on the spare keycodes the driver types its own on.
TEST(X11Keys, TheHotKeysAreGrabbedWhereTheLayoutHasThem)
{
    Symbols us{};
    us[10] = {XK_1, XK_exclam};
    us[20] = {XK_minus, XK_underscore};
    us[21] = {XK_equal, XK_plus};
    us[51] = {XK_backslash, XK_bar};
    us[61] = {XK_slash, XK_question};
    us[65] = {XK_space};
    us[36] = {XK_Return};
    us[22] = {XK_BackSpace};
    Symbols de = german_sample();
    de[19] = {XK_0, XK_equal, XK_braceright};
    de[65] = {XK_space};
    de[36] = {XK_Return};
    de[22] = {XK_BackSpace};
    // The driver types its own Return and BackSpace on spare keycodes, which the grab must leave alone.
    Symbols us_own_return = us;
    us_own_return[253] = {XK_Return, XK_Return};
    us_own_return[252] = {XK_BackSpace, XK_BackSpace};
    // The keypad's Enter and Linefeed end a line as Return does.
    Symbols us_enters = us;
    us_enters[104] = {XK_KP_Enter};
    us_enters[109] = {XK_Linefeed};
    using Grabs = std::set<std::pair<unsigned, unsigned>>;
    constexpr unsigned ctrl = ControlMask, alt = Mod1Mask, shift = ShiftMask;
    auto with = [](Grabs grabs, const Grabs& more) {
        grabs.insert(more.begin(), more.end());
        return grabs;
    };
    // A Return or BackSpace with Shift, Ctrl or AltGr still ends a line or erases in the client; Alt+BackSpace
    // erases a word in a terminal, Alt+Return is the window manager's.
    auto line_or_erase = [](unsigned keycode, bool alt_too) {
        Grabs grabs = {{keycode, 0},           {keycode, ShiftMask}, {keycode, ControlMask}, {keycode, ControlMask | ShiftMask},
                       {keycode, Mod5Mask}, {keycode, Mod5Mask | ShiftMask}};
        if (alt_too)
            grabs.insert({keycode, Mod1Mask});
        return grabs;
    };
    const Grabs enders = with(line_or_erase(36, false), line_or_erase(22, true));
    const Grabs us_alt =
        with(enders, {{61, alt}, {51, alt}, {20, alt}, {21, alt}, {21, alt | shift}, {65, shift}, {65, ctrl}});
    // The settings choose Shift for the focus key and the digits (0 without, 1 with, 2 neither), each apart.
    struct Case { const char* name; Symbols symbols; plat::HotKeyChoice choice; Grabs expected; } cases[] = {
        {"us", us, {0, 0}, with(us_alt, {{10, ctrl}, {61, ctrl}})},
        {"de", de, {0, 0},
         with(enders, {{10, ctrl}, {16, ctrl}, {19, ctrl}, {16, alt | shift}, {61, alt}, {19, alt | shift}, {35, alt},
                       {65, shift}, {65, ctrl}})},
        {"us, both with Shift", us, {1, 1}, with(us_alt, {{10, ctrl | shift}, {61, ctrl | shift}})},
        {"us, the digits with Shift", us, {0, 1}, with(us_alt, {{10, ctrl | shift}, {61, ctrl}})},
        {"us, mouse only", us, {2, 2}, us_alt},
        {"us, a value out of range", us, {7, -1}, us_alt},
        // On German the slash key is 7 (Shift+7 types '/'): with Shift asked for the focus key it is Ctrl+Shift+7,
        // beside Ctrl+7 for the digit.
        {"de, the focus key with Shift", de, {1, 0},
         with(enders, {{10, ctrl}, {16, ctrl}, {16, ctrl | shift}, {19, ctrl}, {16, alt | shift}, {61, alt},
                       {19, alt | shift}, {35, alt}, {65, shift}, {65, ctrl}})},
        {"us, the driver's Return and BackSpace on spare keycodes", us_own_return, {0, 0}, with(us_alt, {{10, ctrl}, {61, ctrl}})},
        {"us, the keypad's Enter and Linefeed", us_enters, {0, 0},
         with(with(us_alt, {{10, ctrl}, {61, ctrl}}), with(line_or_erase(104, false), line_or_erase(109, false)))},
    };
    for (const auto& c : cases) {
        KeyTable table;
        table.fill(c.symbols);
        const plat::KeyboardLayout layout(std::make_shared<const plat::LayoutTable>(table.layout({})));
        EXPECT_EQ(plat::x11::hot_key_grabs(table, layout, c.choice), c.expected) << c.name;
    }
}

// Keys as the output queues them, "+vk" down and "-vk" up.
std::vector<plat::Input> inputs(std::initializer_list<int> keys)
{
    std::vector<plat::Input> out;
    for (int k : keys) {
        plat::Input in;
        in.ki.vk = static_cast<std::uint16_t>(k < 0 ? -k : k);
        in.ki.flags = k < 0 ? plat::KEYEVENTF_KEYUP : 0;
        out.push_back(in);
    }
    return out;
}

std::string written(const std::vector<plat::Input>& keys)
{
    std::string out;
    for (const auto& in : keys)
        out += (out.empty() ? "" : " ") + std::string(in.ki.flags & plat::KEYEVENTF_KEYUP ? "-" : "+") +
               std::to_string(in.ki.vk);
    return out;
}

TEST(X11Keys, CtrlAltAroundAThirdLevelKeyBecomesTheLevel3Shift)
{
    KeyTable de;
    de.fill(german_sample());
    const plat::KeyboardLayout german(std::make_shared<const plat::LayoutTable>(de.layout({})));
    const plat::KeyboardLayout us(plat::LayoutId::us);
    constexpr int ctrl = plat::kVkControl, alt = plat::kVkAlt, shift = plat::kVkShift;
    constexpr int altgr = plat::kVkRightAlt;
    struct Case {
        const char* what;
        const plat::KeyboardLayout* layout;
        std::vector<plat::Input> sent;
        std::string expected;
    };
    const Case cases[] = {
        {"@ on de", &german, inputs({ctrl, alt, 'Q', -'Q', -ctrl, -alt}),
         written(inputs({altgr, 'Q', -'Q', -altgr}))},
        {"with Shift around it", &german, inputs({shift, ctrl, alt, '1', -'1', -shift, -ctrl, -alt}),
         written(inputs({shift, altgr, '1', -'1', -shift, -altgr}))},
        {"a key with no third level", &german, inputs({ctrl, alt, 'Z', -'Z', -alt, -ctrl}),
         written(inputs({ctrl, alt, 'Z', -'Z', -alt, -ctrl}))},
        {"Alt and the numeric pad", &german, inputs({alt, plat::kVkNumpad0, -plat::kVkNumpad0, -alt}),
         written(inputs({alt, plat::kVkNumpad0, -plat::kVkNumpad0, -alt}))},
        {"US has no third level", &us, inputs({ctrl, alt, 'Q', -'Q', -ctrl, -alt}),
         written(inputs({ctrl, alt, 'Q', -'Q', -ctrl, -alt}))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(written(plat::x11::third_level_through_altgr(c.sent, *c.layout)), c.expected) << c.what;
}

}  // namespace
