// The merge controller on a form without a screen: what the input list offers, Add, Back, Up and Down on the
// merge list, and where the layout puts the controls.
#include "glossary_tools/merge/merge_dialog.h"

#include "glossary_tools/glossary_merge.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Strings = std::vector<std::string>;
using C = qx::MergeControl;

// A merge of ".glo" files in a folder the test names.
class FolderMerge : public qx::Base_Merge_dialog {
public:
    using Base_Merge_dialog::Base_Merge_dialog;
    // Writes the base class's folder_ directly, which Fill_Input_List then reads; every call here
    // passes a folder ending in "/".
    void set_folder(const std::string& folder) { folder_ = folder; }
    // Both overrides do nothing, so the folder comes only from set_folder and no merged file is
    // ever written.
    void Init_Paths() override {}
    void Save() override {}

protected:
    // Fill_Input_List keeps files with this extension; the first test expects "C.GLO" to be kept
    // too, with the extension cut from its caption.
    std::string File_Extension() const override { return ".glo"; }
    std::string Merged_File_Label() const override { return "Glossary: "; }
};

class MergeDialogTest : public ::testing::Test {
protected:
    // Members are built in declaration order (dir, then form, then merge), so form exists before
    // merge takes it; merge then works on this same form, whose lists the tests read.
    MergeDialogTest() : form(qx::Glossary_Merge_Look().design), merge(form) {}

    // The merge list holds these rows; `selected` are selected.
    void merge_rows(const Strings& rows, const std::vector<int>& selected)
    {
        // Clearing first lets each case in a loop start from the same rows; caption and path are
        // the same string, which is why the Up/Down cases can compare paths with captions.
        form.merge.clear();
        for (const auto& r : rows)
            form.merge.add(r, r);
        // The indices count from 0 among the rows just added, so {1, 3} of A to E selects B and D.
        for (int row : selected)
            form.merge.set_selected(row, true);
    }
    // Selects every row whose caption matches exactly and adds it to the selection already there;
    // nothing is ever deselected here.
    void select_input(const std::string& caption)
    {
        for (int row = 0; row < form.input.count(); ++row)
            if (form.input.caption(row) == caption)
                form.input.set_selected(row, true);
    }

    qxtest::TempDir dir;
    qx::PlainMergeForm form;
    FolderMerge merge;
};

TEST_F(MergeDialogTest, TheInputListOffersTheFoldersGlossariesSortedByCaption)
{
    dir.write("B.glo", "[Words]\r\n");
    dir.write("a.glo", "[Words]\r\n");
    dir.write("C.GLO", "[Words]\r\n");
    dir.write("A.glo.glo", "[Words]\r\n");
    dir.write("Empty.glo", "");
    dir.write(".Hidden.glo", "[Words]\r\n");
    dir.write("notes.txt", "text");
    std::filesystem::create_directories(dir.file("Folder.glo"));
    merge.set_folder(dir.str() + "/");
    merge.Fill_Input_List();
    // Empty.glo (no bytes), .Hidden.glo, notes.txt and the folder Folder.glo are left out, and
    // "A.glo.glo" loses only its last ".glo"; "a" comes before "A.glo" although it is lower case,
    // so the order ignores case.
    EXPECT_EQ(form.input.captions(), (Strings{"a", "A.glo", "B", "C"}));
    // Each row stands for its own file, whatever the case of its extension and however many dots it has.
    EXPECT_EQ(form.input.paths(), (Strings{dir.file("a.glo"), dir.file("A.glo.glo"), dir.file("B.glo"),
                                           dir.file("C.GLO")}));

    // A folder that cannot be entered leaves the list as it was.
    for (const std::string& gone : {dir.file("gone"), dir.file("notes.txt")}) {
        // One path does not exist and the other is a plain file; after each, the four rows from
        // the fill above are still there.
        merge.set_folder(gone);
        merge.Fill_Input_List();
        EXPECT_EQ(form.input.count(), 4) << gone;
    }
}

