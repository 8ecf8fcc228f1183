// Every kind of program a person types into, at every pace: terminals (xterm, a VTE one), GTK 3 editors (a
// GtkSourceView one, a Scintilla one), a Qt 5 editor, a word processor (LibreOffice Writer), the text areas of
// two browsers (a Blink one and a Gecko one) and quillex's own full-screen editor,
// typed into through the server's XTEST keyboard at 20 and 80 ms a key and in bursts of 5 to 15 ms (as xdotool
// and auto-typers type), and by a person with rollover on a keyboard of their own. Each case is a line of its
// own, read back from the program as it holds it; after each, no key is down and the keyboard is free.
//
// The whole table is long: by default each program is typed into by one or two typists, and the rest of the
// pairs are skipped; QX_TEST_X11_MATRIX=full runs every pair.
#include "x11/x11_outside.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace {

using qxtest::Outside;
using qxtest::ReadBack;
using qxtest::Typist;

// Expansions of about 600 and 3,000 characters, each ending a sentence: the word after it takes a capital, after
// the two automatic spaces of a sentence's end.
std::string long_text(std::size_t size)
{
    static const char* const kSentences[] = {
        "Thank you for your letter of the fourth of June, which reached us only today.",
        "We have looked into the matter at once and found that the parcel left our warehouse on the second.",
        "It should reach you within the week; should it not, please write to us again.",
        "We shall then send another without delay, at no cost to you.",
    };
    std::string text;
    for (std::size_t i = 0; text.size() < size; ++i)
        text += (text.empty() ? "" : " ") + std::string(kSentences[i % std::size(kSentences)]);
    return text;
}

const std::string kMedium = long_text(600);
const std::string kLong = long_text(3000);

struct Case {
    const char* name;
    // "\n" is Return, "\r" the keypad's Enter, "\b" BackSpace; a Return ends each case.
    const char* typed;
    // "{M}" and "{L}" stand for the expansions of about 600 and 3,000 characters.
    const char* expected;
    // What a terminal shows when it differs (the keypad's Enter reaches it before the automatic space is taken
    // back: README).
    const char* in_terminal = nullptr;
    // Typed with the server's keyboard in its second group (German), then back in the first.
    bool second_group = false;
};

const Case kCases[] = {
    {"Text", "Hello brb; there", "Hello be right back there"},
    {"Punctuation", "Hello brb;, then brb;. ok", "Hello be right back, then be right back. Ok"},
    {"ReturnAfterAnExpansion", "Regards sy;\nok then", "Regards see you tomorrow\nOk then"},
    {"KeypadEnterAfterAnExpansion", "Regards sy;\rok then", "Regards see you tomorrow\nOk then"},
    {"BackSpaceAfterAnExpansion", "Hello brb;\b!", "Hello be right back!"},
    {"AdvisoryDigitPick", "Hello th2[ now", "Hello they now"},
    {"Single", "Hello so q; then", "Hello so quite then"},
    {"CapitalsAfterSentenceEnds", "Yes. today. next line. a, b; c: d? e! f.", "Yes. Today. Next line. A, b; c: D? E! F."},
    {"ThreeLineExpansion", "Address: ad; ok", "Address: Loomcraft Ltd\n12 High Street\nBristol ok"},
    {"ExpansionOf600TypedStraightAfter", "Report: lm;and more text. the end", "Report: {M}  And more text. The end"},
    {"ExpansionOf3000TypedStraightAfter", "Report: lx;ok then. the end", "Report: {L}  Ok then. The end"},
    {"TwoShortFormsInARow", "Hello brb;sy;ok", "Hello be right back see you tomorrow ok"},
    // Two pasted one straight after the other: a client that reads the text again as it pastes it must still find
    // the first on the clipboard, not the second.
    {"TwoPastedInARow", "Report: lm;lm;ok", "Report: {M}  {M}  Ok"},
    {"TypedStraightAfterTheMarker", "Hello Kim, pw;soon", "Hello Kim, please write back soon"},
    {"PunctuationStraightAfterTheMarker", "Status: td;. Next item", "Status: To be decided. Next item"},
    {"LayoutSwitch", "Hallo brb; jetzt", "Hallo be right back jetzt", nullptr, true},
};

