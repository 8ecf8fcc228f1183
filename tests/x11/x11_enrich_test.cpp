// Enrich under openbox with a real client: the person selects text in it and chooses "Enrich current glossary"
// from the strip's Glossaries menu, again and again. Each time the selection is copied from the client and the
// form "Select Enrich Entries" lists what the glossary lacks; it never ends in a box.
#include "x11/x11_session.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>

namespace {

using qxtest::X11Session;

TEST(X11Enrich, EveryEnrichFromTheMenuListsTheClientsSelection)
{
    X11Session session;
    std::string error;
    ASSERT_TRUE(session.start_server(error)) << error;
    ASSERT_TRUE(session.start_window_manager(error)) << error;
    ASSERT_TRUE(session.start_quillex({{"bp", "blood pressure"}}, error)) << error;
    const unsigned long strip = session.quillex_window();
    unsigned long notes = 0;
    ASSERT_TRUE(session.start_client("Notes", notes, error)) << error;
    ASSERT_TRUE(session.activate(notes, error)) << error;
    std::string text;
    for (int i = 0; i < 3; ++i)
        text += "The patient was seen in the cardiology clinic today. Tachycardia remained stable overnight. ";
    const std::size_t mark = session.quillex_mark();
    session.type(text);
    // The person selects once the program has read what was typed and its outputs are over: the order of keys the
    // hold types back against outputs still running is the typing tests' to look at, not this one's.
    ASSERT_TRUE(session.wait_output_over(mark, 0)) << session.quillex_output();
    // What the client holds once the typing is over (the program's typing aids may have touched it): each enrich
    // leaves it so.
    const std::string typed = session.wait_text(text);

    int x = 0, y = 0, width = 0, height = 0;
    // The strip docks beside the client and stays put before it is clicked (a click where it is not yet would
    // reach the desktop).
    std::string before;
    ASSERT_TRUE(session.wait_until([&] {
        session.window_rect(strip, x, y, width, height);
        const std::string now = std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(width) + "," +
                                std::to_string(height);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        return std::exchange(before, now) == now;
    }));
    for (int round = 1; round <= 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // The person clicks into the client and selects its whole text.
        session.click_in(notes);
        ASSERT_TRUE(session.wait_active(notes)) << session.quillex_output();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        session.press(XK_a, {XK_Control_L});
        // Whether the menu opens at the first click after another program was in use is the strip's own test;
        // here the person clicks again, so that only what the menu's item does decides.
        bool menu = false;
        for (int click = 0; click < 3 && !menu; ++click) {
            session.click_at(strip, width - 30, height - 12, 3);
            menu = session.wait_popup(std::chrono::seconds(10));
        }
        ASSERT_TRUE(menu) << "no menu on the Glossaries pane\n" << session.quillex_output();
        // The person reads the menu before the item's letter (a key typed the moment it appears can reach the
        // client instead, before the menu holds the keyboard).
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        session.press(XK_e);  // "&Enrich current glossary"
        unsigned long form = 0, box = 0;
        ASSERT_TRUE(session.wait_until([&] {
            form = session.window_titled("Select Enrich Entries");
            box = session.window_titled("Glossary Enrich Fails");
            if (!box)
                box = session.window_titled("Glossary Compilation Aborted");
            return form != 0 || box != 0;
        })) << "neither the form nor a box came up\n" << session.quillex_output();
        if (const char* folder = std::getenv("QX_SCREENSHOT_DIR"))
            session.save_screen(std::string(folder) + "/x11_enrich_" + std::to_string(round) + ".png");
        EXPECT_NE(form, 0u) << "a box came up instead of the form\n" << session.quillex_output();
        const unsigned long up = form ? form : box;
        ASSERT_TRUE(session.wait_active(up)) << session.quillex_output();
        session.press(XK_Escape);
        ASSERT_TRUE(session.wait_until([&] { return session.window_titled("Select Enrich Entries") == 0; }));
        ASSERT_EQ(box, 0u);
        // The letter that picked the menu's item is never typed into the client, over its selected text.
        EXPECT_EQ(session.wait_text(typed, std::chrono::seconds(5)), typed);
    }
}

}  // namespace
