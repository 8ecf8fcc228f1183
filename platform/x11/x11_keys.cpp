#include "platform/x11/x11_keys.h"

#include "platform/input/keyboard_layout.h"
#include "platform/input/vk.h"
#include "platform/text/codepage.h"

#include <X11/X.h>
#include <X11/keysym.h>
#include <iterator>
#include <string>
#include <string_view>
#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

namespace plat::x11 {
namespace {

bool latin_letter(unsigned long s)
{
    return (s >= XK_a && s <= XK_z) || (s >= XK_A && s <= XK_Z);
}

bool digit(unsigned long s)
{
    return s >= XK_0 && s <= XK_9;
}

// The keys of the main block that type characters, by set-1 scan code: their virtual keys follow the layout.
bool typing_scan(std::uint32_t scan)
{
    return (scan >= 0x02 && scan <= 0x0D) || (scan >= 0x10 && scan <= 0x1B) || (scan >= 0x1E && scan <= 0x29) ||
           (scan >= 0x2B && scan <= 0x35) || scan == 0x56;
}

// The virtual key of a typing key's place on a US keyboard.
int place_vk(std::uint32_t scan)
{
    static constexpr struct {
        std::uint32_t first;
        const char* keys;
    } kRows[] = {{0x02, "1234567890"}, {0x10, "QWERTYUIOP"}, {0x1E, "ASDFGHJKL"}, {0x2C, "ZXCVBNM"}};
    for (const auto& row : kRows) {
        const std::string_view keys(row.keys);
        if (scan >= row.first && scan < row.first + keys.size())
            return keys[scan - row.first];
    }
    switch (scan) {
    case 0x0C: return kVkOemMinus;
    case 0x0D: return kVkOemPlus;
    case 0x1A: return kVkOemOpenBracket;
    case 0x1B: return kVkOemCloseBracket;
    case 0x27: return kVkOemSemicolon;
    case 0x28: return kVkOemQuote;
    case 0x29: return kVkOemTilde;
    case 0x2B: return kVkOemBackslash;
    case 0x33: return kVkOemComma;
    case 0x34: return kVkOemPeriod;
    case 0x35: return kVkOemSlash;
    case 0x56: return 226;  // the extra key beside the left Shift
    default: return 0;
    }
}

// The OEM keys a typing key may take when its place's key is taken.
constexpr int kOemKeys[] = {kVkOemSemicolon, kVkOemPlus, kVkOemComma, kVkOemMinus, kVkOemPeriod,
                            kVkOemSlash, kVkOemTilde, kVkOemOpenBracket, kVkOemBackslash, kVkOemCloseBracket,
                            kVkOemQuote, 223, 226};

unsigned long lower_of(unsigned long s)
{
    return s >= XK_A && s <= XK_Z ? s + (XK_a - XK_A) : s;
}

}  // namespace

std::uint16_t char_of_keysym(unsigned long keysym)
{
    if (!keysym)
        return 0;
    if (const unsigned char dead = dead_key_of_keysym(keysym))
        return static_cast<std::uint16_t>(LayoutTable::kDead | dead);
    const char32_t u = xkb_keysym_to_utf32(static_cast<xkb_keysym_t>(keysym));
    unsigned char byte = 0;
    if (u == 0 || u == 0x7F || !unicode_to_cp1252(u, byte))
        return 0;
    return byte;
}

unsigned char dead_key_of_keysym(unsigned long keysym)
{
    switch (keysym) {
    case XK_dead_grave: return '`';
    case XK_dead_acute: return 0xB4;
    case XK_dead_circumflex: return '^';
    case XK_dead_tilde: return '~';
    case XK_dead_diaeresis: return 0xA8;
    case XK_dead_cedilla: return 0xB8;
    case XK_dead_abovering: return 0xB0;
    case XK_dead_macron: return 0xAF;
    default: break;
    }
    // The accents Windows-1252 has no character for are named by their place here, from 1.
    static constexpr unsigned long kNamed[] = {
        XK_dead_caron, XK_dead_breve, XK_dead_ogonek, XK_dead_doubleacute, XK_dead_abovedot,
        XK_dead_belowdot, XK_dead_hook, XK_dead_horn, XK_dead_stroke, XK_dead_abovecomma,
        XK_dead_abovereversedcomma, XK_dead_doublegrave, XK_dead_belowring, XK_dead_belowmacron,
        XK_dead_belowcircumflex, XK_dead_belowtilde, XK_dead_belowbreve, XK_dead_belowdiaeresis,
        XK_dead_invertedbreve, XK_dead_belowcomma, XK_dead_currency, XK_dead_iota, XK_dead_voiced_sound,
        XK_dead_semivoiced_sound, XK_dead_greek, XK_dead_lowline, XK_dead_aboveverticalline,
        XK_dead_belowverticalline, XK_dead_longsolidusoverlay,
    };
    static_assert(std::size(kNamed) < LayoutTable::kFirstAccent);
    for (std::size_t i = 0; i < std::size(kNamed); ++i) {
        if (kNamed[i] == keysym)
            return static_cast<unsigned char>(i + 1);
    }
    return 0;
}

std::vector<LayoutTable::Composition> compositions_of_dead_key(xkb_compose_table* table, unsigned long keysym)
{
    std::vector<LayoutTable::Composition> list;
    const unsigned char dead = dead_key_of_keysym(keysym);
    if (!table || !dead)
        return list;
    xkb_compose_state* state = xkb_compose_state_new(table, XKB_COMPOSE_STATE_NO_FLAGS);
    if (!state)
        return list;
    for (int base = 0x20; base < 0x100; ++base) {
        const char32_t u = cp1252_to_unicode(static_cast<unsigned char>(base));
        const xkb_keysym_t base_sym = xkb_utf32_to_keysym(static_cast<std::uint32_t>(u));
        if (!u || u == 0x7F || !base_sym)
            continue;
        xkb_compose_state_reset(state);
        xkb_compose_state_feed(state, static_cast<xkb_keysym_t>(keysym));
        xkb_compose_state_feed(state, base_sym);
        if (xkb_compose_state_get_status(state) != XKB_COMPOSE_COMPOSED)
            continue;
        char utf8[16] = {};
        xkb_compose_state_get_utf8(state, utf8, sizeof utf8);
        const std::string composed = utf8_to_cp1252(utf8, '\0');
        if (composed.size() == 1 && composed[0] != '\0')
            list.push_back({dead, static_cast<unsigned char>(base), static_cast<unsigned char>(composed[0])});
    }
    xkb_compose_state_unref(state);
    return list;
}

int vk_of_keysym(unsigned long keysym)
{
    if (keysym >= XK_a && keysym <= XK_z)
        return static_cast<int>('A' + (keysym - XK_a));
    if (keysym >= XK_A && keysym <= XK_Z)
        return static_cast<int>(keysym);
    if (keysym >= XK_0 && keysym <= XK_9)
        return static_cast<int>(keysym);
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9)
        return kVkNumpad0 + static_cast<int>(keysym - XK_KP_0);
    if (keysym >= XK_F1 && keysym <= XK_F24)
        return 112 + static_cast<int>(keysym - XK_F1);
    struct Pair {
        unsigned long keysym;
        int vk;
    };
    static constexpr Pair kTable[] = {
        {XK_space, 32},           {XK_Return, 13},          {XK_KP_Enter, 13},       {XK_Linefeed, 13},       {XK_BackSpace, 8},
        {XK_Tab, 9},              {XK_ISO_Left_Tab, 9},     {XK_Escape, 27},         {XK_Delete, 46},
        {XK_Insert, 45},          {XK_Home, 36},            {XK_End, 35},            {XK_Prior, 33},
        {XK_Next, 34},            {XK_Left, 37},            {XK_Up, 38},             {XK_Right, 39},
        {XK_Down, 40},            {XK_Shift_L, kVkLeftShift}, {XK_Shift_R, kVkRightShift},
        {XK_Control_L, kVkLeftControl}, {XK_Control_R, kVkRightControl}, {XK_Alt_L, kVkLeftAlt},
        {XK_Alt_R, kVkRightAlt},  {XK_Meta_L, kVkLeftAlt},  {XK_ISO_Level3_Shift, kVkRightAlt},
        {XK_Super_L, 91},         {XK_Super_R, 92},         {XK_Menu, 93},           {XK_Caps_Lock, 20},
        {XK_Num_Lock, 144},       {XK_Scroll_Lock, 145},    {XK_Pause, 19},          {XK_Print, 44},
        {XK_KP_Insert, 45},       {XK_KP_Delete, 46},       {XK_KP_Home, 36},        {XK_KP_End, 35},
        {XK_KP_Prior, 33},        {XK_KP_Next, 34},         {XK_KP_Left, 37},        {XK_KP_Up, 38},
        {XK_KP_Right, 39},        {XK_KP_Down, 40},         {XK_KP_Begin, 12},       {XK_KP_Multiply, 106},
        {XK_KP_Add, 107},         {XK_KP_Subtract, 109},    {XK_KP_Decimal, 110},    {XK_KP_Divide, 111},
        {XK_grave, kVkOemTilde},  {XK_dead_grave, kVkOemTilde}, {XK_minus, kVkOemMinus}, {XK_equal, kVkOemPlus},
        {XK_bracketleft, kVkOemOpenBracket}, {XK_bracketright, kVkOemCloseBracket},
        {XK_backslash, kVkOemBackslash}, {XK_semicolon, kVkOemSemicolon}, {XK_apostrophe, kVkOemQuote},
        {XK_dead_acute, kVkOemQuote}, {XK_comma, kVkOemComma}, {XK_period, kVkOemPeriod},
        {XK_slash, kVkOemSlash},  {XK_less, 226},
    };
    for (const auto& p : kTable) {
        if (p.keysym == keysym)
            return p.vk;
    }
    return 0;
}