TEST_F(MergeDialogTest, AddPutsEachFileOnceByItsWholePath)
{
    dir.write("A.glo", "x");
    dir.write("A.glo.glo", "x");
    dir.write("B.glo", "x");
    merge.set_folder(dir.str() + "/");
    merge.Fill_Input_List();

    select_input("A");
    merge.Add_Selected();
    // A.glo is selected again beside B.glo, and the second Add appends only B.glo because A.glo's
    // path is already listed.
    select_input("A");
    select_input("B");
    merge.Add_Selected();
    // The merge list's captions are the whole paths, not the short captions of the input list.
    EXPECT_EQ(form.merge.captions(), (Strings{dir.file("A.glo"), dir.file("B.glo")}));
    EXPECT_EQ(form.input.selected_rows(), std::vector<int>{}) << "Add deselects what it took";
    EXPECT_EQ(form.note, "Use Up and Down to order the glossaries.\nThen press Save to complete the merge.");

    // A listed "A.glo.glo" does not keep "A.glo" out, nor the other way round.
    form.merge.clear();
    // The caption "A.glo" is the file A.glo.glo, since the input list drops only one extension.
    select_input("A.glo");
    merge.Add_Selected();
    select_input("A");
    merge.Add_Selected();
    // Both stay, in the order added, because the duplicate check compares whole paths and not
    // captions or a shared start.
    EXPECT_EQ(form.merge.captions(), (Strings{dir.file("A.glo.glo"), dir.file("A.glo")}));
}

TEST_F(MergeDialogTest, UpAndDownMoveTheFirstSelectedRowAndKeepItHighlighted)
{
    struct Case {
        const char* name;
        std::vector<int> selected;
        bool up;
        Strings rows;
        int highlighted;
    };
    // Only the first selected row moves, and it alone stays selected. With B, C and D selected, Up
    // swaps B with A and highlights row 0. With A and C selected, Down swaps A with B and
    // highlights row 1. At either end nothing moves, but the row stays highlighted.
    const Case cases[] = {
        {"up with three selected", {1, 2, 3}, true, {"B", "A", "C", "D"}, 0},
        {"down with two selected", {0, 2}, false, {"B", "A", "C", "D"}, 1},
        {"up on the first row", {0}, true, {"A", "B", "C", "D"}, 0},
        {"down on the last row", {3}, false, {"A", "B", "C", "D"}, 3},
        {"no selection", {}, true, {"A", "B", "C", "D"}, -1},
    };
    for (const Case& c : cases) {
        merge_rows({"A", "B", "C", "D"}, c.selected);
        if (c.up)
            merge.Move_Up();
        else
            merge.Move_Down();
        EXPECT_EQ(form.merge.captions(), c.rows) << c.name;
        EXPECT_EQ(form.merge.paths(), c.rows) << c.name << ": the path travels with its caption";
        // A highlighted value of -1 stands for no row selected after the move.
        const std::vector<int> expected = c.highlighted < 0 ? std::vector<int>{} : std::vector<int>{c.highlighted};
        EXPECT_EQ(form.merge.selected_rows(), expected) << c.name;
        // current() is checked only when a row should be highlighted; with no selection the test
        // makes no claim about it.
        if (c.highlighted >= 0) {
            EXPECT_EQ(form.merge.current(), c.highlighted) << c.name;
        }
    }
}

TEST_F(MergeDialogTest, BackRemovesTheSelectedRowsAndSelectsTheRowThatTookTheLastPlace)
{
    struct Case {
        const char* name;
        std::vector<int> selected;
        Strings rows;
        std::vector<int> highlighted;
    };
    // In "two apart", B and D go: D stood at index 3, and E slides from 4 into index 2, which
    // becomes the only selected row. Removing E, the last row, selects D, the new last row at
    // index 3.
    const Case cases[] = {
        {"two apart", {1, 3}, {"A", "C", "E"}, {2}},
        {"the last row", {4}, {"A", "B", "C", "D"}, {3}},
        {"the first row", {0}, {"B", "C", "D", "E"}, {0}},
        {"nothing selected", {}, {"A", "B", "C", "D", "E"}, {}},
    };
    for (const Case& c : cases) {
        // The note is cleared before each case, so an empty note afterwards shows that
        // Remove_Selected wrote none while rows remained.
        form.note.clear();
        merge_rows({"A", "B", "C", "D", "E"}, c.selected);
        merge.Remove_Selected();
        EXPECT_EQ(form.merge.captions(), c.rows) << c.name;
        EXPECT_EQ(form.merge.selected_rows(), c.highlighted) << c.name;
        EXPECT_EQ(form.note, "") << c.name;
    }
    // Removing the only row empties the list, and only then is the starting note written again.
    merge_rows({"A"}, {0});
    merge.Remove_Selected();
    EXPECT_EQ(form.merge.count(), 0);
    EXPECT_EQ(form.note, "Select the glossaries you want to merge.\nThen press Add to add them to the merge list.");
}

