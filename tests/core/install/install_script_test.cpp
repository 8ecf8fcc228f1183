// The installation that scripts/install.sh lays out passes the installation check on a new user's first start.
#include "core/install/environment.h"
#include "platform/dialogs/message_box.h"
#include "platform/files/files.h"
#include "platform/settings/profile.h"
#include "support/temp_dir.h"
#include "support/temp_installation.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using qxtest::read_file;
using qxtest::ScopedEnv;
using qxtest::TempDir;

// Runs scripts/install.sh on the given build folder through the shared helper and returns its exit
// status.
int run_install(const std::string& build_dir) { return qxtest::run_install_script(build_dir); }

TEST(InstallScript, TheBuildPutsTheStandInsBesideTheProgram)
{
    // ctest points QX_PROGRAM_DIR at the build's program folder.
    qx::reset_installation();
    // Set_Program_Folder fills Program_Folder, where Outside_Dlls_Present then looks for the
    // outside libraries.
    qx::Set_Program_Folder();
    EXPECT_TRUE(qx::Outside_Dlls_Present()) << qx::installation().Program_Folder;
}

TEST(InstallScript, FirstStartPassesTheCheck)
{
    // The script lives in the source tree, so the test is skipped when ctest has not named that
    // tree.
    if (!std::getenv("QX_SOURCE_DIR"))
        GTEST_SKIP() << "QX_SOURCE_DIR not set (run through ctest)";
    TempDir t;
    std::string bin = t.file("build/bin");
    fs::create_directories(bin);
    // Empty files under each outside library's name are enough for the check's presence test.
    for (const char* lib : qx::kOutsideLibraries)
        t.write(std::string("build/bin/") + lib, "");
    // The XDG variables move the config and data folders into the temporary folder, and
    // QX_PROGRAM_DIR makes build/bin the program folder.
    ScopedEnv xdg("XDG_CONFIG_HOME", t.file("config"));
    ScopedEnv data("XDG_DATA_HOME", t.file("share"));
    ScopedEnv program("QX_PROGRAM_DIR", bin);
    ASSERT_EQ(run_install(t.file("build")), 0);

    qx::reset_installation();
    plat::scripted_message_boxes().reset();
    plat::set_command_line(std::vector<std::string>{});
    // After the script has run, a fresh check must pass with no box.
    ASSERT_TRUE(qx::Check_Installation());
    EXPECT_TRUE(plat::scripted_message_boxes().calls().empty());
    // The default data root is quillex under XDG_DATA_HOME.
    EXPECT_EQ(qx::installation().Data_Root, t.file("share/quillex"));
    EXPECT_TRUE(fs::exists(bin + "/TechPref.ini"));

    // A second run adds only what went missing and leaves changed files alone.
    ASSERT_TRUE(plat::write_profile_string(qx::installation().UserPref_Ini, "notepad.exe", "ActivateLinking", "1"));
    std::string user_pref = read_file(qx::installation().UserPref_Ini);
    std::string main_ini = read_file(t.file("config/quillex/Quillex.ini"));
    // Temp is removed so the second run has something to add back.
    fs::remove_all(qx::installation().Temp_Folder);
    ASSERT_EQ(run_install(t.file("build")), 0);
    EXPECT_TRUE(fs::is_directory(qx::installation().Temp_Folder));
    EXPECT_EQ(read_file(qx::installation().UserPref_Ini), user_pref);
    EXPECT_EQ(read_file(t.file("config/quillex/Quillex.ini")), main_ini);
}

TEST(InstallScript, FollowsTheDataRootTheMainSettingsFileNames)
{
    if (!std::getenv("QX_SOURCE_DIR"))
        GTEST_SKIP() << "QX_SOURCE_DIR not set (run through ctest)";
    TempDir t;
    fs::create_directories(t.file("build/bin"));
    // The main settings file is written beforehand in another style: lowercase section and key,
    // spaces around "=", and a quoted path with a backslash.
    t.write("config/quillex/Quillex.ini", "[directories]\r\nprogram directory = \"" + t.str() + "\\Mine\"\r\n");
    ScopedEnv xdg("XDG_CONFIG_HOME", t.file("config"));
    ScopedEnv data("XDG_DATA_HOME", t.file("share"));
    ASSERT_EQ(run_install(t.file("build")), 0);
    // The script lays out the data root at the path that Program Directory names, so nothing
    // appears in the default place.
    EXPECT_TRUE(fs::exists(t.file("Mine/Settings/Reporter.ini")));
    EXPECT_FALSE(fs::exists(t.file("share/quillex")));
}

// A settings file whose data root is gone gets a fresh one at the same place, and the person is told on standard
// error: what was there does not come back. A first installation lays out its data root without a warning.
TEST(InstallScript, AMissingDataRootIsLaidOutAfreshAndSaidOnStandardError)
{
    const char* source = std::getenv("QX_SOURCE_DIR");
    if (!source)
        GTEST_SKIP() << "QX_SOURCE_DIR not set (run through ctest)";
    TempDir t;
    fs::create_directories(t.file("build/bin"));
    ScopedEnv xdg("XDG_CONFIG_HOME", t.file("config"));
    ScopedEnv data("XDG_DATA_HOME", t.file("share"));
    // Runs the script with bash directly, drops standard output and returns what it wrote to
    // standard error.
    const auto run = [&] {
        const std::string command = "bash '" + std::string(source) + "/scripts/install.sh' '" + t.file("build") +
                                    "' >/dev/null 2>'" + t.file("said.txt") + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        return read_file(t.file("said.txt"));
    };
    // An empty standard error on the first run shows that no warning was given.
    EXPECT_EQ(run(), "") << "a first installation has nothing to warn of";
    const std::string root = t.file("share/quillex");
    ASSERT_TRUE(fs::exists(root + "/Settings/UserPref.ini"));

    // The data root is removed while the main settings file still names it.
    fs::remove_all(root);
    const std::string said = run();
    EXPECT_TRUE(fs::exists(root + "/Settings/UserPref.ini"));
    EXPECT_NE(said.find("install: the data root " + root + " that " + t.file("config/quillex/Quillex.ini") +
                        " names in \"Program Directory\" is missing;"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("laying it out afresh"), std::string::npos) << said;
}

}  // namespace
