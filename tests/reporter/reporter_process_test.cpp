// The real Reporter in processes of its own, on Qt's offscreen platform, in a temporary installation: one
// instance per user, a killed one blocks nothing, and the refusals at start.
#include "reporter/journal/journal_fixture.h"
#include "reporter/report/report_fixture.h"

#include "core/install/environment.h"
#include "core/only_one.h"
#include "platform/settings/profile.h"
#include "platform/window/message_queue.h"
#include "platform/window/remote_window.h"
#include "platform/window/window.h"
#include "support/command_output.h"
#include "support/temp_dir.h"
#include "support/temp_installation.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sched.h>
#include <sstream>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using qxtest::ScopedEnv;
using qxtest::TempDir;

class ReporterProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::chmod(runtime_.str().c_str(), 0700);
        plat::reset_window_system();
        qx::reset_installation();
        install_ = std::make_unique<qxtest::TempInstallation>();
        const std::string settings = install_->data_root() + "/Settings/";
        std::filesystem::copy_file(std::string(std::getenv("QX_SOURCE_DIR")) + "/data/root/Settings/LineReports.ini",
                                   settings + "LineReports.ini", std::filesystem::copy_options::overwrite_existing);
        install_->dir().write("data/Log/Journal.txt", qxtest::wizard_journal());
        ASSERT_TRUE(qx::Check_Configuration());
    }
    void TearDown() override
    {
        for (pid_t pid : children_) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        plat::reset_window_system();
        qx::reset_installation();
    }

    // Starts the Reporter; what it says on standard error goes to a file of the test's.
    pid_t start()
    {
        std::vector<char*> argv{reporter_.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, said_path().c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, reporter_.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0)
            return -1;
        children_.push_back(pid);
        return pid;
    }

    // Serves this process's queue until `done` or the child ends; a generous limit only guards against a hang.
    bool serve_until(pid_t child, const std::function<bool()>& done)
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        while (std::chrono::steady_clock::now() < limit) {
            plat::process_pending();
            if (done())
                return true;
            if (::waitpid(child, nullptr, WNOHANG) == child) {
                forget(child);
                return false;
            }
            sched_yield();
        }
        return false;
    }

    int wait_exit(pid_t pid)
    {
        int status = 0;
        ::waitpid(pid, &status, 0);
        forget(pid);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    void forget(pid_t pid) { children_.erase(std::remove(children_.begin(), children_.end(), pid), children_.end()); }

    static bool window_up() { return plat::find_window(qx::kReporterInstance.window_class) != 0; }
    // Whether the web engine's own process runs under `pid` (the preview's engine starts once the window is up).
    static bool engine_running(pid_t pid)
    {
        std::error_code error;
        for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
            std::istringstream children(qxtest::read_file(task.path().string() + "/children"));
            for (pid_t child = 0; children >> child;)
                if (qxtest::read_file("/proc/" + std::to_string(child) + "/comm").rfind("QtWebEngine", 0) == 0)
                    return true;
        }
        return false;
    }
    std::string said_path() const { return files_.file("said.txt"); }
    std::string said() const { return qxtest::read_file(said_path()); }
    std::string reporter_value(const std::string& section, const std::string& key) const
    {
        return plat::get_profile_string(qx::installation().Reporter_Ini, section, key, "###", 1000);
    }

    // Read before the installation points the program folder at itself.
    std::string reporter_ = std::string(std::getenv("QX_PROGRAM_DIR")) + "/Reporter";
    TempDir runtime_;
    ScopedEnv runtime_env_{"XDG_RUNTIME_DIR", runtime_.str()};
    TempDir files_;
    std::unique_ptr<qxtest::TempInstallation> install_;
    std::vector<pid_t> children_;
};

