// The glossary merge: its folder, the folder choice, and Save, which joins the listed glossaries into one that
// becomes the current active glossary.
#include "glossary_tools/glossary_merge.h"

#include "core/glossary/active_glossaries.h"
#include "core/glossary/glossary_fixture.h"
#include "core/hints/note_label.h"
#include "core/install/environment.h"
#include "core/preferences.h"
#include "core/program_services.h"
#include "platform/dialogs/common_dialogs.h"
#include "platform/settings/profile.h"

#include <algorithm>
#include <filesystem>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using Strings = std::vector<std::string>;
namespace fs = std::filesystem;

// Keeps every text passed to Set_Note, in order, then lets PlainMergeForm handle it. Tests can
// check the whole sequence of notes while form.note holds the last one.
class RecordingForm : public qx::PlainMergeForm {
public:
    using PlainMergeForm::PlainMergeForm;
    void Set_Note(const std::string& text) override
    {
        notes.push_back(text);
        PlainMergeForm::Set_Note(text);
    }
    Strings notes;
};

// The note texts are compared exactly, so their leading spaces and line breaks are part of the
// expected value.
const std::string kNoteName = "  Name the resulting Merged Glossary. \n   Then press Save.";
const std::string kNoteAgain = "You can now start another merge. \nOtherwise, press Close to end the dialog.";
const std::string kNoteFolder = "  Select a folder of text files. \n   Then press OK.";

