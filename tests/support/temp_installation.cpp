/*
 * Lays out a complete scratch installation and runs the install script. The constructor creates
 * the empty library files and TechPref.ini in the program folder, links the built Reporter browser
 * if it exists, lays out the data root and writes the main settings file. Only then does it set
 * the environment overrides. dir_ is declared before the overrides, so on destruction the
 * variables are restored before the folder is removed.
 */
#include "support/temp_installation.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace qxtest {

namespace {

void write_bytes(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

int run_install_script(const std::string& build_dir)
{
    const char* source = std::getenv("QX_SOURCE_DIR");
    if (!source)
        return -1;
    std::string script = std::string(source) + "/scripts/install.sh";
    std::string bash = "bash";
    std::string build = build_dir;
    // posix_spawnp takes a null-ended array of mutable char*, backed here by local strings that
    // outlive the wait.
    std::vector<char*> argv = {bash.data(), script.data(), build.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "bash", nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal yields -1, the same value as one that could not start.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void TempInstallation::make_user_folder(const std::string& folder)
{
    for (const char* sub : {"Glossary", "Log", "Report", "Settings", "Temp", "Text"})
        std::filesystem::create_directories(folder + "/" + sub);
    for (const char* ini : {"UserPref.ini", "Stats.ini", "LineReports.ini", "Reporter.ini"})
        write_bytes(folder + "/Settings/" + ini, "");
}

void TempInstallation::use_built_libraries(const std::string& folder) const
{
    for (const char* lib : {"dtbl32.so", "Wndwatch.so", "Keywatch.so", "Penwatch.so"}) {
        const std::string link = program_folder() + "/" + lib;
        // create_symlink fails on an existing name, and the constructor left an empty file at each
        // of these names.
        std::filesystem::remove(link);
        std::filesystem::create_symlink(folder + "/" + lib, link);
    }
}

TempInstallation::TempInstallation(const std::string& suffix) : dir_(suffix)
{
    for (const char* lib : {"dtbl32.so", "Wndwatch.so", "Keywatch.so", "Penwatch.so"})
        write_bytes(program_folder() + "/" + lib, "");
    write_bytes(program_folder() + "/TechPref.ini", "");
    // The Reporter's preview loads its browser from the program folder.
    const std::string browser = std::string(QX_TEST_PROGRAM_DIR) + "/ReporterBrowser.so";
    if (std::filesystem::exists(browser))
        std::filesystem::create_symlink(browser, program_folder() + "/ReporterBrowser.so");
    make_user_folder(data_root());
    // The main settings file uses CRLF line ends and gives the data root as the Program Directory.
    write_bytes(main_ini(), "[Directories]\r\nProgram Directory=" + data_root() + "\r\n");
    xdg_ = std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", dir_.file("config"));
    program_dir_ = std::make_unique<ScopedEnv>("QX_PROGRAM_DIR", program_folder());
}

}  // namespace qxtest
