/*
 * Tests the installation check. Check_Installation fills installation() with the program folder,
 * data root, user folder and settings files. When a piece is missing it shows one single-line box
 * with the full path and an error code, then fails. A /config= value may choose another settings
 * folder or .ini file; if that value is bad, its own box appears and the check falls back to the
 * default Quillex.ini. On success QXCONFIG in the user environment records the configuration used,
 * and it stays empty on failure. Check_Configuration follows QXCONFIG instead and writes nothing.
 */
#include "core/install/environment.h"
#include "platform/dialogs/message_box.h"
#include "platform/files/files.h"
#include "platform/settings/profile.h"
#include "platform/settings/user_environment.h"
#include "support/temp_installation.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using qxtest::read_file;
using qxtest::TempInstallation;

struct InstallationTest : ::testing::Test {
    // inst lays out an installation that passes the check, so each test breaks only the piece it
    // is about.
    TempInstallation inst;
    // Message boxes are scripted and recorded rather than shown. Clearing them and the command
    // line before and after each test keeps one test's boxes or /config= from reaching the next.
    void SetUp() override
    {
        qx::reset_installation();
        plat::scripted_message_boxes().reset();
        plat::set_command_line(std::vector<std::string>{});
    }
    void TearDown() override
    {
        plat::scripted_message_boxes().reset();
        plat::set_command_line(std::vector<std::string>{});
    }
    const std::vector<plat::MessageBoxCall>& boxes() { return plat::scripted_message_boxes().calls(); }
    std::string qxconfig() { return plat::read_user_environment_value("QXCONFIG"); }
};

TEST_F(InstallationTest, FreshInstallationPassesAndFixesEveryPath)
{
    ASSERT_TRUE(qx::Check_Installation());
    EXPECT_TRUE(boxes().empty());
    const auto& p = qx::installation();
    const std::string root = inst.data_root();
    EXPECT_EQ(p.Program_Folder, inst.program_folder());
    EXPECT_EQ(p.Data_Root, root);
    EXPECT_EQ(p.User_Folder, root);
    EXPECT_EQ(p.Glossary_Folder, root + "/Glossary");
    EXPECT_EQ(p.Log_Folder, root + "/Log");
    EXPECT_EQ(p.Report_Folder, root + "/Report");
    EXPECT_EQ(p.Settings_Folder, root + "/Settings");
    EXPECT_EQ(p.Temp_Folder, root + "/Temp");
    EXPECT_EQ(p.Text_Folder, root + "/Text");
    // Main_Ini keeps the bare name, while the folders and the other settings files get full paths.
    EXPECT_EQ(p.Main_Ini, "Quillex.ini");  // a bare name stays bare
    EXPECT_EQ(p.TechPref_Ini, inst.program_folder() + "/TechPref.ini");
    EXPECT_EQ(p.UserPref_Ini, root + "/Settings/UserPref.ini");
    EXPECT_EQ(p.Stats_Ini, root + "/Settings/Stats.ini");
    EXPECT_EQ(p.LineReports_Ini, root + "/Settings/LineReports.ini");
    EXPECT_EQ(p.Reporter_Ini, root + "/Settings/Reporter.ini");
    EXPECT_EQ(p.Backup_Ini, root + "/Settings/Backup.ini");

    // With no /config= the default is noted in QXCONFIG by its bare name.
    EXPECT_EQ(qxconfig(), "Quillex.ini");
    const std::pair<const char*, std::string> user_folders[] = {
        {"Folder User", root},          {"Folder Glossary", root + "/Glossary"},
        {"Folder Log", root + "/Log"},  {"Folder Report", root + "/Report"},
        {"Folder Temp", root + "/Temp"}, {"Folder Text", root + "/Text"},
    };
    // Each user folder is written to the main settings file under User Folders; "###" is the
    // fallback, so a missing key shows up as a mismatch.
    for (const auto& [key, value] : user_folders)
        EXPECT_EQ(plat::get_profile_string("Quillex.ini", "User Folders", key, "###"), value) << key;
    // The settings folder is not among the keys written.
    EXPECT_EQ(plat::get_profile_string("Quillex.ini", "User Folders", "Folder Settings", "###"), "###");
}

