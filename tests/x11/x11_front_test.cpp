// The real quillex under openbox, whose focus-stealing prevention keeps a window below the one in use unless its
// request is newer than the person's last action: a second start brings the running quillex forward, minimised
// or behind another program, and the windows the person opens come up in front, with the focus.
#include "x11/x11_session.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <utility>
#include <vector>

namespace {

using qxtest::X11Session;

class X11Front : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(session_.start_server(error)) << error;
        ASSERT_TRUE(session_.start_window_manager(error)) << error;
    }

    // quillex, then a terminal the person works in, in front of it with the focus.
    void start_with_terminal()
    {
        std::string error;
        ASSERT_TRUE(session_.start_quillex({{"ty", "thank you"}}, error)) << error;
        ASSERT_TRUE(session_.start_outside({"xterm", "-geometry", "100x40+40+40", "-e", "sh", "-c", "exec cat"},
                                           "XTerm", xterm_, error))
            << error;
        ASSERT_TRUE(session_.activate(xterm_, error)) << error;
        ASSERT_TRUE(session_.wait_until([&] { return session_.stacked_above(xterm_, session_.quillex_window()); }));
        // The person types in it: their last action is there.
        session_.type("notes\n");
    }

    // With QX_SCREENSHOT_DIR set, the screen as the person sees it now.
    void screenshot(const std::string& name)
    {
        if (const char* folder = std::getenv("QX_SCREENSHOT_DIR")) {
            EXPECT_TRUE(session_.save_screen(std::string(folder) + "/" + name + ".png"));
        }
    }

    // Waits until the window has stopped moving (the strip docks and settles after a switch); its place and size.
    bool settled(unsigned long window, int& x, int& y, int& width, int& height)
    {
        std::string before;
        return session_.wait_until([&] {
            session_.window_rect(window, x, y, width, height);
            const std::string now = std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(width) + "," +
                                    std::to_string(height);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            return std::exchange(before, now) == now;
        });
    }

    // The window in front is quillex's `window`, not minimised, above the terminal.
    void expect_in_front(unsigned long window, const char* what)
    {
        EXPECT_TRUE(session_.wait_until([&] {
            return session_.active_window() == window && !session_.minimised(window) &&
                   session_.stacked_above(window, xterm_);
        })) << what << ": the active window is 0x" << std::hex << session_.active_window() << ", quillex's 0x"
            << window << (session_.minimised(window) ? " (minimised)" : "") << "\n"
            << session_.quillex_output();
    }

    // The full-screen editor opens an empty file through its tool bar's Open button, so that Ctrl+S shows what
    // its text is; the file's path.
    std::string open_in_editor(unsigned long quillex)
    {
        const std::string path = session_.installation().dir().write("letter.txt", "");
        session_.click_at(quillex, 49, 43);
        EXPECT_TRUE(session_.wait_active_titled("Select a Text file")) << session_.quillex_output();
        session_.type(path + "\n");
        // A Return the file name's completion list took leaves the dialog up: one more opens the file.
        if (!session_.wait_until([&] { return session_.window_titled("Select a Text file") == 0; },
                                 std::chrono::seconds(5)))
            session_.press(XK_Return);
        EXPECT_TRUE(session_.wait_until([&] { return session_.window_titled("Select a Text file") == 0; }))
            << session_.quillex_output();
        EXPECT_TRUE(session_.wait_active(quillex)) << session_.quillex_output();
        return path;
    }

    // Ctrl+S in the editor saves `expected`.
    void expect_saved(const std::string& path, const std::string& expected)
    {
        session_.press(XK_s, {XK_Control_L});
        std::string text;
        EXPECT_TRUE(session_.wait_until([&] { return (text = qxtest::read_file(path)) == expected; },
                                        std::chrono::seconds(20)))
            << "the editor's text: \"" << text << "\"\n" << session_.quillex_output();
    }

    X11Session session_;
    unsigned long xterm_ = 0;
};

