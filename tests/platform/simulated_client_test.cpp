/*
 * Drives a simulated text-editing client through simulated hardware keys and posted window
 * messages, then checks its text, caret, selection and the clipboard. Each typing case resets the
 * desktop, sets a keyboard layout, activates a fresh client, sends the keys and pumps messages
 * before reading the result. Keys reach only the program that was activated last.
 */
#include "desktop_fixture.h"

#include "platform/desktop/simulated_client.h"
#include "platform/input/input.h"

#include <functional>

namespace {

using SimulatedClientTest = DesktopTest;
namespace hw = plat::hardware;

// Held keys go down in order, vk is tapped, and the held keys come up in reverse order.
void chord(std::initializer_list<int> held, int vk)
{
    for (int k : held)
        hw::key_down(k);
    hw::press(vk);
    for (auto it = std::rbegin(held); it != std::rend(held); ++it)
        hw::key_up(*it);
}

TEST_F(SimulatedClientTest, TypingGivesWhatAPersonWouldSee)
{
    // The caret counts a line end's CR and LF as two, so "a\r\nb\tc" ends at 6, and one backspace
    // after a line end removes both.
    struct Case {
        const char* name;
        plat::LayoutId layout;
        std::function<void()> keys;
        const char* text;
        std::size_t caret;
    } cases[] = {
        {"plain and shifted characters", plat::LayoutId::us, [] { hw::type("Hello, World!"); }, "Hello, World!", 13},
        {"backspace", plat::LayoutId::us, [] { hw::type("cat"); hw::press(plat::kVkBackspace); }, "ca", 2},
        {"enter and tab", plat::LayoutId::us, [] { hw::type("a\rb\tc"); }, "a\r\nb\tc", 6},
        {"backspace over a line end", plat::LayoutId::us, [] { hw::type("a\r"); hw::press(plat::kVkBackspace); },
         "a", 1},
        {"left, right and insert", plat::LayoutId::us,
         [] { hw::type("ac"); hw::press(plat::kVkLeft); hw::type("b"); hw::press(plat::kVkRight); hw::type("d"); },
         "abcd", 4},
        {"ctrl+shift+left then backspace deletes the previous word", plat::LayoutId::us,
         [] { hw::type("one two "); chord({plat::kVkControl, plat::kVkShift}, plat::kVkLeft);
              hw::press(plat::kVkBackspace); }, "one ", 4},
        {"alt and numpad with a leading zero is Windows-1252", plat::LayoutId::us,
         [] { hw::key_down(plat::kVkAlt); for (int d : {0, 2, 3, 3}) hw::press(plat::kVkNumpad0 + d);
              hw::key_up(plat::kVkAlt); }, "\xE9", 1},
        {"alt and numpad without it is the OEM code page", plat::LayoutId::us,
         [] { hw::key_down(plat::kVkAlt); for (int d : {1, 3, 0}) hw::press(plat::kVkNumpad0 + d);
              hw::key_up(plat::kVkAlt); }, "\xE9", 1},
        {"a character without a key goes through alt and numpad", plat::LayoutId::us, [] { hw::type("caf\xE9"); },
         "caf\xE9", 4},
        {"the marker key does nothing", plat::LayoutId::us, [] { hw::type("a"); hw::press(plat::kVkMarker); },
         "a", 1},
        {"acute then e", plat::LayoutId::us_international,
         [] { hw::press(plat::kVkOemQuote); hw::press('E'); }, "\xE9", 1},
        {"acute then x", plat::LayoutId::us_international,
         [] { hw::press(plat::kVkOemQuote); hw::press('X'); }, "\xB4x", 2},
        {"shifted dead keys and caps", plat::LayoutId::us_international,
         [] { chord({plat::kVkShift}, plat::kVkOemQuote); hw::press('U'); chord({plat::kVkShift}, '6');
              chord({plat::kVkShift}, 'O'); }, "\xFC\xD4", 2},
    };
    for (const auto& c : cases) {
        // All cases run in one test, so the trace names the one that failed.
        SCOPED_TRACE(c.name);
        // The desktop is reset and a new client built per case, so no layout or text carries over.
        plat::reset_desktop();
        plat::set_keyboard_layout(c.layout);
        plat::SimulatedClient client;
        client.activate();
        c.keys();
        // Keys are only queued until pump delivers them.
        pump();
        EXPECT_EQ(client.text(), c.text);
        EXPECT_EQ(client.caret(), c.caret);
    }
}

TEST_F(SimulatedClientTest, ClipboardKeysAndCommands)
{
    plat::SimulatedClient client;
    client.activate();
    hw::type("abc");
    // Ctrl+A and Ctrl+C copy "abc"; End then Shift+Insert and Ctrl+V paste it twice, giving three
    // copies.
    chord({plat::kVkControl}, 'A');
    chord({plat::kVkControl}, 'C');
    hw::press(plat::kVkEnd);
    chord({plat::kVkShift}, plat::kVkInsert);
    chord({plat::kVkControl}, 'V');
    pump();
    EXPECT_EQ(client.text(), "abcabcabc");
    EXPECT_EQ(plat::clipboard_snapshot()[plat::CF_TEXT], "abc");

    // Posted messages: characters, select all by menu command, copy.
    plat::post_message(client.edit(), plat::WM_CHAR, 'x', 0);
    // Character 0x08 acts as backspace and removes the 'x'.
    plat::post_message(client.edit(), plat::WM_CHAR, 0x08, 0);
    plat::post_message(client.edit(), plat::WM_CHAR, '!', 0);
    plat::post_message(client.top(), plat::WM_COMMAND, 25, 0);
    plat::post_message(client.edit(), plat::WM_COPY, 0, 0);
    pump();
    EXPECT_EQ(client.text(), "abcabcabc!");
    EXPECT_EQ(client.selected_text(), "abcabcabc!");
    EXPECT_EQ(plat::clipboard_snapshot()[plat::CF_TEXT], "abcabcabc!");

    // A clipboard that cannot be opened changes nothing.
    plat::set_clipboard_busy(true);
    hw::press(plat::kVkEnd);
    chord({plat::kVkControl}, 'V');
    pump();
    plat::set_clipboard_busy(false);
    EXPECT_EQ(client.text(), "abcabcabc!");
}

TEST_F(SimulatedClientTest, KeysGoToTheForegroundProgramOnly)
{
    plat::SimulatedClient first;
    plat::SimulatedClient second;
    first.activate();
    hw::type("one");
    pump();
    // Activating the second client moves the foreground, so "two" reaches it and not the first.
    second.activate();
    hw::type("two");
    pump();
    EXPECT_EQ(first.text(), "one");
    EXPECT_EQ(second.text(), "two");
}

}  // namespace
