#include "support/temp_installation.h"

#include <fstream>

namespace qxtest {

namespace {

void write_bytes(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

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
        std::filesystem::remove(link);
        std::filesystem::create_symlink(folder + "/" + lib, link);
    }
}

TempInstallation::TempInstallation()
{
    for (const char* lib : {"dtbl32.so", "Wndwatch.so", "Keywatch.so", "Penwatch.so"})
        write_bytes(program_folder() + "/" + lib, "");
    write_bytes(program_folder() + "/TechPref.ini", "");
    make_user_folder(data_root());
    write_bytes(main_ini(), "[Directories]\r\nProgram Directory=" + data_root() + "\r\n");
    xdg_ = std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", dir_.file("config"));
    program_dir_ = std::make_unique<ScopedEnv>("QX_PROGRAM_DIR", program_folder());
}

}  // namespace qxtest
