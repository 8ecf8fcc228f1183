#pragma once
// Installation and configuration: which configuration a program runs with and where every folder and settings
// file of the installation lies.
//
// Contract:
// - `installation()` holds the paths; all are empty until a check has run, and fixed afterwards. Other units read
//   them (`qx::installation().Glossary_Folder`); only this unit and tests write them (`reset_installation()`).
//   Every path is cut at 260 characters; paths are built with '/', and a '\' in a value from the command line or
//   from the main settings file is taken as a separator.
// - `Check_Installation` (quillex) returns true when the program can run; on success it writes QXCONFIG (the
//   configuration as typed, or "Quillex.ini") and [User Folders] of the main settings file.
// - `Check_Configuration` (Importer, Reporter) fixes the same paths from QXCONFIG and writes nothing.
// - Every failed configuration shows one box (caption "Invalid installation: ", "Invalid ini configuration: " or
//   "Invalid settings configuration: ") through the message-box service; its text (`Format_Config_Error`, one
//   line) says what is wrong with the full path of the file or folder, what to do about it (run
//   scripts/install.sh, or correct the named line or /config= value), and ends in "(Error <code> for config
//   <name>)". Missing outside libraries give no box: `Installation_Failure_Told` is false after such a failure,
//   and `Missing_Outside_Library` names the first one missing, for the program's own box.
// - A configuration is either a main settings file (a name holding ".ini"; a bare name lives in the Windows
//   folder) or a folder ending in "/settings" (or "\settings"): then the main settings file is "Quillex.ini" in
//   it and the user folder is the folder above. ".ini" and "settings" are found without regard to case.
#include "platform/text/screen_text.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace qx {

struct InstallPaths {
    std::string Program_Folder;
    std::string Data_Root;
    std::string User_Folder;
    std::string Glossary_Folder;
    std::string Log_Folder;
    std::string Report_Folder;
    std::string Settings_Folder;
    std::string Temp_Folder;
    std::string Text_Folder;
    std::string Main_Ini;
    std::string TechPref_Ini;
    std::string UserPref_Ini;
    std::string Stats_Ini;
    std::string LineReports_Ini;
    std::string Reporter_Ini;
    std::string Backup_Ini;
};

InstallPaths& installation();
void reset_installation();

constexpr size_t kMaxPath = 260;
constexpr const char* kDefaultMainIni = "Quillex.ini";
constexpr const char* kConfigSwitch = "/config";
constexpr const char* kConfigValueName = "QXCONFIG";
// The outside libraries that must lie in the program folder, in the order they are checked.
constexpr std::array<const char*, 4> kOutsideLibraries = {"dtbl32.so", "Wndwatch.so", "Keywatch.so",
                                                          "Penwatch.so"};

// Configuration error codes (0 = none).
enum ConfigError : int {
    kNoProgramDirectory = 1001,
    kBadSettingsFolder = 1002,
    kDataRootMissing = 2000,
    kUserFolderMissing = 2010,
    kGlossaryFolderMissing = 2020,
    kLogFolderMissing = 2030,
    kReportFolderMissing = 2040,
    kSettingsFolderMissing = 2050,
    kTempFolderMissing = 2060,
    kTextFolderMissing = 2070,
    kMainIniMissing = 3000,
    kTechPrefMissing = 3010,
    kUserPrefMissing = 3020,
    kStatsMissing = 3030,
    kLineReportsMissing = 3040,
    kReporterIniMissing = 3050,
};

bool Check_Installation();
bool Check_Configuration();
// Whether the last failed check said why in a box of its own.
bool Installation_Failure_Told();
// The full path of the first outside library missing from the program folder; empty when all are there.
std::string Missing_Outside_Library();

std::string Read_User_Environment_Value(const std::string& name);
bool Write_User_Environment_Value(const std::string& name, const std::string& value);

// The switch given as "<switch>=<value>" in one argument (the shell has taken the double quotes off; a value
// still in double quotes loses them). The switch matches in any case; the value keeps the case it was typed in.
// False when the switch is missing, has no "=", or its value is empty, unterminated or 260 characters or more.
bool Find_Command_Line_Value(const std::string& switch_name, std::string& value);
bool Find_Command_Line_Value(const std::vector<std::string>& args, const std::string& switch_name,
                             std::string& value);

bool Check_Config_Parameter(const std::string& value);
bool Check_Ini_Configuration(const std::string& name);
bool Check_Settings_Configuration(const std::string& folder);
// `user_folder` empty: the user folder is the data root.
int Setup_Config_Paths(const std::string& main_file, const std::string& user_folder);
int Verify_Config_Folders();
plat::ScreenText Format_Config_Error(int code, const std::string& name);

bool Write_User_Folders();
bool Write_User_Folder_Key(const std::string& key, const std::string& value);

void Set_Program_Folder();
bool Outside_Dlls_Present();
void Copy_Path(std::string& destination, std::string_view source);
void Append_Path(std::string& destination, std::string_view text);

}  // namespace qx
