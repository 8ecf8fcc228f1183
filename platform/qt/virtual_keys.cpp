/*
 * Turns a QKeyEvent into the programs' virtual key and scan code. virtual_key_of tries the keypad
 * table (only with the keypad flag), then the modifiers, the named keys, the letters, the digits
 * and at last the layout's punctuation. It takes the first of these that answers non-zero. Each
 * table answers 0 for a key it does not know, which passes the key on. The scan code comes from
 * the key found, or is 0 when there is none.
 */
#include "platform/qt/virtual_keys.h"

#include "platform/input/keyboard_layout.h"
#include "platform/input/vk.h"

#include <QKeyEvent>

namespace plat {

namespace {

// X11 keysyms of the modifiers that come in a left and a right key.
constexpr quint32 kXkShiftL = 0xFFE1, kXkShiftR = 0xFFE2, kXkControlL = 0xFFE3, kXkControlR = 0xFFE4;
constexpr quint32 kXkAltL = 0xFFE9, kXkAltR = 0xFFEA, kXkSuperR = 0xFFEC;

// Qt reports keypad digits with the main row's key codes, so only the caller's keypad check makes
// them numpad keys: Key_7 gives kVkNumpad0 + 7. Period and comma both map to the decimal key.
std::uint32_t keypad_key(int key)
{
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return static_cast<std::uint32_t>(kVkNumpad0 + (key - Qt::Key_0));
    switch (key) {
    case Qt::Key_Asterisk: return kVkMultiply;
    case Qt::Key_Plus: return kVkAdd;
    case Qt::Key_Minus: return kVkSubtract;
    case Qt::Key_Period: case Qt::Key_Comma: return kVkDecimal;
    case Qt::Key_Slash: return kVkDivide;
    default: return 0;
    }
}

// `keysym` is the event's native virtual key. When it names neither side, the plain modifier is
// answered. AltGr still counts as right Alt unless the keysym says left. Meta is the left Win key
// unless the keysym is Super_R.
std::uint32_t modifier_key(int key, quint32 keysym)
{
    switch (key) {
    case Qt::Key_Shift:
        return keysym == kXkShiftL ? kVkLeftShift : keysym == kXkShiftR ? kVkRightShift : kVkShift;
    case Qt::Key_Control:
        return keysym == kXkControlL ? kVkLeftControl : keysym == kXkControlR ? kVkRightControl : kVkControl;
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
        return keysym == kXkAltL ? kVkLeftAlt : keysym == kXkAltR || key == Qt::Key_AltGr ? kVkRightAlt : kVkAlt;
    case Qt::Key_Super_L:
    case Qt::Key_Meta:
        return keysym == kXkSuperR ? kVkRightWin : kVkLeftWin;
    case Qt::Key_Super_R:
        return kVkRightWin;
    default:
        return 0;
    }
}

std::uint32_t named_key(int key)
{
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return static_cast<std::uint32_t>(kVkF1 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Backspace: return kVkBackspace;
    // Shift+Tab arrives as Backtab, and both map to the one Tab key.
    case Qt::Key_Tab: case Qt::Key_Backtab: return kVkTab;
    case Qt::Key_Return: case Qt::Key_Enter: return kVkReturn;
    case Qt::Key_Pause: return kVkPause;
    case Qt::Key_CapsLock: return kVkCapsLock;
    case Qt::Key_Escape: return kVkEscape;
    case Qt::Key_Space: return kVkSpace;
    case Qt::Key_PageUp: return kVkPageUp;
    case Qt::Key_PageDown: return kVkPageDown;
    case Qt::Key_End: return kVkEnd;
    case Qt::Key_Home: return kVkHome;
    case Qt::Key_Left: return kVkLeft;
    case Qt::Key_Up: return kVkUp;
    case Qt::Key_Right: return kVkRight;
    case Qt::Key_Down: return kVkDown;
    case Qt::Key_Print: return kVkPrintScreen;
    case Qt::Key_Insert: return kVkInsert;
    case Qt::Key_Delete: return kVkDelete;
    case Qt::Key_Menu: return kVkApplication;
    case Qt::Key_NumLock: return kVkNumLock;
    case Qt::Key_ScrollLock: return kVkScrollLock;
    default: return 0;
    }
}

}  // namespace

VirtualKeyEvent virtual_key_of(const QKeyEvent& event)
{
    VirtualKeyEvent out;
    out.down = event.type() == QEvent::KeyPress;
    out.repeat = out.down && event.isAutoRepeat();
    const int key = event.key();
    std::uint32_t vk = 0;
    // The keypad check comes first; otherwise a keypad 5 would fall through to the digit step
    // below and become '5'.
    if (event.modifiers() & Qt::KeypadModifier)
        vk = keypad_key(key);
    if (!vk)
        vk = modifier_key(key, event.nativeVirtualKey());
    if (!vk)
        vk = named_key(key);
    if (!vk && key >= Qt::Key_A && key <= Qt::Key_Z)
        vk = static_cast<std::uint32_t>('A' + (key - Qt::Key_A));
    if (!vk && key >= Qt::Key_0 && key <= Qt::Key_9)
        vk = static_cast<std::uint32_t>('0' + (key - Qt::Key_0));
    if (!vk && key > 0x20 && key < 0x100) {
        // Punctuation: the key of the layout that types it (Shift or not).
        const int scan = vk_key_scan(static_cast<unsigned char>(key));
        if (scan != -1)
            vk = static_cast<std::uint32_t>(scan & 0xFF);
    }
    out.vk = vk;
    out.scan = vk ? map_virtual_key(vk, kMapVkToVsc) : 0;
    return out;
}

}  // namespace plat
