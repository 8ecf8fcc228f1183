// quillex's help: context numbers reach xdg-open as the right page, what is missing is named, and every help
// context the program's code uses has its page.
#include "windows/tools/help_commands.h"

#include "core/install/environment.h"
#include "platform/dialogs/message_box.h"
#include "support/temp_dir.h"
#include "windows/program/window_services.h"

#include "platform/window/message_queue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

std::string source_dir()
{
    const char* dir = std::getenv("QX_SOURCE_DIR");
    return dir ? dir : "";
}

class HelpCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qx::reset_installation();
        qx::reset_window_services();
        plat::scripted_message_boxes().reset();
        qx::installation().Program_Folder = dir_.file("program");
        for (const char* page : {"index.html", "productivity.html", "client-configurator.html"})
            dir_.write(std::string("program/help/") + page, "<html></html>\n");
        opener_ = dir_.write("bin/xdg-open", "#!/bin/sh\n");
        ::chmod(opener_.c_str(), 0755);
        qx::Set_Help_Starter([this](const std::vector<std::string>& argv) {
            started_.push_back(argv);
            return true;
        });
    }
    void TearDown() override
    {
        qx::Set_Help_Starter({});
        qx::reset_window_services();
        qx::reset_installation();
        plat::scripted_message_boxes().reset();
    }

    std::string page(const std::string& name) const { return dir_.file("program/help/" + name); }

    qxtest::TempDir dir_;
    qxtest::ScopedEnv path_{"PATH", dir_.file("bin")};
    std::string opener_;
    std::vector<std::vector<std::string>> started_;
};

TEST_F(HelpCommandsTest, TopicNumbersReachXdgOpenAsTheirPage)
{
    const struct {
        int topic;
        std::string page;
    } cases[] = {
        {2250, "productivity.html"},
        {1190, "client-configurator.html"},
        {2040, "index.html"},
        {9999, "index.html"},  // no page of its own: the contents
        {2060, "index.html"},  // a page the folder lacks: the contents
    };
    for (const auto& c : cases) {
        started_.clear();
        qx::Help_Topic(c.topic);
        ASSERT_EQ(started_.size(), 1u) << c.topic;
        EXPECT_EQ(started_[0], (std::vector<std::string>{opener_, page(c.page)})) << c.topic;
    }
    EXPECT_TRUE(plat::scripted_message_boxes().calls().empty());
}

TEST_F(HelpCommandsTest, TheContentsCommandOpensTheContentsAndGivesTheFocusBack)
{
    bool focus_back = false;
    qx::window_services().return_focus = [&] { focus_back = true; };
    EXPECT_EQ(qx::Cmd_Help_Contents(), -1);
    ASSERT_EQ(started_.size(), 1u);
    EXPECT_EQ(started_[0][1], page("index.html"));
    EXPECT_TRUE(focus_back);
}

TEST_F(HelpCommandsTest, WhatIsMissingIsNamed)
{
    {
        qxtest::ScopedEnv no_opener("PATH", dir_.file("nowhere"));
        qx::Help_Topic(2250);
    }
    fs::remove(page("index.html"));
    fs::remove(page("productivity.html"));
    qx::Help_Topic(2250);
    fs::remove_all(dir_.file("program/help"));
    qx::Help_Topic(2250);
    EXPECT_TRUE(started_.empty());
    const auto& boxes = plat::scripted_message_boxes().calls();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text.find("xdg-open is missing"), 0u);
    EXPECT_EQ(boxes[1].text, "The help page " + page("productivity.html") + " is missing.");
    EXPECT_EQ(boxes[2].text, "The help folder " + dir_.file("program/help") + " is missing.");
    EXPECT_EQ(boxes[2].caption, "Quillex");
}

TEST_F(HelpCommandsTest, AFailedStartIsTold)
{
    qx::Set_Help_Starter([](const std::vector<std::string>&) { return false; });
    qx::Help_Topic(2250);
    const auto& boxes = plat::scripted_message_boxes().calls();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Starting " + opener_ + " failed.");
}