// The search resumes one past each hit, so overlapping occurrences count: "aaa" holds "aa" twice.
int count_of(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// The constructor resets the shared globals and points every installation path into the test
// directory. It makes Main.glo the only active glossary and the current one, and writes A.glo and
// B.glo into Merge for merging.
class GlossaryMergeTest : public qxtest::GlossaryStoreTest {
protected:
    // form is declared before merge, so it is built first and merge is bound to a constructed
    // form.
    GlossaryMergeTest() : form(qx::Glossary_Merge_Look().design), merge(form)
    {
        qx::reset_installation();
        qx::reset_active_glossary_list();
        qx::reset_program_services();
        qx::Clear_Note_Label();
        plat::scripted_common_dialogs().reset();
        qx::InstallPaths& p = qx::installation();
        p.Main_Ini = dir.file("Quillex.ini");
        p.Glossary_Folder = dir.file("Glossary");
        p.Temp_Folder = dir.file("Temp");
        p.Data_Root = dir.file("data");
        p.Backup_Ini = dir.file("Backup.ini");
        for (const char* folder : {"Glossary", "Temp", "data", "Merge"})
            fs::create_directories(dir.file(folder));
        dir.write("Backup.ini", "");
        main_ = dir.write("Glossary/Main.glo", "[Glossary Main]\r\n[Phrases]\r\nmn\tmain text\r\n[end]\r\n");
        dir.write("Quillex.ini", "[Active Glossaries]\r\nActiveGlossary0=" + main_ + "\r\nCurrent=Main\r\n");
        qx::Load_Active_Glossaries();
        // A holds words h and o and phrase ga; B holds word b and phrase gm. These are the entries
        // the merged results are checked against.
        a_ = dir.write("Merge/A.glo", "[Glossary A]\r\n[Words]\r\nh\thouse\r\no\tox\r\n[Phrases]\r\n"
                                      "ga\tgood afternoon\r\n[end]\r\n");
        b_ = dir.write("Merge/B.glo",
                       "[Glossary B]\r\n[Words]\r\nb\tbread\r\n[Phrases]\r\ngm\tgood morning\r\n[end]\r\n");
    }
    ~GlossaryMergeTest() override
    {
        qx::Clear_Note_Label();
        plat::scripted_common_dialogs().reset();
        qx::reset_active_glossary_list();
        qx::reset_program_services();
        qx::reset_installation();
    }

    // Replaces the merge list, adding each path under itself as both arguments.
    void list(const Strings& paths)
    {
        form.merge.clear();
        for (const auto& p : paths)
            form.merge.add(p, p);
    }
    // Save, the save dialog answering `target`.
    void save_as(const std::string& target)
    {
        // Queued before Save so the scripted save dialog answers with this path.
        plat::scripted_common_dialogs().push_path(target);
        merge.Save();
    }
    // Reads the file into a fresh general glossary, apart from the active list, and returns its
    // words and then its phrases.
    static Strings loaded(const std::string& path)
    {
        qx::glossaryT g(path, qx::kGeneralGlossary);
        Strings out = entries(g.words.get());
        for (const auto& e : entries(g.phrases.get()))
            out.push_back(e);
        return out;
    }

    RecordingForm form;
    qx::Merge_dialog merge;
    std::string main_, a_, b_;
};

// C exists, so the save replaces it, and C.bak and C.~glo both receive its old text. With word
// letters at 3 the loaded words are b and h only, though o stays in the file. Each section header
// appears once, so the file is not the raw join of B and A.
TEST_F(GlossaryMergeTest, TheMergedGlossaryBecomesTheCurrentActiveGlossaryWrittenAsOne)
{
    qx::preferences().glossary_word_letters = 3;
    const std::string old_c = "[Glossary C]\r\n[Phrases]\r\nol\told text\r\n[end]\r\n";
    const std::string c = dir.write("Glossary/C.glo", old_c);
    merge.Init_Paths();
    list({b_, a_});
    save_as(c);

    EXPECT_EQ(boxes(), Strings{});
    EXPECT_EQ(qxtest::read_file(dir.file("Glossary/C.bak")), old_c);
    EXPECT_EQ(qxtest::read_file(dir.file("Glossary/C.~glo")), old_c);
    EXPECT_EQ(qx::Current_Glossary_Path(), c);
    EXPECT_EQ(qx::Active_Glossary_Count(), 2);
    EXPECT_EQ(entries(qx::Current_Glossary()->words.get()), (Strings{"b=bread#0", "h=house#0"}));
    EXPECT_EQ(entries(qx::Current_Glossary()->phrases.get()), (Strings{"ga=good afternoon#0", "gm=good morning#0"}));
    const std::string text = qxtest::read_file(c);
    for (const char* once : {"[Glossary", "[Words]", "[Phrases]", "[end]"})
        EXPECT_EQ(count_of(text, once), 1) << once << " in\n" << text;
    EXPECT_NE(text.find("o\tox\r\n"), std::string::npos) << "a word below the word letters stays in the file";
    EXPECT_EQ(text.find("old text"), std::string::npos);
    // A second active glossary key now exists, since C joins the active list after Main.
    EXPECT_NE(plat::get_profile_string(dir.file("Quillex.ini"), "Active Glossaries", "ActiveGlossary1", ""), "");
    EXPECT_FALSE(fs::exists(dir.file("Temp/$merge$.glo")));
    // Save shows the naming note, then the note offering another merge.
    EXPECT_EQ(form.notes, (Strings{kNoteName, kNoteAgain}));
    EXPECT_EQ(form.merge.paths(), (Strings{b_, a_})) << "the merge list stays for another merge";
    EXPECT_EQ(form.status[1], "Glossary: " + c);
    ASSERT_EQ(plat::scripted_common_dialogs().calls().size(), 1u);
    EXPECT_EQ(plat::scripted_common_dialogs().calls()[0].file.title, "Save Glossary");

    // A second merge into C in the same run keeps the first state in C.bak; C.~glo holds the first merge.
    list({a_});
    // The second merge lists only A, so the current words become h alone.
    save_as(c);
    EXPECT_EQ(qxtest::read_file(dir.file("Glossary/C.bak")), old_c);
    EXPECT_EQ(qxtest::read_file(dir.file("Glossary/C.~glo")), text);
    EXPECT_EQ(entries(qx::Current_Glossary()->words.get()), (Strings{"h=house#0"}));
    EXPECT_EQ(qx::Active_Glossary_Count(), 2) << "C was active already: it is read again, not added twice";
}

TEST_F(GlossaryMergeTest, TheMergeIsWrittenBesideItsTargetAndNeedsNoTemporaryFolder)
{
    // The joined text goes straight to a file beside the target: a missing or locked temporary folder does not
    // stop the merge, and the glossary folder holds only the target and its backups afterwards.
    const std::string old_c = "[Glossary C]\r\n[Phrases]\r\nol\told text\r\n[end]\r\n";
    const std::string c = dir.write("Glossary/C.glo", old_c);
    merge.Init_Paths();
    // Temp is removed after Init_Paths, so the temporary path is already set but its folder is
    // gone.
    fs::remove_all(dir.file("Temp"));
    list({a_, b_});
    save_as(c);

    EXPECT_EQ(boxes(), Strings{});
    EXPECT_EQ(qxtest::read_file(dir.file("Glossary/C.bak")), old_c);
    EXPECT_EQ(qx::Current_Glossary_Path(), c);
    // With the default word letters all three words load, then the phrases of A and B.
    EXPECT_EQ(loaded(c), (Strings{"b=bread#0", "h=house#0", "o=ox#0", "ga=good afternoon#0", "gm=good morning#0"}));
    Strings names;
    for (const auto& entry : fs::directory_iterator(dir.file("Glossary")))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // Only Main.glo, the target and its two backups remain, so no intermediate file is left in the
    // glossary folder.
    EXPECT_EQ(names, (Strings{"C.bak", "C.glo", "C.~glo", "Main.glo"}));
    EXPECT_FALSE(fs::exists(dir.file("Temp")));
}

TEST_F(GlossaryMergeTest, AGlossaryWithoutAFinalLineBreakKeepsItsLastEntryWhole)
{
    // The file ends in "la\tlast one" with no line break and is listed first. Its last line must
    // not run into B's first line, and the loaded la entry keeps its whole long form.
    const std::string open_end = dir.write("Merge/Open.glo", "[Glossary Open]\r\n[Phrases]\r\nla\tlast one");
    const std::string d = dir.file("Glossary/D.glo");
    merge.Init_Paths();
    list({open_end, b_});
    save_as(d);
    EXPECT_EQ(boxes(), Strings{});
    EXPECT_EQ(loaded(d), (Strings{"b=bread#0", "gm=good morning#0", "la=last one#0"}));
}

// Traced from the rows: a file ending in CR LF or a lone CR is kept as it is, and one ending in LF
// alone or any other byte gets CR LF added. An empty file adds nothing before the second file.
TEST_F(GlossaryMergeTest, JoiningEndsEveryFileWithALineBreak)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::string joined;
    };
    const Case cases[] = {
        {"CR LF", "x\r\n", "x\r\n[B]\r\n"},
        {"no break", "x", "x\r\n[B]\r\n"},
        {"CR alone", "x\r", "x\r[B]\r\n"},
        {"LF alone", "x\n", "x\n\r\n[B]\r\n"},
        {"empty", "", "[B]\r\n"},
        // A title an older version wrote in UTF-8 is joined in Windows-1252; one in Windows-1252 stays as it is.
        {"title in UTF-8", "[Glossary Alt \xC3\xA9]\r\nx\r\n", "[Glossary Alt \xE9]\r\nx\r\n[B]\r\n"},
        {"title in Windows-1252", "[Glossary Alt \xE9 \xC3\xBC]\r\n", "[Glossary Alt \xE9 \xC3\xBC]\r\n[B]\r\n"},
    };
    const std::string second = dir.write("second.glo", "[B]\r\n");
    for (const Case& c : cases) {
        const std::string first = dir.write("first.glo", c.bytes);
        Strings missing;
        // missing collects the listed paths that could not be read; it stays empty for every row.
        ASSERT_TRUE(qx::Join_Glossary_Files({first, second}, dir.file("joined.glo"), missing)) << c.name;
        EXPECT_EQ(qxtest::read_file(dir.file("joined.glo")), c.joined) << c.name;
        EXPECT_EQ(missing, Strings{}) << c.name;
    }
    Strings missing;
    // Joining only a missing file returns false, writes no output file, and reports that path in
    // missing.
    EXPECT_FALSE(qx::Join_Glossary_Files({dir.file("gone.glo")}, dir.file("none.glo"), missing));
    EXPECT_FALSE(fs::exists(dir.file("none.glo")));
    EXPECT_EQ(missing, Strings{dir.file("gone.glo")});
}