KeyInfo scan_of_keycode(unsigned keycode)
{
    struct Extended {
        unsigned keycode;
        std::uint32_t scan;
    };
    // The evdev keycodes of the keys whose set-1 codes are extended.
    static constexpr Extended kExtended[] = {
        {104, 0x1C}, {105, 0x1D}, {106, 0x35}, {107, 0x37}, {108, 0x38}, {110, 0x47}, {111, 0x48},
        {112, 0x49}, {113, 0x4B}, {114, 0x4D}, {115, 0x4F}, {116, 0x50}, {117, 0x51}, {118, 0x52},
        {119, 0x53}, {133, 0x5B}, {134, 0x5C}, {135, 0x5D},
    };
    for (const auto& e : kExtended) {
        if (e.keycode == keycode)
            return KeyInfo{0, e.scan, true};
    }
    if (keycode >= 9 && keycode <= 96)
        return KeyInfo{0, keycode - 8, false};
    return KeyInfo{};
}

std::vector<Input> third_level_through_altgr(const std::vector<Input>& keys, const KeyboardLayout& layout)
{
    auto vk_of = [](const Input& in) {
        return in.type == INPUT_KEYBOARD && !(in.ki.flags & KEYEVENTF_SCANCODE) ? static_cast<int>(in.ki.vk) : 0;
    };
    auto down = [](const Input& in) { return (in.ki.flags & KEYEVENTF_KEYUP) == 0; };
    auto ctrl = [](int vk) { return vk == kVkControl || vk == kVkLeftControl; };
    auto alt = [](int vk) { return vk == kVkAlt || vk == kVkLeftAlt; };
    auto shift = [](int vk) { return vk == kVkShift || vk == kVkLeftShift || vk == kVkRightShift; };
    std::vector<Input> out;
    out.reserve(keys.size());
    bool shift_down = false;
    bool ctrl_up_due = false, alt_up_due = false;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const Input& in = keys[i];
        const int vk = vk_of(in);
        if (ctrl(vk) && down(in) && i + 2 < keys.size() && alt(vk_of(keys[i + 1])) && down(keys[i + 1]) &&
            down(keys[i + 2])) {
            const int key = vk_of(keys[i + 2]);
            std::uint8_t state[256] = {};
            state[kVkControl] = state[kVkAlt] = 0x80;
            if (shift_down)
                state[kVkShift] = 0x80;
            char chars[2] = {};
            unsigned char dead = 0;
            if (key && !ctrl(key) && !alt(key) && !shift(key) &&
                layout.translate(static_cast<unsigned>(key), 0, state, chars, dead) != 0) {
                Input altgr = keys[i + 1];
                altgr.ki.vk = static_cast<std::uint16_t>(kVkRightAlt);
                altgr.ki.flags |= KEYEVENTF_EXTENDEDKEY;
                out.push_back(altgr);
                ctrl_up_due = alt_up_due = true;
                ++i;
                continue;
            }
        }
        if ((ctrl_up_due && ctrl(vk) && !down(in)) || (alt_up_due && alt(vk) && !down(in))) {
            (ctrl(vk) ? ctrl_up_due : alt_up_due) = false;
            if (!ctrl_up_due && !alt_up_due) {
                Input altgr = in;
                altgr.ki.vk = static_cast<std::uint16_t>(kVkRightAlt);
                altgr.ki.flags |= KEYEVENTF_EXTENDEDKEY;
                out.push_back(altgr);
            }
            continue;
        }
        if (shift(vk))
            shift_down = down(in);
        out.push_back(in);
    }
    return out;
}