// The real start: xdg-open runs, and when it ends without showing the page (4: no browser, as on a desktop
// without one) a box says so, naming the page and what to do; one that shows it says nothing.
TEST_F(HelpCommandsTest, AnOpenerThatShowsNoBrowserIsTold)
{
    qx::Set_Help_Starter({});
    const struct {
        const char* status;
        bool told;
    } cases[] = {{"4", true}, {"0", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told);
        plat::scripted_message_boxes().reset();
        fs::remove(dir_.file("bin/opened"));
        dir_.write("bin/xdg-open", "#!/bin/sh\necho \"$1\" > '" + dir_.file("bin/opened") + "'\nexit " + c.status + "\n");
        qx::Help_Topic(2250);
        // Until the opener has ended and its answer reached the queue; then a while longer, for a box that
        // should not come.
        const auto pump_until = [](const std::function<bool()>& done) {
            const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (!done() && std::chrono::steady_clock::now() < limit) {
                plat::run_until_idle();
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        };
        const auto& boxes = plat::scripted_message_boxes().calls();
        pump_until([&] { return !boxes.empty() || (!c.told && fs::exists(dir_.file("bin/opened"))); });
        const auto settled = std::chrono::steady_clock::now() + std::chrono::milliseconds(5 * qx::kOpenerWatchMs);
        pump_until([&] { return !boxes.empty() || std::chrono::steady_clock::now() > settled; });
        EXPECT_EQ(qxtest::read_file(dir_.file("bin/opened")), page("productivity.html") + "\n");
        if (!c.told) {
            EXPECT_TRUE(boxes.empty()) << boxes.front().text;
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "The help page " + page("productivity.html") +
                                     " did not open: xdg-open found no browser or other program to show it "
                                     "(exit status 4). Set up a web browser for web pages (xdg-settings set "
                                     "default-web-browser), or open the page in one by hand.");
        EXPECT_EQ(boxes[0].caption, "Quillex");
    }
}

// Every help context number that the program's code names (a constant called kHelp..., or a literal handed to
// a help routine) has a page of its own in the book, and every page of the book is in the help folder.
TEST(HelpBook, EveryHelpContextInTheCodeHasItsPage)
{
    const std::string root = source_dir();
    if (root.empty())
        GTEST_SKIP() << "QX_SOURCE_DIR not set (run through ctest)";
    const std::regex constant(R"(\bkHelp\w*\s*=\s*(\d+))");
    const std::regex literal(R"(\b(?:help_topic|Help_Topic)\s*(?:\)\s*)?(?:,\s*|\(\s*)(\d+))");
    std::set<int> used;
    for (const char* folder : {"windows", "glossary_tools", "engine", "core"}) {
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(root) / folder)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".h" && ext != ".cpp")
                continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string s = text.str();
            for (const std::regex& rx : {constant, literal})
                for (std::sregex_iterator it(s.begin(), s.end(), rx), end; it != end; ++it)
                    used.insert(std::stoi((*it)[1]));
        }
    }
    EXPECT_GE(used.size(), 6u);  // the scan sees the contexts of this folder at least
    const qx::HelpBook& book = qx::Quillex_Help_Book();
    for (int topic : used) {
        const std::string page = qx::Help_Page_For(book, topic);
        EXPECT_TRUE(page != qx::kHelpContentsPage || topic == 2040) << "help context " << topic << " has no page";
    }
    const fs::path help = fs::path(root) / "data/program/help";
    for (const qx::HelpContext& c : book.contexts)
        EXPECT_TRUE(fs::is_regular_file(help / c.page)) << c.page << " (" << c.topic << ")";
    // The contents links only to pages that are there.
    std::ifstream in(help / "index.html");
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    const std::regex link(R"(href="([^"#]+))");
    for (std::sregex_iterator it(s.begin(), s.end(), link), end; it != end; ++it)
        EXPECT_TRUE(fs::is_regular_file(help / (*it)[1].str())) << (*it)[1].str();
}

}  // namespace
