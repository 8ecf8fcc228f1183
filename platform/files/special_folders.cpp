/*
 * Finds the user's home, documents and program folders from environment values, the user database
 * and the desktop's user-dirs.dirs file. documents_folder tries the folder the desktop names, then
 * Documents under home, then home itself, checking that each exists and trimming trailing slashes
 * first.
 */
#include "platform/files/special_folders.h"

#include "platform/files/files.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <vector>

namespace plat {
namespace {

std::string configuration_home()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // XDG_CONFIG_HOME counts only when it is absolute; an empty or relative value falls back to
    // ~/.config.
    if (xdg && *xdg == '/')
        return xdg;
    return home_folder() + "/.config";
}

// The value of XDG_DOCUMENTS_DIR in user-dirs.dirs: a quoted path, "$HOME/..." or absolute.
std::string desktop_documents_folder()
{
    const auto text = read_whole_file(configuration_home() + "/user-dirs.dirs");
    if (!text)
        return {};
    std::istringstream lines(*text);
    std::string line;
    const std::string key = "XDG_DOCUMENTS_DIR=";
    while (std::getline(lines, line)) {
        // Only lines that begin with the key count, and the first such line decides, even when its
        // value is then rejected.
        if (line.compare(0, key.size(), key) != 0)
            continue;
        std::string value = line.substr(key.size());
        // Trailing carriage returns and spaces go before the quotes are checked, so a line ending
        // in "\r" still loses its quotes.
        while (!value.empty() && (value.back() == '\r' || value.back() == ' '))
            value.pop_back();
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // Example: "$HOME/Docs" with home "/home/a" becomes "/home/a/Docs".
        if (value.compare(0, 5, "$HOME") == 0)
            value = home_folder() + value.substr(5);
        // An empty or relative value gives "", which documents_folder takes as no desktop folder.
        if (value.empty() || value.front() != '/')
            return {};
        return value;
    }
    return {};
}

std::string without_trailing_slash(std::string path)
{
    // A lone "/" is kept: "///" becomes "/".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

}  // namespace

std::string home_folder()
{
    const char* home = std::getenv("HOME");
    if (home && *home)
        return home;
    // A fixed 16384-byte buffer: when the entry does not fit, getpwuid_r fails and "/nonexistent"
    // is answered.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        *found->pw_dir)
        return found->pw_dir;
    return "/nonexistent";
}

std::string program_files_folder() { return "/usr/bin"; }

std::string documents_folder()
{
    const std::string desktop = without_trailing_slash(desktop_documents_folder());
    if (!desktop.empty() && folder_exists(desktop))
        return desktop;
    const std::string home = without_trailing_slash(home_folder());
    if (folder_exists(home + "/Documents"))
        return home + "/Documents";
    return home;
}

}  // namespace plat