// Four saves run in turn on shared state: onto the pick list's file name, a cancelled dialog, onto
// a read-only file, and with a listed file deleted. Boxes are cleared between them so each check
// sees only its own.
TEST_F(GlossaryMergeTest, SavesThatWriteNothingOrLessSaySo)
{
    dir.write("Glossary/PickList.glo", "[Glossary PickList]\r\n[Phrases]\r\nzz\t{pick}\r\n[end]\r\n");
    // Loaded first so a pick list glossary exists whose file name the first save can collide with.
    qx::Load_Pick_List_Glossary();
    ASSERT_NE(qx::Pick_List_Glossary(), nullptr);
    const std::string pick_list = dir.file("Glossary/PickList.glo");
    const std::string pick_list_text = qxtest::read_file(pick_list);
    const std::string locked = dir.write("Glossary/Locked.glo", "[Glossary Locked]\r\n[end]\r\n");
    ::chmod(locked.c_str(), 0444);
    merge.Init_Paths();

    // The name of a special glossary: refused, nothing written.
    list({a_, b_});
    save_as(pick_list);
    EXPECT_EQ(boxes(), (Strings{"Glossary cannot be overwritten|The current file name collides with the name of "
                                "the pick list glossary."}));
    EXPECT_EQ(qxtest::read_file(pick_list), pick_list_text);
    EXPECT_FALSE(fs::exists(dir.file("Glossary/PickList.bak")));

    // A cancelled save dialog: nothing at all.
    plat::scripted_message_boxes().reset();
    form.notes.clear();
    // The save dialog answers Cancel: no box appears, the same two notes are still shown, and Main
    // stays current.
    plat::scripted_common_dialogs().push_cancel();
    merge.Save();
    EXPECT_EQ(boxes(), Strings{});
    EXPECT_EQ(form.notes, (Strings{kNoteName, kNoteAgain}));
    EXPECT_EQ(qx::Current_Glossary_Path(), main_);

    // A file that cannot be replaced: the box names it, it and the status line stay as they were.
    plat::scripted_message_boxes().reset();
    save_as(locked);
    EXPECT_EQ(boxes(), (Strings{"Glossary Merge|The merge could not be written. This glossary is as it was:\n" +
                                locked}));
    EXPECT_EQ(qxtest::read_file(locked), "[Glossary Locked]\r\n[end]\r\n");
    // The status line stays empty because none of the earlier saves wrote a merge.
    EXPECT_EQ(form.status[1], "");
    EXPECT_EQ(qx::Current_Glossary_Path(), main_);
    EXPECT_FALSE(fs::exists(dir.file("Temp/$merge$.glo")));

    // A listed glossary that has gone: the merge takes the rest and names it afterwards.
    plat::scripted_message_boxes().reset();
    // B is deleted while still listed. The merge goes on with A, names B in a box afterwards, and
    // E becomes current with A's entries only.
    fs::remove(b_);
    const std::string e = dir.file("Glossary/E.glo");
    save_as(e);
    EXPECT_EQ(boxes(), (Strings{"Glossary Merge|These glossaries of the merge list could not be read and were "
                                "left out:\n" + b_}));
    EXPECT_EQ(qx::Current_Glossary_Path(), e);
    EXPECT_EQ(loaded(e), (Strings{"h=house#0", "o=ox#0", "ga=good afternoon#0"}));
}