TEST_F(MergeDialogTest, MinimumSizesFollowFromTheControls)
{
    // With a caption height of 20, 138 and 180 are the list height and merge list width that the
    // 300x200 layout case below falls back to, and 502 is also the minimum client width returned
    // next.
    EXPECT_EQ(merge.Minimum_Sizes(form.geometry, 20), (qx::MergeMinimum{138, 180, 304, 502}));
    EXPECT_EQ(merge.Minimum_Client_Size(20), (qx::Box{0, 0, 502, 284}));
}

TEST_F(MergeDialogTest, LayoutFitsTheListsAndButtonsToTheClientArea)
{
    struct Case {
        int width;
        int height;
        qx::Box input, merge, add, back, up, down, save, close, status;
    };
    // From 624x369 to 800x500 the client grows by 176 wide and 131 high. The merge list gains all
    // 176 in width (302 to 478), and both lists gain all 131 in height (223 to 354). Up and Down
    // shift right by 176 (575 to 751), while the input list keeps its width of 200. Add and Back
    // drop by 66, about half the growth.
    const Case cases[] = {
        // The design size: the lists take what the buttons and the status bar leave.
        {624, 369, {8, 78, 200, 223}, {265, 78, 302, 223}, {216, 128, 41, 57}, {216, 193, 41, 57},
         {575, 128, 41, 57}, {575, 193, 41, 57}, {336, 311, 160, 28}, {8, 311, 75, 28}, {0, 349, 624, 20}},
        {800, 500, {8, 78, 200, 354}, {265, 78, 478, 354}, {216, 194, 41, 57}, {216, 259, 41, 57},
         {751, 194, 41, 57}, {751, 259, 41, 57}, {424, 442, 160, 28}, {8, 442, 75, 28}, {0, 480, 800, 20}},
        // Too small: the lists keep their minimum height and the merge list its minimum width.
        {300, 200, {8, 78, 200, 138}, {265, 78, 180, 138}, {216, 86, 41, 57}, {216, 151, 41, 57},
         {453, 86, 41, 57}, {453, 151, 41, 57}, {275, 226, 160, 28}, {8, 226, 75, 28}, {0, 180, 300, 20}},
    };
    for (const Case& c : cases) {
        // Layout reads the client size from form.geometry and writes every control's box back into
        // it.
        form.geometry.client_width = c.width;
        form.geometry.client_height = c.height;
        merge.Layout();
        const qx::MergeGeometry& g = form.geometry;
        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        EXPECT_EQ(g[C::input_list], c.input) << size;
        EXPECT_EQ(g[C::merge_list], c.merge) << size;
        EXPECT_EQ(g[C::add_button], c.add) << size;
        EXPECT_EQ(g[C::back_button], c.back) << size;
        EXPECT_EQ(g[C::up_button], c.up) << size;
        EXPECT_EQ(g[C::down_button], c.down) << size;
        EXPECT_EQ(g[C::save_button], c.save) << size;
        EXPECT_EQ(g[C::close_button], c.close) << size;
        EXPECT_EQ(g[C::status_bar], c.status) << size;
        // The note panel has no expected box of its own: in each case it takes the merge list's
        // width.
        EXPECT_EQ(g[C::note_panel].width, c.merge.width) << size;
        // The status bar's first panel ends where the Save button starts, the same split the
        // widget test checks on screen.
        EXPECT_EQ(g.status_split, c.save.left) << size;
    }
}

}  // namespace
