// The real quillex on an X server whose keyboard is not a US one: the short forms a person types there are read
// with that keyboard's keys, levels and dead keys, and expansions are typed with them, characters of 128 and
// above included. A switch of layout or group while quillex runs is followed.
#include "x11/x11_session.h"

#include "platform/text/codepage.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

namespace {

using qxtest::X11Session;

// A key the person presses, with Shift or not.
struct Key {
    unsigned long keysym;
    bool shift = false;
};

struct LayoutCase {
    const char* layout;
    const char* variant;
    std::vector<Key> keys;  // the short form as typed, without the ';' that ends it
    const char* short_form; // Windows-1252
    const char* expansion;  // Windows-1252
};

std::ostream& operator<<(std::ostream& out, const LayoutCase& c)
{
    return out << c.layout << (*c.variant ? " " : "") << c.variant;
}

// A session whose server has the layout given, quillex with one glossary and the text client in front.
class X11LayoutSession : public ::testing::Test {
protected:
    void start(const std::string& layout, const std::string& variant, const X11Session::Pairs& pairs)
    {
        start(layout, variant, {session_.write_glossary("General", pairs)}, "General");
    }

    void start(const std::string& layout, const std::string& variant, const std::vector<std::string>& glossaries,
               const std::string& current)
    {
        std::string error;
        ASSERT_TRUE(session_.start_server(error)) << error;
        ASSERT_TRUE(session_.set_layout(layout, variant, error)) << error;
        ASSERT_TRUE(session_.start_window_manager(error)) << error;
        ASSERT_TRUE(session_.start_quillex(glossaries, current, error)) << error;
        ASSERT_TRUE(session_.start_client("Notes", client_, error)) << error;
        ASSERT_TRUE(session_.activate(client_, error)) << error;
    }

    // "us,de" with two glossaries that expand "ty" apart, the second one current.
    void start_with_two_glossaries()
    {
        start("us,de", "",
              {session_.write_glossary("General", {{"ty", "thank you"}}),
               session_.write_glossary("Medical", {{"ty", "take your temperature"}})},
              "Medical");
    }

    // Locks the second group of "us,de" and waits until quillex has read it. German has dead keys, US none: the
    // line that counts none is the first group's.
    void switch_to_german_group()
    {
        std::string line;
        session_.quillex_output();
        session_.lock_group(1);
        do {
            ASSERT_TRUE(session_.wait_quillex_line("x11: keyboard layout read (", line)) << session_.quillex_output();
        } while (line.rfind("x11: keyboard layout read (0 ", 0) == 0);
    }

    void expect_text(const std::string& expected_cp1252)
    {
        const std::string expected = plat::cp1252_to_utf8(expected_cp1252);
        const std::string got = session_.wait_text(expected);
        EXPECT_EQ(got, expected) << session_.quillex_output();
    }

