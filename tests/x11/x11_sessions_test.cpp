// quillex beside other desktop sessions and at the end of its own: a second quillex of the same user on another
// display, with another runtime folder (a second login, a remote display beside the local one, a test beside the
// person's program), never touches the first one's expansions or how it delivers them; and when the X server
// goes away under it, quillex ends without a crash and keeps what the person changed.
#include "x11/x11_session.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

using qxtest::X11Session;

// The short forms each phase types, one of them longer than the 64 characters above which a client without a
// setting of its own gets its expansions pasted.
const X11Session::Pairs kPairs = {
    {"ty", "thank you"},
    {"pt", "the patient"},
    {"lg", "the results of the blood tests taken on admission are within the normal range for the patient"},
};
const char* const kTyped = "ty;pt;lg;";
const char* const kExpanded =
    "thank you the patient the results of the blood tests taken on admission are within the normal range for the "
    "patient ";

void start_session(X11Session& session, unsigned long& client, std::string& error)
{
    if (session.start_server(error) && session.start_window_manager(error) && session.start_quillex(kPairs, error) &&
        session.start_client("Notes", client, error))
        session.activate(client, error);
}

// The first quillex's client is to be typed into, never pasted into. While the second quillex starts, takes its
// own client as its foreground, goes back to its own window and closes, the first expands every short form and
// types each expansion; the client context it keeps stays its own.
TEST(X11TwoSessions, TheFirstExpandsEveryShortFormBeforeDuringAndAfterTheSecond)
{
    X11Session first;
    first.tech_pref("text_client", "CopyPasteLevel", "100000");
    unsigned long first_client = 0;
    std::string error;
    start_session(first, first_client, error);
    ASSERT_EQ(error, "");
    const std::string first_context = first.client_context();
    ASSERT_NE(first_context.find("text_client"), std::string::npos) << first_context;

    std::string expected;
    auto phase = [&](const char* name) {
        SCOPED_TRACE(name);
        first.type(kTyped);
        expected += kExpanded;
        const std::string got = first.wait_text(expected);
        EXPECT_EQ(got, expected) << first.quillex_output();
        EXPECT_FALSE(first.client_got_key("Ctrl+V")) << "the expansion was pasted";
        EXPECT_EQ(first.client_context(), first_context);
    };

    phase("before the second quillex");
    {
        X11Session second;
        unsigned long second_client = 0;
        start_session(second, second_client, error);
        ASSERT_EQ(error, "");
        EXPECT_NE(second.client_context(), "") << "the second quillex has a client context of its own";
        phase("while the second quillex runs with its client in front");
        ASSERT_TRUE(second.activate(second.quillex_window(), error)) << error;
        ASSERT_TRUE(second.activate(second_client, error)) << error;
        phase("after the second quillex changed its foreground");
        second.close_window(second.quillex_window());
        int status = 0;
        ASSERT_TRUE(second.wait_quillex_exit(status)) << second.quillex_output();
        EXPECT_EQ(status, 0) << second.quillex_output();
    }
    phase("after the second quillex ended");
    EXPECT_TRUE(first.wait_no_key_down()) << first.keys_down();
    EXPECT_TRUE(first.keyboard_grabbable());
}

// The X server ends (the person logs out, the display server restarts) while quillex holds counts it has not
// written yet: quillex stops its X11 driver's threads and ends with exit code 1 and a line that says why, without
// a crash, and the counts of the keys typed are in its settings.
TEST(X11ServerEnd, QuillexEndsCleanlyAndKeepsWhatItHadNotWritten)
{
    X11Session session;
    unsigned long client = 0;
    std::string error;
    start_session(session, client, error);
    ASSERT_EQ(error, "");
    session.type(kTyped);
    ASSERT_EQ(session.wait_text(kExpanded), kExpanded) << session.quillex_output();
    const std::string settings = session.installation().dir().file("config/quillex/Quillex.ini");
    ASSERT_EQ(qxtest::read_file(settings).find("History KeysTyped"), std::string::npos) << "written only at the end";

    ASSERT_TRUE(session.end_server());
    int status = 0;
    ASSERT_TRUE(session.wait_quillex_exit(status)) << session.quillex_output();
    const std::string output = session.quillex_output();
    EXPECT_EQ(status, 1) << output;
    EXPECT_NE(output.find("quillex: the X server has gone"), std::string::npos) << output;
    EXPECT_NE(output.find("x11: the X server has gone; the driver's threads ended"), std::string::npos) << output;
    const std::string kept = qxtest::read_file(settings);
    EXPECT_NE(kept.find("History KeysTyped="), std::string::npos) << kept;
    EXPECT_EQ(kept.find("History KeysTyped=0\r"), std::string::npos) << kept;
    EXPECT_NE(kept.find("History Characters="), std::string::npos) << kept;
}

}  // namespace
