/*
 * Exercises the file and folder dialog routines against a scripted common dialog service that
 * records each call. Each test points the installation's main ini, Text folder and Glossary folder
 * into a temporary folder. It then scripts a cancel, a chosen path or nothing, and calls a
 * routine. Finally it checks the recorded dialog request and the folder and file keys the routine
 * left in the ini's "Directories" and "Last Use" sections. A folder remembered by one call is
 * where the next dialog of that kind starts.
 */
#include "core/dialogs/file_dialogs.h"

#include "core/install/environment.h"
#include "platform/settings/profile.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using plat::DialogCall;
using plat::DialogKind;
using plat::scripted_common_dialogs;

// Every test gets a fresh installation and an empty scripted dialog queue, so keys and calls from
// one test never reach the next.
class FileDialogs : public ::testing::Test {
protected:
    // The installation is reset before its paths are set, so only the ini and the two folders
    // named here differ from the defaults; "Work/Letters" exists so that a chosen file there has a
    // real parent folder to remember.
    void SetUp() override
    {
        qx::reset_installation();
        qx::installation().Main_Ini = dir_.file("Quillex.ini");
        qx::installation().Text_Folder = dir_.str() + "/Text";
        qx::installation().Glossary_Folder = dir_.str() + "/Glossary";
        std::filesystem::create_directories(dir_.file("Text"));
        std::filesystem::create_directories(dir_.file("Glossary"));
        std::filesystem::create_directories(dir_.file("Work/Letters"));
        scripted_common_dialogs().reset();
    }
    void TearDown() override
    {
        scripted_common_dialogs().reset();
        // Dropping the module matters because, once a dialogs module exists, the routines use its
        // dialogs instead of the defaults (see TheModuleDialogsAreUsedOnceItExists).
        qx::Free_Dialogs_Module();
        qx::reset_installation();
    }

    std::string key(const char* section, const char* name) const
    {
        // "###" is the fallback, so a result of "###" means the key is absent rather than empty.
        return plat::get_profile_string(dir_.file("Quillex.ini"), section, name, "###", 261);
    }
    const DialogCall& last_call() const { return scripted_common_dialogs().calls().back(); }

    qxtest::TempDir dir_;
    // Declared after dir_ because members are built in declaration order, and dir_ must exist
    // before its config path is taken; the variable points at the temporary folder for the
    // fixture's lifetime.
    qxtest::ScopedEnv config_{"XDG_CONFIG_HOME", dir_.file("config")};
};

