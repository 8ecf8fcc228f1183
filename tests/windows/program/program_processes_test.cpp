// Real quillex processes: one instance per user, a second start brings the first forward, a killed instance
// never blocks the next start.
#include "windows/program/program_fixture.h"

#include "engine/trace.h"
#include "platform/window/message_queue.h"
#include "platform/window/remote_window.h"
#include "platform/window/window.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

class ProgramProcessesTest : public ProgramTest {
protected:
    void TearDown() override
    {
        for (pid_t pid : children_) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        ProgramTest::TearDown();
    }

    pid_t start(const std::string& program, std::vector<std::string> args = {})
    {
        args.insert(args.begin(), program);
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
            return -1;
        children_.push_back(pid);
        return pid;
    }

    pid_t start_quillex() { return start(built_program_folder_ + "/quillex"); }

    // Serves this process's queue until `done` or the child ends; a generous limit only guards against a hang.
    bool serve_until(pid_t child, const std::function<bool()>& done)
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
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

    static bool quillex_window_up() { return plat::find_window(qx::kMainWindowClass) != 0; }

    std::vector<pid_t> children_;
};

TEST_F(ProgramProcessesTest, SecondStartBringsTheFirstForwardAndAKilledOneBlocksNothing)
{
    // A trace viewer of our own, so that the running instance can tell what it did.
    std::vector<plat::Message> traces;
    plat::WindowSpec spec;
    spec.class_name = qx::kTraceWindowClass;
    const plat::Hwnd viewer = plat::create_window(spec, [&traces](plat::Hwnd h, plat::MessageId m, plat::WParam w,
                                                                  plat::LParam l) {
        if (m >= plat::WM_USER)
            traces.push_back(plat::Message{h, m, w, l});
        return plat::LResult{0};
    });
    ASSERT_TRUE(plat::accept_remote_messages(viewer));

    const pid_t first = start_quillex();
    ASSERT_GT(first, 0);
    ASSERT_TRUE(serve_until(first, quillex_window_up)) << "the first instance never showed its window";

    const pid_t second = start_quillex();
    ASSERT_GT(second, 0);
    EXPECT_EQ(wait_exit(second), 0) << "a second start ends at once";
    // What the first instance answered to each second start, in order.
    auto answers = [&traces] {
        std::vector<plat::WParam> out;
        for (const auto& t : traces)
            if (t.message == qx::kTraceCameForward)
                out.push_back(t.wparam);
        return out;
    };
    ASSERT_TRUE(serve_until(first, [&answers] { return answers().size() == 1; }));
    EXPECT_EQ(answers()[0], qx::kCameForwardRaised) << "the first window was not minimised: it is raised";

    // Minimised (as its system menu does it), the first one is restored.
    ASSERT_TRUE(plat::post_message(plat::find_window(qx::kMainWindowClass), plat::WM_SYSCOMMAND, plat::SC_MINIMIZE, 0));
    const pid_t another = start_quillex();
    ASSERT_GT(another, 0);
    EXPECT_EQ(wait_exit(another), 0);
    ASSERT_TRUE(serve_until(first, [&answers] { return answers().size() == 2; }));
    EXPECT_EQ(answers()[1], qx::kCameForwardRestored);

    ::kill(first, SIGKILL);
    wait_exit(first);

    const pid_t third = start_quillex();
    ASSERT_GT(third, 0);
    ASSERT_TRUE(serve_until(third, quillex_window_up)) << "the killed instance blocked the next start";
    // A close posted (not sent) from another process goes through, and the program ends cleanly.
    ASSERT_TRUE(plat::post_message(plat::find_window(qx::kMainWindowClass), plat::WM_CLOSE, 0, 0));
    EXPECT_EQ(wait_exit(third), 0);
}

// What scripts/run.sh does for a person after the build: lay out a first installation with scripts/install.sh and
// start the program from the build's program folder, which then runs until it is closed.
TEST_F(ProgramProcessesTest, TheRunCommandsInstallationStartsTheProgram)
{
    const char* source = std::getenv("QX_SOURCE_DIR");
    if (!source)
        GTEST_SKIP() << "QX_SOURCE_DIR not set (run through ctest)";
    qxtest::TempDir home;
    const std::string bin = home.file("build/bin");
    std::filesystem::create_directories(bin);
    for (const char* file : {"quillex", "dtbl32.so", "Wndwatch.so", "Keywatch.so", "Penwatch.so"})
        std::filesystem::create_symlink(built_program_folder_ + "/" + file, bin + "/" + file);
    qxtest::ScopedEnv config("XDG_CONFIG_HOME", home.file("config"));
    qxtest::ScopedEnv data("XDG_DATA_HOME", home.file("share"));
    qxtest::ScopedEnv program("QX_PROGRAM_DIR", bin);

    const pid_t install = start("/bin/bash", {std::string(source) + "/scripts/install.sh", home.file("build")});
    ASSERT_GT(install, 0);
    ASSERT_EQ(wait_exit(install), 0);

    // A shell without a display may still hold the variables, empty: the program then runs offscreen too.
    qxtest::ScopedEnv no_display("DISPLAY", "");
    qxtest::ScopedEnv no_platform("QT_QPA_PLATFORM", "");
    const pid_t quillex = start(bin + "/quillex");
    ASSERT_GT(quillex, 0);
    ASSERT_TRUE(serve_until(quillex, quillex_window_up)) << "the installed program did not come up";
    ASSERT_TRUE(plat::post_message(plat::find_window(qx::kMainWindowClass), plat::WM_CLOSE, 0, 0));
    EXPECT_EQ(wait_exit(quillex), 0);
}

}  // namespace