void KeyTable::fill(const std::array<std::vector<unsigned long>, 256>& symbols)
{
    symbols_ = symbols;
    keys_ = {};
    by_vk_ = {};
    empty_.clear();
    std::vector<unsigned> typing;  // ascending
    for (unsigned kc = 255; kc >= 8; --kc) {
        auto& syms = symbols_[kc];
        unsigned long first = 0;
        for (unsigned long s : syms) {
            if (s) {
                first = s;
                break;
            }
        }
        if (!first) {
            empty_.push_back(kc);
            continue;
        }
        if (syms.size() < 4)
            syms.resize(4, 0);
        if (syms.size() < 8) {
            // CapsLock as most keymaps have it: a letter's two cases swap, the other keys stay.
            syms.resize(8, 0);
            const bool letter = syms[0] != syms[1] &&
                                xkb_keysym_to_upper(static_cast<xkb_keysym_t>(syms[0])) == syms[1];
            for (int l = 0; l < 4; ++l)
                syms[static_cast<std::size_t>(l + 4)] = syms[static_cast<std::size_t>(l)];
            if (letter)
                std::swap(syms[4], syms[5]);
        }
        KeyInfo info = scan_of_keycode(kc);
        if (!info.extended && typing_scan(info.scan) && (first < 0xFF00 || first >= 0x1000000)) {
            keys_[kc] = info;
            typing.insert(typing.begin(), kc);
            continue;
        }
        info.vk = vk_of_keysym(syms[0]);
        // The keypad digits give their digits on the second level (with NumLock).
        if (syms[1] >= XK_KP_0 && syms[1] <= XK_KP_9)
            info.vk = vk_of_keysym(syms[1]);
        if (!info.vk)
            info.vk = vk_of_keysym(first);
        keys_[kc] = info;
    }
    // The typing keys, as a Windows layout names them: letters, digits, the keys of , . - +, then by place.
    std::array<bool, 256> taken{};
    auto give = [&](unsigned kc, int vk) {
        if (vk <= 0 || vk >= 256 || taken[static_cast<std::size_t>(vk)] || keys_[kc].vk)
            return;
        keys_[kc].vk = vk;
        taken[static_cast<std::size_t>(vk)] = true;
    };
    auto on_first_two = [&](unsigned kc, auto&& pick) {
        for (int l = 0; l < 2; ++l) {
            if (const int vk = pick(symbols_[kc][static_cast<std::size_t>(l)]))
                return vk;
        }
        return 0;
    };
    for (unsigned kc : typing)
        give(kc, on_first_two(kc, [](unsigned long s) {
                 return latin_letter(s) ? static_cast<int>('A' + (lower_of(s) - XK_a)) : 0;
             }));
    for (unsigned kc : typing)
        give(kc, on_first_two(kc, [](unsigned long s) { return digit(s) ? static_cast<int>(s) : 0; }));
    for (unsigned kc : typing)
        give(kc, on_first_two(kc, [](unsigned long s) {
                 switch (s) {
                 case XK_comma: return kVkOemComma;
                 case XK_period: return kVkOemPeriod;
                 case XK_minus: return kVkOemMinus;
                 case XK_plus: return kVkOemPlus;
                 default: return 0;
                 }
             }));
    for (unsigned kc : typing)
        give(kc, place_vk(keys_[kc].scan));
    for (unsigned kc : typing) {
        for (int vk : kOemKeys)
            give(kc, vk);
    }
    // The lowest keycode of each key wins (the main keyboard's before the extra copies some keymaps hold), but
    // the arrows, Home, End, the page keys, Insert and Delete are typed on their own keys, never on the numeric
    // pad's (which share their virtual keys and type digits while NumLock is on).
    for (unsigned kc = 255; kc >= 8; --kc) {
        if (keys_[kc].vk > 0 && keys_[kc].vk < 256)
            by_vk_[static_cast<std::size_t>(keys_[kc].vk)] = kc;
    }
    for (unsigned kc = 255; kc >= 8; --kc) {
        const int vk = keys_[kc].vk;
        const bool navigation = (vk >= kVkPageUp && vk <= kVkDown) || vk == kVkInsert || vk == kVkDelete;
        if (navigation && keys_[kc].extended)
            by_vk_[static_cast<std::size_t>(vk)] = kc;
    }
}