TEST_F(X11Front, ASecondStartBringsTheRunningQuillexForward)
{
    start_with_terminal();
    ASSERT_FALSE(HasFatalFailure());
    const unsigned long quillex = session_.quillex_window();

    // Behind the terminal. The second start finds the running one first and watches nothing itself.
    std::string said;
    EXPECT_EQ(session_.start_quillex_again(std::chrono::seconds(60), &said), 0);
    EXPECT_EQ(said.find("watching"), std::string::npos) << said;
    expect_in_front(quillex, "behind the terminal");
    screenshot("second_start_behind_terminal");

    // Minimised, with the terminal in use.
    std::string error;
    ASSERT_TRUE(session_.minimise(quillex, error)) << error;
    ASSERT_TRUE(session_.activate(xterm_, error)) << error;
    session_.type("more\n");
    EXPECT_EQ(session_.start_quillex_again(), 0);
    expect_in_front(quillex, "minimised");
    screenshot("second_start_minimised");
}

// A window the person opens with a hot key while another program has the focus: the key reaches quillex through
// its desktop driver, never through the toolkit, whose idea of the person's last action is then older than the
// program in use. The window still comes up in front of that program, with the focus.
TEST_F(X11Front, AWindowOpenedByAHotKeyComesUpInFrontWithTheFocus)
{
    std::string error;
    ASSERT_TRUE(session_.start_quillex({{"ty", "thank you"}}, error)) << error;
    unsigned long notes = 0;
    ASSERT_TRUE(session_.start_client("Notes", notes, error)) << error;
    ASSERT_TRUE(session_.activate(notes, error)) << error;
    session_.type("tachycardia");
    session_.wait_text("tachycardia");
    xterm_ = notes;  // the program in use

    // Alt+= copies the selection and opens the entry editor on it.
    session_.press(XK_Home, {XK_Shift_L});
    session_.press(XK_equal, {XK_Alt_L});
    unsigned long editor = 0;
    EXPECT_TRUE(session_.wait_until([&] {
        editor = session_.window_titled("Add Glossary Entry");
        return editor != 0;
    })) << session_.quillex_output();
    ASSERT_NE(editor, 0u);
    expect_in_front(editor, "the entry editor");
    screenshot("hot_key_entry_editor");
}

// Full screen, then the strip, then back to full screen with its button, and the glossary viewer opened from the
// full-screen window's menu: the main window's own activation, which comes late after a menu, must not take the
// activation back from the viewer. The letter that picked the menu's item never reaches the editor's text, and
// the editor takes the keys typed into it afterwards.
TEST_F(X11Front, TheViewerOpenedFromTheMenuAfterASwitchFromTheStripComesUpInFront)
{
    session_.main_pref("Usage", "Start QX Lower", "N");
    std::string error;
    ASSERT_TRUE(session_.start_quillex({{"ty", "thank you"}}, error)) << error;
    const unsigned long quillex = session_.quillex_window();
    const std::string path = open_in_editor(quillex);
    ASSERT_FALSE(HasFatalFailure());
    int x = 0, y = 0, width = 0, height = 0;
    session_.press(XK_slash, {XK_Alt_L});
    ASSERT_TRUE(session_.wait_until([&] { return session_.window_rect(quillex, x, y, width, height) && height <= 300; }))
        << "quillex never went to the strip\n" << session_.quillex_output();
    // The strip settles at the bottom of the screen before its button is clicked.
    ASSERT_TRUE(settled(quillex, x, y, width, height));
    session_.click_at(quillex, width - 22, 6);  // the strip's full-screen button
    ASSERT_TRUE(session_.wait_until([&] { return session_.window_rect(quillex, x, y, width, height) && height > 300; }))
        << "quillex never came back to full screen\n" << session_.quillex_output();
    ASSERT_TRUE(session_.wait_active(quillex)) << session_.quillex_output();

    // Glossary > View current glossary: a click on the menu bar's title, then the item's letter.
    session_.click_at(quillex, 295, 11);
    ASSERT_TRUE(session_.wait_popup()) << "the Glossary menu never opened\n" << session_.quillex_output();
    session_.press(XK_v);
    unsigned long viewer = 0;
    ASSERT_TRUE(session_.wait_until([&] {
        viewer = session_.window_titled_from("Glossary Viewer");
        return viewer != 0;
    })) << session_.quillex_output();
    xterm_ = quillex;  // the window it must come up in front of
    expect_in_front(viewer, "the glossary viewer");
    screenshot("viewer_after_strip");

    // The viewer closed, the editor takes what is typed into it, and only that.
    session_.close_window(viewer);
    ASSERT_TRUE(session_.wait_active(quillex)) << session_.quillex_output();
    session_.click_at(quillex, width / 2, height / 2);
    session_.type("Dear Ann");
    expect_saved(path, "Dear Ann");
}

