/*
 * Takes named single-instance guards under a temporary XDG_RUNTIME_DIR. A second take of a held
 * name is not held and reports already_exists. Other names are separate, and releasing the first
 * frees the name. The guard file has mode 0600. A name that climbs out of the folder gets no path,
 * and a runtime folder opened to 0755 yields a guard that is neither held nor existing.
 */
#include "platform/ipc/instance_guard.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

class InstanceGuardTest : public ::testing::Test {
protected:
    // The folder is narrowed to owner-only before each test; the second test widens it on purpose.
    void SetUp() override { ::chmod(runtime_.str().c_str(), 0700); }
    qxtest::TempDir runtime_;
    qxtest::ScopedEnv env_{"XDG_RUNTIME_DIR", runtime_.str()};
};

TEST_F(InstanceGuardTest, SecondHolderFindsTheNameTakenUntilTheFirstLetsGo)
{
    auto first = plat::InstanceGuard::take("Quillex_Running");
    ASSERT_TRUE(first->held());
    EXPECT_FALSE(first->already_exists());
    auto second = plat::InstanceGuard::take("Quillex_Running");
    EXPECT_FALSE(second->held());
    EXPECT_TRUE(second->already_exists());
    EXPECT_TRUE(plat::InstanceGuard::take("Importer_Running")->held()) << "names are apart";

    // Destroying the first guard releases the name, so the third take holds it.
    first.reset();
    auto third = plat::InstanceGuard::take("Quillex_Running");
    EXPECT_TRUE(third->held());

    struct stat st {};
    ASSERT_EQ(::lstat(plat::instance_guard_path("Quillex_Running").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(InstanceGuardTest, NameCannotLeaveTheFolderAndAnOpenFolderGivesNoGuard)
{
    // A name with "../" gets an empty path instead of one outside the runtime folder.
    EXPECT_TRUE(plat::instance_guard_path("../Quillex_Running").empty());
    ::chmod(runtime_.str().c_str(), 0755);
    auto guard = plat::InstanceGuard::take("Quillex_Running");
    EXPECT_FALSE(guard->held());
    EXPECT_FALSE(guard->already_exists());
}

}  // namespace
