/*
 * Drives the journal merge dialog against a PlainMergeForm. The input list offers the Log folder's
 * journals, selected rows go to the merge list, and Save asks for a target, confirms a
 * replacement, backs the target up and writes the joined parts. Scripted file dialogs and message
 * boxes answer the prompts, and box_texts() reads back what was shown. The last test checks how
 * Fit splits the width between the two lists.
 */
#include "reporter/report/report_fixture.h"

#include "platform/files/files.h"
#include "reporter/journal/journal_merge.h"

#include <filesystem>
#include <sys/stat.h>

namespace {

using qxtest::read_file;

// Builds a one-record journal: the header line, then one record naming doc, ending in CRLF unless
// final_line_end is false.
std::string journal_of(const std::string& doc, bool final_line_end = true)
{
    std::string text = std::string(qx::kJournalHeader) + "\r\nAcme\t" + doc + "\t5/4/2009\t9:15:00 AM\t$1.00\t$0.1000\t10\t70\t400\tAnn\tNorth\tr.rtf";
    return final_line_end ? text + "\r\n" : text;
}

class JournalMergeTest : public qxtest::WizardTest {
protected:
    void SetUp() override
    {
        WizardTest::SetUp();
        // The dialog is built over the fixture's form, then sets its paths and shows the Log
        // folder before any test acts.
        merge = std::make_unique<qx::Journal_Merge_dialog>(form);
        merge->Init_Paths();
        merge->Show_Folder();
    }
    void TearDown() override
    {
        // The dialog is destroyed first, while the form it was built on and the base fixture's
        // state still exist.
        merge.reset();
        WizardTest::TearDown();
    }

    std::string log(const std::string& name) const { return qx::installation().Log_Folder + "/" + name; }
    void select(const std::vector<std::string>& captions)
    {
        // Each row's selection is set from whether its caption is listed, and the others are
        // cleared, so each call replaces the earlier selection before Add_Selected.
        for (int row = 0; row < form.input.count(); ++row)
            form.input.set_selected(row, std::find(captions.begin(), captions.end(), form.input.caption(row)) !=
                                             captions.end());
        merge->Add_Selected();
    }

    qx::PlainMergeForm form{qx::Journal_Merge_Look().design};
    std::unique_ptr<qx::Journal_Merge_dialog> merge;
};

TEST_F(JournalMergeTest, OffersTheLogFoldersJournalsButEmptyHiddenAndDollarOnes)
{
    install->dir().write("data/Log/A.txt", journal_of("a.doc"));
    install->dir().write("data/Log/B.TXT", journal_of("b.doc"));
    install->dir().write("data/Log/Empty.txt", "");
    install->dir().write("data/Log/$merge$.txt", journal_of("x.doc"));
    install->dir().write("data/Log/.hidden.txt", journal_of("x.doc"));
    install->dir().write("data/Log/Notes.log", journal_of("x.doc"));
    std::filesystem::create_directories(log("Folder.txt"));
    merge->Fill_Input_List();
    // Only non-empty .txt files are offered, matched in any case and listed by name without
    // extension. Journal is the one already in the Log folder, and the $-named, dot-named, .log
    // and folder entries are left out.
    EXPECT_EQ(form.input.captions(), (std::vector<std::string>{"A", "B", "Journal"}));
    EXPECT_EQ(form.status[0], "Folder: " + qx::installation().Log_Folder);
    EXPECT_EQ(form.note, "");

    // Adding one twice lists it once.
    select({"A"});
    select({"A"});
    // The merge list holds full paths, and the second add of A is not listed again.
    EXPECT_EQ(form.merge.captions(), (std::vector<std::string>{log("A.txt")}));
}

TEST_F(JournalMergeTest, MergingBIntoABacksAUpAndJoinsThePartsInOrder)
{
    install->dir().write("data/Log/A.txt", journal_of("a.doc", false));  // no final line end
    install->dir().write("data/Log/B.txt", journal_of("b.doc"));
    // Another program's merge file in the Temp folder meanwhile: this merge neither writes nor removes it.
    const std::string other_merge = install->dir().write("data/Temp/$merge$.glo", "another merge's bytes");
    merge->Fill_Input_List();
    select({"A", "B"});
    plat::scripted_common_dialogs().push_path(log("A.txt"));
    plat::scripted_message_boxes().push_answer(plat::ID_YES);
    // One path and one Yes are queued: the file dialog returns A.txt, and the replacement question
    // is accepted.
    merge->Save();

    const auto& request = plat::scripted_common_dialogs().calls().back().file;
    EXPECT_EQ(request.folder, qx::installation().Log_Folder);
    EXPECT_EQ(request.default_extension, "txt");
    EXPECT_EQ(request.filters[0].caption, "Text files (*.txt;*.log)");
    const auto texts = box_texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "Replace existing journal file " + log("A.txt") + "?");
    EXPECT_EQ(texts[1].rfind("A copy of your journal has been saved in ", 0), 0u) << texts[1];
    EXPECT_EQ(read_file(log("Backup/A2009Jun15_103000.txt")), journal_of("a.doc", false));