std::string filled(const char* pattern)
{
    std::string s = pattern;
    for (const auto& [mark, text] : {std::pair<std::string, const std::string&>{"{M}", kMedium}, {"{L}", kLong}}) {
        for (auto at = s.find(mark); at != std::string::npos; at = s.find(mark, at + text.size()))
            s.replace(at, mark.size(), text);
    }
    return s;
}

// The pairs typed in every run; the rest need QX_TEST_X11_MATRIX=full.
const std::set<std::string> kEveryRun = {
    "Geany_Xtest20ms",       "Geany_PersonRollover", "XfceTerminal_Xtest80ms", "XfceTerminal_PersonRollover",
    "Chromium_Xtest20ms",    "Xterm_XtestBurst",     "Mousepad_Xtest80ms",     "Featherpad_XtestBurst",
    "QuillexEditor_PersonRollover", "Writer_Xtest20ms",   "Firefox_Xtest80ms",
};

std::string pair_name(const Outside& outside, const Typist& typist)
{
    return std::string(outside.name) + "_" + typist.name;
}

class X11OutsideMatrix : public ::testing::TestWithParam<std::tuple<Outside, Typist>> {
protected:
    void SetUp() override
    {
        const auto& [outside, typist] = GetParam();
        const char* whole = std::getenv("QX_TEST_X11_MATRIX");
        if (!(whole && std::string(whole) == "full") && !kEveryRun.count(pair_name(outside, typist)))
            GTEST_SKIP() << "typed with QX_TEST_X11_MATRIX=full";
        std::string error;
        ASSERT_TRUE(desk_.start_desktop(error)) << error;
        // A second group for the layout switch.
        ASSERT_TRUE(session_.set_layout("us,de", "", error)) << error;
        const std::string general = session_.write_glossary(
            "General",
            {{"brb", "be right back"},
             {"sy", "see you tomorrow"},
             {"ad", "Loomcraft Ltd\xB6" "12 High Street\xB6" "Bristol"},
             {"lm", kMedium},
             {"lx", kLong},
             {"pw", "please write back"},
             {"td", "to be decided"}},
            {{"t", "the"}, {"t", "they"}, {"t", "this"}});
        session_.set_singles(session_.write_glossary("Singles", {}, {{"q", "quite"}}));
        session_.main_pref("Preferences", "Expanders for Singles", "Y");
        session_.main_pref("Advisory", "Glossary Word Letters", "3");
        ASSERT_TRUE(desk_.start_program(outside, typist, {general}, "General", error)) << error;
    }

    // Locks a group of "us,de" and waits until quillex has read it, as a person switching layouts looks at the
    // indicator before typing on. German has dead keys, US none.
    void switch_group(int group)
    {
        std::string line;
        session_.quillex_output();
        session_.lock_group(group);
        do {
            ASSERT_TRUE(session_.wait_quillex_line("x11: keyboard layout read (", line)) << session_.quillex_output();
        } while ((line.rfind("x11: keyboard layout read (0 ", 0) == 0) != (group == 0));
    }

    qxtest::OutsideDesk desk_;
    qxtest::X11Session& session_ = desk_.session;
};

TEST_P(X11OutsideMatrix, EveryCaseArrivesExactly)
{
    const auto& [outside, typist] = GetParam();
    const bool terminal = outside.read == ReadBack::terminal_file;
    std::string before;  // what the program held after the last case
    for (const Case& c : kCases) {
        // The test's group switch is the core keyboard's: a person's keyboard keeps its own group.
        if (c.second_group && typist.person)
            continue;
        if (c.second_group)
            switch_group(1);
        desk_.type(std::string(c.typed) + "\n");
        if (c.second_group)
            switch_group(0);
        EXPECT_TRUE(session_.wait_no_key_down()) << c.name << ": " << session_.keys_down();
        EXPECT_TRUE(desk_.wait_output_over()) << c.name << ": the output never ended";
        EXPECT_TRUE(session_.keyboard_grabbable()) << c.name << ": the keyboard is held past the output";
        const std::string expected = before + filled(terminal && c.in_terminal ? c.in_terminal : c.expected) + "\n";
        const std::string got = desk_.read_back(expected, std::chrono::seconds(20));
        EXPECT_EQ(got, expected) << c.name << "\n" << qxtest::differing_lines(expected, got);
        before = got;  // a case that failed leaves the next one its own start
    }
    const std::string got = desk_.finish(before);
    EXPECT_EQ(got, before) << qxtest::differing_lines(before, got);
    if (HasFailure())
        ADD_FAILURE() << "quillex wrote:\n" << session_.quillex_output();
}

