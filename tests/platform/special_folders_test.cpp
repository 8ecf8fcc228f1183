/*
 * Checks that documents_folder uses the documents entry of user-dirs.dirs below XDG_CONFIG_HOME
 * when that folder exists. Otherwise it falls back to Documents below HOME, then to HOME itself.
 * Each case builds a fresh home, creates the listed folders, writes the config file when given and
 * sets both variables before asking.
 */
#include "platform/files/special_folders.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(SpecialFolders, DocumentsFolderFallsBackFromTheDesktopsNameToDocumentsToHome)
{
    struct Case {
        const char* user_dirs;  // nullptr: no user-dirs.dirs
        const char* folders;    // created below home, ';' separated
        const char* expected;   // below home ("" = home)
    };
    // The documents entry wins over the desktop entry, and a trailing slash is accepted. An entry
    // that names a missing folder or a relative path falls back to Documents.
    const Case cases[] = {
        {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n", "Papers;Documents", "/Papers"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/Papers/\"\n", "Papers", "/Papers"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n", "Documents", "/Documents"},
        {"XDG_DOCUMENTS_DIR=\"relative/path\"\n", "Documents", "/Documents"},
        {nullptr, "Documents", "/Documents"},
        {nullptr, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user_dirs ? c.user_dirs : "(none)");
        qxtest::TempDir dir;
        const std::string home = dir.str() + "/home";
        std::filesystem::create_directories(home);
        std::string folders = c.folders;
        // An empty list creates nothing, because the loop does not run.
        for (size_t start = 0; start < folders.size();) {
            size_t end = folders.find(';', start);
            if (end == std::string::npos)
                end = folders.size();
            std::filesystem::create_directories(home + "/" + folders.substr(start, end - start));
            start = end + 1;
        }
        if (c.user_dirs)
            dir.write("config/user-dirs.dirs", c.user_dirs);
        qxtest::ScopedEnv home_env("HOME", home);
        qxtest::ScopedEnv config_env("XDG_CONFIG_HOME", dir.str() + "/config");
        EXPECT_EQ(plat::documents_folder(), home + c.expected);
    }
    EXPECT_EQ(plat::program_files_folder(), "/usr/bin");
}

}  // namespace