    // A line end is added after A's last line, and the parts follow in selection order with B's
    // header line kept. Loading still yields two records, a then b.
    EXPECT_EQ(read_file(log("A.txt")), journal_of("a.doc") + journal_of("b.doc"));
    qx::JournalData merged;
    ASSERT_TRUE(merged.LoadJournal(log("A.txt")));
    ASSERT_EQ(merged.records().size(), 2u);
    EXPECT_EQ(merged.records()[0].doc, "a.doc");
    EXPECT_EQ(merged.records()[1].doc, "b.doc");
    EXPECT_EQ(form.status[1], "Journal: " + log("A.txt"));
    EXPECT_FALSE(plat::file_exists(merge->temporary_file()));
    EXPECT_EQ(read_file(other_merge), "another merge's bytes");
    // Only the other program's $merge$.glo remains in Temp, so this merge used a different
    // temporary file and removed it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(qx::installation().Temp_Folder),
                            std::filesystem::directory_iterator()),
              1);
    EXPECT_EQ(merge->Last_Note(), qx::kStrMergeNoteAgain);
    EXPECT_EQ(form.merge.count(), 2) << "the merge list stays for another merge";
}

TEST_F(JournalMergeTest, ACancelledOrFailedSaveLeavesTheTargetAsItWas)
{
    install->dir().write("data/Log/A.txt", journal_of("a.doc"));
    install->dir().write("data/Log/B.txt", journal_of("b.doc"));
    merge->Fill_Input_List();
    select({"A", "B"});

    // Nothing is queued for the file dialog, so this Save is cancelled and shows no box.
    merge->Save();  // the dialog cancelled
    EXPECT_EQ(merge->Last_Note(), qx::kStrMergeNoteAgain);
    EXPECT_TRUE(box_texts().empty());

    // A read-only target: its backup is made, the replacement refused with a box, the file unchanged.
    const std::string target = log("Locked.txt");
    install->dir().write("data/Log/Locked.txt", "kept\r\n");
    ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
    plat::scripted_common_dialogs().push_path(target);
    plat::scripted_message_boxes().push_answer(plat::ID_YES);
    merge->Save();
    EXPECT_EQ(read_file(target), "kept\r\n");
    EXPECT_EQ(box_texts().back(), "Error in file: " + target);
    EXPECT_EQ(plat::scripted_message_boxes().calls().back().caption, "Opening File Fails");
    EXPECT_EQ(form.status[1], "") << "nothing was merged";
    ::chmod(target.c_str(), 0644);

    // The Temp folder cannot take the joined parts: nothing is written.
    plat::scripted_message_boxes().reset();
    std::filesystem::remove_all(qx::installation().Temp_Folder);
    install->dir().write("data/Temp", "a file where the folder was");
    const std::string fresh = log("Fresh.txt");
    plat::scripted_common_dialogs().push_path(fresh);
    // Fresh.txt does not exist, so no replacement question is asked. The only box names the
    // temporary file that could not be made.
    merge->Save();
    EXPECT_FALSE(plat::file_exists(fresh));
    EXPECT_EQ(box_texts(), (std::vector<std::string>{"Error in file: " + merge->temporary_file()}));
}

TEST_F(JournalMergeTest, BothListsShareTheWidth)
{
    using C = qx::MergeControl;
    qx::MergeGeometry g = form.geometry;
    g.client_width = 803;
    g.client_height = 469;
    const qx::MergeGeometry fit = merge->Fit(g);
    // 803 - 8 - 82 - 32 leaves 681. The input list gets 681 * 45 / 100 = 306 and the merge list
    // the other 375, and the height is 469 - 146 = 323.
    const int free = 803 - 8 - 2 * 41 - 32;
    EXPECT_EQ(fit[C::input_list].width, free * 45 / 100);
    EXPECT_EQ(fit[C::merge_list].width, free - free * 45 / 100);
    EXPECT_EQ(fit[C::add_button].left, fit[C::input_list].right() + 8);
    EXPECT_EQ(fit[C::merge_list].left, fit[C::add_button].right() + 8);
    EXPECT_EQ(fit[C::up_button].left, fit[C::merge_list].right() + 8);
    EXPECT_EQ(fit[C::input_list].height, 469 - 78 - 28 - 20 - 20);
    EXPECT_EQ(fit[C::save_button].left,
              fit[C::merge_list].left + (fit[C::merge_list].width - fit[C::save_button].width) / 2);
    EXPECT_EQ(fit[C::merge_label].left, fit[C::merge_list].left);
    EXPECT_EQ(fit[C::merge_label].width, fit[C::merge_list].width);
}

}  // namespace
