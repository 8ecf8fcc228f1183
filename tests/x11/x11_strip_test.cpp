// The strip docked below a terminal a person types in, under openbox: a right-click on one of its tables, made
// while the terminal is in front, opens that table's menu at once, and the menu stays until the person closes it.
#include "x11/x11_session.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <utility>

namespace {

using qxtest::X11Session;

TEST(X11Strip, ARightClickOnATableHeaderWhileAnotherProgramIsInFrontOpensItsMenuOnce)
{
    X11Session session;
    std::string error;
    ASSERT_TRUE(session.start_server(error)) << error;
    ASSERT_TRUE(session.start_window_manager(error)) << error;
    session.set_quillex_arguments({"/W"});
    // Every picture of the strip shows: the combo (no glossary list beside it), capitals and spacing.
    session.main_pref("Spacing", "Auto Capitals", "Y");
    session.main_pref("Spacing", "Auto Spaces", "Y");
    session.main_pref("Elements", "Glossary Visible", "N");
    ASSERT_TRUE(session.start_quillex({{"ty", "thank you"}}, error)) << error;
    unsigned long xterm = 0;
    ASSERT_TRUE(session.start_outside({"xterm", "-geometry", "80x30+40+40", "-e", "sh", "-c", "exec cat"}, "XTerm",
                                      xterm, error))
        << error;
    ASSERT_TRUE(session.activate(xterm, error)) << error;
    const unsigned long strip = session.quillex_window();
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(session.wait_docked_below(strip, xterm, x, y, width, height))
        << "the strip never docked below the terminal\n" << session.quillex_output();
    if (const char* folder = std::getenv("QX_SCREENSHOT_DIR"))
        EXPECT_TRUE(session.save_screen(std::string(folder) + "/strip_below_terminal.png"));
    // The phrase table's header (its menu), the word table's (the lines menu), and the phrase table's once more.
    const int header_y = 19;
    const int places[] = {150, width - 60, 150};
    for (const int at : places) {
        SCOPED_TRACE("a right-click at x " + std::to_string(at));
        // The person works in the terminal, then reaches for the strip.
        session.click_in(xterm);
        ASSERT_TRUE(session.wait_active(xterm)) << session.quillex_output();
        session.type("notes\n");
        session.click_at(strip, at, header_y, 3);
        ASSERT_TRUE(session.wait_popup(std::chrono::seconds(10))) << "no menu\n" << session.quillex_output();
        // It stays while the window manager brings the strip forward.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        EXPECT_TRUE(session.popup_shown()) << "the menu closed by itself\n" << session.quillex_output();
        session.press(XK_Escape);
        ASSERT_TRUE(session.wait_until([&] { return !session.popup_shown(); }, std::chrono::seconds(10)));
        // One click, one menu: none comes up again once it is closed.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        EXPECT_FALSE(session.popup_shown()) << "the menu opened a second time\n" << session.quillex_output();
        session.press(XK_Escape);
    }
}

}  // namespace
