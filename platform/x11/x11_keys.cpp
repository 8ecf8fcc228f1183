#include "platform/x11/x11_keys.h"

#include "platform/input/keyboard_layout.h"
#include "platform/input/vk.h"

#include <X11/keysym.h>

namespace plat::x11 {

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
        {XK_space, 32},           {XK_Return, 13},          {XK_KP_Enter, 13},       {XK_BackSpace, 8},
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

void KeyTable::fill(const std::array<std::vector<unsigned long>, 256>& symbols)
{
    symbols_ = symbols;
    keys_ = {};
    by_vk_ = {};
    empty_.clear();
    for (unsigned kc = 255; kc >= 8; --kc) {
        const auto& syms = symbols_[kc];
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
        KeyInfo info = scan_of_keycode(kc);
        info.vk = vk_of_keysym(syms.empty() ? 0 : syms[0]);
        // The keypad digits give their digits on the second level (with NumLock).
        if (syms.size() > 1 && syms[1] >= XK_KP_0 && syms[1] <= XK_KP_9)
            info.vk = vk_of_keysym(syms[1]);
        if (!info.vk)
            info.vk = vk_of_keysym(first);
        keys_[kc] = info;
    }
    // The lowest keycode of each key wins (the main keyboard's before the extra copies some keymaps hold).
    for (unsigned kc = 255; kc >= 8; --kc) {
        if (keys_[kc].vk > 0 && keys_[kc].vk < 256)
            by_vk_[static_cast<std::size_t>(keys_[kc].vk)] = kc;
    }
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
