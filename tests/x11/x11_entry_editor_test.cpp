// The entry editor under openbox, typed into as a person does: the mouse clicks a box, the keyboard types, the
// next box is clicked. Every key lands in the box clicked last, and OK files what the boxes show.
#include "x11/x11_session.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

using qxtest::X11Session;

TEST(X11EntryEditor, KeysLandInTheBoxClickedLast)
{
    X11Session session;
    session.set_screen_size(1024, 768);
    std::string error;
    ASSERT_TRUE(session.start_server(error)) << error;
    ASSERT_TRUE(session.start_window_manager(error)) << error;
    ASSERT_TRUE(session.start_quillex({{"ty", "thank you"}}, error)) << error;
    unsigned long notes = 0;
    ASSERT_TRUE(session.start_client("Notes", notes, error)) << error;
    ASSERT_TRUE(session.activate(notes, error)) << error;
    session.type("tachycardia");
    session.wait_text("tachycardia");

    // Alt+= copies the selection into a new entry: its short form proposed, the focus in the short form.
    session.press(XK_Home, {XK_Shift_L});
    session.press(XK_equal, {XK_Alt_L});
    unsigned long editor = 0;
    ASSERT_TRUE(session.wait_until([&] {
        editor = session.window_titled("Add Glossary Entry");
        return editor != 0;
    })) << session.quillex_output();
    ASSERT_TRUE(session.wait_active(editor)) << session.quillex_output();
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(session.window_rect(editor, x, y, width, height));

    // From the bottom: the buttons' row, the display form's row and the short form's row, each box at the
    // right of its label; the long form above them.
    const int display_y = height - 40 - 14;
    const int short_y = display_y - 28;
    // A person's hand moves between the keys and the mouse: the keys typed before a click have gone out (a
    // BackSpace is read by quillex before it goes on to the window, and the keys after it wait meanwhile), and
    // the click has landed before the next key.
    const auto click = [&](int at_x, int at_y) {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        session.click_at(editor, at_x, at_y);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    };
    click(width - 40, 120);  // the long form, below its text: the caret goes to the end
    session.type(" rate");
    click(width - 20, short_y);
    session.press(XK_BackSpace);
    session.type("tr");
    click(width - 20, display_y);
    session.type("Tachy");
    click(width - 20, short_y);
    session.type("x");
    session.press(XK_BackSpace);
    if (const char* folder = std::getenv("QX_SCREENSHOT_DIR"))
        session.save_screen(std::string(folder) + "/x11_entry_editor_typed.png");
    session.press(XK_Return);  // OK
    const bool closed = session.wait_until([&] { return session.window_titled("Add Glossary Entry") == 0; },
                                           std::chrono::seconds(20));
    if (!closed) {
        if (const char* folder = std::getenv("QX_SCREENSHOT_DIR"))
            session.save_screen(std::string(folder) + "/x11_entry_editor_still_open.png");
    }
    ASSERT_TRUE(closed) << "the editor is still open (a check refused what the boxes hold)\n"
                        << session.quillex_output();

    const std::string glossary = qxtest::read_file(session.installation().data_root() + "/Glossary/General.glo");
    const std::size_t line = glossary.find("\ntr\t");
    ASSERT_NE(line, std::string::npos) << glossary;
    const std::string entry = glossary.substr(line + 1, glossary.find('\r', line) - line - 1);
    EXPECT_NE(entry.find("Tachy"), std::string::npos) << entry << "\n" << session.quillex_output();
    EXPECT_NE(entry.find("tachycardia rate"), std::string::npos) << entry << "\n" << session.quillex_output();
}

}  // namespace