TEST_F(GlossaryMergeTest, AMergeThatIsNotTheCurrentGlossaryAfterwardsIsWrittenAsJoined)
{
    // Without a whole load, or without a place in the active list, there are no loaded entries to write from:
    // the file is the joined text, as each listed file holds it.
    const std::string joined = qxtest::read_file(a_) + qxtest::read_file(b_);
    merge.Init_Paths();

    // A listed file with a line too long to read stops the load.
    const std::string too_long = dir.write("Merge/Long.glo", "[Glossary Long]\r\n[Phrases]\r\nlg\t" +
                                                                 std::string(20000, 'x') + "\r\n[end]\r\n");
    const std::string f = dir.file("Glossary/F.glo");
    list({a_, too_long});
    // Two boxes each name F. F still holds A and Long joined byte for byte, and the status line
    // points at F.
    save_as(f);
    const Strings stopped = boxes();
    ASSERT_EQ(stopped.size(), 2u);
    EXPECT_NE(stopped[0].find(f), std::string::npos) << stopped[0];
    EXPECT_NE(stopped[1].find(f), std::string::npos) << stopped[1];
    EXPECT_EQ(qxtest::read_file(f), qxtest::read_file(a_) + qxtest::read_file(too_long));
    EXPECT_EQ(form.status[1], "Glossary: " + f);

    // A full active list takes no merge.
    plat::scripted_message_boxes().reset();
    // Fills the active list to kMaxActiveGlossaries with small glossaries, so the merge into G
    // gets one box and no active place, and G holds the raw join of A and B.
    for (int i = qx::Active_Glossary_Count(); i < qx::kMaxActiveGlossaries; ++i)
        ASSERT_TRUE(qx::Open_Glossary(dir.write("Glossary/Fill" + std::to_string(i) + ".glo",
                                                "[Glossary Fill]\r\n[Phrases]\r\nf\tfill\r\n[end]\r\n")));
    const std::string g = dir.file("Glossary/G.glo");
    list({a_, b_});
    save_as(g);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(qxtest::read_file(g), joined);
    EXPECT_EQ(qx::Find_Active_By_Path(g), -1);
    EXPECT_EQ(form.status[1], "Glossary: " + g);
}

