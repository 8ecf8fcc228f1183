/*
 * Tests the workshop's step history, where each pass reads the current file and writes the next
 * numbered step file in the Temp folder. The fixture builds a checked installation, writes
 * Gloss/Medical.glo from sweep.glo and calls Create_Steps; the destructor calls Free_Steps and
 * then resets the installation. A pass calls Begin_Step, writes to Next_Step_File and hands its
 * result and caption to Finish_Step; Cancel_Step drops a begun pass. Reset_Steps opens a glossary,
 * Undo_To_Step goes back to an earlier step, and Free_Steps removes every step and view file.
 */
#include "core/install/environment.h"
#include "core/minidos/file_routines.h"
#include "importer/workshop/condense.h"
#include "importer/workshop/condense_settings.h"
#include "importer/workshop/steps.h"
#include "importer/workshop/sweep.h"
#include "importer/workshop/workshop_fixture.h"
#include "support/temp_installation.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace qxtest {
namespace {

using namespace qx::imp;
namespace fs = std::filesystem;

class StepsTest : public WorkshopTest {
protected:
    StepsTest()
    {
        qx::reset_installation();
        EXPECT_TRUE(qx::Check_Configuration());
        // Temp is read after Check_Configuration, and it is the folder where the step files are
        // written.
        temp = qx::installation().Temp_Folder;
        opened = inst.dir().write("Gloss/Medical.glo", data("sweep.glo"));
        // Create_Steps comes before any Reset_Steps in the tests, and Free_Steps in the destructor
        // pairs with it.
        Create_Steps();
    }
    ~StepsTest() override
    {
        Free_Steps();
        qx::reset_installation();
    }

    // A pass as the workshop runs it: the default sweep from the current file to the next step's.
    bool sweep_pass(const std::string& caption)
    {
        // When Begin_Step fails, no sweep runs and nothing is written.
        if (!Begin_Step())
            return false;
        // Finish_Step records the caption only when the sweep returned true; otherwise no step is
        // added and no file is kept, as the second test checks.
        return Finish_Step(Sweep_Glossary(Current_File(), Next_Step_File()), caption);
    }