TEST_F(ReporterProcessTest, ShowsTheJournalOnceAndAKilledOneBlocksNothing)
{
    const pid_t first = start();
    ASSERT_GT(first, 0);
    ASSERT_TRUE(serve_until(first, window_up)) << "the window never came up:\n" << said();
    // The start applied the first report to the journal.
    EXPECT_EQ(reporter_value("REPORT", "LastReportRun"), "Standard Report");

    const pid_t second = start();
    ASSERT_GT(second, 0);
    EXPECT_EQ(wait_exit(second), 0) << "a second start ends at once";
    EXPECT_TRUE(plat::is_window(plat::find_window(qx::kReporterInstance.window_class))) << "the first one runs on";

    ::kill(first, SIGKILL);
    wait_exit(first);
    const pid_t third = start();
    ASSERT_GT(third, 0);
    ASSERT_TRUE(serve_until(third, window_up)) << "the killed instance blocked the next start:\n" << said();
    // A close from another process ends it cleanly; it remembers where its window stood.
    ASSERT_TRUE(plat::post_message(plat::find_window(qx::kReporterInstance.window_class), plat::WM_CLOSE, 0, 0));
    EXPECT_EQ(wait_exit(third), 0) << said();
    EXPECT_NE(reporter_value("MAINFORM", "Width"), "###");
}

TEST_F(ReporterProcessTest, TheWebEngineDescribesItsSetUpOnlyWhenAskedTo)
{
    // Started and closed as a user does; `debug` is QX_WEBENGINE_DEBUG's value, or none.
    auto run = [this](const char* debug) {
        std::filesystem::remove(said_path());
        std::unique_ptr<ScopedEnv> variable;
        if (debug)
            variable = std::make_unique<ScopedEnv>("QX_WEBENGINE_DEBUG", debug);
        else
            ::unsetenv("QX_WEBENGINE_DEBUG");
        const pid_t reporter = start();
        EXPECT_GT(reporter, 0);
        EXPECT_TRUE(serve_until(reporter, window_up)) << said();
        EXPECT_TRUE(serve_until(reporter, [reporter] { return engine_running(reporter); })) << said();
        EXPECT_TRUE(plat::post_message(plat::find_window(qx::kReporterInstance.window_class), plat::WM_CLOSE, 0, 0));
        EXPECT_EQ(wait_exit(reporter), 0) << said();
        return said();
    };
    for (const char* debug : {static_cast<const char*>(nullptr), "0"}) {
        const std::string quiet = run(debug);
        for (const char* engine : {"qt.webenginecontext", "Init Parameters", "Sandboxing disabled"})
            EXPECT_EQ(quiet.find(engine), std::string::npos) << (debug ? debug : "unset") << ":\n" << quiet;
    }
    const std::string told = run("1");
    EXPECT_NE(told.find("qt.webenginecontext"), std::string::npos) << told;
}

TEST_F(ReporterProcessTest, TheWebEngineIsLoadedByThePreviewNotWithTheProgram)
{
    // Every library the program names is loaded, its start-up routines run, before main: the web engine's made
    // its OpenGL context while the application was being made, which the window then waited for.
    const std::string dynamic = qxtest::command_output("readelf -d '" + reporter_ + "'");
    ASSERT_NE(dynamic.find("(NEEDED)"), std::string::npos) << dynamic;
    EXPECT_EQ(dynamic.find("WebEngine"), std::string::npos) << dynamic;
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(reporter_).parent_path() / "ReporterBrowser.so"));
}

TEST_F(ReporterProcessTest, RefusalsAtStartSayWhyAndEnd)
{
    install_->dir().write("data/Settings/LineReports.ini", "; no reports here\r\n");
    const pid_t no_reports = start();
    ASSERT_GT(no_reports, 0);
    EXPECT_EQ(wait_exit(no_reports), 1);
    EXPECT_NE(said().find("The Countbook installation appears to be incorrect."), std::string::npos) << said();

    TempDir empty;
    ScopedEnv config("XDG_CONFIG_HOME", empty.str());
    const pid_t broken = start();
    ASSERT_GT(broken, 0);
    EXPECT_EQ(wait_exit(broken), 1);
    EXPECT_NE(said().find("Quillex is not correctly installed"), std::string::npos) << said();
}

}  // namespace
