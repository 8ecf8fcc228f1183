/*
 * Works out where the installation keeps its settings and data. The main settings file or settings
 * folder is chosen by the /config= switch or the stored user environment value, and the data
 * folders and settings files are derived from the data root that file names. All paths live in the
 * one InstallPaths that installation() returns. Setup_Config_Paths fills them,
 * Verify_Config_Folders checks them on disk, and the Check_ functions run both and show one box
 * when something fails. Check_Installation then records the chosen configuration and user folders
 * for the other programs, and Check_Configuration reads that record back.
 */
#include "core/install/environment.h"

#include "platform/dialogs/message_box.h"
#include "platform/files/files.h"
#include "platform/settings/profile.h"
#include "platform/settings/user_environment.h"

namespace qx {

namespace {

char ascii_lower(char c)
{
    // Only ASCII letters change: 'A' (65) plus 32 gives 'a' (97), and UTF-8 bytes above 0x7F pass
    // through unchanged.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

std::string ascii_lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = ascii_lower(c);
    return out;
}

bool same_text_any_case(std::string_view a, std::string_view b)
{
    return ascii_lower(a) == ascii_lower(b);
}

// Where "/settings" (either separator, any case) first occurs in a configuration value, or npos.
size_t find_settings_part(const std::string& value)
{
    return ascii_lower(plat::to_native_path(value)).find("/settings");
}

bool& failure_told()
{
    static bool told = false;
    return told;
}

void config_box(int code, const std::string& name, const char* kind)
{
    // The flag is set before the box is shown, so Installation_Failure_Told answers true from then
    // on, until reset_installation or Check_Installation clears it.
    failure_told() = true;
    plat::message_box(0, Format_Config_Error(code, name), std::string("Invalid ") + kind, plat::MB_OK);
}

// The main settings file a configuration names, as a full path.
std::string full_main_ini(const std::string& name)
{
    // A settings folder given without ".ini" stands for the default main file inside it; for
    // example "/home/u/Settings" becomes "/home/u/Settings/" plus kDefaultMainIni. Any other name
    // goes through profile_path.
    if (find_settings_part(name) != std::string::npos && ascii_lower(name).find(".ini") == std::string::npos)
        return plat::to_native_path(name) + "/" + kDefaultMainIni;
    return plat::profile_path(plat::to_native_path(name));
}

constexpr const char* kRunInstall = "Run scripts/install.sh to lay it out again (it only adds what is missing)";

const char* ini_kind(const std::string& name)
{
    // The default file name, compared without ASCII case, is told as an installation problem; any
    // other name is told as a chosen ini configuration.
    return same_text_any_case(name, kDefaultMainIni) ? "installation: " : "ini configuration: ";
}

}  // namespace

InstallPaths& installation()
{
    static InstallPaths paths;
    return paths;
}

void reset_installation()
{
    // Gives tests a fresh start: every path is empty and the told flag is cleared.
    installation() = InstallPaths{};
    failure_told() = false;
}

void Copy_Path(std::string& destination, std::string_view source)
{
    // Longer sources are cut at kMaxPath characters, so every stored path stays within kMaxPath.
    destination.assign(source.substr(0, kMaxPath));
}

void Append_Path(std::string& destination, std::string_view text)
{
    // Only what fits below kMaxPath is appended: with a destination kMaxPath - 3 long, "/Log" adds
    // "/Lo", and a destination already at the limit gets nothing.
    if (destination.size() < kMaxPath)
        destination.append(text.substr(0, kMaxPath - destination.size()));
}

// Each text says what is wrong with the full path, then what to do, on one line (the Importer writes it into its
// one line on standard error); the code ends it for whoever answers a question about it.
plat::ScreenText Format_Config_Error(int code, const std::string& name)
{
    const auto& p = installation();
    const std::string ini = full_main_ini(name);
    const auto q = [](const std::string& path) { return "\"" + plat::shown_name(path) + "\""; };
    plat::ScreenText text;
    switch (code) {
    case kNoProgramDirectory:
        if (!plat::file_exists(ini))
            text = "The settings file " + q(ini) +
                   " does not exist. Run scripts/install.sh to lay out a fresh installation";
        else
            text = "The settings file " + q(ini) + " names no data root: its [Directories] section lacks the line " +
                   "\"Program Directory=\" followed by the data root's full path. Add that line, or run " +
                   "scripts/install.sh after moving the file aside to lay out a fresh installation";
        break;
    case kBadSettingsFolder:
        text = "The settings folder " + q(name) + " does not end in \"settings\": a settings configuration is a " +
               "folder named settings that holds Quillex.ini, with the data folders beside it. Correct the " +
               "/config= value";
        break;
    case kDataRootMissing:
        text = "The data root " + q(p.Data_Root) + " that " + q(ini) + " names in its line \"Program Directory=\" " +
               "does not exist. Run scripts/install.sh to lay it out afresh, or correct that line if the data " +
               "root has moved";
        break;
    case kUserFolderMissing:
        text = "The user folder " + q(p.User_Folder) + " above the settings folder does not exist. Correct the " +
               "/config= value";
        break;
    case kGlossaryFolderMissing:
    case kLogFolderMissing:
    case kReportFolderMissing:
    case kSettingsFolderMissing:
    case kTempFolderMissing:
    case kTextFolderMissing: {
        const std::string* folders[] = {&p.Glossary_Folder, &p.Log_Folder,  &p.Report_Folder,
                                        &p.Settings_Folder, &p.Temp_Folder, &p.Text_Folder};
        // The index relies on the six folder codes being ten apart, in the order of this array;
        // kGlossaryFolderMissing + 30 picks Settings_Folder.
        text = "The folder " + q(*folders[(code - kGlossaryFolderMissing) / 10]) + " of the data root is missing. " +
               kRunInstall;
        break;
    }
    case kMainIniMissing:
        text = "The settings file " + q(ini) + " does not exist. Correct the /config= value, or leave it out to " +
               "start with " + kDefaultMainIni;
        break;
    case kTechPrefMissing:
    case kUserPrefMissing:
    case kStatsMissing:
    case kLineReportsMissing:
    case kReporterIniMissing: {
        const std::string* files[] = {&p.TechPref_Ini, &p.UserPref_Ini, &p.Stats_Ini, &p.LineReports_Ini,
                                      &p.Reporter_Ini};
        // The file codes follow the same rule, ten apart in array order: kTechPrefMissing + 20
        // picks Stats_Ini.
        text = "The settings file " + q(*files[(code - kTechPrefMissing) / 10]) + " is missing. " + kRunInstall;
        break;
    }
    default:
        // An unknown code gets only its number and the name, without the closing sentence the
        // known codes get.
        return "Error " + std::to_string(code) + " for config " + plat::shown_name(name);
    }
    return text + ". (Error " + std::to_string(code) + " for config " + plat::shown_name(name) + ")";
}

bool Installation_Failure_Told() { return failure_told(); }

std::string Missing_Outside_Library()
{
    // Libraries are checked in kOutsideLibraries order and the first missing one is answered; an
    // empty answer means all are present.
    for (const char* lib : kOutsideLibraries)
        if (!plat::file_exists(installation().Program_Folder + "/" + lib))
            return installation().Program_Folder + "/" + lib;
    return {};
}

std::string Read_User_Environment_Value(const std::string& name)
{
    return plat::read_user_environment_value(name);
}

bool Write_User_Environment_Value(const std::string& name, const std::string& value)
{
    return plat::write_user_environment_value(name, value);
}

bool Find_Command_Line_Value(const std::string& switch_name, std::string& value)
{
    return Find_Command_Line_Value(plat::command_line_args(), switch_name, value);
}

bool Find_Command_Line_Value(const std::vector<std::string>& args, const std::string& switch_name,
                             std::string& value)
{
    // The switch and its "=" are matched without ASCII case, and the first matching argument
    // decides; a later duplicate is never looked at.
    const std::string prefix = ascii_lower(switch_name) + "=";
    for (const auto& arg : args) {
        if (arg.size() < prefix.size() || ascii_lower(arg.substr(0, prefix.size())) != prefix)
            continue;
        std::string found = arg.substr(prefix.size());
        // A quoted value must end in a quote: "\"abc" answers false at once, without trying later
        // arguments. Otherwise the quotes are stripped, so "\"a b\"" gives "a b".
        if (!found.empty() && found.front() == '"') {
            if (found.size() < 2 || found.back() != '"')
                return false;
            found = found.substr(1, found.size() - 2);
        }
        // An empty value, such as "/config=" or "/config=\"\"", and a value of kMaxPath bytes or
        // more are refused. value is left as it was on every false answer.
        if (found.empty() || found.size() >= kMaxPath)
            return false;
        value = found;
        return true;
    }
    return false;
}

void Set_Program_Folder()
{
    Copy_Path(installation().Program_Folder, plat::program_folder());
}

bool Outside_Dlls_Present()
{
    return Missing_Outside_Library().empty();
}

int Setup_Config_Paths(const std::string& main_file, const std::string& user_folder)
{
    auto& p = installation();
    // The default name is not tested here. If it is missing, the error comes as
    // kNoProgramDirectory, and the text for that code checks whether the file exists.
    if (!same_text_any_case(main_file, kDefaultMainIni) && !plat::file_exists(plat::profile_path(main_file)))
        return kMainIniMissing;
    Copy_Path(p.Main_Ini, plat::to_native_path(main_file));
    std::string root = plat::get_profile_string(p.Main_Ini, "Directories", "Program Directory", "###", kMaxPath + 1);
    // "###" is the default that the read answers with when the key is missing.
    if (root == "###")
        return kNoProgramDirectory;
    Copy_Path(p.Data_Root, plat::to_native_path(root));
    // With no user folder given, the data folders lie under the data root itself; a settings
    // configuration passes the part above its settings folder instead.
    Copy_Path(p.User_Folder, user_folder.empty() ? p.Data_Root : plat::to_native_path(user_folder));
    const std::pair<std::string*, const char*> folders[] = {
        {&p.Glossary_Folder, "/Glossary"}, {&p.Log_Folder, "/Log"},   {&p.Report_Folder, "/Report"},
        {&p.Settings_Folder, "/Settings"}, {&p.Temp_Folder, "/Temp"}, {&p.Text_Folder, "/Text"},
    };
    // Each folder is User_Folder plus its name, cut at kMaxPath: "/d" gives "/d/Glossary".
    for (const auto& [path, name] : folders) {
        Copy_Path(*path, p.User_Folder);
        Append_Path(*path, name);
    }
    // These files lie in Settings_Folder, so the loop above must fill it first. TechPref_Ini is
    // not in this list: the Check_ functions set it from the program folder.
    const std::pair<std::string*, const char*> files[] = {
        {&p.UserPref_Ini, "/UserPref.ini"},       {&p.Stats_Ini, "/Stats.ini"},
        {&p.LineReports_Ini, "/LineReports.ini"}, {&p.Reporter_Ini, "/Reporter.ini"},
        {&p.Backup_Ini, "/Backup.ini"},
    };
    for (const auto& [path, name] : files) {
        Copy_Path(*path, p.Settings_Folder);
        Append_Path(*path, name);
    }
    return 0;
}

int Verify_Config_Folders()
{
    const auto& p = installation();
    const std::pair<const std::string*, int> folders[] = {
        {&p.Data_Root, kDataRootMissing},           {&p.User_Folder, kUserFolderMissing},
        {&p.Glossary_Folder, kGlossaryFolderMissing}, {&p.Log_Folder, kLogFolderMissing},
        {&p.Report_Folder, kReportFolderMissing},   {&p.Settings_Folder, kSettingsFolderMissing},
        {&p.Temp_Folder, kTempFolderMissing},       {&p.Text_Folder, kTextFolderMissing},
    };
    // The first missing folder in this order decides the code, so one check reports only one
    // problem.
    for (const auto& [path, code] : folders)
        if (!plat::folder_exists(*path))
            return code;
    const std::pair<const std::string*, int> files[] = {
        {&p.TechPref_Ini, kTechPrefMissing},       {&p.UserPref_Ini, kUserPrefMissing},
        {&p.Stats_Ini, kStatsMissing},             {&p.LineReports_Ini, kLineReportsMissing},
        {&p.Reporter_Ini, kReporterIniMissing},
    };
    // Backup.ini is not among the files that must exist.
    for (const auto& [path, code] : files)
        if (!plat::file_exists(*path))
            return code;
    return 0;
}

bool Check_Ini_Configuration(const std::string& name)
{
    const char* kind = ini_kind(name);
    int code = Setup_Config_Paths(name, "");
    if (code == 0)
        code = Verify_Config_Folders();
    if (code != 0) {
        config_box(code, name, kind);
        return false;
    }
    return true;
}

bool Check_Settings_Configuration(const std::string& folder)
{
    const char* kind = "settings configuration: ";
    std::string native = plat::to_native_path(folder);
    // The first "/settings" must also be the end of the value. "/home/u/Settings" gives at = 7 and
    // the user folder "/home/u", while "/a/settings2/settings" fails because the first match is
    // not the end.
    size_t at = find_settings_part(folder);
    if (at == std::string::npos || !same_text_any_case(native.substr(at), "/settings")) {
        config_box(kBadSettingsFolder, folder, kind);
        return false;
    }
    int code = Setup_Config_Paths(native + "/" + kDefaultMainIni, native.substr(0, at));
    if (code == 0)
        code = Verify_Config_Folders();
    if (code != 0) {
        config_box(code, folder, kind);
        return false;
    }
    return true;
}

bool Check_Config_Parameter(const std::string& value)
{
    // ".ini" anywhere in the value, in any case, makes it an ini configuration, even when it also
    // names a settings folder.
    if (ascii_lower(value).find(".ini") != std::string::npos)
        return Check_Ini_Configuration(value);
    if (find_settings_part(value) != std::string::npos)
        return Check_Settings_Configuration(value);
    // This box does not go through config_box, so the told flag stays false.
    plat::message_box(0, value, "Invalid configuration parameter", plat::MB_OK);
    return false;
}

bool Write_User_Folder_Key(const std::string& key, const std::string& value)
{
    return plat::write_profile_string(installation().Main_Ini, "User Folders", key, value);
}

bool Write_User_Folders()
{
    const auto& p = installation();
    const std::pair<const char*, const std::string*> keys[] = {
        {"Folder User", &p.User_Folder}, {"Folder Glossary", &p.Glossary_Folder},
        {"Folder Log", &p.Log_Folder},   {"Folder Report", &p.Report_Folder},
        {"Folder Temp", &p.Temp_Folder}, {"Folder Text", &p.Text_Folder},
    };
    bool ok = true;
    for (const auto& [key, value] : keys)
        ok = Write_User_Folder_Key(key, *value) && ok;
    return ok;
}

bool Check_Installation()
{
    auto& p = installation();
    // The flag is cleared first, so it reflects only this check.
    failure_told() = false;
    Set_Program_Folder();
    // A missing library answers false with no box shown and the told flag left false.
    if (!Outside_Dlls_Present())
        return false;
    Copy_Path(p.TechPref_Ini, p.Program_Folder);
    Append_Path(p.TechPref_Ini, "/TechPref.ini");
    std::string config;
    bool ok = false;
    if (Find_Command_Line_Value(kConfigSwitch, config))
        ok = Check_Config_Parameter(config);
    if (!ok) {
        // config is replaced so that the stored value names the configuration actually in use.
        config = kDefaultMainIni;
        ok = Check_Ini_Configuration(config);
    }
    if (!ok)
        return false;
    // Neither write stops the program: an unwritable store only loses the note for the other programs.
    Write_User_Environment_Value(kConfigValueName, config);
    Write_User_Folders();
    return true;
}

bool Check_Configuration()
{
    auto& p = installation();
    Set_Program_Folder();
    Copy_Path(p.TechPref_Ini, p.Program_Folder);
    Append_Path(p.TechPref_Ini, "/TechPref.ini");
    std::string config = Read_User_Environment_Value(kConfigValueName);
    // A stored value that fails shows its box before the default is tried. This path neither
    // clears the told flag nor checks the libraries.
    if (!config.empty() && Check_Config_Parameter(config))
        return true;
    return Check_Ini_Configuration(kDefaultMainIni);
}

}  // namespace qx