// What the typist typed, as a client that knows no short forms holds it: each BackSpace takes the character
// before it, and the keypad's Enter is a new line.
std::string typed_as_is(const char* typed)
{
    std::string out;
    for (const char* c = typed; *c; ++c) {
        if (*c == '\b') {
            if (!out.empty())
                out.pop_back();
        } else {
            out += *c == '\r' ? '\n' : *c;
        }
    }
    return out;
}

// The same typing with no quillex: the client alone takes every key (a client that loses some by itself would
// make the matrix blame quillex).
class X11OutsideAlone : public ::testing::TestWithParam<std::tuple<Outside, Typist>> {};

TEST_P(X11OutsideAlone, TheClientTakesTheTypingExactly)
{
    const auto& [outside, typist] = GetParam();
    const char* whole = std::getenv("QX_TEST_X11_MATRIX");
    if (!(whole && std::string(whole) == "full") && !kEveryRun.count(pair_name(outside, typist)))
        GTEST_SKIP() << "typed with QX_TEST_X11_MATRIX=full";
    qxtest::OutsideDesk desk;
    std::string error;
    ASSERT_TRUE(desk.start_desktop(error)) << error;
    ASSERT_TRUE(desk.start_alone(outside, typist, error)) << error;
    std::string before;
    for (const Case& c : kCases) {
        if (c.second_group)
            continue;
        desk.type(std::string(c.typed) + "\n");
        const std::string expected = before + typed_as_is(c.typed) + "\n";
        const std::string got = desk.read_back(expected, std::chrono::seconds(20));
        EXPECT_EQ(got, expected) << c.name << "\n" << qxtest::differing_lines(expected, got);
        before = got;
    }
}

INSTANTIATE_TEST_SUITE_P(, X11OutsideAlone,
                         ::testing::Combine(::testing::Values(qxtest::kWriter, qxtest::kFirefox),
                                            ::testing::Values(qxtest::kXtest20, qxtest::kXtest80, qxtest::kBurst,
                                                              qxtest::kPerson)),
                         [](const auto& info) { return pair_name(std::get<0>(info.param), std::get<1>(info.param)); });

// The tests' person types on a second master keyboard; a Qt 5 program takes Shift from the core keyboard's
// state alone, so the person's capitals never reach featherpad whether quillex runs or not, and chromium takes no
// key of that keyboard at all: both are typed into as xdotool types.
std::vector<std::tuple<Outside, Typist>> every_pair()
{
    std::vector<std::tuple<Outside, Typist>> pairs;
    for (const Outside& o : {qxtest::kGeany, qxtest::kXfceTerminal, qxtest::kChromium, qxtest::kXterm,
                             qxtest::kMousepad, qxtest::kFeatherpad, qxtest::kEditor, qxtest::kWriter,
                             qxtest::kFirefox}) {
        const bool core_keyboard_only = o.name == std::string("Featherpad") || o.name == std::string("Chromium");
        for (const Typist& t : {qxtest::kXtest20, qxtest::kXtest80, qxtest::kBurst, qxtest::kPerson}) {
            if (!(t.person && core_keyboard_only))
                pairs.emplace_back(o, t);
        }
    }
    return pairs;
}

INSTANTIATE_TEST_SUITE_P(, X11OutsideMatrix, ::testing::ValuesIn(every_pair()),
                         [](const auto& info) { return pair_name(std::get<0>(info.param), std::get<1>(info.param)); });

}  // namespace