TEST_F(GlossaryMergeTest, AMergeWhoseWriteFailsLeavesTheFileAndTheActiveListAsTheDiskHoldsThem)
{
    // The merge is loaded before its file is written: when that write fails (here the file grows past what the
    // process may write), the list shows the file as it stayed, or not at all when there was none.
    std::string big = "[Glossary Big]\r\n[Phrases]\r\n";
    // Each entry line is at least 16 bytes ("b0\tbig entry 0\r\n"), so 400 of them exceed the
    // 4096-byte limit set below.
    for (int i = 0; i < 400; ++i)
        big += "b" + std::to_string(i) + "\tbig entry " + std::to_string(i) + "\r\n";
    const std::string big_file = dir.write("Merge/Big.glo", big + "[end]\r\n");
    const std::string old_c = "[Glossary C]\r\n[Phrases]\r\nol\told text\r\n[end]\r\n";
    const std::string c = dir.write("Glossary/C.glo", old_c);
    // C is active before the merge, so the later checks show its loaded entries are still the old
    // ones.
    ASSERT_TRUE(qx::Open_Glossary(c));
    const std::string d = dir.file("Glossary/D.glo");
    merge.Init_Paths();
    list({a_, big_file});

    struct rlimit was {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &was), 0);
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
    // process.
    const auto old_signal = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit drops to 4096 bytes; the hard limit stays, so the old limit can be
    // restored.
    const struct rlimit small = {4096, was.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    save_as(c);
    save_as(d);
    ::setrlimit(RLIMIT_FSIZE, &was);
    std::signal(SIGXFSZ, old_signal);

    EXPECT_EQ(boxes(), (Strings{"Glossary Merge|The merge could not be written. This glossary is as it was:\n" + c,
                                "Glossary Merge|The merge could not be written. This glossary is as it was:\n" + d}));
    EXPECT_EQ(qxtest::read_file(c), old_c);
    ASSERT_NE(qx::Find_Active_Glossary_Object(c), nullptr);
    EXPECT_EQ(entries(qx::Find_Active_Glossary_Object(c)->phrases.get()), Strings{"ol=old text#0"});
    // D did not exist before, so its failed write leaves no file and no active entry.
    EXPECT_FALSE(fs::exists(d));
    EXPECT_EQ(qx::Find_Active_By_Path(d), -1);
    EXPECT_EQ(form.status[1], "");
    Strings names;
    for (const auto& entry : fs::directory_iterator(dir.file("Glossary")))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (Strings{"C.bak", "C.glo", "C.~glo", "Main.glo"})) << "nothing is left beside them";
}

