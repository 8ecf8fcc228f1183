// The command line with a display named, as on a person's desktop: the real Importer on an X server of the
// test's own (Xvfb) must end by itself, say what it has to say in lines on standard error and make no window,
// also when the installation is missing; and a DISPLAY naming no running server changes nothing.
#include "importer/importer_process.h"
#include "importer/loaded_glossary.h"
#include "support/child_process.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>

// Xlib last: its macros would clash with the test framework's names.
#include <X11/Xlib.h>

namespace qxtest {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The test's own X server, on a display number it picks itself; every window made on it is seen.
class OwnServer {
public:
    ~OwnServer()
    {
        if (dpy_)
            XCloseDisplay(dpy_);
    }

    bool start(std::string& error)
    {
        // The server picks a free display number itself and writes it on its standard output once it listens.
        if (!server_.start({"Xvfb", "-displayfd", "1", "-screen", "0", "640x480x24", "-nolisten", "tcp"}, {}, false)) {
            error = "Xvfb cannot be started (scripts/setup.sh installs the xvfb package)";
            return false;
        }
        std::string number;
        if (!server_.next_line(number, Clock::now() + std::chrono::seconds(60)) || number.empty()) {
            error = "Xvfb did not report its display";
            return false;
        }
        name_ = ":" + number;
        dpy_ = XOpenDisplay(name_.c_str());
        if (!dpy_) {
            error = "the test cannot open " + name_;
            return false;
        }
        XSelectInput(dpy_, DefaultRootWindow(dpy_), SubstructureNotifyMask);
        XSync(dpy_, False);
        return true;
    }

    // The windows made or mapped on the server since the last look, and those at the top now.
    int windows_made()
    {
        XSync(dpy_, False);
        int made = 0;
        while (XPending(dpy_)) {
            XEvent e;
            XNextEvent(dpy_, &e);
            if (e.type == CreateNotify || e.type == MapNotify)
                ++made;
        }
        return made;
    }
    unsigned top_windows()
    {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(dpy_, DefaultRootWindow(dpy_), &root, &parent, &children, &count))
            return 0;
        if (children)
            XFree(children);
        return count;
    }

    const std::string& name() const { return name_; }

private:
    Child server_;
    Display* dpy_ = nullptr;
    std::string name_;
};

// A display name no server answers on: no socket of that number.
std::string display_not_running()
{
    for (int n = 4000;; ++n)
        if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n)))
            return ":" + std::to_string(n);
}

class ImporterDisplayTest : public ImporterProcessTest {
protected:
    // The run, ended by force if it has not ended within the limit (code -2: it waited for someone).
    Outcome run_with(const std::vector<std::string>& args, const std::map<std::string, std::string>& env)
    {
        std::vector<std::string> argv = {importer_};
        argv.insert(argv.end(), args.begin(), args.end());
        Child importer;
        if (!importer.start(argv, env, true))
            return {};
        // Its standard error ends as it ends; one that waits for a person is still there at the limit.
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        std::string line;
        while (importer.next_line(line, deadline)) {
        }
        Outcome outcome;
        outcome.said = importer.transcript();
        outcome.code = Clock::now() < deadline ? importer.wait_exit() : -2;
        return outcome;
    }
};

TEST_F(ImporterDisplayTest, TheCommandLineNeverWaitsOnAWindow)
{
    OwnServer server;
    std::string error;
    ASSERT_TRUE(server.start(error)) << error;
    TempDir empty_home;
    fs::create_directories(files_.file("out"));
    const std::string words = source("small.txt", "hello\r\ngood morning\r\n");
    const struct {
        const char* name;
        std::string display;
        bool installed;
        int code;
        std::string said;  // the only line on standard error begins so ("" none)
    } cases[] = {
        {"no installation", server.name(), false, 1, "Importer: Quillex is not correctly installed"},
        {"no installation, no server", display_not_running(), false, 1,
         "Importer: Quillex is not correctly installed"},
        {"installed", server.name(), true, 0, "Importer: Conversion of the glossary is completed."},
        {"installed, no server", display_not_running(), true, 0, "Importer: Conversion of the glossary is completed."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(target());
        std::map<std::string, std::string> env = {
            {"DISPLAY", c.display}, {"QT_QPA_PLATFORM", ""}, {"WAYLAND_DISPLAY", ""}};
        if (!c.installed) {
            env["HOME"] = empty_home.str();
            env["XDG_CONFIG_HOME"] = empty_home.str();
        }
        const Outcome outcome = run_with({"/i", "txt", words, target()}, env);
        EXPECT_EQ(outcome.code, c.code) << outcome.said;
        EXPECT_EQ(outcome.said.rfind(c.said, 0), 0U) << outcome.said;
        EXPECT_EQ(std::count(outcome.said.begin(), outcome.said.end(), '\n'), 1) << outcome.said;
        EXPECT_EQ(server.windows_made(), 0);
        EXPECT_EQ(server.top_windows(), 0U);
        EXPECT_EQ(fs::exists(target()), c.installed);
    }
}

}  // namespace
}  // namespace qxtest
