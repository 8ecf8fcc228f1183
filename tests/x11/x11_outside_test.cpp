// Programs nobody here wrote, typed into at a typist's pace while quillex runs: xterm reading into a file, a GTK 3
// editor and a Qt 5 editor saving theirs. Keys typed while an output runs, on the server's own XTEST keyboard
// (where xdotool, on-screen keyboards and password managers type, as quillex does) or on a keyboard of the
// person's own with rollover, arrive once and in order; after each case no key is down at the server and another
// client can grab the keyboard.
#include "x11/x11_outside.h"

#include <gtest/gtest.h>

#include <random>
#include <span>

namespace {

using qxtest::kEditor;
using qxtest::kFeatherpad;
using qxtest::kMousepad;
using qxtest::kPerson;
using qxtest::kXterm;
using qxtest::kXtest20;
using qxtest::kXtest80;
using qxtest::Outside;
using qxtest::Typist;

struct Case {
    const char* typed;
    const char* expected;
    // The tests' person types on a master keyboard of its own: their key right after a Return that ends an
    // expansion can overtake it.
    bool for_second_master = true;
    // Whether the case is also typed on the server's own XTEST keyboard, which the output cannot hold: its keys
    // typed meanwhile reach the client, are erased there and typed again after the output.
    bool for_shared_keyboard = true;
};

// A short form and a long one; the cases overlap the typist's keys with an output in every way a quick typist
// does: the key right after the marker, a BackSpace and a key, a Return and a second expansion, no short form
// at all, and typing while a 300-character expansion is on its way.
const char* const kLong =
    "Thank you for your letter of the fourth of June, which reached us only today. We have looked into the "
    "matter at once and found that the parcel left our warehouse on the second; it should reach you within the "
    "week. Should it not, please write to us again and we shall send another without delay. Yours sincerely";

const Case kCases[] = {
    {"Hello brb; there", "Hello be right back there"},
    {"Hello brb;\b!", "Hello be right back!"},
    {"Dear Ann, thank you. We met today.", "Dear Ann, thank you. We met today."},
    {"Hello brb;\nbrb;ok", "Hello be right back\nBe right back ok", false},  // capitals on the new line
    {"cl; ok", "Note: see the letter of June: it came today ok"},  // ':' is the marker's key with Shift
    {"lp;and more", nullptr},  // the long expansion, then "and more"
    {"Hello brb] there", "Hello be right back there"},  // the word marker
    {"brb] ok", "Be right back ok"},  // a capital at the start of the line, then the expansion
    // A character of no key of the layout (typed through a spare key; the editors save UTF-8)
    {"A cf; ok", "A caf\xC3\xA9 ok"},
    // Each mark with its automatic spaces, which the typed space takes back, and the capitals after . : ? !
    {"today. next line. a, b; c: d? e! f.", "Today. Next line. A, b; c: D? E! F."},
};

// The "Classic" markers: a space (and most marks) ends a short form, '/' and '`' the rest.
const Case kClassicCases[] = {
    {"Hello brb there", "Hello be right back there"},
    {"brb ok", "Be right back ok"},
};

class X11Outside : public ::testing::TestWithParam<std::tuple<Outside, Typist>> {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(desk_.start_desktop(error)) << error;
        // The editors get the long expansion typed too: a GTK or Qt program fetches a pasted one only after it
        // reads Ctrl+V, and can put keys typed right after the short form before it (README).
        session_.tech_pref("mousepad", "CopyPasteLevel", "16384");
        session_.tech_pref("featherpad", "CopyPasteLevel", "16384");
        settings();
        const std::string general = session_.write_glossary(
            "General",
            {{"brb", "be right back"}, {"cl", "Note: see the letter of June: it came today"}, {"lp", kLong}, {"cf", "caf\xE9"}});
        ASSERT_TRUE(desk_.start_program(std::get<0>(GetParam()), std::get<1>(GetParam()), {general}, "General", error))
            << error;
    }

    // Settings of the main settings file the cases ask for.
    virtual void settings() {}