LayoutTable KeyTable::layout(std::vector<LayoutTable::Composition> compositions) const
{
    LayoutTable table;
    table.compositions = std::move(compositions);
    table.clients_compose = true;  // every X client composes its dead keys through its own input method
    for (unsigned kc = 8; kc < 256; ++kc) {
        const KeyInfo& info = keys_[kc];
        if (!symbols_[kc].empty() && symbols_[kc][0] == XK_ISO_Level3_Shift && info.extended && info.scan == 0x38)
            table.altgr = true;
        if (info.vk <= 0 || info.vk >= 256 || by_vk_[static_cast<std::size_t>(info.vk)] != kc)
            continue;
        const auto vk = static_cast<std::size_t>(info.vk);
        const auto& syms = symbols_[kc];
        for (std::size_t l = 0; l < 8 && l < syms.size(); ++l)
            table.chars[vk][l] = char_of_keysym(syms[l]);
        // Only the typing keys move; every other key keeps the US keyboard's scan code.
        if (!info.extended && typing_scan(info.scan))
            table.scan[vk] = static_cast<std::uint16_t>(info.scan);
    }
    return table;
}

const unsigned kGrabModifiers = ShiftMask | ControlMask | Mod1Mask | Mod3Mask | Mod4Mask | Mod5Mask;