// A terminal has the focus; the person opens the Glossary merge from the strip's Glossaries menu (a right-click on
// the strip's list of glossaries): the modal dialog comes up in front of the terminal, with the focus.
TEST_F(X11Front, TheMergeDialogOpenedFromTheStripComesUpInFrontOfTheTerminal)
{
    start_with_terminal();
    ASSERT_FALSE(HasFatalFailure());
    const unsigned long strip = session_.quillex_window();
    int x = 0, y = 0, width = 0, height = 0;
    // The strip docks below the terminal first.
    ASSERT_TRUE(session_.wait_docked_below(strip, xterm_, x, y, width, height))
        << "the strip never docked below the terminal\n" << session_.quillex_output();
    ASSERT_TRUE(settled(strip, x, y, width, height));
    // The Glossaries pane, below its glossary. Whether the menu opens at the first click is the Glossaries pane
    // test's; here a second click is allowed, so that only the dialog's place decides.
    session_.click_at(strip, width - 30, height - 12, 3);
    if (!session_.wait_popup(std::chrono::seconds(10)))
        session_.click_at(strip, width - 30, height - 12, 3);
    ASSERT_TRUE(session_.wait_popup()) << "no menu on the Glossaries pane\n" << session_.quillex_output();
    session_.press(XK_g);  // "&Glossary merge..."
    unsigned long merge = 0;
    ASSERT_TRUE(session_.wait_until([&] {
        merge = session_.window_titled("Glossary Merge");
        return merge != 0;
    })) << session_.quillex_output();
    expect_in_front(merge, "the glossary merge");
    screenshot("merge_over_terminal");
}

// On a 1024x768 screen, with a glossary and without any, a right-click on the empty part of the strip's
// Glossaries pane (below its last glossary) opens the Glossaries menu.
TEST(X11StripGlossaries, ARightClickOnTheEmptyPartOfThePaneOpensItsMenu)
{
    for (const bool with_glossary : {true, false}) {
        SCOPED_TRACE(with_glossary ? "with a glossary" : "without any glossary");
        X11Session session;
        session.set_screen_size(1024, 768);
        std::string error;
        ASSERT_TRUE(session.start_server(error)) << error;
        ASSERT_TRUE(session.start_window_manager(error)) << error;
        if (with_glossary) {
            ASSERT_TRUE(session.start_quillex({{"ty", "thank you"}}, error)) << error;
        } else {
            ASSERT_TRUE(session.start_quillex(std::vector<std::string>{}, "", error)) << error;
        }
        const unsigned long strip = session.quillex_window();
        int x = 0, y = 0, width = 0, height = 0;
        ASSERT_TRUE(session.wait_until([&] { return session.window_rect(strip, x, y, width, height) && height <= 300; }));
        session.click_at(strip, width - 30, height - 12, 3);
        EXPECT_TRUE(session.wait_popup(std::chrono::seconds(20))) << session.quillex_output();
        if (const char* folder = std::getenv("QX_SCREENSHOT_DIR")) {
            session.save_screen(std::string(folder) + "/strip_glossaries_menu_" + (with_glossary ? "one" : "none") +
                                ".png");
        }
    }
}

}  // namespace