    // Types every case, each on a line of its own, and answers the file's text once the program has written it.
    std::string type_cases(std::string& expected, std::span<const Case> cases = kCases)
    {
        const Typist& typist = std::get<1>(GetParam());
        for (const Case& c : cases) {
            if ((typist.person && !c.for_second_master) || (!typist.person && !c.for_shared_keyboard))
                continue;
            desk_.type(std::string(c.typed) + "\n");
            expected += (c.expected ? std::string(c.expected) : std::string(kLong) + " and more") + "\n";
            EXPECT_TRUE(session_.wait_no_key_down()) << c.typed << ": " << session_.keys_down();
            EXPECT_TRUE(session_.keyboard_grabbable()) << c.typed;
        }
        return read_back(expected);
    }

    std::string read_back(const std::string& expected) { return desk_.finish(expected); }

    qxtest::OutsideDesk desk_;
    qxtest::X11Session& session_ = desk_.session;
};

TEST_P(X11Outside, TextTypedAroundExpansionsArrivesExactly)
{
    std::string expected;
    const std::string got = type_cases(expected);
    EXPECT_EQ(got, expected) << session_.quillex_output();
}

class X11OutsideClassic : public X11Outside {
protected:
    void settings() override
    {
        session_.main_pref("Markers", "Markers", "XXXXWXXXXXUUUPXUUUXXXXXXXX");
        session_.main_pref("Markers", "Space for Phrases", "Y");
    }
};

TEST_P(X11OutsideClassic, TextTypedAroundExpansionsArrivesExactly)
{
    std::string expected;
    const std::string got = type_cases(expected, kClassicCases);
    EXPECT_EQ(got, expected) << session_.quillex_output();
}

// A long stretch of ordinary typing as a person types it, on their own keyboard with rollover, at a pace that
// changes from word to word, with short forms among the words: every key arrives, in order, and nothing is
// left down or held at the end.
class X11Soak : public X11Outside {};

TEST_P(X11Soak, TwoThousandKeysWithAHundredExpansionsArriveExactly)
{
    static const char* const kWords[] = {"the", "letter", "of", "june", "reached", "us", "today", "and", "we",
                                         "looked", "into", "it", "at", "once,", "so", "please", "write", "again"};
    std::mt19937 random(53);
    std::string expected;
    std::size_t keys = 0;
    for (int expansions = 0; keys < 2000 || expansions < 100;) {
        std::string word = kWords[random() % std::size(kWords)];
        if (keys / 20 > static_cast<std::size_t>(expansions)) {
            word = "brb;";
            ++expansions;
        }
        const int pace = 15 + static_cast<int>(random() % 30);
        session_.type_paced(true, word + " ", pace, true);
        keys += word.size() + 1;
        expected += (word == "brb;" ? std::string("be right back") : word) + " ";
    }
    session_.type_paced(true, "\n", 20, false);
    expected += "\n";
    EXPECT_TRUE(session_.wait_no_key_down()) << session_.keys_down();
    EXPECT_TRUE(session_.keyboard_grabbable());
    EXPECT_EQ(read_back(expected), expected) << session_.quillex_output();
}

// The tests' person types on a second master keyboard; a Qt 5 program takes Shift from the core keyboard's
// state alone, so the person's capitals never reach featherpad whether quillex runs or not: it is typed into as
// xdotool types. quillex's editor reads its keys from the driver, which knows every keyboard's Shift.
const auto kEveryClient =
    ::testing::Values(std::make_tuple(kXterm, kXtest20), std::make_tuple(kXterm, kXtest80),
                      std::make_tuple(kXterm, kPerson), std::make_tuple(kMousepad, kXtest20),
                      std::make_tuple(kMousepad, kXtest80), std::make_tuple(kMousepad, kPerson),
                      std::make_tuple(kFeatherpad, kXtest20), std::make_tuple(kFeatherpad, kXtest80),
                      std::make_tuple(kEditor, kXtest20), std::make_tuple(kEditor, kXtest80),
                      std::make_tuple(kEditor, kPerson));

std::string client_and_typist(const ::testing::TestParamInfo<std::tuple<Outside, Typist>>& info)
{
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(, X11Outside, kEveryClient, client_and_typist);
INSTANTIATE_TEST_SUITE_P(, X11OutsideClassic, kEveryClient, client_and_typist);

INSTANTIATE_TEST_SUITE_P(, X11Soak, ::testing::Values(std::make_tuple(kMousepad, kPerson)),
                         [](const auto& info) { return std::string(std::get<0>(info.param).name); });

}  // namespace
