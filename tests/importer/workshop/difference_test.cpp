// The difference window's plain part: computing, the grid, the produced glossaries.
#include "core/install/environment.h"
#include "importer/workshop/difference.h"
#include "importer/workshop/workshop_fixture.h"
#include "platform/dialogs/common_dialogs.h"

#include <filesystem>

namespace qxtest {
namespace {

using namespace qx::imp;
namespace fs = std::filesystem;
using Rows = std::vector<Difference::Row>;

class DifferenceTest : public WorkshopTest {
protected:
    // Points the installation's ini and data root into the test folder, clears scripted dialog
    // answers, and copies both fixture glossaries there.
    DifferenceTest()
    {
        plat::scripted_common_dialogs().reset();
        qx::reset_installation();
        qx::installation().Main_Ini = dir.file("Quillex.ini");
        qx::installation().Data_Root = dir.file("data");
        left = copy_of("diff_left.glo");
        right = copy_of("diff_right.glo");
    }
    ~DifferenceTest() override
    {
        // Scripted dialogs and installation are reset again so the next test starts clean.
        plat::scripted_common_dialogs().reset();
        qx::reset_installation();
    }

    // Queues one accepted answer; the next file dialog the code opens returns this path.
    static void choose(const std::string& path)
    {
        plat::DialogAnswer answer;
        answer.ok = true;
        answer.path = path;
        plat::scripted_common_dialogs().push_answer(answer);
    }