// One way to break an installation, and the box it should bring.
struct BrokenCase {
    const char* what;
    const char* remove;  // below the installation's folder ("" = the main settings file's key)
    int code;
    const char* named;   // the full path the box names, below the installation's folder
    const char* todo;    // what the box tells the person to do
};

TEST_F(InstallationTest, EachMissingPieceGivesItsCodeAndBox)
{
    const BrokenCase cases[] = {
        {"no Program Directory", "", 1001, "config/quillex/Quillex.ini", "lacks the line \"Program Directory=\""},
        {"data root", "data", 2000, "data", "Run scripts/install.sh to lay it out afresh"},
        {"Glossary", "data/Glossary", 2020, "data/Glossary", "Run scripts/install.sh"},
        {"Log", "data/Log", 2030, "data/Log", "Run scripts/install.sh"},
        {"Report", "data/Report", 2040, "data/Report", "Run scripts/install.sh"},
        {"Settings", "data/Settings", 2050, "data/Settings", "Run scripts/install.sh"},
        {"Temp", "data/Temp", 2060, "data/Temp", "Run scripts/install.sh"},
        {"Text", "data/Text", 2070, "data/Text", "Run scripts/install.sh"},
        {"TechPref.ini", "program/TechPref.ini", 3010, "program/TechPref.ini", "Run scripts/install.sh"},
        {"UserPref.ini", "data/Settings/UserPref.ini", 3020, "data/Settings/UserPref.ini", "Run scripts/install.sh"},
        {"Stats.ini", "data/Settings/Stats.ini", 3030, "data/Settings/Stats.ini", "Run scripts/install.sh"},
        {"LineReports.ini", "data/Settings/LineReports.ini", 3040, "data/Settings/LineReports.ini", "Run scripts/install.sh"},
        {"Reporter.ini", "data/Settings/Reporter.ini", 3050, "data/Settings/Reporter.ini", "Run scripts/install.sh"},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh installation, so only one piece is missing at a time.
        TempInstallation fresh;
        qx::reset_installation();
        plat::scripted_message_boxes().reset();
        // An empty remove string means the Program Directory key is deleted instead of a path.
        if (*c.remove)
            fs::remove_all(fresh.dir().path() / c.remove);
        else
            ASSERT_TRUE(plat::delete_profile_key("Quillex.ini", "Directories", "Program Directory"));
        EXPECT_FALSE(qx::Check_Installation()) << c.what;
        ASSERT_EQ(boxes().size(), 1u) << c.what;
        // What is wrong, with the full path, what to do, and the code last.
        const std::string& text = boxes()[0].text;
        // The path appears quoted and in full, for example the installation's folder followed by
        // "/data/Glossary" for code 2020.
        EXPECT_NE(text.find("\"" + fresh.dir().file(c.named) + "\""), std::string::npos) << text;
        EXPECT_NE(text.find(c.todo), std::string::npos) << text;
        // Every box ends with the code and the configuration, for example ". (Error 2020 for
        // config Quillex.ini)".
        EXPECT_TRUE(text.ends_with(". (Error " + std::to_string(c.code) + " for config Quillex.ini)")) << text;
        EXPECT_EQ(text.find('\n'), std::string::npos) << text;
        EXPECT_EQ(boxes()[0].caption, "Invalid installation: ") << c.what;
        EXPECT_EQ(boxes()[0].flags, plat::MB_OK) << c.what;
        // A failed check leaves QXCONFIG empty.
        EXPECT_EQ(plat::read_user_environment_value("QXCONFIG"), "") << c.what;
    }
}

