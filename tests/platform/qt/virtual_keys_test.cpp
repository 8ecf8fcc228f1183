// Qt key events as virtual keys: left and right modifiers, the keypad, high function keys and punctuation.
#include "platform/qt/virtual_keys.h"

#include "platform/input/keyboard_layout.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

namespace {

// Builds a Qt key press from each row and checks the virtual key that virtual_key_of gives. Every
// press must come out with down set.
TEST(VirtualKeys, QtKeyEventsBecomeTheProgramsKeys)
{
    // The US layout decides which key types a character: the colon row shares the semicolon's key,
    // and a character no key types gives 0.
    plat::set_keyboard_layout(plat::LayoutId::us);
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        // This goes in as the event's native virtual key; 0 means there is none. For example, Alt
        // without a keysym gives 18, while the same key with its keysym gives 165.
        quint32 keysym;
        std::uint32_t vk;
    };
    const Case cases[] = {
        {"letter", Qt::Key_K, Qt::NoModifier, 0, 'K'},
        {"top-row digit", Qt::Key_7, Qt::NoModifier, 0, '7'},
        {"keypad digit", Qt::Key_7, Qt::KeypadModifier, 0, 103},
        {"keypad operator", Qt::Key_Asterisk, Qt::KeypadModifier, 0, 106},
        {"keypad decimal", Qt::Key_Period, Qt::KeypadModifier, 0, 110},
        {"F13", Qt::Key_F13, Qt::NoModifier, 0, 124},
        {"F24", Qt::Key_F24, Qt::NoModifier, 0, 135},
        {"left Shift", Qt::Key_Shift, Qt::ShiftModifier, 0xFFE1, 160},
        {"right Ctrl", Qt::Key_Control, Qt::ControlModifier, 0xFFE4, 163},
        {"Alt without a keysym", Qt::Key_Alt, Qt::AltModifier, 0, 18},
        {"right Alt", Qt::Key_Alt, Qt::AltModifier, 0xFFEA, 165},
        {"left Super is the left Win key", Qt::Key_Super_L, Qt::NoModifier, 0xFFEB, 91},
        {"right Super", Qt::Key_Super_R, Qt::NoModifier, 0xFFEC, 92},
        {"Enter", Qt::Key_Return, Qt::NoModifier, 0, 13},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, 0, 13},
        {"Menu is Application", Qt::Key_Menu, Qt::NoModifier, 0, 93},
        {"Print", Qt::Key_Print, Qt::NoModifier, 0, 44},
        {"semicolon", Qt::Key_Semicolon, Qt::NoModifier, 0, 186},
        {"colon is the same key, shifted", Qt::Key_Colon, Qt::ShiftModifier, 0, 186},
        {"a letter no key types", Qt::Key_Eacute, Qt::NoModifier, 0, 0},
    };
    for (const auto& c : cases) {
        // A native scan code of 0 and native modifiers of 0 leave only the Qt key, the modifiers
        // and the keysym for the mapping.
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, 0, c.keysym, 0);
        const plat::VirtualKeyEvent vk = plat::virtual_key_of(event);
        // The row's name identifies which case failed.
        EXPECT_EQ(vk.vk, c.vk) << c.name;
        EXPECT_TRUE(vk.down) << c.name;
    }
}

TEST(VirtualKeys, KeyUpAndAutoRepeat)
{
    // The last argument marks the press as auto-repeated, and it must come out with repeat set.
    const QKeyEvent repeat(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier, QString(), true);
    EXPECT_TRUE(plat::virtual_key_of(repeat).repeat);
    // A release carrying the same flag is still reported with repeat false and down false. It
    // keeps F5's key code.
    const QKeyEvent release(QEvent::KeyRelease, Qt::Key_F5, Qt::NoModifier, QString(), true);
    const plat::VirtualKeyEvent up = plat::virtual_key_of(release);
    EXPECT_FALSE(up.down);
    EXPECT_FALSE(up.repeat);
    EXPECT_EQ(up.vk, 116u);
}

}  // namespace