    std::string left;
    std::string right;
};

TEST_F(DifferenceTest, GridOfWordsAndOfPhrases)
{
    Difference window(0);
    // Before anything is computed, the grid is a header row plus a hint row for each side.
    EXPECT_EQ(window.grid(), (Rows{{"Left", "Right"},
                                   {"Click on Words to see the difference", "Click on Phrases to see the difference"}}));
    choose(left);
    ASSERT_TRUE(window.Choose_Left());
    EXPECT_EQ(plat::scripted_common_dialogs().calls().back().file.title, "Select a Glossary to Open");
    choose(right);
    ASSERT_TRUE(window.Choose_Right());
    // Choose_Left and Choose_Right each take one queued answer in order.
    EXPECT_EQ(window.left_path(), left);

    window.Show_Words();
    // Patient and patient are one expansion; kidney twice on the right cancels itself.
    EXPECT_EQ(window.grid(), (Rows{{"diff_left.glo", "diff_right.glo"}, {"heart", ""}, {"lung", ""}}));
    window.Show_Phrases();
    // Each row names an entry found on one side only; the other cell stays empty.
    EXPECT_EQ(window.grid(), (Rows{{"diff_left.glo", "diff_right.glo"}, {"", "chest pain"}, {"heart rate", ""}}));
    EXPECT_TRUE(boxes().empty());
}

TEST_F(DifferenceTest, AGlossaryAgainstItself)
{
    Difference window(0);
    window.Set_Left_Path(left);
    window.Set_Right_Path(left);
    window.Show_Words();
    // With the same file on both sides, the right header gets " (2)" to tell the columns apart,
    // and the grid gets a single "No Differencies" row.
    EXPECT_EQ(window.grid(), (Rows{{"diff_left.glo", "diff_left.glo (2)"}, {"No Differencies", "No Differencies"}}));
    window.Show_Phrases();
    EXPECT_EQ(window.grid().back(), (Difference::Row{"No Differencies", "No Differencies"}));

    // A changed path is read at the next showing.
    window.Set_Right_Path(right);
    // Changing a path drops the computed result until the next Show_Words or Show_Phrases reads
    // the files again.
    EXPECT_FALSE(window.computed());
    window.Show_Words();
    // Header plus two difference rows.
    EXPECT_EQ(window.grid().size(), 3u);
}

TEST_F(DifferenceTest, AnEmptyPathComputesNothing)
{
    Difference window(0);
    window.Set_Left_Path(left);
    window.Show_Words();
    // With the right path still empty, Show_Words only raises this box, and the grid keeps its
    // hint row.
    EXPECT_EQ(boxes(), std::vector<std::string>{"Show Glossary Differences|Please select two glossaries before"});
    EXPECT_EQ(window.grid()[1][0], "Click on Words to see the difference");
    EXPECT_FALSE(window.Produce());
    // Produce gives up before asking for a file name, so no dialog is opened.
    EXPECT_TRUE(plat::scripted_common_dialogs().calls().empty());
}

TEST_F(DifferenceTest, TheThreeProducedGlossaries)
{
    struct Case {
        int item;
        const char* proposed;
        const char* written;
    };
    // Produce item 0 gives the union (written as "+"), 1 gives left minus right, and 2 gives right
    // minus left. The proposed file name joins the two file stems with that sign, and the title
    // takes the name of the file the user picks.
    const Case cases[] = {
        // the right glossary whole (its blood pressure with count 3), then what only the left one holds
        {0, "diff_left + diff_right.glo",
         "[Glossary Both   5   6]\r\n\r\n\r\n[Words]\r\n\r\n{     3} h\theart\r\n{     6} k\tkidney\r\n"
         "{     2} l\tlung\r\n{    20} p\tpatient\r\n\r\n[Phrases]\r\n\r\n{   3    24} bp\tblood pressure\r\n\r\n"
         "{   2     8} cp\tchest pain\r\n\r\n{   6    24} hr\theart rate\r\n\r\n\r\n[end]\r\n\r\n\r\n"},
        {1, "diff_left - diff_right.glo",
         "[Glossary Both   5   6]\r\n\r\n\r\n[Words]\r\n\r\n{     3} h\theart\r\n{     2} l\tlung\r\n"
         "\r\n[Phrases]\r\n\r\n{   6    24} hr\theart rate\r\n\r\n\r\n[end]\r\n\r\n\r\n"},
        {2, "diff_right - diff_left.glo",
         "[Glossary Both   5   6]\r\n\r\n\r\n[Words]\r\n\r\n"
         "\r\n[Phrases]\r\n\r\n{   2     8} cp\tchest pain\r\n\r\n\r\n[end]\r\n\r\n\r\n"},
    };
    for (const Case& c : cases) {
        plat::scripted_message_boxes().reset();
        Difference window(0);
        window.Set_Left_Path(left);
        window.Set_Right_Path(right);
        window.Set_Produce_Item(c.item);
        const std::string produced = dir.file("Both.glo");
        choose(produced);
        ASSERT_TRUE(window.Produce()) << c.proposed;
        EXPECT_EQ(plat::scripted_common_dialogs().calls().back().file.file_name, c.proposed);
        EXPECT_EQ(read_file(produced), c.written) << c.proposed;
        // On success, one box names the produced file.
        EXPECT_EQ(boxes(), std::vector<std::string>{"Importer|Producing of the glossary is completed.\r\n"
                                                    "The produced file is:\r\n\r\n" + produced});
    }
}

TEST_F(DifferenceTest, ProduceCancelledOrUnwrittenIsNotAnnounced)
{
    Difference window(0);
    window.Set_Left_Path(left);
    window.Set_Right_Path(left);
    // A default answer is not accepted, so the save dialog is cancelled and Produce returns false.
    // The proposed name still carries the " (2)" of the right side.
    plat::scripted_common_dialogs().push_answer(plat::DialogAnswer{});
    EXPECT_FALSE(window.Produce());
    EXPECT_EQ(plat::scripted_common_dialogs().calls().back().file.file_name, "diff_left + diff_left (2).glo");

    // A target inside a missing folder cannot be written, so Produce fails and no completion box
    // may appear.
    choose(dir.file("no/such/folder/x.glo"));
    EXPECT_FALSE(window.Produce());
    for (const std::string& box : boxes())
        EXPECT_EQ(box.find("Producing of the glossary is completed"), std::string::npos) << box;
}

TEST_F(DifferenceTest, UnreadableSideCountsAsEmpty)
{
    Difference window(0);
    window.Set_Left_Path(left);
    window.Set_Right_Path(dir.file("gone.glo"));
    window.Show_Words();
    // The missing right file raises the open-failure box and is then compared as empty. As a
    // result, Patient, which the right glossary otherwise cancels, now shows on the left.
    EXPECT_EQ(boxes(), std::vector<std::string>{"Attempt to open Glossary fails|Cannot find file: " + dir.file("gone.glo")});
    EXPECT_EQ(window.grid(), (Rows{{"diff_left.glo", "gone.glo"}, {"heart", ""}, {"lung", ""}, {"Patient", ""}}));
}

}  // namespace
}  // namespace qxtest
