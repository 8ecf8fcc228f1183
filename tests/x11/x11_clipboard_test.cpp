// The person's copy held by another program: a command that uses the clipboard for its own work keeps every
// format that program offers, and puts them all back once done, for any program to paste, after the program that
// made the copy has gone.
#include "x11/x11_session.h"

#include "support/child_process.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using qxtest::Child;
using qxtest::X11Session;

// The formats another program reads from the clipboard, by MIME type, as hex (the X selection's own words,
// TARGETS and TIMESTAMP, are the current owner's).
std::map<std::string, std::string> read_clipboard(X11Session& session, const std::string& program, std::string& error)
{
    std::map<std::string, std::string> formats;
    Child reader;
    if (!reader.start({program, "read"}, session.child_environment(), false)) {
        error = "the reader did not start";
        return formats;
    }
    std::string line;
    while (reader.wait_line("", line, std::chrono::seconds(30)) && line != "END") {
        if (line.rfind("FORMAT ", 0) != 0)
            continue;
        const std::size_t space = line.find(' ', 7);
        const std::string type = line.substr(7, space - 7);
        if (type.find('/') != std::string::npos)
            formats[type] = space == std::string::npos ? "" : line.substr(space + 1);
    }
    if (line != "END")
        error = "the reader did not finish: " + reader.transcript();
    reader.wait_exit();
    return formats;
}

TEST(X11Clipboard, ACopyOwnedByAnotherProgramIsPutBackWhole)
{
    X11Session session;
    std::string error;
    ASSERT_TRUE(session.start_server(error)) << error;
    const std::string program = std::string(QX_TEST_PROGRAM_DIR) + "/../tests/clipboard_client";
    std::string line;

    Child owner;
    ASSERT_TRUE(owner.start({program, "own"}, session.child_environment(), false));
    ASSERT_TRUE(owner.wait_line("OWNED", line, std::chrono::seconds(60))) << owner.transcript();
    const std::map<std::string, std::string> copied = read_clipboard(session, program, error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_EQ(copied.count("text/html"), 1u) << "the owner offers its HTML";
    ASSERT_EQ(copied.count("application/x-person-own"), 1u);

    Child borrower;
    ASSERT_TRUE(borrower.start({program, "borrow"}, session.child_environment(), false));
    ASSERT_TRUE(borrower.wait_line("", line, std::chrono::seconds(60))) << borrower.transcript();
    ASSERT_EQ(line, "BORROWED") << "its own text was on the clipboard";
    ASSERT_TRUE(borrower.wait_line("RETURNED", line, std::chrono::seconds(60))) << borrower.transcript();
    // The program that made the copy is gone: what is pasted now is what was kept.
    owner.stop();
    const std::map<std::string, std::string> back = read_clipboard(session, program, error);
    ASSERT_TRUE(error.empty()) << error;
    for (const auto& [type, bytes] : copied) {
        ASSERT_EQ(back.count(type), 1u) << type;
        EXPECT_EQ(back.at(type), bytes) << type;
    }
    borrower.stop();
}

}  // namespace
