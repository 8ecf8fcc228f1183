/*
 * Tests that a per-user environment value, stored under a temporary XDG_CONFIG_HOME, reads as
 * empty before any write, is found by its name in any case, is replaced by a later write and is
 * shared with a second process. The cross-process test spawns this same binary filtered to the
 * helper test. The helper acts only when QX_ENV_CHILD is set, so in an ordinary run it is skipped.
 */
#include "platform/settings/user_environment.h"
#include "support/temp_dir.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Handed to posix_spawn so the child starts with this process's environment as it stands at spawn
// time, including the QX_ENV_CHILD value set just before.
extern char** environ;

namespace {

using qxtest::ScopedEnv;
using qxtest::TempDir;

TEST(UserEnvironment, MissingValueReadsEmpty)
{
    TempDir config;
    ScopedEnv xdg("XDG_CONFIG_HOME", config.str());
    EXPECT_EQ(plat::read_user_environment_value("QXCONFIG"), "");
}

TEST(UserEnvironment, WriteThenReadWithoutCase)
{
    TempDir config;
    ScopedEnv xdg("XDG_CONFIG_HOME", config.str());
    ASSERT_TRUE(plat::write_user_environment_value("QXCONFIG", "/Home/Work/Settings"));
    // The lower-case name finds the value written under the upper-case one, and the second write
    // replaces that value instead of adding another.
    EXPECT_EQ(plat::read_user_environment_value("qxconfig"), "/Home/Work/Settings");
    ASSERT_TRUE(plat::write_user_environment_value("QXCONFIG", "Quillex.ini"));
    EXPECT_EQ(plat::read_user_environment_value("QXCONFIG"), "Quillex.ini");
}

// Runs this test program again with only `test` selected and QX_ENV_CHILD set; returns its exit status.
int run_child(const std::string& test, const std::string& mode)
{
    ScopedEnv child("QX_ENV_CHILD", mode);
    std::string filter = "--gtest_filter=" + test;
    // Kept in a writable array because posix_spawn takes argv as non-const char pointers.
    char self[] = "/proc/self/exe";
    char* argv[] = {self, filter.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, environ) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal also gives -1, so the caller's check for 0 fails instead of
    // reading a meaningless status.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The other process's half: writes or checks QXCONFIG as QX_ENV_CHILD says; does nothing in a normal run.
TEST(UserEnvironmentChild, Act)
{
    const char* mode = std::getenv("QX_ENV_CHILD");
    if (!mode)
        GTEST_SKIP() << "helper for UserEnvironment.SeenByAnotherProcess";
    if (std::string(mode) == "write")
        ASSERT_TRUE(plat::write_user_environment_value("QXCONFIG", "/from/child.ini"));
    else
        EXPECT_EQ(plat::read_user_environment_value("QXCONFIG"), "/from/parent/settings");
}

TEST(UserEnvironment, SeenByAnotherProcess)
{
    TempDir config;
    ScopedEnv xdg("XDG_CONFIG_HOME", config.str());
    ASSERT_TRUE(plat::write_user_environment_value("QXCONFIG", "/from/parent/settings"));
    // The read child checks the parent's value, then the write child stores its own, which the
    // parent must read back.
    EXPECT_EQ(run_child("UserEnvironmentChild.Act", "read"), 0);
    EXPECT_EQ(run_child("UserEnvironmentChild.Act", "write"), 0);
    EXPECT_EQ(plat::read_user_environment_value("QXCONFIG"), "/from/child.ini");
}

}  // namespace