TEST_F(InstallationTest, WithoutMainSettingsFileTheDefaultFailsWith1001)
{
    fs::remove(inst.main_ini());
    EXPECT_FALSE(qx::Check_Installation());
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "The settings file \"" + inst.main_ini() + "\" does not exist. Run scripts/install.sh "
                               "to lay out a fresh installation. (Error 1001 for config Quillex.ini)");
    // Installation_Failure_Told records that the person already saw a box for this failure.
    EXPECT_TRUE(qx::Installation_Failure_Told());
}

TEST_F(InstallationTest, MissingOutsideLibraryFailsSilentlyAndWritesNothing)
{
    for (const char* lib : qx::kOutsideLibraries) {
        TempInstallation fresh;
        // One library is removed at a time; the check then fails without a box and without writing
        // the main settings file or QXCONFIG.
        fs::remove(fresh.program_folder() + "/" + lib);
        std::string before = read_file(fresh.main_ini());
        EXPECT_FALSE(qx::Check_Installation()) << lib;
        EXPECT_TRUE(boxes().empty()) << lib;
        // The program's own box names it.
        EXPECT_FALSE(qx::Installation_Failure_Told()) << lib;
        // The missing library's full path is kept so the caller can name it.
        EXPECT_EQ(qx::Missing_Outside_Library(), fresh.program_folder() + "/" + lib);
        EXPECT_EQ(read_file(fresh.main_ini()), before) << lib;
        EXPECT_EQ(plat::read_user_environment_value("QXCONFIG"), "") << lib;
    }
}

// One command-line form, whether Find_Command_Line_Value should find it, and the value expected; a
// null value means only the result is checked.
struct SwitchCase {
    std::vector<std::string> args;
    bool found;
    const char* value;
};

TEST(FindCommandLineValue, FormsOfTheSwitch)
{
    const SwitchCase cases[] = {
        {{"/config=D:\\Work\\Settings"}, true, "D:\\Work\\Settings"},  // the shell took the quotes off
        {{"/CONFIG=/Home/Me/My.INI"}, true, "/Home/Me/My.INI"},         // switch in any case, value as typed
        {{"/W", "/config=\"/a b/x.ini\""}, true, "/a b/x.ini"},          // quotes that reached us are taken off
        {{"/config=a", "/config=b"}, true, "a"},                         // the first one counts
        {{}, false, ""},
        {{"/W"}, false, ""},
        {{"/config"}, false, ""},            // no "="
        {{"/config", "x.ini"}, false, ""},   // no "="
        {{"/config="}, false, ""},           // nothing after it
        {{"/config=\"x.ini"}, false, ""},    // unterminated quote
        {{"/config=\"\""}, false, ""},       // empty in quotes
        {{"/configuration=x.ini"}, false, ""},
        {{"/config=" + std::string(259, 'a')}, true, nullptr},
        {{"/config=" + std::string(260, 'a')}, false, ""},  // 260 characters or more
    };
    for (const auto& c : cases) {
        // The sentinel shows that a failed search leaves the output untouched.
        std::string value = "untouched";
        bool found = qx::Find_Command_Line_Value(c.args, "/config", value);
        // Long arguments are cut to 40 characters in failure messages.
        std::string label = c.args.empty() ? "(none)" : c.args.back().substr(0, 40);
        EXPECT_EQ(found, c.found) << label;
        if (c.found && c.value) {
            EXPECT_EQ(value, c.value) << label;
        } else if (!c.found) {
            EXPECT_EQ(value, "untouched") << label;
        }
    }
}