    // The names of the files in the Temp folder.
    std::vector<std::string> temp_files() const
    {
        std::vector<std::string> names;
        // The directory order is unspecified, so the names are sorted before they are compared.
        for (const auto& entry : fs::directory_iterator(temp))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempInstallation inst;
    std::string temp;
    std::string opened;
};

TEST_F(StepsTest, ThreePassesUndoAndTheNextPass)
{
    const std::string original = read_file(opened);
    Reset_Steps(opened);
    EXPECT_EQ(Current_File(), opened);
    EXPECT_EQ(Glossary_File_Name(), "Medical.glo");
    EXPECT_EQ(Work_Folder(), temp + "/");

    ASSERT_TRUE(sweep_pass("First"));
    EXPECT_EQ(Status_Text(), opened + "(1)");
    ASSERT_TRUE(sweep_pass("Second"));
    ASSERT_TRUE(Begin_Step());
    // While a third pass runs after two recorded ones, the status already shows (3).
    EXPECT_EQ(Status_Text(), opened + "(3)") << "a running pass counts";
    EXPECT_EQ(Current_File(), temp + "/$Medical_2.glo");
    ASSERT_TRUE(Finish_Step(Sweep_Glossary(Current_File(), Next_Step_File()), "Third"));

    EXPECT_EQ(temp_files(), (std::vector<std::string>{"$Medical_1.glo", "$Medical_2.glo", "$Medical_3.glo"}));
    EXPECT_EQ(read_file(temp + "/$Medical_3.glo"), data("sweep_expected.glo"));
    EXPECT_EQ(Step_Count(), 3);
    EXPECT_EQ(Step_File(2), temp + "/$Medical_2.glo");
    EXPECT_EQ(Step_Caption(3), "Third");
    // Step numbers outside 1 to Step_Count give an empty name.
    EXPECT_EQ(Step_File(0), "");
    EXPECT_EQ(Step_File(4), "");
    EXPECT_EQ(Status_Text_For(1), opened + "(1)");

    HistoryGrid grid;
    grid.rows.assign(25, {"stale", "stale"});
    Fill_History_Grid(grid);
    // Fill_History_Grid sets the grid to a header row and 19 more rows, dropping the 25 stale
    // ones; step n is on row n + 1, blank rows follow the last step, and the newest step, 3, is
    // the row selected.
    ASSERT_EQ(grid.rows.size(), 20u);
    EXPECT_EQ(grid.fixed_rows, 1);
    EXPECT_EQ(grid.rows[0], (std::array<std::string, 2>{"Step", "Action"}));
    EXPECT_EQ(grid.rows[1], (std::array<std::string, 2>{"0", "Initial Glossary"}));
    EXPECT_EQ(grid.rows[2], (std::array<std::string, 2>{"1", "First"}));
    EXPECT_EQ(grid.rows[4], (std::array<std::string, 2>{"3", "Third"}));
    EXPECT_EQ(grid.rows[5], (std::array<std::string, 2>{"", ""}));
    EXPECT_EQ(grid.selected_row, 4);

    // Going back to step 2 deletes $Medical_3.glo, and the next pass writes that name again and
    // replaces caption 3.
    Undo_To_Step(2);
    EXPECT_FALSE(fs::exists(temp + "/$Medical_3.glo"));
    EXPECT_EQ(Current_File(), temp + "/$Medical_2.glo");
    EXPECT_EQ(Status_Text(), opened + "(2)");
    ASSERT_TRUE(Begin_Step());
    EXPECT_EQ(Current_File(), temp + "/$Medical_2.glo");
    EXPECT_EQ(Next_Step_File(), temp + "/$Medical_3.glo");
    ASSERT_TRUE(Finish_Step(Sweep_Glossary(Current_File(), Next_Step_File()), "Again"));
    EXPECT_TRUE(fs::exists(temp + "/$Medical_3.glo"));
    EXPECT_EQ(Step_Caption(3), "Again");

    // No pass writes the opened glossary itself.
    EXPECT_EQ(read_file(opened), original);
}

TEST_F(StepsTest, AFailedOrCancelledPassRecordsNothingAndLeavesNoFile)
{
    Reset_Steps(opened);
    ASSERT_TRUE(sweep_pass("First"));

    // A pass whose sweep fails.
    ASSERT_TRUE(Begin_Step());
    SweepHandlers failing = Default_Sweep_Handlers();
    // sweep.glo has phrase entries, so this handler throws during the sweep and makes it fail.
    failing[kSlotPhraseEntry] = [] { throw std::runtime_error("no"); };
    EXPECT_FALSE(Finish_Step(Sweep_Glossary(Current_File(), Next_Step_File(), failing), "Failed"));
    EXPECT_EQ(Step_Count(), 1);
    EXPECT_EQ(temp_files(), std::vector<std::string>{"$Medical_1.glo"});

    // The workshop's condense: the input is copied to the next step's file, then the mode question is closed.
    ASSERT_TRUE(Begin_Step());
    ASSERT_EQ(qx::Copy_File(Next_Step_File(), Current_File()), 1);
    int mode = -1;
    // Closing the mode question returns false, after which the pass is cancelled and the copied
    // file is removed.
    EXPECT_FALSE(Ask_Condense_Mode(mode));
    Cancel_Step();
    EXPECT_EQ(temp_files(), std::vector<std::string>{"$Medical_1.glo"});
    EXPECT_EQ(Status_Text(), opened + "(1)");

    // A pass that began and was left without record or cancel: the next one reads the newest step all the same.
    ASSERT_TRUE(Begin_Step());
    dir.write("half", "");
    ASSERT_EQ(qx::Copy_File(Next_Step_File(), dir.file("half")), 1);
    // Beginning again without Finish_Step or Cancel_Step deletes the half-written next file and
    // still reads step 1.
    ASSERT_TRUE(Begin_Step());
    EXPECT_EQ(Current_File(), temp + "/$Medical_1.glo");
    EXPECT_FALSE(fs::exists(Next_Step_File())) << "the half-written file is gone";
    ASSERT_TRUE(Finish_Step(Sweep_Glossary(Current_File(), Next_Step_File()), "Second"));
    EXPECT_EQ(read_file(Step_File(2)), data("sweep_expected.glo"));
}

TEST_F(StepsTest, UndoWithoutStepsKeepsTheOpenedFile)
{
    Reset_Steps(opened);
    // With no steps, going back to 0 or to 3 changes nothing, and row 1, step 0, stays selected.
    Undo_To_Step(0);
    Undo_To_Step(3);
    EXPECT_EQ(Step_Count(), 0);
    EXPECT_EQ(Current_File(), opened);
    HistoryGrid grid;
    Fill_History_Grid(grid);
    EXPECT_EQ(grid.selected_row, 1);
    EXPECT_EQ(grid.rows[1][1], "Initial Glossary");
}

TEST_F(StepsTest, NamesAreSplitAtTheLastDotAndNeverCut)
{
    // The folder names make the path longer than 300 characters, and the step name still takes the
    // whole base name up to its last dot, "Med.old".
    const std::string long_folder = inst.dir().file(std::string(200, 'f') + "/" + std::string(100, 'g'));
    const std::string path = inst.dir().write(long_folder.substr(inst.dir().str().size() + 1) + "/Med.old.glo",
                                              "[Words]\r\na\tapple\r\n");
    Reset_Steps(path);
    EXPECT_EQ(Glossary_Path(), path);
    ASSERT_GT(path.size(), 300u);
    ASSERT_TRUE(sweep_pass("One"));
    EXPECT_EQ(Step_File(1), temp + "/$Med.old_1.glo");
    EXPECT_EQ(Status_Text(), path + "(1)");
}

TEST_F(StepsTest, OpeningAnotherGlossaryAndFreeingDeleteTheirFiles)
{
    Reset_Steps(opened);
    ASSERT_TRUE(sweep_pass("First"));
    ASSERT_TRUE(sweep_pass("Second"));
    const std::string other = inst.dir().write("Gloss/Other.glo", "[Words]\r\na\tapple\r\n");
    // Opening another glossary deletes the step files of the last one.
    Reset_Steps(other);
    EXPECT_TRUE(temp_files().empty());
    ASSERT_TRUE(sweep_pass("First"));
    const std::string view_text = dir.write("view.txt", "x");
    // The three view files are in Temp with fixed names, so Free_Steps removes them together with
    // the step files.
    for (const std::string& view : {Old_View_File(), New_View_File(), View_File()})
        ASSERT_EQ(qx::Copy_File(view, view_text), 1);
    EXPECT_EQ(temp_files(), (std::vector<std::string>{"$NewGlossary.txt", "$OldGlossary.txt", "$Other_1.glo",
                                                      "$ViewName.txt"}));
    ASSERT_TRUE(Begin_Step());
    // Free_Steps also ends the pass begun just before, and after it Begin_Step fails until steps
    // are created again.
    Free_Steps();
    EXPECT_TRUE(temp_files().empty());
    EXPECT_FALSE(Steps_Exist());
    EXPECT_EQ(Step_Count(), 0);
    EXPECT_EQ(Old_View_File(), "");
    EXPECT_FALSE(Begin_Step());
    EXPECT_EQ(read_file(other), "[Words]\r\na\tapple\r\n");
}

}  // namespace
}  // namespace qxtest