// Every file routine: its dialog, default folder, keys and title; OK writes both keys, cancel none.
TEST_F(FileDialogs, EachRoutineUsesItsDialogFolderKeysAndTitle)
{
    using Routine = bool (*)(plat::Hwnd, const std::string&, std::string&);
    auto save_text = [](plat::Hwnd o, const std::string& t, std::string& p) {
        return qx::Save_Editor_Text_Dialog(o, t, "", p);
    };
    auto save_glossary = [](plat::Hwnd o, const std::string& t, std::string& p) {
        return qx::Save_Glossary_Dialog(o, t, "", p);
    };
    struct Case {
        Routine routine;
        DialogKind kind;
        std::string folder;
        const char* folder_key;
        const char* file_key;
        const char* title;
        const char* extension;
        const char* first_filter;
        // What the dialog is offered as a file name: "" for open dialogs, and "*.rtf" or "*.glo"
        // for save dialogs given no proposed name.
        std::string name;
    };
    const std::string docs = dir_.str() + "/home/Documents";
    std::filesystem::create_directories(docs);
    // HOME is redirected so the launch-file default folder resolves to the home's Documents folder
    // created just above.
    qxtest::ScopedEnv home("HOME", dir_.str() + "/home");
    const Case cases[] = {
        {&qx::Select_Text_File, DialogKind::open_file, dir_.str() + "/Text", "Text Directory", "Text Name",
         "Select a Text file", "rtf", "Rich Text Format(*.rtf)", ""},
        {save_text, DialogKind::save_file, dir_.str() + "/Text", "Text Directory", "Text Name", "Save Editor Text",
         "rtf", "Rich Text Format(*.rtf)", "*.rtf"},
        {&qx::Select_Glossary_File, DialogKind::open_file, dir_.str() + "/Glossary", "Glossary Directory",
         "Glossary name", "Select a Glossary", "glo", "Glossary Files(*.glo)", ""},
        {save_glossary, DialogKind::save_file, dir_.str() + "/Glossary", "Glossary Directory", "Glossary name",
         "Save Glossary", "glo", "Glossary Files(*.glo)", "*.glo"},
        {&qx::Select_Program_File, DialogKind::open_file, "/usr/bin", "Launch Program Directory",
         "Launch Program Name", "Select a Program", "exe", "Exe files(*.exe)", ""},
        {&qx::Select_Launch_File, DialogKind::open_file, docs, "Launch File Directory", "Launch File Name",
         "Select a File", "", "All Files(*.*)", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Open and save dialogs of a kind share their keys: each case starts without them.
        plat::delete_profile_section(dir_.file("Quillex.ini"), "Directories");
        plat::delete_profile_section(dir_.file("Quillex.ini"), "Last Use");
        std::string path = "unchanged";
        // Cancel must return false, leave the caller's path untouched and write neither key.
        scripted_common_dialogs().push_cancel();
        EXPECT_FALSE(c.routine(7, "", path));
        EXPECT_EQ(path, "unchanged");
        EXPECT_EQ(key("Directories", c.folder_key), "###");
        EXPECT_EQ(key("Last Use", c.file_key), "###");

        const DialogCall& call = last_call();
        EXPECT_EQ(call.kind, c.kind);
        // The owner handle passed in (7) is forwarded to the dialog unchanged.
        EXPECT_EQ(call.file.owner, 7u);
        EXPECT_EQ(call.file.title, c.title);
        EXPECT_EQ(call.file.folder, c.folder);
        EXPECT_EQ(call.file.file_name, c.name);
        EXPECT_EQ(call.file.default_extension, c.extension);
        ASSERT_FALSE(call.file.filters.empty());
        EXPECT_EQ(call.file.filters.front().caption, c.first_filter);
        // Only the program picker restricts the dialog to executables.
        EXPECT_EQ(call.file.executables_only, std::string(c.title) == "Select a Program");

        // On OK the file key gets the full chosen path, and the folder key gets its parent,
        // "…/Work/Letters".
        const std::string chosen = dir_.str() + "/Work/Letters/chosen.file";
        scripted_common_dialogs().push_path(chosen);
        EXPECT_TRUE(c.routine(7, "My own title", path));
        EXPECT_EQ(path, chosen);
        EXPECT_EQ(last_call().file.title, "My own title");
        EXPECT_EQ(key("Directories", c.folder_key), dir_.str() + "/Work/Letters");
        EXPECT_EQ(key("Last Use", c.file_key), chosen);

        // The folder just remembered is where the next dialog starts.
        scripted_common_dialogs().push_cancel();
        // Return value ignored; only the starting folder of this cancelled call is checked.
        c.routine(7, "", path);
        EXPECT_EQ(last_call().file.folder, dir_.str() + "/Work/Letters");
    }
}

TEST_F(FileDialogs, OpenAndSaveOptionsFollowTheDialogs)
{
    // Nothing is scripted, yet both dialogs are still shown and recorded, so the call count is
    // exactly 2.
    std::string path;
    qx::Select_Glossary_File(0, "", path);
    qx::Save_Glossary_Dialog(0, "", "", path);
    const auto& calls = scripted_common_dialogs().calls();
    ASSERT_EQ(calls.size(), 2u);
    // Open requires an existing file and never prompts to overwrite; save is the reverse.
    EXPECT_TRUE(calls[0].file.options & plat::OFN_FILEMUSTEXIST);
    EXPECT_FALSE(calls[0].file.options & plat::OFN_OVERWRITEPROMPT);
    EXPECT_TRUE(calls[1].file.options & plat::OFN_OVERWRITEPROMPT);
    EXPECT_FALSE(calls[1].file.options & plat::OFN_FILEMUSTEXIST);
    // The save dialog offers its own type first and then all files.
    EXPECT_EQ(calls[1].file.filters,
              (std::vector<plat::FileFilter>{{"Glossary Files(*.glo)", "*.glo"}, {"All Files(*.*)", "*.*"}}));
}

TEST_F(FileDialogs, ARememberedFolderThatIsGoneGivesWayToTheDefault)
{
    // A remembered folder that no longer exists is ignored in favour of the default Glossary
    // folder.
    plat::write_profile_string(dir_.file("Quillex.ini"), "Directories", "Glossary Directory",
                               dir_.str() + "/Removed");
    std::string path;
    qx::Select_Glossary_File(0, "", path);
    EXPECT_EQ(last_call().file.folder, dir_.str() + "/Glossary");
    // A remembered folder written with backslashes is still found.
    plat::write_profile_string(dir_.file("Quillex.ini"), "Directories", "Glossary Directory",
                               dir_.str() + "\\Work\\Letters");
    // "\\Work\\Letters" is found as "/Work/Letters", so backslashes in the stored value are read
    // as separators.
    qx::Select_Glossary_File(0, "", path);
    EXPECT_EQ(last_call().file.folder, dir_.str() + "/Work/Letters");
}

TEST_F(FileDialogs, AProposedNameGivesTheSaveDialogItsFolderAndName)
{
    std::string path;
    // A proposed path is split: its parent becomes the start folder and its last part becomes the
    // offered name.
    qx::Save_Glossary_Dialog(0, "", dir_.str() + "/Work/medical.glo", path);
    EXPECT_EQ(last_call().file.folder, dir_.str() + "/Work");
    EXPECT_EQ(last_call().file.file_name, "medical.glo");
    // A bare name keeps the remembered or default folder.
    qx::Save_Editor_Text_Dialog(0, "", "letter.rtf", path);
    EXPECT_EQ(last_call().file.folder, dir_.str() + "/Text");
    EXPECT_EQ(last_call().file.file_name, "letter.rtf");
}

TEST_F(FileDialogs, TheModuleDialogsAreUsedOnceItExists)
{
    // Once created with owner 3, the module's own dialog settings (here its extension) replace the
    // defaults the routines would use.
    qx::TQXDialogsModule& module = qx::Create_Dialogs_Module(3);
    module.GlossaryOpenDialog.default_extension = "gls";
    std::string path;
    qx::Select_Glossary_File(0, "", path);
    EXPECT_EQ(last_call().file.default_extension, "gls");
    // A second create returns the same module and keeps the first owner, ignoring 9.
    EXPECT_EQ(&qx::Create_Dialogs_Module(9), &module);
    EXPECT_EQ(module.owner, 3u);
}

TEST_F(FileDialogs, FolderBrowsersPreselectAndRememberTheFolder)
{
    std::string path = "unchanged";
    scripted_common_dialogs().push_cancel();
    // Cancel leaves the path and the key as they were; with nothing remembered the browser starts
    // from "" and has no fitted value.
    EXPECT_FALSE(qx::Select_Launch_Folder(4, "Pick one", path));
    EXPECT_EQ(path, "unchanged");
    EXPECT_EQ(key("Directories", "Launch Browse Folder Directory"), "###");
    EXPECT_EQ(last_call().kind, DialogKind::folder);
    EXPECT_EQ(last_call().folder.title, "Pick one");
    EXPECT_EQ(last_call().folder.start_folder, "");
    EXPECT_FALSE(last_call().folder.fitted.has_value());

    scripted_common_dialogs().push_path(dir_.str() + "/Work");
    EXPECT_TRUE(qx::Select_Launch_Folder(4, "Pick one", path));
    EXPECT_EQ(path, dir_.str() + "/Work");
    EXPECT_EQ(key("Directories", "Launch Browse Folder Directory"), dir_.str() + "/Work");
    // Browse_For_Folder keyed by the same name starts where Select_Launch_Folder last stored its
    // folder.
    qx::Browse_For_Folder(4, "Again", "Launch Browse Folder Directory", path);
    EXPECT_EQ(last_call().folder.start_folder, dir_.str() + "/Work");
}

}  // namespace
