// File kinds with the scripted dialogs: what each dialog is asked with, and the settings keys a kind reads and
// writes.
#include "core/install/environment.h"
#include "core/strings/string_table.h"
#include "importer/kernel/file_kind.h"
#include "importer/importer_fixture.h"
#include "platform/settings/profile.h"

#include <filesystem>
#include <sys/stat.h>

namespace qxtest {
namespace {

using namespace qx::imp;
namespace fs = std::filesystem;

// Points the installation's main settings file and data root into the scratch folder. Every key a
// kind writes then lands in dir's Quillex.ini, and every default folder lies under dir's data.
// Dialogs and the installation are reset at both ends, so queued answers and paths never carry
// over between tests.
class FileKindTest : public ImporterTest {
protected:
    FileKindTest()
    {
        plat::scripted_common_dialogs().reset();
        qx::reset_installation();
        qx::installation().Main_Ini = dir.file("Quillex.ini");
        qx::installation().Data_Root = dir.file("data");
    }
    ~FileKindTest() override
    {
        plat::scripted_common_dialogs().reset();
        qx::reset_installation();
    }

    // Fields count from 1, so spec(1) is the first entry of main_window_file_kinds().
    static const FileKindSpec& spec(std::size_t field) { return main_window_file_kinds()[field - 1]; }
    static plat::ScriptedCommonDialogs& dialogs() { return plat::scripted_common_dialogs(); }
    // This needs at least one recorded dialog call.
    static const plat::FileDialogRequest& last_request() { return dialogs().calls().back().file; }
    // Queues one OK answer. The filter index counts from 1, so 2 picks the second filter.
    static void choose(const std::string& path, int filter_index = 1)
    {
        plat::DialogAnswer answer;
        answer.ok = true;
        answer.path = path;
        answer.filter_index = filter_index;
        dialogs().push_answer(answer);
    }
    std::string setting(const char* section, const std::string& key) const
    {
        // The "###" default tells a missing key apart from an empty one.
        return plat::get_profile_string(dir.file("Quillex.ini"), section, key, "###");
    }
};

TEST_F(FileKindTest, OpenDialogOfAKindWithoutExtension)
{
    Full_Base_file smartype(0, spec(6));
    // No answer is queued, so nothing is chosen and the file name stays empty.
    EXPECT_FALSE(smartype.Execute_Open());
    const plat::FileDialogRequest& request = last_request();
    EXPECT_EQ(dialogs().calls().back().kind, plat::DialogKind::open_file);
    EXPECT_EQ(request.title, "Select a Smartype File to Import");
    EXPECT_EQ(request.file_name, "");
    // The default folder is the data root followed by the kind's own subfolder.
    EXPECT_EQ(request.folder, dir.file("data") + "/Smartype");
    EXPECT_EQ(request.filters, (std::vector<plat::FileFilter>{{"Smartype Files (*.___ or *.vcb)", "*.___;*.VCB"},
                                                               {"All Files (*.*)", "*.*"}}));
    EXPECT_EQ(request.filter_index, 1);
    EXPECT_EQ(request.options, plat::OFN_FILEMUSTEXIST | plat::OFN_PATHMUSTEXIST | plat::OFN_HIDEREADONLY);
    EXPECT_EQ(smartype.Get_File_Name(), "");
}

// A glossary saved through one "Glossary" kind is where every "Glossary" kind opens next.
TEST_F(FileKindTest, ChosenFolderAndFileAreRememberedPerKindName)
{
    // 7 is the owner handle, which comes back as last_request().owner.
    auto kinds = Make_Main_Window_File_Kinds(7);
    ASSERT_EQ(kinds.size(), kMainWindowKinds);
    Full_Base_file& target = *kinds[0];
    choose("/srv/Glossaries/Med.glo");
    // An empty proposed name makes the dialog offer the kind's "*.glo" pattern.
    EXPECT_TRUE(target.Execute_Save(""));
    EXPECT_EQ(last_request().file_name, "*.glo");
    EXPECT_EQ(last_request().owner, 7u);
    EXPECT_EQ(target.Get_File_Name(), "/srv/Glossaries/Med.glo");
    // Saving stores the full path under [Last Use] and its folder under [Directories], both keyed
    // by the kind name "Glossary"; no name key goes under [Directories].
    EXPECT_EQ(setting("Last Use", "Glossary Name"), "/srv/Glossaries/Med.glo");
    EXPECT_EQ(setting("Directories", "Glossary Directory"), "/srv/Glossaries");
    EXPECT_EQ(setting("Directories", "Glossary Name"), "###");

    // Fields 15, 17 and 19 share the "Glossary" kind name, so each opens in the folder just saved.
    for (std::size_t field : {15, 17, 19}) {
        SCOPED_TRACE(field);
        kinds[field - 1]->Execute_Open();
        EXPECT_EQ(last_request().folder, "/srv/Glossaries");
        // The [Last Use] key is never read: the file box keeps its pattern.
        EXPECT_EQ(last_request().file_name, "*.glo");
    }
    // Another kind name keeps its own folder.
    kinds[12]->Execute_Open();
    // kinds[12] is field 13, whose default folder is the Abbreviate one under the data root.
    EXPECT_EQ(last_request().folder, dir.file("data") + "/Abbreviate");
    EXPECT_EQ(last_request().file_name, "*.abr");

    // A name put into [Directories] by hand is offered instead of the pattern.
    plat::write_profile_string(dir.file("Quillex.ini"), "Directories", "Glossary Name", "Cardio.glo");
    // kinds[16] is field 17, a "Glossary" kind, which now offers the name written by hand.
    kinds[16]->Execute_Open();
    EXPECT_EQ(last_request().file_name, "Cardio.glo");
}

TEST_F(FileKindTest, RememberedFolderKeepsOnlyARootsSeparator)
{
    const struct {
        std::string path;
        std::string folder;
    } cases[] = {
        {"/Med.glo", "/"},
        {"C:\\Med.glo", "C:\\"},
        {"D:\\Glossaries\\Med.glo", "D:\\Glossaries"},
        {"/srv/a/Med.glo", "/srv/a"},
        {"Med.glo", ""},
    };
    // Each path is cut at its last slash or backslash. A root keeps its separator, so "/Med.glo"
    // gives "/" and "C:\Med.glo" gives "C:\", while a bare name gives an empty folder.
    for (const auto& c : cases)
        EXPECT_EQ(Remembered_Folder(c.path), c.folder) << c.path;
}

TEST_F(FileKindTest, SaveTitlesAndProposedNames)
{
    Full_Base_file glossary(0, spec(1));
    // The set title applies to the next save dialog only.
    glossary.Set_Save_Title("Save Condensed Glossary");
    glossary.Execute_Save("Cardio.glo");
    EXPECT_EQ(dialogs().calls().back().kind, plat::DialogKind::save_file);
    EXPECT_EQ(last_request().title, "Save Condensed Glossary");
    EXPECT_EQ(last_request().file_name, "Cardio.glo");
    EXPECT_EQ(last_request().default_extension, "glo");
    // Save dialogs ask before overwriting and, unlike open dialogs, do not require the file to
    // exist.
    EXPECT_EQ(last_request().options, plat::OFN_OVERWRITEPROMPT | plat::OFN_HIDEREADONLY);
    // The title was for one dialog only.
    glossary.Execute_Save("");
    // The title falls back to the Save As title, and Save_Title() itself is unchanged.
    EXPECT_EQ(last_request().title, "Save Glossary As");
    EXPECT_EQ(glossary.Save_Title(), "Save Glossary");
}

TEST_F(FileKindTest, CancelledDialogChangesNothing)
{
    Full_Base_file text(0, spec(7));
    // Filter 2 is not the first, so First_Filter_Chosen() is false after this open.
    choose("/srv/notes/Long.txt", 2);
    ASSERT_TRUE(text.Execute_Open());
    EXPECT_TRUE(text.Chosen());
    EXPECT_FALSE(text.First_Filter_Chosen());
    // This snapshot shows that a cancelled dialog writes no settings.
    const std::string settings = read_file(dir.file("Quillex.ini"));

    dialogs().push_cancel();
    EXPECT_FALSE(text.Execute_Open());
    EXPECT_FALSE(text.Chosen());
    // A cancel resets the choice: the first filter counts as chosen and the file name goes back to
    // the kind's pattern, "*.txt".
    EXPECT_TRUE(text.First_Filter_Chosen());
    EXPECT_EQ(text.Get_File_Name(), "*.txt");
    EXPECT_EQ(read_file(dir.file("Quillex.ini")), settings);
    dialogs().push_cancel();
    EXPECT_FALSE(text.Execute_Save("Other.txt"));
    EXPECT_EQ(read_file(dir.file("Quillex.ini")), settings);
}

// A chosen path of any length is kept whole, in the kind and in the settings.
TEST_F(FileKindTest, LongPathsAreNeverCut)
{
    // A 300-letter folder name makes the path longer than 300 bytes.
    const std::string folder = "/srv/" + std::string(300, 'f');
    const std::string path = folder + "/Med.glo";
    Full_Base_file glossary(0, spec(17));
    choose(path);
    ASSERT_TRUE(glossary.Execute_Open());
    EXPECT_EQ(glossary.Get_File_Name(), path);
    // The key is read with room for 1000 characters, so the reader itself cannot cut the path.
    EXPECT_EQ(plat::get_profile_string(dir.file("Quillex.ini"), "Last Use", "Glossary Name", "", 1000), path);
    glossary.Execute_Open();
    // The next open starts in the folder of the long path just chosen.
    EXPECT_EQ(last_request().folder, folder);
}

TEST_F(FileKindTest, CopyFromOverwritesTheCurrentFile)
{
    const std::string source = dir.write("new.glo", "new");
    const std::string current = dir.write("out/Current.glo", "old");
    Full_Base_file glossary(0, spec(1));
    choose(current);
    ASSERT_TRUE(glossary.Execute_Save(""));
    // Copy_From overwrites the file chosen by the last save with the source's bytes.
    EXPECT_TRUE(glossary.Copy_From(source));
    EXPECT_EQ(read_file(current), "new");
    ::chmod(current.c_str(), 0444);
    EXPECT_FALSE(glossary.Copy_From(dir.write("newer.glo", "newer")));
    EXPECT_EQ(read_file(current), "new");
}

// Every title and filter a kind names is in the Importer's table.
TEST_F(FileKindTest, EveryKindHasItsTextsAndFilter)
{
    std::vector<FileKindSpec> specs(main_window_file_kinds().begin(), main_window_file_kinds().end());
    // The template kind is checked along with the main window kinds.
    specs.push_back(kTemplateFileKind);
    for (const FileKindSpec& s : specs) {
        SCOPED_TRACE(std::string(s.kind_name) + " " + std::to_string(s.open_title));
        Full_Base_file kind(0, s);
        EXPECT_FALSE(kind.Open_Title().empty());
        EXPECT_FALSE(kind.Save_Title().empty());
        EXPECT_FALSE(kind.Save_As_Title().empty());
        // Each filter text must parse into at least two filters.
        EXPECT_GE(plat::parse_file_filter(kind.Filter_Text()).size(), 2u);
    }
    // Shown as written, though its caption lacks a parenthesis.
    EXPECT_EQ(qx::res_string(12), "Abbreviate Files *.abr)|*.ABR|All Files (*.*)|*.*|");
}

}  // namespace
}  // namespace qxtest