TEST_F(InstallationTest, SettingsConfigurationFromTheCommandLine)
{
    // Typed as on Windows, with backslashes and in mixed case: the case is kept.
    std::string work = inst.dir().file("Work");
    // make_user_folder gives Work the folders a user folder needs, and Settings then gets its own
    // Quillex.ini whose Program Directory names the installation's data root.
    TempInstallation::make_user_folder(work);
    fs::create_directories(work + "/Settings");
    ASSERT_TRUE(plat::write_profile_string(work + "/Settings/Quillex.ini", "Directories", "Program Directory",
                                           inst.data_root()));
    // The value is typed with a backslash before Settings; the check still finds the folder, and
    // QXCONFIG keeps the value as typed.
    std::string typed = work + "\\Settings";
    plat::set_command_line({"/W", "/config=" + typed});
    ASSERT_TRUE(qx::Check_Installation());
    EXPECT_TRUE(boxes().empty());
    const auto& p = qx::installation();
    // The user folder is the parent of the settings folder, while the data root comes from the
    // Program Directory key in that Quillex.ini.
    EXPECT_EQ(p.User_Folder, work);
    EXPECT_EQ(p.Data_Root, inst.data_root());
    EXPECT_EQ(p.Main_Ini, work + "/Settings/Quillex.ini");
    EXPECT_EQ(p.Glossary_Folder, work + "/Glossary");
    EXPECT_EQ(p.UserPref_Ini, work + "/Settings/UserPref.ini");
    EXPECT_EQ(qxconfig(), typed);
    // The user folders are written to the chosen main settings file, not to the default one.
    EXPECT_EQ(plat::get_profile_string(p.Main_Ini, "User Folders", "Folder User", "###"), work);
}

// One bad /config= value, the boxes it should show in order, and whether the check then passes.
struct ConfigCase {
    const char* what;
    std::string value;
    std::vector<std::pair<std::string, std::string>> boxes;  // text, caption
    bool passes;                                             // through the fallback
};

TEST_F(InstallationTest, BadConfigurationsShowTheirBoxAndFallBack)
{
    std::string d = inst.dir().str();
    // The cases are: a path with settings not last (1002), a Settings folder without Quillex.ini
    // (3000), a value that is neither kind, and an .ini file that does not exist (3000).
    const ConfigCase cases[] = {
        {"folder past settings", d + "/x/settings/y",
         {{"The settings folder \"" + d + "/x/settings/y\" does not end in \"settings\": a settings configuration is "
           "a folder named settings that holds Quillex.ini, with the data folders beside it. Correct the /config= "
           "value. (Error 1002 for config " + d + "/x/settings/y)",
           "Invalid settings configuration: "}}, true},
        {"settings folder without its Quillex.ini", d + "/nowhere/Settings",
         {{"The settings file \"" + d + "/nowhere/Settings/Quillex.ini\" does not exist. Correct the /config= value, "
           "or leave it out to start with Quillex.ini. (Error 3000 for config " + d + "/nowhere/Settings)",
           "Invalid settings configuration: "}}, true},
        {"neither .ini nor settings", d + "/x",
         {{d + "/x", "Invalid configuration parameter"}}, true},
        {"missing ini file", d + "/Other.INI",
         {{"The settings file \"" + d + "/Other.INI\" does not exist. Correct the /config= value, or leave it out "
           "to start with Quillex.ini. (Error 3000 for config " + d + "/Other.INI)",
           "Invalid ini configuration: "}}, true},
    };
    for (const auto& c : cases) {
        plat::scripted_message_boxes().reset();
        // QXCONFIG is cleared each round, so the value read below is the one this check wrote.
        plat::write_user_environment_value("QXCONFIG", "");
        plat::set_command_line({"/config=" + c.value});
        EXPECT_EQ(qx::Check_Installation(), c.passes) << c.what;
        ASSERT_EQ(boxes().size(), c.boxes.size()) << c.what;
        for (size_t i = 0; i < c.boxes.size(); ++i) {
            EXPECT_EQ(boxes()[i].text, c.boxes[i].first) << c.what;
            EXPECT_EQ(boxes()[i].caption, c.boxes[i].second) << c.what;
        }
        // A configuration that passes only through the fallback is noted as the default.
        EXPECT_EQ(qxconfig(), "Quillex.ini") << c.what;
    }
}

