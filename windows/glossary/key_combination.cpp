/*
 * Turns virtual keys into the command language's key names. It also asks the active layout which
 * character a key types alone. KeyCombination tracks modifiers as keys go down and up: held flags
 * follow the keys, while used flags and the list of names only grow until clear(). text() builds
 * the combination's command text from the used flags and the names.
 */
#include "windows/glossary/key_combination.h"

#include "platform/input/keyboard_layout.h"
#include "platform/input/vk.h"

namespace qx {

namespace {

bool is_shift(std::uint32_t vk)
{
    return vk == plat::kVkShift || vk == plat::kVkLeftShift || vk == plat::kVkRightShift;
}
bool is_ctrl(std::uint32_t vk)
{
    return vk == plat::kVkControl || vk == plat::kVkLeftControl || vk == plat::kVkRightControl;
}
bool is_alt(std::uint32_t vk)
{
    return vk == plat::kVkAlt || vk == plat::kVkLeftAlt || vk == plat::kVkRightAlt;
}

}  // namespace

std::string Virtual_Key_Name(std::uint32_t vk)
{
    // Digits and capital letters have virtual keys equal to their ASCII codes, so the code itself
    // is the name.
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        return std::string(1, static_cast<char>(vk));
    // 96 to 105 give "Num0" to "Num9".
    if (vk >= 96 && vk <= 105)
        return "Num" + std::to_string(vk - 96);
    // 112 to 135 give "F1" to "F24"; 116, for example, gives "F5".
    if (vk >= 112 && vk <= 135)
        return "F" + std::to_string(vk - 111);
    switch (vk) {
    case 3: return "ScrollLock";  // Ctrl+Break arrives as the cancel key
    case 8: return "Backspace";
    case 9: return "Tab";
    case 13: return "Enter";
    // The generic key and its left and right variants share one name.
    case 16: case 160: case 161: return "Shift";
    case 17: case 162: case 163: return "Ctrl";
    case 18: case 164: case 165: return "Alt";
    case 19: return "Pause";
    case 20: return "CapsLock";
    case 27: return "Escape";
    case 32: return "Space";
    case 33: return "PageUp";
    case 34: return "PageDown";
    case 35: return "End";
    case 36: return "Home";
    case 37: return "Left";
    case 38: return "Up";
    case 39: return "Right";
    case 40: return "Down";
    case 44: return "PrintScreen";
    case 45: return "Insert";
    case 46: return "Delete";
    case 91: return "WinL";
    case 92: return "WinR";
    case 93: return "Application";
    case 106: return "NumMult";
    case 107: return "NumPlus";
    case 109: return "NumSub";
    case 110: return "NumDecimal";
    case 111: return "NumDivide";
    case 144: return "NumLock";
    case 145: return "ScrollLock";
    default: return std::string();
    }
}

char Key_Alone_Char(std::uint32_t vk, std::uint32_t scan)
{
    std::uint8_t state[256] = {};
    // Only this key is marked down (high bit) in an otherwise empty state, so no modifier takes
    // part in the translation.
    state[vk & 0xFF] = 0x80;
    char out[2] = {0, 0};
    // The layout's own translation with a dead-key slot of this call: a dead key asked about here must not
    // wait in the layout for the user's next key.
    unsigned char dead = 0;
    const int n = plat::active_keyboard_layout().translate(vk, scan, state, out, dead);
    // Any nonzero count from the layout yields the first output character.
    return n != 0 ? out[0] : 0;
}

bool KeyCombination::modifier_down(std::uint32_t vk)
{
    // Left and right Win share one held flag but keep separate used flags, so text() can tell WinL
    // from WinR.
    if (is_shift(vk))
        shift_held_ = shift_used_ = true;
    else if (is_ctrl(vk))
        ctrl_held_ = ctrl_used_ = true;
    else if (is_alt(vk))
        alt_held_ = alt_used_ = true;
    else if (vk == plat::kVkLeftWin)
        win_held_ = winl_used_ = true;
    else if (vk == plat::kVkRightWin)
        win_held_ = winr_used_ = true;
    else
        return false;
    return true;
}

bool KeyCombination::modifier_up(std::uint32_t vk)
{
    // A key going up clears only its held flag; the used flags stay for text().
    if (is_shift(vk))
        shift_held_ = false;
    else if (is_ctrl(vk))
        ctrl_held_ = false;
    else if (is_alt(vk))
        alt_held_ = false;
    else if (vk == plat::kVkLeftWin || vk == plat::kVkRightWin)
        win_held_ = false;
    else
        return false;
    return true;
}

std::string KeyCombination::text() const
{
    // Each used modifier adds its name and a space. Ctrl and Shift with the name "K" give "{Ctrl
    // Shift K}", and Ctrl alone gives "{Ctrl }".
    std::string out = "{";
    if (ctrl_used_)
        out += "Ctrl ";
    if (alt_used_)
        out += "Alt ";
    if (winl_used_)
        out += "WinL ";
    if (winr_used_)
        out += "WinR ";
    if (shift_used_)
        out += "Shift ";
    for (size_t i = 0; i < names_.size(); ++i) {
        if (i > 0)
            out += ' ';
        out += names_[i];
    }
    out += '}';
    // A longer text is cut at the limit, which drops the closing brace with it.
    if (out.size() > kCombinationTextLimit)
        out.resize(kCombinationTextLimit);
    return out;
}

}  // namespace qx