TEST_F(GlossaryMergeTest, TheFolderComesFromTheSettingsWithAFinalSeparator)
{
    struct Case {
        const char* name;
        std::string settings;
        std::string folder;
    };
    const std::string glossaries = dir.file("Glossary") + "/";
    // With no key, or a key naming a folder that has gone, the folder is the glossary folder; a
    // set key gives that folder with "/" added. In every row the temporary file stays in Temp.
    const Case cases[] = {
        {"no key", "", glossaries},
        {"a folder", "[Directories]\r\nGlossary Directory=" + dir.file("Merge") + "\r\n", dir.file("Merge") + "/"},
        {"a folder that has gone", "[Directories]\r\nGlossary Directory=" + dir.file("gone") + "\r\n", glossaries},
    };
    for (const Case& c : cases) {
        // Each row overwrites the settings, and Init_Paths reads them again.
        dir.write("Quillex.ini", c.settings);
        merge.Init_Paths();
        EXPECT_EQ(merge.folder(), c.folder) << c.name;
        EXPECT_EQ(merge.temporary_file(), dir.file("Temp") + "/$merge$.glo") << c.name;
    }
}

TEST_F(GlossaryMergeTest, ChangeFolderAsksAgainUntilAFolderWithFilesIsChosen)
{
    // Routes the note label to the form so notes shown through the label reach
    // RecordingForm.notes.
    qx::Set_Note_Label([this](const std::string& text) { form.Set_Note(text); });
    fs::create_directories(dir.file("Empty"));
    dir.write("Quillex.ini", "[Directories]\r\nGlossary Directory=" + dir.file("Merge") + "\r\n");
    merge.Init_Paths();
    // The start note is set first so it can be seen returning once a folder is chosen.
    merge.Note(qx::kStrMergeNoteStart);
    auto& dialogs = plat::scripted_common_dialogs();
    // Three answers are queued: a folder with no files and one that has gone each draw a box and a
    // new prompt, and Merge is accepted. Each prompt opens at the folder last answered.
    dialogs.push_path(dir.file("Empty"));
    dialogs.push_path(dir.file("gone"));
    dialogs.push_path(dir.file("Merge"));
    merge.Change_Folder();

    EXPECT_EQ(boxes(), (Strings{"Folder Has No Files|The selected folder contains no files. \nSelect another folder.",
                                "Folder Selection|No folder selected"}));
    ASSERT_EQ(dialogs.calls().size(), 3u);
    EXPECT_EQ(dialogs.calls()[0].folder.start_folder, dir.file("Merge"));
    EXPECT_EQ(dialogs.calls()[1].folder.start_folder, dir.file("Empty")) << "the browser opens at the refused folder";
    EXPECT_EQ(dialogs.calls()[2].folder.start_folder, dir.file("gone"));
    EXPECT_EQ(merge.folder(), dir.file("Merge") + "/");
    EXPECT_EQ(plat::get_profile_string(dir.file("Quillex.ini"), "Directories", "Glossary Directory", ""),
              dir.file("Merge") + "/");
    EXPECT_EQ(form.input.captions(), (Strings{"A", "B"}));
    EXPECT_EQ(form.status[0], "Folder: " + dir.file("Merge") + "/");
    ASSERT_GE(form.notes.size(), 2u);
    // The next-to-last note is the folder prompt; the last restores the note of the current step.
    EXPECT_EQ(form.notes[form.notes.size() - 2], kNoteFolder);
    EXPECT_EQ(form.note, "Select the glossaries you want to merge.\nThen press Add to add them to the merge list.")
        << "the note of the step comes back";

    // Cancel changes nothing.
    form.input.clear();
    dialogs.push_cancel();
    merge.Change_Folder();
    EXPECT_EQ(form.input.count(), 0);
    EXPECT_EQ(merge.folder(), dir.file("Merge") + "/");
}

}  // namespace