std::set<std::pair<unsigned, unsigned>> hot_key_grabs(const KeyTable& keys, const KeyboardLayout& layout,
                                                      HotKeyChoice choice)
{
    std::set<std::pair<unsigned, unsigned>> grabs;
    auto grab = [&](int vk, unsigned modifiers) {
        if (const unsigned kc = keys.keycode_of_vk(vk))
            grabs.insert({kc, modifiers});
    };
    // The focus key is the slash key's with Ctrl, whatever Shift the layout needs for '/' itself.
    auto ctrl = [](int setting) -> unsigned { return setting == 1 ? ControlMask | ShiftMask : ControlMask; };
    const int slash = layout.key_scan('/');
    if (slash != -1 && (choice.focus == 0 || choice.focus == 1))
        grab(slash & 0xFF, ctrl(choice.focus));
    if (choice.glossary == 0 || choice.glossary == 1) {
        for (int digit = '0'; digit <= '9'; ++digit)
            grab(digit, ctrl(choice.glossary));
    }
    for (const unsigned char c : {'/', '\\', '-', '=', '+'}) {
        const int scan = layout.key_scan(c);
        // Alt with Ctrl is the third level, never an Alt hot key.
        if (scan == -1 || (scan & 0x600) != 0)
            continue;
        grab(scan & 0xFF, Mod1Mask | ((scan & 0x100) ? ShiftMask : 0u));
    }
    grab(kVkSpace, ShiftMask);
    grab(kVkSpace, ControlMask);
    // Return: the chain takes it back right after an expansion (with the automatic space before it), and a
    // terminal hands a line on the moment it gets its Return, too early to take anything back. The keypad's Enter
    // and Linefeed (where xdotool and the auto-type tools type a new line) end a line too. BackSpace: one that
    // reaches the client while an output is on its way cannot be taken back there (it erased a character the
    // output then misses), so the chain reads it first. With Shift or Ctrl each still ends a line or erases (a
    // word, with Ctrl), as does BackSpace with Alt in a terminal; Return with Alt is left to the window manager,
    // which often takes it. AltGr (the third level's shift) held over either, as a fast typist's rollover after
    // an @ or a brace brings it, changes neither. Each on the lowest keycode that has it, never the driver's own
    // spare Return or BackSpace.
    static constexpr unsigned kLineOrErase[] = {0u,       ShiftMask,           ControlMask, ControlMask | ShiftMask,
                                                Mod5Mask, Mod5Mask | ShiftMask};
    auto grab_keycode = [&](unsigned keycode, bool alt_too) {
        for (unsigned modifiers : kLineOrErase)
            grabs.insert({keycode, modifiers});
        if (alt_too)
            grabs.insert({keycode, Mod1Mask});
    };
    for (const unsigned long keysym : {XK_Return, XK_KP_Enter, XK_BackSpace}) {
        unsigned keycode = 0;
        int level = 0;
        if (keys.keycode_of_keysym(keysym, keycode, level) && level == 0)
            grab_keycode(keycode, keysym == XK_BackSpace);
    }
    if (const unsigned linefeed = keys.linefeed_keycode())
        grab_keycode(linefeed, false);
    return grabs;
}

