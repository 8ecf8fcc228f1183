// The person's copy held by another program: a command that uses the clipboard for its own work keeps every
// format that program offers, and puts them all back once done, for any program to paste, after the program that
// made the copy has gone; so does an expansion pasted into a client, once the client has pasted it.
#include "x11/x11_session.h"

#include "support/child_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>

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

const std::string& clipboard_program()
{
    static const std::string program = std::string(QX_TEST_PROGRAM_DIR) + "/../tests/clipboard_client";
    return program;
}

// The person's copy, made in another program (`owner`, which serves it until stopped), as programs read it.
std::map<std::string, std::string> person_copies(X11Session& session, Child& owner, std::string& error)
{
    std::string line;
    if (!owner.start({clipboard_program(), "own"}, session.child_environment(), false) ||
        !owner.wait_line("OWNED", line, std::chrono::seconds(60))) {
        error = "the owner did not copy: " + owner.transcript();
        return {};
    }
    return read_clipboard(session, clipboard_program(), error);
}

TEST(X11Clipboard, ACopyOwnedByAnotherProgramIsPutBackWhole)
{
    X11Session session;
    std::string error;
    ASSERT_TRUE(session.start_server(error)) << error;
    const std::string& program = clipboard_program();
    std::string line;

    Child owner;
    const std::map<std::string, std::string> copied = person_copies(session, owner, error);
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

// The person copied in another program, then types a short form whose expansion the client takes pasted: the
// expansion arrives, and then the clipboard holds the person's copy again, every format of it.
TEST(X11Clipboard, APastedExpansionGivesThePersonsCopyBack)
{
    X11Session session;
    std::string error;
    ASSERT_TRUE(session.start_server(error)) << error;
    ASSERT_TRUE(session.start_window_manager(error)) << error;
    session.tech_pref("text_client", "CopyPasteLevel", "5");
    const std::string expansion = "thank you for your letter of the fourth";
    ASSERT_TRUE(session.start_quillex({session.write_glossary("General", {{"ty", expansion}})}, "General", error))
        << error;
    unsigned long client = 0;
    ASSERT_TRUE(session.start_client("Notes", client, error)) << error;
    ASSERT_TRUE(session.activate(client, error)) << error;
    Child owner;
    const std::map<std::string, std::string> copied = person_copies(session, owner, error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_EQ(copied.count("text/plain"), 1u);

    session.type("Dear Ann ty;");
    ASSERT_EQ(session.wait_text("Dear Ann " + expansion + " "), "Dear Ann " + expansion + " ")
        << session.quillex_output();
    ASSERT_TRUE(session.client_got_key("Ctrl+V")) << "the expansion was typed, not pasted";
    std::map<std::string, std::string> back;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do {
        back = read_clipboard(session, clipboard_program(), error);
        ASSERT_TRUE(error.empty()) << error;
    } while (back != copied && std::chrono::steady_clock::now() < deadline &&
             (std::this_thread::sleep_for(std::chrono::milliseconds(200)), true));
    for (const auto& [type, bytes] : copied) {
        ASSERT_EQ(back.count(type), 1u) << type << "\n" << session.quillex_output();
        EXPECT_EQ(back.at(type), bytes) << type;
    }
    owner.stop();
}

}  // namespace
