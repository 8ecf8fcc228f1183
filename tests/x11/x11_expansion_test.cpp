// The real quillex on an X server: short forms typed into another program's window come back expanded, long
// expansions arrive whole, the hot keys stay away from a linked client, and no modifier is left down.
#include "x11/x11_session.h"

#include "platform/text/codepage.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <csignal>

namespace {

// Words numbered in turn ("alpha0 beta1 alpha2 ..."), at least `size` characters: where a part of them went
// shows at once.
std::string numbered_words(std::size_t size)
{
    std::string text;
    for (int i = 0; text.size() < size; ++i)
        text += (i ? " " : "") + std::string(i % 2 ? "beta" : "alpha") + std::to_string(i);
    return text;
}

class X11Expansion : public ::testing::Test {
protected:
    // Starts the server, the window manager, quillex with `glossaries` and the text client in front.
    void start(const std::vector<std::string>& glossaries, const std::string& current)
    {
        std::string error;
        ASSERT_TRUE(session_.start_server(error)) << error;
        if (!variant_.empty()) {
            ASSERT_TRUE(session_.set_layout("us", variant_, error)) << error;
        }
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

// The typist still holds a key on the server's own XTEST keyboard, which quillex types on too, while the output
// that key started is typed: the marker's key, which the expansion types itself, or a Return, which takes back
// the automatic space and ends the line. The output arrives whole and in order, the keys after it follow, and
// the typist's release leaves nothing down.
struct HeldKeyCase {
    const char* name;
    const char* short_form;
    const char* expansion;
    const char* typed;
    unsigned long held;
    const char* while_held;
    const char* typed_after;
    const char* after;
};

const HeldKeyCase kHeldKeyCases[] = {
    {"MarkerTypedByTheExpansion", "cl", "Note: see the letter; it came", "cl", XK_semicolon,
     "Note: see the letter; it came ", "ok", "Note: see the letter; it came ok"},
    // The line the Return began starts with a capital.
    {"ReturnAfterAnExpansion", "brb", "be right back", "Hello brb;", XK_Return, "Hello be right back\n", "ok",
     "Hello be right back\nOk"},
};

class X11HeldKey : public X11Expansion, public ::testing::WithParamInterface<HeldKeyCase> {};

TEST_P(X11HeldKey, TheOutputItStartsArrivesInPlace)
{
    const HeldKeyCase& c = GetParam();
    start({{c.short_form, c.expansion}});
    session_.auto_repeat(false);  // held for as long as the output takes, on any machine
    session_.type(c.typed);
    session_.key(c.held, true);
    expect_text(c.while_held);
    session_.key(c.held, false);
    session_.type(c.typed_after);
    expect_text(c.after);
    EXPECT_TRUE(session_.wait_no_key_down()) << session_.keys_down();
}

INSTANTIATE_TEST_SUITE_P(, X11HeldKey, ::testing::ValuesIn(kHeldKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A person typing on, on a keyboard of their own, lets go of the marker's key a moment after the long typed
// output it started began: the server, which repeats a key for as long as it is down, repeats nothing into the
// client while the output types, and what the person typed follows the expansion.
TEST_F(X11Expansion, MarkerLetGoDuringALongTypedOutputIsNotRepeated)
{
    session_.tech_pref("text_client", "CopyPasteLevel", "100000");
    const std::string text = numbered_words(15000);  // typed for longer than the server waits before a repeat
    start({{"lx", text}});
    std::string error, line;
    ASSERT_TRUE(session_.add_person(client_, error)) << error;
    session_.person_type("lx");
    session_.person_key(XK_semicolon, true);
    ASSERT_TRUE(session_.wait_quillex_line("x11: holding ", line)) << session_.quillex_output();
    session_.person_key(XK_semicolon, false);
    session_.person_type("ok");
    expect_text(text + " ok");
    EXPECT_TRUE(session_.wait_no_key_down()) << session_.keys_down();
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

// A quillex whose main thread stands still never holds the desktop's keyboard for long: a Return, which it grabs
// to take back the space after an expansion, reaches the client after a bound of seconds with the keys after it;
// once quillex reads its keys again, its short forms and its Return work as before.
TEST_F(X11Expansion, AStuckProgramHoldsAReturnOnlyForABoundedTime)
{
    session_.set_environment("QX_X11_TRACE", "2");
    start({{"ty", "thank you"}});
    session_.choke_quillex_output(true);
    const std::string filler(300, 'x');  // every key traced: the pipe fills and the main thread stands still
    // Digits after each Return: the automatic capitals leave them alone.
    session_.type(filler + "\n42");
    const std::string stuck = filler + "\n42";
    EXPECT_EQ(session_.wait_text(stuck, std::chrono::seconds(20)), stuck);
    session_.choke_quillex_output(false);
    session_.quillex_output();
    session_.type("\nty;\n7");
    expect_text(stuck + "\nThank you\n7");
}

// With "Change Glossary Key" 1 the glossary keys take Shift: Ctrl+Shift+1 changes the glossary and never reaches a
// linked client, while Ctrl+1 is the client's own key.
TEST_F(X11Expansion, WithShiftAskedForCtrlShiftDigitChangesTheGlossaryAndCtrlDigitReachesTheClient)
{
    session_.main_pref("Special Keys", "Change Glossary Key", "1");
    start({session_.write_glossary("General", {{"ty", "thank you"}}),
           session_.write_glossary("Medical", {{"ty", "take your temperature"}})},
          "Medical");
    session_.press(XK_1, {XK_Control_L});
    EXPECT_TRUE(session_.wait_client_key("Ctrl+1")) << session_.quillex_output();
    session_.press(XK_1, {XK_Control_L, XK_Shift_L});
    session_.type("ty;");
    expect_text("thank you ");
    EXPECT_EQ(session_.client_keys(), std::vector<std::string>{"Ctrl+1"});
}

// With the international US layout a dead key and a letter compose, in the client and in the word quillex reads;
// the expansion's own accented letters come through their keys' third level.
TEST_F(X11Expansion, DeadKeyAndLetterComposeInTheClientAndTheTypedWord)
{
    variant_ = "intl";
    start({{"r\xE9s", "r\xE9sum\xE9"}});
    // The client composes a dead key typed hard on the heels of a letter ahead of that letter: a person's pace.
    session_.press(XK_r);
    expect_text("r");
    for (unsigned long keysym : {XK_dead_acute, XK_e, XK_s, XK_semicolon})
        session_.press(keysym);
    expect_text("r\xC3\xA9sum\xC3\xA9 ");
}

// The person types on a keyboard of their own (a second master device), which quillex holds while an output runs.
class X11Person : public X11Expansion {
protected:
    void start_with_person(const qxtest::X11Session::Pairs& pairs)
    {
        start(pairs);
        if (HasFatalFailure())
            return;
        std::string error;
        ASSERT_TRUE(session_.add_person(client_, error)) << error;
    }

    // An expansion typed slowly (a throttle between its characters), so that the person can type while it runs.
    std::string start_slow_expansion()
    {
        const std::string text = numbered_words(160);
        session_.tech_pref("text_client::text_client", "Throttle", "10");
        session_.tech_pref("text_client", "CopyPasteLevel", "100000");
        start_with_person({{"sl", text}});
        if (HasFatalFailure())
            return text;
        session_.person_type("sl;");
        // Begun: the short form is erased and part of the expansion is there.
        const std::string typed = text + " ";
        const std::string got = session_.wait_text_until([&typed](const std::string& t) {
            return t.size() >= 12 && typed.compare(0, t.size(), t) == 0;
        });
        EXPECT_GE(got.size(), 12u) << session_.quillex_output();
        return text;
    }
};

// Keys the person types during an output reach the client after it, in their order.
TEST_F(X11Person, KeysTypedDuringAnOutputArriveAfterItInOrder)
{
    const std::string text = start_slow_expansion();
    ASSERT_FALSE(HasFailure());
    session_.person_type("and on");
    expect_text(text + " and on");
    EXPECT_NE(session_.quillex_output().find("x11: held key down"), std::string::npos)
        << "the keys were not held during the output";
}

// Esc during an output stops it: the rest of the expansion never comes, and the keys typed after it arrive.
TEST_F(X11Person, EscCancelsAnOutput)
{
    const std::string text = start_slow_expansion();
    ASSERT_FALSE(HasFailure());
    session_.person_press(XK_Escape);
    session_.person_type("zz");
    const std::string got = session_.wait_text_until([](const std::string& t) {
        return t.size() >= 2 && t.compare(t.size() - 2, 2, "zz") == 0;
    });
    ASSERT_GE(got.size(), 2u) << session_.quillex_output();
    const std::string stopped = got.substr(0, got.size() - 2);
    EXPECT_LT(stopped.size(), text.size()) << got;
    EXPECT_EQ(text.substr(0, stopped.size()), stopped) << session_.quillex_output();
}

// A key the person pressed before an output began, let go and pressed again at once while it runs (a typist's
// doubled letter): every press of it arrives after the expansion, the ones after it too, and none stays down.
TEST_F(X11Person, AKeyPressedAgainAsItIsLetGoDuringAnOutputKeepsEveryPress)
{
    const std::string text = numbered_words(160);
    session_.tech_pref("text_client::text_client", "Throttle", "10");
    session_.tech_pref("text_client", "CopyPasteLevel", "100000");
    start_with_person({{"lx", text}});
    ASSERT_FALSE(HasFailure());
    session_.person_type("l");
    session_.person_key(XK_x, true);
    session_.person_key(XK_semicolon, true);
    std::string line;
    ASSERT_TRUE(session_.wait_quillex_line("x11: holding ", line)) << session_.quillex_output();
    // Let go and pressed again before quillex can read the release: the keyboard holds the key again as quillex
    // lets go of it on the person's master, and the person lets go of it only after that.
    session_.person_key_again(XK_x);
    ASSERT_TRUE(session_.wait_quillex_line("x11: held key let go on its master ", line)) << session_.quillex_output();
    session_.person_key(XK_x, false);
    session_.person_key(XK_semicolon, false);
    session_.person_type("x ok");
    expect_text(text + " xx ok");
    EXPECT_TRUE(session_.wait_no_key_down()) << session_.keys_down() << "\n" << session_.quillex_output();
}

// An output that ends while the person holds Shift leaves no modifier down once the person lets go, however the
// release falls against the output's end.
TEST_F(X11Person, NoModifierStaysDownAfterAnOutputEndedWithShiftHeld)
{
    start_with_person({{"ty", "thank you"}});
    ASSERT_FALSE(HasFailure());
    session_.person_type("ty;");
    session_.person_key(XK_Shift_L, true);
    expect_text("thank you ");
    session_.person_key(XK_Shift_L, false);
    session_.person_type("ok");
    expect_text("thank you ok");
    // quillex lets go of a modifier it gave back for the person when it hears of the person's release.
    EXPECT_TRUE(session_.wait_no_modifier_down()) << session_.quillex_output();
}

// quillex ends (by a signal, or its window closed as a person closes it) while an output types and the person
// holds Shift, pressed while their keyboard was held: no key of quillex's keyboard stays down (an XTEST keyboard
// keeps a key down after its client is gone, and the server repeats it), and the person's keyboard is theirs again
// with what they hold: their next key comes shifted, and once they let go nothing is down anywhere.
class X11Ended : public X11Person, public ::testing::WithParamInterface<int> {};

TEST_P(X11Ended, NoKeyStaysDownAndThePersonKeepsTheirShift)
{
    const std::string text = start_slow_expansion();
    ASSERT_FALSE(HasFailure());
    session_.person_key(XK_Shift_L, true);
    ASSERT_TRUE(session_.wait_quillex_lines("x11: held key down", 1)) << session_.quillex_output();
    if (GetParam()) {
        ASSERT_TRUE(session_.end_quillex(GetParam()));
    } else {
        session_.close_window(session_.quillex_window());
        int status = -1;
        ASSERT_TRUE(session_.wait_quillex_exit(status)) << session_.quillex_output();
    }
    EXPECT_EQ(session_.keys_down(), "") << "left down on quillex's keyboard";
    session_.person_type("k");
    session_.person_key(XK_Shift_L, false);
    session_.person_type("o");
    const std::string got = session_.wait_text_until(
        [](const std::string& t) { return t.size() >= 2 && t.compare(t.size() - 2, 2, "Ko") == 0; });
    EXPECT_EQ(got.substr(got.size() < 2 ? 0 : got.size() - 2), "Ko") << got;
    EXPECT_TRUE(session_.wait_no_key_down()) << session_.keys_down();
}

INSTANTIATE_TEST_SUITE_P(, X11Ended, ::testing::Values(SIGTERM, SIGINT, SIGHUP, 0), [](const auto& info) {
    return std::string(info.param == SIGTERM  ? "Term"
                       : info.param == SIGINT ? "Int"
                       : info.param == SIGHUP ? "Hup"
                                              : "WindowClosed");
});

// The person types right after an expansion that the client takes by pasting (its default level), as the hold
// ends: every key of theirs arrives, the first one too.
TEST_F(X11Person, KeysTypedJustAfterAPastedExpansionAllArrive)
{
    const std::string text = numbered_words(160);
    session_.tech_pref("text_client::text_client", "Throttle", "10");
    start_with_person({{"sl", text}});
    ASSERT_FALSE(HasFailure());
    std::string expected;
    for (int i = 0; i < 4; ++i) {
        session_.person_type("sl;");
        expected += text + " ";
        ASSERT_EQ(session_.wait_text(expected), expected) << "round " << i << "\n" << session_.quillex_output();
        session_.person_type("and on ");
        expected += "and on ";
        ASSERT_EQ(session_.wait_text(expected), expected) << "round " << i << "\n" << session_.quillex_output();
    }
}

// A key the person presses during an output and lets go after it: it is typed once, after the expansion, and is
// down nowhere once let go (with two master keyboards the person's release reaches only their own), so the keys
// typed next are neither shifted nor doubled.
struct HeldAcross {
    const char* name;
    unsigned long keysym;
    const char* typed;  // what the key itself types
};

class X11HeldAcross : public X11Person, public ::testing::WithParamInterface<HeldAcross> {};

TEST_P(X11HeldAcross, AKeyPressedDuringAnOutputAndLetGoAfterItIsLetGo)
{
    const std::string text = start_slow_expansion();
    ASSERT_FALSE(HasFailure());
    session_.person_key(GetParam().keysym, true);
    expect_text(text + " " + GetParam().typed);
    session_.person_key(GetParam().keysym, false);
    session_.person_type("ok");
    expect_text(text + " " + GetParam().typed + "ok");
    EXPECT_TRUE(session_.wait_no_key_down()) << session_.keys_down() << "\n" << session_.quillex_output();
    EXPECT_NE(session_.quillex_output().find("x11: held key down"), std::string::npos)
        << "the key was not pressed during the output";
}

INSTANTIATE_TEST_SUITE_P(, X11HeldAcross,
                         ::testing::Values(HeldAcross{"Shift", XK_Shift_L, ""}, HeldAcross{"Letter", XK_x, "x"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The person's pointer, held still while an output runs, moves again once the output has ended.
TEST_F(X11Person, ThePointerMovesAgainAfterAnOutput)
{
    const std::string text = start_slow_expansion();
    ASSERT_FALSE(HasFailure());
    session_.person_move(50, 60);
    expect_text(text + " ");
    ASSERT_TRUE(session_.wait_quillex_lines("x11: hold released", 1)) << session_.quillex_output();
    session_.person_move(120, 90);
    int x = 0, y = 0;
    session_.person_pointer(x, y);
    EXPECT_EQ(x, 120);
    EXPECT_EQ(y, 90);
}

// A click in another window while an output runs, with the person's pointer or with the server's own XTEST
// pointer (as xdotool clicks, where quillex's keyboard types): the click is swallowed, the whole expansion goes to
// the client it began in and none of it to the window clicked, and the keys typed after it follow in the client.
struct ClickDuring {
    const char* name;
    bool person_pointer;
};

class X11ClickDuringOutput : public X11Person, public ::testing::WithParamInterface<ClickDuring> {};

TEST_P(X11ClickDuringOutput, TheWholeExpansionGoesToTheClientItBeganIn)
{
    // Typed key by key, in several blocks.
    const std::string text = numbered_words(3000);
    session_.tech_pref("text_client", "CopyPasteLevel", "100000");
    session_.tech_pref("other_client", "CopyPasteLevel", "100000");
    start({{"sl", text}});
    ASSERT_FALSE(HasFailure());
    std::string error;
    unsigned long other = 0;
    ASSERT_TRUE(session_.start_other_client("other_client", "Other", other, error)) << error;
    ASSERT_TRUE(session_.move_window(client_, 0, 0) && session_.move_window(other, 660, 0))
        << "the windows never moved";
    ASSERT_TRUE(session_.windows_apart(client_, other)) << "the window manager laid the windows over each other";
    ASSERT_TRUE(session_.activate(other, error) && session_.activate(client_, error)) << error;
    ASSERT_TRUE(session_.add_person(client_, error)) << error;
    session_.person_type("sl;");
    const std::string typed = text + " ";
    const std::string begun = session_.wait_text_until(
        [&typed](const std::string& t) { return t.size() >= 12 && typed.compare(0, t.size(), t) == 0; });
    ASSERT_GE(begun.size(), 12u) << session_.quillex_output();
    ASSERT_LT(begun.size(), typed.size() / 2) << "the output had nearly ended before the click";
    if (GetParam().person_pointer)
        session_.person_click_at(other, 30, 30);
    else
        session_.click_at(other, 30, 30);
    expect_text(typed);
    session_.person_type("ok");
    expect_text(typed + "ok");
    EXPECT_EQ(session_.other_client_text(), "");
    EXPECT_TRUE(session_.wait_no_key_down()) << session_.keys_down();
    EXPECT_TRUE(session_.keyboard_grabbable());
}

INSTANTIATE_TEST_SUITE_P(, X11ClickDuringOutput,
                         ::testing::Values(ClickDuring{"PersonPointer", true}, ClickDuring{"ServerXtestPointer", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The person types on at a steady pace and never waits for an output: short forms and the keys after them go
// across several outputs' ends (at three paces, so that keys fall at different points of them). Every key keeps
// its place and none stays down.
class X11SteadyTyping : public X11Person, public ::testing::WithParamInterface<int> {};

TEST_P(X11SteadyTyping, KeysTypedAcrossTheEndsOfOutputsKeepTheirOrder)
{
    start_with_person({{"ty", "thank you"}});
    ASSERT_FALSE(HasFailure());
    std::string typed, expected;
    for (int i = 0; i < 6; ++i) {
        typed += "ty;and on ";
        expected += "thank you and on ";
    }
    session_.person_type_steadily(typed, GetParam());
    expect_text(expected);
    EXPECT_TRUE(session_.wait_no_key_down()) << session_.keys_down() << "\n" << session_.quillex_output();
}

INSTANTIATE_TEST_SUITE_P(, X11SteadyTyping, ::testing::Values(2, 20, 100),
                         [](const auto& info) { return "RoundTripsPerKey" + std::to_string(info.param); });

// Keys typed hard on the heels of the short form, before quillex can know an output follows, still come after
// the expansion, typed or pasted, and in their order; on the person's own keyboard and on the server's XTEST
// keyboard (as xdotool types).
struct TypeAhead {
    const char* name;
    const char* copy_paste_level;
    bool person;
};

class X11TypeAhead : public X11Person, public ::testing::WithParamInterface<TypeAhead> {};

TEST_P(X11TypeAhead, KeysTypedRightAfterTheShortFormFollowTheExpansion)
{
    session_.tech_pref("text_client", "CopyPasteLevel", GetParam().copy_paste_level);
    // Long enough that a key let through early would land in the middle of it.
    const std::string expansion = "thank you for your letter of the fourth of June";
    if (GetParam().person)
        start_with_person({{"ty", expansion}});
    else
        start({{"ty", expansion}});
    ASSERT_FALSE(HasFailure());
    std::string expected;
    for (int i = 0; i < 8; ++i) {
        if (GetParam().person)
            session_.person_type("ty;and on ");
        else
            session_.type("ty;and on ");
        expected += expansion + " and on ";
        const std::string got = session_.wait_text(expected);
        ASSERT_EQ(got, expected) << "round " << i << "\n" << session_.quillex_output();
    }
}

// A program that reads every new clipboard text (a clipboard manager) beside a client that gets to its pastes late:
// each pasted expansion is still on the clipboard when the client reads it, whoever read it before.
TEST_F(X11Expansion, APasteIsTheClientsOwnEvenWhenAnotherProgramReadsTheClipboardFirst)
{
    session_.tech_pref("text_client", "CopyPasteLevel", "5");
    session_.set_environment("QX_TEST_PASTE_LATE_MS", "400");
    start({{"aa", "first text of the letter"}, {"bb", "second text of the letter"}});
    ASSERT_FALSE(HasFailure());
    qxtest::Child poller;
    std::string line;
    ASSERT_TRUE(poller.start({std::string(QX_TEST_PROGRAM_DIR) + "/../tests/clipboard_client", "poll"},
                             session_.child_environment(), false));
    ASSERT_TRUE(poller.wait_line("POLLING", line, std::chrono::seconds(60))) << poller.transcript();
    session_.type("aa;bb;end ");
    const std::string expected = "first text of the letter second text of the letter end ";
    EXPECT_EQ(session_.wait_text(expected, std::chrono::seconds(20)), expected) << session_.quillex_output();
}

INSTANTIATE_TEST_SUITE_P(, X11TypeAhead,
                         ::testing::Values(TypeAhead{"PersonTyped", "100000", true},
                                           TypeAhead{"PersonPasted", "5", true},
                                           TypeAhead{"XtestTyped", "100000", false},
                                           TypeAhead{"XtestPasted", "5", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
