// The keystroke recorder: key events of the client as the keyboard hook hands them over, and the text they
// leave in the entry editor's long form.
#include "windows/glossary/keystroke_recorder.h"

#include "engine/keys/key_hooks.h"
#include "platform/input/keyboard_layout.h"
#include "platform/input/vk.h"
#include "platform/window/messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The target collects the recorded text by appending each replacement, and counts the requests to
// scroll the caret into view.
class TextTarget : public qx::RecordTarget {
public:
    void replace_selection(const std::string& text) override { text_ += text; }
    void scroll_caret_into_view() override { ++scrolls_; }
    std::string text_;
    int scrolls_ = 0;
};

// One event as the hook gives it: down or up, the key, and the characters the dispatcher found for it.
struct Key {
    bool down;
    std::uint32_t vk;
    // The default "" stands for a key that produces no character.
    const char* chars = "";
    bool sys = false;  // WM_SYSKEYDOWN / WM_SYSKEYUP, as keys typed while Alt is down arrive
};
// down, up, sys_down and sys_up build hook events; only the sys_ forms use the Alt-time message
// pair.
Key down(std::uint32_t vk, const char* chars = "") { return {true, vk, chars}; }
Key up(std::uint32_t vk) { return {false, vk}; }
Key sys_down(std::uint32_t vk) { return {true, vk, "", true}; }
Key sys_up(std::uint32_t vk) { return {false, vk, "", true}; }

class KeystrokeRecorderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qx::reset_key_hooks();
        // The US layout fixes the scan codes and the unshifted punctuation characters the expected
        // texts depend on.
        plat::set_keyboard_layout(plat::LayoutId::us);
    }
    void TearDown() override
    {
        qx::reset_keystroke_recorder();
        qx::reset_key_hooks();
    }

    // Each call records into a new target, from Start to Stop, and returns the text it received.
    static std::string record(const std::vector<Key>& keys)
    {
        TextTarget target;
        qx::Start_Record_In_Client(&target);
        for (const Key& k : keys) {
            // Each event is sent as the keyboard message the hook would see, with the scan code
            // the layout gives its virtual key.
            const plat::WParam message = k.down ? (k.sys ? plat::WM_SYSKEYDOWN : plat::WM_KEYDOWN)
                                                : (k.sys ? plat::WM_SYSKEYUP : plat::WM_KEYUP);
            const auto scan = plat::map_virtual_key(k.vk, plat::kMapVkToVsc);
            qx::Record_Client_Keystroke(message, k.vk, scan, k.chars);
        }
        // Stop comes before the text is read, because some combinations are only written once
        // their last key is released.
        qx::Stop_Record_In_Client();
        return target.text_;
    }
};

TEST_F(KeystrokeRecorderTest, KeySequencesAndTheTextTheyLeave)
{
    using namespace plat;
    // A letter's virtual key equals its uppercase ASCII code.
    const std::uint32_t kA = 'A', kC = 'C', kH = 'H', kI = 'I', kK = 'K', kE = 'E';
    struct Case {
        const char* name;
        std::vector<Key> keys;
        std::string text;
    };
    // In the keypad case, codes 96, 97 and 101 record as Num0, Num1 and Num5. In the held-key
    // case, kVkF1 + 4 records as F5.
    const Case cases[] = {
        {"typed text", {down(kVkShift), down(kH, "H"), up(kH), up(kVkShift), down(kI, "i"), up(kI)}, "Hi"},
        {"Shift+A is the character A", {down(kVkLeftShift), down(kA, "A"), up(kA), up(kVkLeftShift)}, "A"},
        {"Ctrl+C", {down(kVkLeftControl), down(kC, "\x03"), up(kC), up(kVkLeftControl)}, "{Ctrl C}"},
        {"Shift+End, written when Shift is released",
         {down(kVkShift), down(kVkEnd), up(kVkEnd), up(kVkShift)}, "{Shift End}"},
        {"Enter", {down(kVkReturn, "\r"), up(kVkReturn)}, "{Enter}"},
        {"Alt+Tab", {sys_down(kVkLeftAlt), sys_down(kVkTab), sys_up(kVkTab), up(kVkLeftAlt)}, "{Alt Tab}"},
        {"Alt with keypad digits is one combination",
         {sys_down(kVkAlt), sys_down(96), sys_up(96), sys_down(97), sys_up(97), sys_down(101), sys_up(101),
          sys_down(96), sys_up(96), up(kVkAlt)},
         "{Alt Num0 Num1 Num5 Num0}"},
        {"Ctrl and Shift with a letter", {down(kVkControl), down(kVkShift), down(kK), up(kK), up(kVkShift),
                                          up(kVkControl)},
         "{Ctrl Shift K}"},
        {"left Win with a letter", {down(kVkLeftWin), down(kE, "e"), up(kE), up(kVkLeftWin)}, "{WinL E}"},
        {"a held key repeats: recorded once", {down(kVkF1 + 4), down(kVkF1 + 4), down(kVkF1 + 4), up(kVkF1 + 4)},
         "{F5}"},
        {"a held letter repeats: typed once", {down(kA, "a"), down(kA, "a"), up(kA)}, "a"},
        {"the same key twice is no repeat", {down(kA, "a"), up(kA), down(kA, "a"), up(kA)}, "aa"},
        {"Space alone is the command Space", {down(kVkSpace, " "), up(kVkSpace)}, "{Space}"},
        {"punctuation types its character", {down(kVkOemComma, ","), up(kVkOemComma)}, ","},
        {"punctuation with Ctrl is named by its unshifted character",
         {down(kVkControl), down(kVkShift), down(kVkOemSemicolon, ""), up(kVkOemSemicolon), up(kVkShift),
          up(kVkControl)},
         "{Ctrl Shift ;}"},
        {"PrintScreen is named on its key up", {down(kVkPrintScreen), up(kVkPrintScreen)}, "{PrintScreen}"},
        {"modifiers alone record nothing", {down(kVkControl), down(kVkAlt), up(kVkAlt), up(kVkControl)}, ""},
        {"a key with Ctrl finishes at once; the next key is text",
         {down(kVkControl), down(kC, "\x03"), up(kC), down(kA, "a"), up(kA), up(kVkControl)},
         "{Ctrl C}a"},
        {"a navigation key alone", {down(kVkLeft), up(kVkLeft), down(kVkDelete), up(kVkDelete)}, "{Left}{Delete}"},
    };
    // Each case records from a clean state and names itself on failure.
    for (const auto& c : cases)
        EXPECT_EQ(record(c.keys), c.text) << c.name;
}

}  // namespace