    X11Session session_;
    unsigned long client_ = 0;
};

class X11Layouts : public X11LayoutSession, public ::testing::WithParamInterface<LayoutCase> {
protected:
    // Presses the keys of `typed` (Windows-1252). The client composes a dead key typed hard on the heels of a
    // letter ahead of that letter: before each dead key it waits for the text so far, as a person's pace gives.
    void press(const std::vector<Key>& keys, const std::string& typed)
    {
        std::size_t produced = 0;
        for (const Key& k : keys) {
            const bool dead = k.keysym >= XK_dead_grave && k.keysym <= XK_dead_greek;
            if (dead && produced > 0)
                expect_text(typed.substr(0, produced));
            produced += dead ? 0 : 1;
            if (k.shift)
                session_.press(k.keysym, {XK_Shift_L});
            else
                session_.press(k.keysym);
        }
    }
};

using X11AltGr = X11LayoutSession;
using X11LayoutSwitch = X11LayoutSession;
using X11HotKeys = X11LayoutSession;
using X11CapsLock = X11LayoutSession;

// The short form is typed key by key on the layout (its letters where that layout has them, an umlaut, a digit
// with Shift, a dead key composed with a letter); the client then holds exactly the expansion.
TEST_P(X11Layouts, AShortFormTypedOnTheLayoutComesBackExpanded)
{
    const LayoutCase& c = GetParam();
    start(c.layout, c.variant, {{c.short_form, c.expansion}});
    ASSERT_FALSE(HasFatalFailure());
    press(c.keys, c.short_form);
    // The client has composed the short form as quillex is to read it.
    expect_text(c.short_form);
    session_.type(";");
    expect_text(std::string(c.expansion) + " ");
}

const LayoutCase kLayoutCases[] = {
    // z and y change places; ö is a key of its own; the dead ^ composes with o; / is Shift+7, @ is AltGr+q.
    {"de", "",
     {{XK_z}, {XK_odiaeresis}, {XK_dead_circumflex}, {XK_o}, {XK_y}},
     "z\xF6\xF4y",
     "Gr\xFC\xDF Gott, z\xE4h & Y/@ {\x80}"},
    // The digits need Shift; the dead ^ composes with e; the euro is AltGr+e.
    {"fr", "",
     {{XK_q}, {XK_2, true}, {XK_dead_circumflex}, {XK_e}, {XK_w}},
     "q2\xEAw",
     "\xE9t\xE9 \xE0 Paris: 2 \x80, \xA3 & \xB5"},
    // The letters are the US ones; " is Shift+2, @ is Shift+', # and ~ share a key, \ and | the one beside Shift.
    {"gb", "",
     {{XK_g}, {XK_b}, {XK_p}},
     "gbp",
     "\"10 pounds\" @ \xA3 ~ #\\| \xAC"},
    // The dead caron (Shift and the key beside Backspace) composes with s into a character of Windows-1252,
    // though the caron itself has none; š is also a key of its own. z and y change places. A letter comes first:
    // a dead key typed before the client has taken the focus in full is lost by its input method.
    {"cz", "",
     {{XK_a}, {XK_dead_caron, true}, {XK_s}, {XK_a}, {XK_scaron}, {XK_y}, {XK_dead_caron, true}, {XK_s}},
     "a\x9A" "a\x9Ay\x9A",
     "\x8E" "ena \x9Ala do \x9Akoly"},
    // å, ä and ö are keys of their own; @ and { are on AltGr with digits.
    {"se", "",
     {{XK_aring}, {XK_s}, {XK_adiaeresis}, {XK_odiaeresis}},
     "\xE5s\xE4\xF6",
     "Sm\xF6rg\xE5sbord f\xF6r tv\xE5: {\xC4pple} @ 5 \x80"},
    // ñ is a key of its own; the dead acute and diaeresis compose; ¿ and ¡ are keys.
    {"es", "",
     {{XK_ntilde}, {XK_dead_acute}, {XK_a}, {XK_dead_diaeresis, true}, {XK_u}},
     "\xF1\xE1\xFC",
     "\xBFMa\xF1" "ana? \xA1S\xED, ping\xFCino"},
};

INSTANTIATE_TEST_SUITE_P(Layouts, X11Layouts, ::testing::ValuesIn(kLayoutCases),
                         [](const auto& info) { return std::string(info.param.layout); });

// AltGr is the third level, never Alt: on a German keyboard AltGr+ß types a backslash and is not the Alt+\ hot
// key, which would swallow it (the client's copy erased).
TEST_F(X11AltGr, AltGrTypesTheThirdLevelAndIsNoAltHotKey)
{
    start("de", "", {{"z\xFCg", "z\xFCgig@home"}});
    ASSERT_FALSE(HasFatalFailure());
    session_.type("a");
    session_.press(XK_backslash, {XK_ISO_Level3_Shift});
    session_.press(XK_at, {XK_ISO_Level3_Shift});
    session_.type(" z");
    session_.press(XK_udiaeresis);
    session_.type("g;");
    expect_text("a\\@ z\xFCgig@home ");
}

// The person switches from US to German while quillex runs, then to the second group of "us,de" and back to the
// first: each time the keys that follow are read, and the expansion typed, with the layout now in use.
TEST_F(X11LayoutSwitch, ASwitchOfLayoutOrGroupIsFollowed)
{
    start("us", "", {{"zy", "zeal/yes"}, {"\xE4z", "\xE4rger/z\xFCgig"}});
    ASSERT_FALSE(HasFatalFailure());
    std::string error;
    // quillex says when it has read a new layout (with the count of its dead keys' compositions, none on US):
    // keys typed before that could still be read with the old one.
    const std::string us_read = "x11: keyboard layout read (0 ";
    const std::string german_read = "x11: keyboard layout read (";
    auto wait_for_german = [this, &german_read, &us_read] {
        // Lines of the US layout may come first (a new keymap is read on each of the server's notices).
        std::string line;
        while (session_.wait_quillex_line(german_read, line)) {
            if (line.rfind(us_read, 0) != 0)
                return true;
        }
        return false;
    };
    std::string line;
    // On German ';' takes Shift. The test types through the X server's own XTEST keyboard, which quillex types
    // through too: quillex, which reads the keys after the server has taken them, still sees Shift held when the
    // output begins, lets it go and gives it back at the end, after the test's own release has come and gone.
    // A person's keyboard is another device, whose release comes after (X11Person shows that case); here the
    // test lets go of Shift once more.
    auto let_go_of_shift = [this] {
        session_.key(XK_Shift_L, false);
        EXPECT_TRUE(session_.wait_no_modifier_down()) << session_.quillex_output();
    };

    session_.type("zy;");
    expect_text("zeal/yes ");

    session_.quillex_output();
    ASSERT_TRUE(session_.set_layout("de", "", error)) << error;
    ASSERT_TRUE(wait_for_german()) << session_.quillex_output();
    session_.press(XK_adiaeresis);
    session_.type("z;");
    expect_text("zeal/yes \xE4rger/z\xFCgig ");
    let_go_of_shift();

    // "us,de" starts on its first group, US; the second one is German.
    session_.quillex_output();
    ASSERT_TRUE(session_.set_layout("us,de", "", error)) << error;
    ASSERT_TRUE(session_.wait_quillex_line(us_read, line)) << session_.quillex_output();
    session_.lock_group(1);
    ASSERT_TRUE(wait_for_german()) << session_.quillex_output();
    session_.press(XK_adiaeresis);
    session_.type("z;");
    expect_text("zeal/yes \xE4rger/z\xFCgig \xE4rger/z\xFCgig ");
    let_go_of_shift();

    session_.lock_group(0);
    ASSERT_TRUE(session_.wait_quillex_line(us_read, line)) << session_.quillex_output();
    session_.type("zy;");
    expect_text("zeal/yes \xE4rger/z\xFCgig \xE4rger/z\xFCgig zeal/yes ");
}

// On the second group of "us,de" the hot keys are grabbed where German has them: quillex holds Alt with the keys
// of '/' (Shift+7), '=' (Shift+0) and '+', and no longer those of the US places; Ctrl+1 still never reaches the
// client. Back on the first group the US keys are held again.
TEST_F(X11HotKeys, TheHotKeysFollowASwitchOfGroup)
{
    start_with_two_glossaries();
    ASSERT_FALSE(HasFatalFailure());
    const unsigned long ctrl = XK_Control_L, alt = XK_Alt_L, shift = XK_Shift_L;
    struct Grab { unsigned long keysym; std::vector<unsigned long> modifiers; bool held; };
    auto expect_grabs = [this](const char* group, const std::vector<Grab>& grabs) {
        for (const auto& g : grabs)
            EXPECT_EQ(session_.key_grabbed_elsewhere(g.keysym, g.modifiers), g.held)
                << group << ": keysym 0x" << std::hex << g.keysym << " with " << g.modifiers.size() << " modifiers";
    };
    // By keysym of the group in use: on US the key of plus is the key of equal, on German it is the key of the
    // US bracketright.
    const std::vector<Grab> us = {
        {XK_slash, {alt}, true}, {XK_equal, {alt}, true}, {XK_equal, {alt, shift}, true}, {XK_minus, {alt}, true},
        {XK_bracketright, {alt}, false}, {XK_7, {alt, shift}, false}, {XK_1, {ctrl}, true},
    };
    expect_grabs("us", us);

    switch_to_german_group();
    ASSERT_FALSE(HasFatalFailure());
    expect_grabs("de", {
        {XK_7, {alt, shift}, true},        // '/'
        {XK_0, {alt, shift}, true},        // '='
        {XK_plus, {alt}, true},
        {XK_minus, {alt}, true},
        {XK_7, {ctrl}, true},              // Ctrl with the slash key, and a digit
        {XK_1, {ctrl}, true},
        {XK_dead_acute, {alt}, false},     // the US '=' key
        {XK_ssharp, {alt}, false},         // the US '-' key
    });
    // Keys reach the client in their order: once the letters typed after Ctrl+1 are there, Ctrl+1 would be too.
    session_.press(XK_1, {XK_Control_L});
    session_.type("ok");
    expect_text("ok");
    EXPECT_FALSE(session_.client_got_key("Ctrl+1"));

    std::string line;
    session_.quillex_output();
    session_.lock_group(0);
    ASSERT_TRUE(session_.wait_quillex_line("x11: keyboard layout read (0 ", line)) << session_.quillex_output();
    expect_grabs("us again", us);
}


// CapsLock on a German keyboard: the short form typed with it on arrives in capitals, the umlaut too, and is read
// so: its expansion comes back in capitals, as for a short form typed in capitals.
TEST_F(X11CapsLock, AShortFormTypedWithCapsLockOnExpandsInCapitals)
{
    start("de", "", {{"z\xF6", "z\xF6gernd"}});
    ASSERT_FALSE(HasFatalFailure());
    session_.press(XK_Caps_Lock);
    session_.press(XK_z);
    session_.press(XK_odiaeresis);
    expect_text("Z\xD6");
    session_.type(";");
    expect_text("Z\xD6GERND ");
}

// A dead key followed by a key it does not compose with: what the client shows and what quillex reads agree, so
// the short form typed next is erased and expanded without a character lost or doubled. A dead key with a
// character of its own (^ on German) gives it before the key; one without (the caron on Czech) gives nothing.
struct DeadKeyCase {
    const char* layout;
    Key dead;
    const char* expected;  // after "a ", the dead key, "xy;" (Windows-1252)
};

std::ostream& operator<<(std::ostream& out, const DeadKeyCase& c)
{
    return out << c.layout;
}

class X11DeadKey : public X11LayoutSession, public ::testing::WithParamInterface<DeadKeyCase> {};

TEST_P(X11DeadKey, ADeadKeyBeforeAKeyItDoesNotComposeWithLeavesTheClientAndTheWordInStep)
{
    const DeadKeyCase& c = GetParam();
    start(c.layout, "", {{"xy", "xylophone"}});
    ASSERT_FALSE(HasFatalFailure());
    session_.type("a ");
    expect_text("a ");
    if (c.dead.shift)
        session_.press(c.dead.keysym, {XK_Shift_L});
    else
        session_.press(c.dead.keysym);
    session_.type("xy;");
    expect_text(c.expected);
}

const DeadKeyCase kDeadKeyCases[] = {
    {"de", {XK_dead_circumflex}, "a ^xylophone "},
    {"cz", {XK_dead_caron, true}, "a xylophone "},
};

INSTANTIATE_TEST_SUITE_P(Layouts, X11DeadKey, ::testing::ValuesIn(kDeadKeyCases),
                         [](const auto& info) { return std::string(info.param.layout); });

// A person who switches glossary with Ctrl+1 types on at once: the short form typed right after it, with no pause,
// is read as letters (never as Ctrl combinations) from the glossary just made current, on the first group of
// "us,de" and on the second.
class X11GlossaryKey : public X11LayoutSession, public ::testing::WithParamInterface<int> {};

TEST_P(X11GlossaryKey, AShortFormTypedRightAfterCtrlDigitExpandsFromTheNewGlossary)
{
    start_with_two_glossaries();
    ASSERT_FALSE(HasFatalFailure());
    if (GetParam() == 1) {
        switch_to_german_group();
        ASSERT_FALSE(HasFatalFailure());
    }
    // Keys typed while the grabbed Ctrl+1 holds the keyboard come to quillex in one burst once it is answered.
    session_.press(XK_1, {XK_Control_L});
    session_.type("ty;");
    expect_text("thank you ");
    EXPECT_FALSE(session_.client_got_key("Ctrl+1"));
}

INSTANTIATE_TEST_SUITE_P(Groups, X11GlossaryKey, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) { return info.param ? "de" : "us"; });

}  // namespace