TEST_F(InstallationTest, BadConfigurationAndBadDefaultGiveTwoBoxes)
{
    // Breaking the default as well makes the fallback fail with 2060, after the configuration's
    // own box.
    fs::remove_all(inst.data_root() + "/Temp");
    plat::set_command_line({"/config=" + inst.dir().file("x/settings/y")});
    EXPECT_FALSE(qx::Check_Installation());
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_EQ(boxes()[0].caption, "Invalid settings configuration: ");
    EXPECT_EQ(boxes()[1].text, "The folder \"" + inst.data_root() + "/Temp\" of the data root is missing. Run "
                               "scripts/install.sh to lay it out again (it only adds what is missing). (Error 2060 "
                               "for config Quillex.ini)");
    EXPECT_EQ(boxes()[1].caption, "Invalid installation: ");
    // QXCONFIG stays empty when even the fallback fails.
    EXPECT_EQ(qxconfig(), "");
}

TEST_F(InstallationTest, IniConfigurationWithOwnDataRoot)
{
    std::string other = inst.dir().file("other");
    TempInstallation::make_user_folder(other);
    std::string ini = inst.dir().file("Mine.Ini");
    // Program Directory in Mine.Ini names a separate data root, and the data folders follow it;
    // the mixed-case .Ini still counts as an ini configuration.
    ASSERT_TRUE(plat::write_profile_string(ini, "Directories", "Program Directory", other));
    plat::set_command_line({"/config=" + ini});
    ASSERT_TRUE(qx::Check_Installation());
    EXPECT_EQ(qx::installation().Main_Ini, ini);
    EXPECT_EQ(qx::installation().Temp_Folder, other + "/Temp");
    EXPECT_EQ(qxconfig(), ini);
}

TEST_F(InstallationTest, OtherProgramsFollowQxconfigAndWriteNothing)
{
    std::string work = inst.dir().file("Work");
    TempInstallation::make_user_folder(work);
    ASSERT_TRUE(plat::write_profile_string(work + "/Settings/Quillex.ini", "Directories", "Program Directory",
                                           inst.data_root()));
    // QXCONFIG is set as an earlier Check_Installation would leave it, and Check_Configuration
    // reads it in place of the command line.
    ASSERT_TRUE(plat::write_user_environment_value("QXCONFIG", work + "/Settings"));
    // The environment file is compared before and after to show that nothing is written.
    std::string env_before = read_file(inst.windows_folder() + "/environment.ini");
    ASSERT_TRUE(qx::Check_Configuration());
    EXPECT_EQ(qx::installation().User_Folder, work);
    // TechPref_Ini stays in the program folder whatever configuration is used.
    EXPECT_EQ(qx::installation().TechPref_Ini, inst.program_folder() + "/TechPref.ini");
    EXPECT_EQ(read_file(inst.windows_folder() + "/environment.ini"), env_before);
    EXPECT_EQ(plat::get_profile_keys(work + "/Settings/Quillex.ini", "User Folders").size(), 0u);

    // A stale value shows its box and falls back to the default; the outside libraries are not needed.
    fs::remove(inst.program_folder() + "/dtbl32.so");
    // QXCONFIG now names an .ini file that does not exist.
    ASSERT_TRUE(plat::write_user_environment_value("QXCONFIG", work + "/gone.ini"));
    EXPECT_TRUE(qx::Check_Configuration());
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].caption, "Invalid ini configuration: ");
    // The fallback makes the default data root the user folder.
    EXPECT_EQ(qx::installation().User_Folder, inst.data_root());
}

TEST(InstallationPaths, CopyAndAppendCutAt260)
{
    std::string p;
    // Copy_Path cuts 300 characters down to 260.
    qx::Copy_Path(p, std::string(300, 'a'));
    EXPECT_EQ(p.size(), 260u);
    p.assign(255, 'b');
    // 255 + 9 characters would make 264, so only the first 5 characters of the appended part,
    // "/Glos", are kept.
    qx::Append_Path(p, "/Glossary");
    EXPECT_EQ(p, std::string(255, 'b') + "/Glos");
    // Format_Config_Error gives the code-and-config phrase that the boxes end with.
    EXPECT_EQ(qx::Format_Config_Error(4711, "Quillex.ini").utf8(), "Error 4711 for config Quillex.ini");
}

}  // namespace
