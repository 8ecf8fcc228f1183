// The real quillex on an X server: short forms typed into another program's window come back expanded, long
// expansions arrive whole, the hot keys stay away from a linked client, and no modifier is left down.
#include "x11/x11_session.h"

#include "platform/text/codepage.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

namespace {

class X11Expansion : public ::testing::Test {
protected:
    // Starts the server, the window manager, quillex with `glossaries` and the text client in front.
    void start(const std::vector<std::string>& glossaries, const std::string& current)
    {
        std::string error;
        ASSERT_TRUE(session_.start_server(error)) << error;
        if (!variant_.empty())
            ASSERT_TRUE(session_.set_layout("us", variant_, error)) << error;
        ASSERT_TRUE(session_.start_window_manager(error)) << error;
        ASSERT_TRUE(session_.start_quillex(glossaries, current, error)) << error;
        ASSERT_TRUE(session_.start_client("Notes", client_, error)) << error;
        ASSERT_TRUE(session_.activate(client_, error)) << error;
    }
    void start(const qxtest::X11Session::Pairs& pairs) { start({session_.write_glossary("General", pairs)}, "General"); }

    // Waits for the client's text and says what quillex wrote when it does not come.
    void expect_text(const std::string& expected)
    {
        const std::string got = session_.wait_text(expected);
        EXPECT_EQ(got, expected) << session_.quillex_output();
    }

    qxtest::X11Session session_;
    unsigned long client_ = 0;
    std::string variant_;  // of the US layout, set before the start
};

// The marker the client already got is erased with the short form; text around the expansions stays.
TEST_F(X11Expansion, ShortFormAndMarkerTypedComeBackExpanded)
{
    start({{"ty", "thank you"}, {"pt", "the patient"}});
    session_.type("Dear Ann ty;");
    expect_text("Dear Ann thank you ");
    session_.type("pt;");
    expect_text("Dear Ann thank you the patient ");
}

// Two short forms typed in one go: the second waits for the first output and both arrive right.
TEST_F(X11Expansion, TwoExpansionsInQuickSuccessionBothArrive)
{
    start({{"ty", "thank you"}, {"pt", "the patient"}});
    session_.type("ty;pt;ty;");
    expect_text("thank you the patient thank you ");
}

// A click in the client starts a new word: what was typed before it is no longer part of a short form.
TEST_F(X11Expansion, ClickInTheClientStartsANewWord)
{
    start({{"ty", "thank you"}});
    session_.type("t");
    expect_text("t");
    session_.click_in(client_);
    session_.type("y;");
    expect_text("ty;");
}

// Several paragraphs with characters of 128 and above, about 2,000 characters, typed key by key or pasted: the
// client ends with exactly the expansion.
class X11LongExpansion : public X11Expansion {
protected:
    void expand_with_copy_paste_level(const char* level)
    {
        std::string text;
        for (int i = 0; text.size() < 2000; ++i) {
            text += "Paragraph " + std::to_string(i) + ": the caf\xE9's na\xEFve r\xE9sum\xE9 costs \x80" +
                    std::to_string(i) + " \xAB" "d\xE9j\xE0 vu\xBB, \xFC" "ber \xE6sthetic \xB1" "5\xB0.";
            text += '\xB6';  // a line break inside an expansion
        }
        text += "The end";
        std::string expected = plat::cp1252_to_utf8(text);
        for (std::size_t at = 0; (at = expected.find("\xC2\xB6", at)) != std::string::npos;)
            expected.replace(at, 2, "\n");
        // Expansions longer than the client's level are pasted.
        session_.tech_pref("text_client", "CopyPasteLevel", level);
        start({{"lg", text}});
        session_.type("lg;");
        expect_text(expected + " ");
    }
};

TEST_F(X11LongExpansion, Typed)
{
    expand_with_copy_paste_level("100000");
}

TEST_F(X11LongExpansion, Pasted)
{
    expand_with_copy_paste_level("10");
}

// Ctrl+1 makes the first active glossary current and never reaches a linked client.
TEST_F(X11Expansion, CtrlDigitChangesTheGlossaryAndStaysAwayFromTheClient)
{
    start({session_.write_glossary("General", {{"ty", "thank you"}}),
           session_.write_glossary("Medical", {{"ty", "take your temperature"}})},
          "Medical");
    session_.press(XK_1, {XK_Control_L});
    session_.type("ty;");
    expect_text("thank you ");
    EXPECT_FALSE(session_.client_got_key("Ctrl+1"));
}

// With linking off for the client, Ctrl+1 is the client's own key.
TEST_F(X11Expansion, CtrlDigitReachesAClientWithLinkingOff)
{
    session_.user_pref("text_client", "ActivateLinking", "0");
    start({{"ty", "thank you"}});
    session_.press(XK_1, {XK_Control_L});
    session_.type("ty;");
    expect_text("ty;");
    EXPECT_TRUE(session_.client_got_key("Ctrl+1"));
}

// An output that ends while the person holds Shift leaves no modifier down once the person lets go.
// Disabled: a release that reaches the server just before the output's end gives the held-back Shift down back
// after it, and Shift stays down; it waits for the person's keyboards to be held during an output.
TEST_F(X11Expansion, DISABLED_NoModifierStaysDownAfterAnOutputEndedWithShiftHeld)
{
    start({{"ty", "thank you"}});
    session_.type("ty;");
    session_.key(XK_Shift_L, true);
    expect_text("thank you ");
    session_.key(XK_Shift_L, false);
    session_.type("ok");
    expect_text("thank you ok");
    EXPECT_FALSE(session_.modifier_down());
}

// With the international US layout a dead key and a letter compose, in the client and in the word quillex reads.
// Disabled: a character typed through a spare keycode can reach the client before it has read the keymap that
// gives that keycode its character.
TEST_F(X11Expansion, DISABLED_DeadKeyAndLetterComposeInTheClientAndTheTypedWord)
{
    variant_ = "intl";
    start({{"r\xE9s", "r\xE9sum\xE9"}});
    for (unsigned long keysym : {XK_r, XK_dead_acute, XK_e, XK_s, XK_semicolon})
        session_.press(keysym);
    expect_text("r\xC3\xA9sum\xC3\xA9 ");
}

}  // namespace
