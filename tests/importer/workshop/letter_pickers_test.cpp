// The workshop's letter pickers: click sequences and what the pages then show and the passes get.
#include "core/install/environment.h"
#include "importer/workshop/letter_pickers.h"
#include "importer/importer_fixture.h"
#include "support/temp_installation.h"

#include <filesystem>
#include <functional>

namespace qxtest {
namespace {

using namespace qx::imp;

// Each click is a part ('f' or 'e') and a cell index in that part, followed by the expected
// display and caption.
struct WordsCase {
    const char* name;
    std::vector<std::pair<char, int>> clicks;  // 'f' front cell, 'e' end cell
    std::string display;
    std::string caption;
};

TEST(LetterPickers, WordsClickSequences)
{
    // The front cells are b, i, n, o at 0 to 3 and the end cells a, r, s at 0 to 2, matching the
    // clickable letters checked below. The caption prints the front letters, a dash, then the end
    // letters.
    const std::vector<WordsCase> cases{
        {"start", {}, "b", "Convert words b-"},
        {"o then i keeps b", {{'f', 3}, {'f', 1}}, "b", "Convert words b-"},
        {"n takes b, i, n", {{'f', 2}}, "bin", "Convert words bin-"},
        {"highlighted n keeps b, i", {{'f', 3}, {'f', 2}}, "bi", "Convert words bi-"},
        {"b never goes", {{'f', 0}, {'f', 0}}, "b", "Convert words b-"},
        {"a gives ars, then r gives s", {{'e', 0}, {'e', 1}}, "bs", "Convert words b-s"},
        {"s then s clears", {{'e', 2}, {'e', 2}}, "b", "Convert words b-"},
        {"r gives rs", {{'f', 1}, {'e', 1}}, "birs", "Convert words bi-rs"},
    };
    for (const auto& c : cases) {
        WordsPicker picker;
        for (const auto& [part, cell] : c.clicks)
            part == 'f' ? picker.Front_Click(cell) : picker.End_Click(cell);
        EXPECT_EQ(picker.Display(), c.display) << c.name;
        EXPECT_EQ(picker.Step_Caption(), c.caption) << c.name;
        // Front and end counts together must match the number of letters shown.
        EXPECT_EQ(picker.Front_Count() + picker.End_Count(), static_cast<int>(c.display.size())) << c.name;
        // The highlighted cells spell the display.
        std::string shown;
        for (const auto& cell : picker.Cells())
            if (cell.highlighted)
                shown += cell.letter;
        EXPECT_EQ(shown, c.display) << c.name;
    }
}

TEST(LetterPickers, WordsMiddleCellsAreNotClickable)
{
    std::string clickable;
    for (const auto& cell : WordsPicker().Cells())
        if (cell.clickable)
            clickable += cell.letter;
    // Only the front and end cells react, listed in cell order; every cell between them is plain
    // display.
    EXPECT_EQ(clickable, "binoars");
}

TEST(LetterPickers, PhrasesClickSequences)
{
    struct Case {
        const char* name;
        std::function<void(PhrasesPicker&)> clicks;
        std::string display;
        std::string caption;
    };
    const std::vector<Case> cases{
        {"start", [](PhrasesPicker&) {}, "fh", "Convert phrases f-h"},
        {"fa, y and h",
         [](PhrasesPicker& p) {
             // Front_Click takes a row and a cell, while End_Click takes only a row.
             p.Front_Click(0, 1);
             p.End_Click(0);
         },
         "fayh", "Convert phrases fay-h"},
        {"his and y of history",
         [](PhrasesPicker& p) {
             p.Front_Click(1, 2);
             p.End_Click(1);
         },
         "fhisy", "Convert phrases f-hisy"},
        {"end cell toggles back",
         [](PhrasesPicker& p) {
             p.End_Click(0);
             p.End_Click(0);
         },
         "fh", "Convert phrases f-h"},
        {"highlighted m keeps fa",
         [](PhrasesPicker& p) {
             p.Front_Click(0, 2);
             p.Front_Click(0, 2);
         },
         "fah", "Convert phrases fa-h"},
    };
    for (const auto& c : cases) {
        PhrasesPicker picker;
        c.clicks(picker);
        EXPECT_EQ(picker.Display(), c.display) << c.name;
        EXPECT_EQ(picker.Step_Caption(), c.caption) << c.name;
    }
    PhrasesPicker picker;
    // Marking the end of row 1 highlights its last cell, 'y', the seventh of seven.
    picker.End_Click(1);
    const auto cells = picker.Cells(1);
    ASSERT_EQ(cells.size(), 7U);
    EXPECT_TRUE(cells[6].highlighted && cells[6].clickable && cells[6].letter == 'y');
    EXPECT_FALSE(cells[3].clickable);
}

TEST(LetterPickers, CompletionClickSequences)
{
    struct Case {
        const char* name;
        std::vector<int> clicks;
        int letters;
    };
    // Letters starts at 2. Clicking position 5 gives 5 and clicking it again gives 4, while
    // position 7 changes nothing.
    const std::vector<Case> cases{
        {"start", {}, 2},
        {"m gives 5", {5}, 5},
        {"m again gives 4", {5, 5}, 4},
        {"p gives 6", {6}, 6},
        {"a highlighted c gives 2", {4, 3}, 2},
        {"d and e stay", {1, 2}, 2},
        {"r is not clickable", {7}, 2},
    };
    for (const auto& c : cases) {
        CompletionPicker picker;
        for (int position : c.clicks)
            picker.Click(position);
        EXPECT_EQ(picker.Letters(), c.letters) << c.name;
        // The caption always repeats the letter count.
        EXPECT_EQ(picker.Step_Caption(), "Completion by " + std::to_string(c.letters) + " letters") << c.name;
    }
}

class CompletionPreviewTest : public ImporterTest {
protected:
    CompletionPreviewTest()
    {
        // inst is a member, so the temporary installation exists before this body runs the
        // configuration check.
        qx::reset_installation();
        EXPECT_TRUE(qx::Check_Configuration());
    }
    ~CompletionPreviewTest() override { qx::reset_installation(); }
    TempInstallation inst;
};

TEST_F(CompletionPreviewTest, ShortFormsOfTheSampleWordsAndNoFileLeft)
{
    // Each word keyed by as few first letters as keep it apart, from N letters on.
    EXPECT_EQ(Completion_Preview(2, false), (std::vector<std::string>{"de", "dec", "deco", "decom", "decomp",
                                                                      "decon", "decor"}));
    EXPECT_EQ(Completion_Preview(5, false), (std::vector<std::string>{"decom", "decomp", "decompr", "decompre",
                                                                      "decompres", "decon", "decor"}));
    // The preview's work file in the temp folder must be gone once it returns.
    EXPECT_FALSE(std::filesystem::exists(qx::installation().Temp_Folder + "/completion.tmp"));
}

}  // namespace
}  // namespace qxtest