unsigned long KeyTable::keysym(unsigned keycode, int level) const
{
    if (keycode >= 256 || level < 0 || static_cast<std::size_t>(level) >= symbols_[keycode].size())
        return 0;
    return symbols_[keycode][static_cast<std::size_t>(level)];
}

unsigned KeyTable::linefeed_keycode() const
{
    unsigned keycode = 0;
    int level = 0;
    return keycode_of_keysym(XK_Linefeed, keycode, level) && level == 0 ? keycode : 0;
}

KeyInfo KeyTable::key(unsigned keycode) const
{
    return keycode < 256 ? keys_[keycode] : KeyInfo{};
}

unsigned KeyTable::keycode_of_vk(int vk) const
{
    switch (vk) {
    case kVkShift: vk = kVkLeftShift; break;
    case kVkControl: vk = kVkLeftControl; break;
    case kVkAlt: vk = kVkLeftAlt; break;
    default: break;
    }
    if (vk <= 0 || vk >= 256)
        return 0;
    unsigned kc = by_vk_[static_cast<std::size_t>(vk)];
    // A keymap whose AltGr is the only right Alt still types the left Alt for the plain Alt.
    return kc;
}

bool KeyTable::keycode_of_keysym(unsigned long keysym, unsigned& keycode, int& level) const
{
    for (int first : {0, 2}) {
        for (unsigned kc = 8; kc < 256; ++kc) {
            const auto& syms = symbols_[kc];
            for (int l = first; l < first + 2 && l < static_cast<int>(syms.size()); ++l) {
                if (syms[static_cast<std::size_t>(l)] == keysym) {
                    keycode = kc;
                    level = l;
                    return true;
                }
            }
        }
    }
    return false;
}

bool KeyTable::selects_level3(unsigned keycode) const
{
    return keycode < 256 && !symbols_[keycode].empty() && symbols_[keycode][0] == XK_ISO_Level3_Shift;
}

unsigned KeyTable::level3_keycode() const
{
    for (unsigned kc = 8; kc < 256; ++kc) {
        const auto& syms = symbols_[kc];
        if (!syms.empty() && syms[0] == XK_ISO_Level3_Shift)
            return kc;
    }
    return 0;
}

}  // namespace plat::x11
