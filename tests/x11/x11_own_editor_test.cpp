// quillex's own full-screen editor as a person uses it: reached from the strip with another program in front, a
// click in the editor, and every key typed there arrives, short forms expanded; its menus open from the keyboard.
#include "x11/x11_session.h"

#include "platform/text/codepage.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The file's text once the editor has saved `expected` (it writes Windows-1252 with CR LF line ends), or the last
// text it saved.
std::string saved_text(const std::string& path, const std::string& expected)
{
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    std::string text;
    for (;;) {
        text = qxtest::read_file(path);
        for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;)
            text.erase(at, 1);
        text = plat::cp1252_to_utf8(text);
        if (text == expected || Clock::now() >= deadline)
            return text;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

// quillex in full screen under openbox, its editor holding an empty file (so that Ctrl+S writes what it holds).
class X11OwnEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        session.main_pref("Usage", "Start QX Lower", "N");
        ASSERT_TRUE(session.start_server(error)) << error;
        ASSERT_TRUE(session.start_window_manager(error)) << error;
        ASSERT_TRUE(session.start_quillex({{"ty", "thank you"}}, error)) << error;
        quillex = session.quillex_window();
        path = session.installation().dir().write("letter.txt", "");
        // The tool bar's Open button; a click the window took before it stood at its place is made again.
        bool opened = false;
        for (int click = 0; click < 3 && !opened; ++click) {
            session.click_at(quillex, 49, 43);
            opened = session.wait_active_titled("Select a Text file", std::chrono::seconds(15));
        }
        ASSERT_TRUE(opened) << session.quillex_output();
        session.type(path + "\n");
        ASSERT_TRUE(session.wait_active(quillex)) << session.quillex_output();
    }

    // A click in the middle of the editor and the letter's first words, saved: the text is in the editor before
    // the first menu opens.
    void begin_letter()
    {
        int x = 0, y = 0, width = 0, height = 0;
        ASSERT_TRUE(session.window_rect(quillex, x, y, width, height));
        session.click_at(quillex, width / 2, height / 2);
        session.type("Dear Ann");
        session.press(XK_s, {XK_Control_L});
        ASSERT_EQ(saved_text(path, "Dear Ann"), "Dear Ann") << session.quillex_output();
    }

    // The letter begun, then a round for each word (a menu opened and left, the word typed), then a short form:
    // the text saved holds every word and the expansion.
    void words_after_menus(const std::vector<const char*>& words,
                           const std::function<void(const char* word, int round)>& round)
    {
        ASSERT_NO_FATAL_FAILURE(begin_letter());
        std::string expected = "Dear Ann";
        for (std::size_t i = 0; i < words.size(); ++i) {
            SCOPED_TRACE(words[i]);
            ASSERT_NO_FATAL_FAILURE(round(words[i], static_cast<int>(i)));
            expected += words[i];
        }
        session.type(" ty;");
        expected += " thank you ";
        session.press(XK_s, {XK_Control_L});
        EXPECT_EQ(saved_text(path, expected), expected) << session.quillex_output();
        EXPECT_TRUE(session.wait_no_key_down()) << session.keys_down();
    }

    qxtest::X11Session session;
    unsigned long quillex = 0;
    std::string path;
};

TEST_F(X11OwnEditor, KeysTypedRightAfterTheSwitchFromTheStripArrive)
{
    std::string error;

    // To the strip (Alt+/), with another program in front of it; the strip docks below it.
    session.press(XK_slash, {XK_Alt_L});
    unsigned long client = 0;
    ASSERT_TRUE(session.start_client("Notes", client, error)) << error;
    ASSERT_TRUE(session.activate(client, error)) << error;
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(session.wait_docked_below(quillex, client, x, y, width, height))
        << "the strip never docked below the client\n" << session.quillex_output();
    const auto deadline = Clock::now() + std::chrono::seconds(60);

    // The strip's full-screen button (the second from the right), then a click in the middle of the editor.
    session.click_at(quillex, width - 22, 6);
    while (session.window_rect(quillex, x, y, width, height) && height <= 300 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_GT(height, 300) << "quillex never came back to full screen\n" << session.quillex_output();
    session.click_at(quillex, width / 2, height / 2);
    session.type("Dear Ann ty;");
    session.press(XK_s, {XK_Control_L});
    EXPECT_EQ(saved_text(path, "Dear Ann thank you "), "Dear Ann thank you ") << session.quillex_output();
    EXPECT_TRUE(session.wait_no_key_down()) << session.keys_down();
    EXPECT_TRUE(session.keyboard_grabbable());
}

// A typist without a mouse opens the File and Glossary menus with Alt and the letter their captions mark, closes
// each with Escape (the second leaves the menu bar) and types on: the menus open, and none of their keys reaches
// the text.
TEST_F(X11OwnEditor, AltWithAMenusLetterOpensThatMenu)
{
    ASSERT_NO_FATAL_FAILURE(begin_letter());
    const struct {
        unsigned long letter;
        const char* name;
    } rounds[] = {{XK_f, "the first Alt+F"}, {XK_g, "Alt+G"}, {XK_f, "Alt+F again"}};
    for (const auto& [letter, name] : rounds) {
        SCOPED_TRACE(name);
        session.press(letter, {XK_Alt_L});
        EXPECT_TRUE(session.wait_popup(std::chrono::seconds(20))) << "no menu opened\n" << session.quillex_output();
        session.press(XK_Escape);
        EXPECT_TRUE(session.wait_until([&] { return !session.popup_shown(); }, std::chrono::seconds(20)))
            << "the menu stayed open";
        session.press(XK_Escape);  // the second leaves the menu bar for the text
    }
    session.type(" ty;");
    session.press(XK_s, {XK_Control_L});
    EXPECT_EQ(saved_text(path, "Dear Ann thank you "), "Dear Ann thank you ") << session.quillex_output();
    EXPECT_TRUE(session.wait_no_key_down()) << session.keys_down();
}

// A typist opens a menu from the keyboard, leaves it with two Escapes and types on at once: the letters after the
// second Escape land in the text, wherever the program's window has read them by then (the second Escape gives
// the text its focus back only once the window has handled it).
TEST_F(X11OwnEditor, KeysTypedStraightAfterLeavingAMenuReachTheText)
{
    words_after_menus({" we", " met", " at", " ten", " and", " spoke", " of", " it"}, [&](const char* word, int round) {
        session.press(round % 2 ? XK_f : XK_g, {XK_Alt_L});
        ASSERT_TRUE(session.wait_popup(std::chrono::seconds(20))) << "no menu opened\n" << session.quillex_output();
        session.press(XK_Escape);
        ASSERT_TRUE(session.wait_until([&] { return !session.popup_shown(); }, std::chrono::seconds(20)));
        session.press(XK_Escape);
        session.type(word);
    });
}

// The typist closes a menu by clicking in the text (the pop-up holds the keyboard until the window has handled
// that click) and types on at a typist's pace: every key after the click lands in the text.
TEST_F(X11OwnEditor, KeysTypedRightAfterAClickThatClosesAMenuReachTheText)
{
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(session.window_rect(quillex, x, y, width, height));
    words_after_menus({" we", " met", " at", " ten", " and", " spoke"}, [&](const char* word, int) {
        session.press(XK_g, {XK_Alt_L});
        ASSERT_TRUE(session.wait_popup(std::chrono::seconds(20))) << "no menu opened\n" << session.quillex_output();
        session.click_at(quillex, width / 2, height / 2);
        session.press(XK_End, {XK_Control_L});
        session.type_paced(false, word, 40, false);
    });
}

}  // namespace
