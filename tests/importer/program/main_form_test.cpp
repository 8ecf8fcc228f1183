// The Importer's main window as a plain class: Open, the passes, Undo, Save and Save As, the close query, the
// number questions, the word-parts lists, Condense and the window's error handling.
#include "core/strings/string_table.h"
#include "importer/kernel/glossary_builder.h"
#include "importer/program/input_query_box.h"
#include "importer/program/program.h"
#include "importer/workshop/words_to_phrases.h"
#include "platform/window/window.h"
#include "importer/workshop/about.h"
#include "importer/workshop/condense_settings.h"
#include "importer/workshop/window_runner.h"
#include "importer/workshop/word_parts_editor.h"
#include "importer/loaded_glossary.h"
#include "main_form_fixture.h"
#include "platform/dialogs/message_box.h"

#include <filesystem>
#include <functional>
#include <stdexcept>

namespace qxtest {
namespace {

using namespace qx::imp;
namespace fs = std::filesystem;

// Boxes are recorded as caption and text joined by "|"; this is the question asked by the close
// query and by Open while a pass is unsaved. A Cancel answer to it stops both.
const std::string kSaveQuestion = "Importer|Save changes of a current glossary?";
// The generic box that the window shows for an error inside an action. NumberQuestions matches it
// only by its start, and the other tests match it whole.
const std::string kGenericBox =
    "Error in the Importer|An error occurred in the current function\r\n\r\nwhich prevented its completion.";

// The names of the files in a folder.
std::vector<std::string> files_in(const std::string& folder)
{
    // Keeps bare file names rather than full paths, so the expected lists do not depend on where
    // the temporary folder lives.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // directory_iterator gives no fixed order, so the names are sorted before they are compared
    // with an expected vector.
    std::sort(names.begin(), names.end());
    return names;
}

// Checks a fresh window first: its title, its window class, Save disabled, no glossary, counted as
// saved, the Importing page and the pickers at their starting choices. Then it checks what Open
// changes.
TEST_F(MainFormTest, CreationAndOpen)
{
    EXPECT_EQ(plat::window_text(form->handle()), "Importer ");
    EXPECT_EQ(plat::find_window("QX3_Importer", ""), form->handle());
    EXPECT_FALSE(form->save_buttons_enabled());
    EXPECT_FALSE(form->glossary_open());
    EXPECT_TRUE(form->glossary_saved());
    EXPECT_EQ(form->page(), OuterPage::Importing);
    EXPECT_EQ(form->words_picker().Display(), "b");
    EXPECT_EQ(form->phrases_picker().Display(), "fh");
    EXPECT_EQ(form->completion_picker().Letters(), 2);
    EXPECT_FALSE(form->completion_shorts().empty());

    // Exactly one dialog must have been shown by Open, titled with resource string 142.
    open();
    EXPECT_EQ(dialog_titles(), std::vector<std::string>{qx::res_string(142)});
    EXPECT_TRUE(form->glossary_open());
    EXPECT_TRUE(form->save_buttons_enabled());
    // The status bar reads the path followed by the step count in parentheses. It shows "(0)" here
    // because no pass has run; after one pass it shows "(1)", as
    // APassWithoutAnOpenGlossaryOpensOneFirst shows.
    EXPECT_EQ(form->status_text(), glossary + "(0)");
    // Asserting the size first makes a short history fail the test instead of indexing out of
    // range. Row 1 is the row of step 0, as SaveAsTakesTheChosenStep relies on.
    ASSERT_GE(form->history().rows.size(), 2U);
    EXPECT_EQ(form->history().rows[1][1], "Initial Glossary");
}

// The status bar names the glossary by its path as it is written, beyond Windows-1252 too.
TEST_F(MainFormTest, TheStatusBarNamesAGlossaryAsItIsWritten)
{
    // The escaped bytes are UTF-8 sequences outside ASCII, written into both the folder-relative
    // name and the file's path.
    const std::string accented =
        inst.dir().write("Gloss/Cardio \xC3\xA4 \xE6\x97\xA5.glo", window_data("cardio.glo"));
    open(accented);
    ASSERT_TRUE(form->glossary_open());
    EXPECT_EQ(form->status_text(), accented + "(0)");
}

// The close query asks only while a step exists: not right after Open, yes after a pass, and no
// longer once Undo has removed that step.
TEST_F(MainFormTest, CloseAsksOnlyWhileAPassIsUnsaved)
{
    open();
    EXPECT_TRUE(form->FormCloseQuery()) << "right after Open";
    EXPECT_TRUE(boxes().empty());

    form->Repair_ButtonClick();
    ASSERT_EQ(Step_Count(), 1);
    EXPECT_EQ(Step_Caption(1), "Repair");
    // Clears the recorded boxes and dialogs so the next check sees only what the following call
    // showed.
    forget_boxes_and_dialogs();
    // The queued Cancel answers the save question, so the close query returns false and the window
    // stays.
    answer_next_box(plat::ID_CANCEL);
    EXPECT_FALSE(form->FormCloseQuery()) << "after a pass";
    EXPECT_EQ(boxes(), std::vector<std::string>{kSaveQuestion});

    // Cancel at Open's question keeps the glossary and its steps.
    forget_boxes_and_dialogs();
    answer_next_box(plat::ID_CANCEL);
    form->Select_buttonClick();
    EXPECT_EQ(boxes(), std::vector<std::string>{kSaveQuestion});
    // With Cancel at the question, Open never reaches its file dialog.
    EXPECT_TRUE(plat::scripted_common_dialogs().calls().empty());
    EXPECT_EQ(Step_Count(), 1);
    EXPECT_EQ(Glossary_Path(), glossary);

    forget_boxes_and_dialogs();
    // Undo of the only step brings the count back to 0. Nothing is left unsaved, so the close goes
    // ahead without a box.
    form->Undo_buttonClick();
    EXPECT_EQ(Step_Count(), 0);
    EXPECT_TRUE(form->FormCloseQuery()) << "after the pass is undone";
    EXPECT_TRUE(boxes().empty());
}

// Yes at the close question leads to Save As. The window closes only if that dialog returned a
// path and the file was written.
TEST_F(MainFormTest, CloseWithYesClosesOnlyWhenSaveAsWrote)
{
    open();
    form->Repair_ButtonClick();
    forget_boxes_and_dialogs();
    answer_next_box(plat::ID_YES);
    // The Save As dialog is cancelled this first time, so Close returns false even though the
    // answer was Yes.
    plat::scripted_common_dialogs().push_cancel();
    EXPECT_FALSE(form->Close());
    EXPECT_FALSE(form->closed());

    answer_next_box(plat::ID_YES);
    // The second try gives Save As a real path, so the copy is written and the window closes.
    const std::string copy = inst.dir().file("Gloss/Copy.glo");
    plat::scripted_common_dialogs().push_path(copy);
    EXPECT_TRUE(form->Close());
    EXPECT_TRUE(form->closed());
    EXPECT_TRUE(fs::exists(copy));
    // The close deletes every step file.
    EXPECT_EQ(files_in(qx::installation().Temp_Folder), std::vector<std::string>{});
}

TEST_F(MainFormTest, SaveWhoseWriteFailsKeepsTheGlossaryUnsaved)
{
    open();
    // Answers the minimum-length prompt of RemoveSmallWords, so the pass records step 1.
    scripted_input_queries().push_answer("3");
    form->RemoveSmallWords_Click();
    ASSERT_EQ(Step_Count(), 1);
    // The glossary's folder moves aside and a plain file takes its name: no one can write there, root neither.
    const std::string folder = inst.dir().file("Gloss");
    // The folder is moved aside and a plain file takes its name. Writing Gloss/Cardio.glo then
    // fails whatever the process's rights.
    fs::rename(folder, folder + ".aside");
    inst.dir().write("Gloss", "not a folder");
    forget_boxes_and_dialogs();
    answer_next_box(plat::ID_YES);
    form->Save_buttonClick();
    const auto shown = boxes();
    // The first box is Save's confirmation, and at least one more box must report the failure.
    ASSERT_GE(shown.size(), 2U) << "the question and a box telling the failure";
    EXPECT_EQ(shown[0], "Confirm|Save changes to " + glossary + "?");
    // The opened glossary, now in the moved-aside folder, keeps its original bytes.
    EXPECT_EQ(read_file(folder + ".aside/Cardio.glo"), window_data("cardio.glo"));
    EXPECT_FALSE(form->glossary_saved());

    forget_boxes_and_dialogs();
    // A failed Save still leaves the glossary unsaved, so Close asks again and Cancel keeps the
    // window open.
    answer_next_box(plat::ID_CANCEL);
    EXPECT_FALSE(form->Close());
    EXPECT_EQ(boxes(), std::vector<std::string>{kSaveQuestion});
}

// Save asks for confirmation only when a step exists. No leaves both the file and the unsaved
// state as they were, and Yes copies the newest step over the opened glossary.
TEST_F(MainFormTest, SaveWritesTheNewestStepOverTheOpenedGlossary)
{
    open();
    form->Save_buttonClick();
    EXPECT_TRUE(boxes().empty()) << "no step, nothing to save";

    scripted_input_queries().push_answer("3");
    form->RemoveSmallWords_Click();
    EXPECT_EQ(read_file(glossary), window_data("cardio.glo")) << "the opened file is never written by a pass";
    forget_boxes_and_dialogs();
    // A No at the confirmation writes nothing, and the glossary stays unsaved.
    answer_next_box(plat::ID_NO);
    form->Save_buttonClick();
    EXPECT_EQ(read_file(glossary), window_data("cardio.glo"));
    EXPECT_FALSE(form->glossary_saved());

    // A Yes replaces the opened file with the step's text and marks the glossary saved.
    answer_next_box(plat::ID_YES);
    form->Save_buttonClick();
    EXPECT_EQ(read_file(glossary), window_data("cardio_no_small_words.glo"));
    EXPECT_TRUE(form->glossary_saved());
}

TEST_F(MainFormTest, SaveAsTakesTheChosenStep)
{
    open();
    scripted_input_queries().push_answer("3");
    form->RemoveSmallWords_Click();
    ASSERT_EQ(Step_Count(), 1);

    // On History, the row of step 0 chooses the opened glossary itself, retitled to the new name.
    form->Set_Workshop_Page(WorkshopPage::History);
    // Selecting history row 1 picks step 0, the opened glossary, as the source for Save As.
    form->Select_History_Row(1);
    forget_boxes_and_dialogs();
    const std::string renamed = inst.dir().file("Gloss/Heart.glo");
    plat::scripted_common_dialogs().push_path(renamed);
    form->SaveAs_buttonClick();
    ASSERT_EQ(plat::scripted_common_dialogs().calls().size(), 1U);
    // The Save As dialog proposes the opened file's own name.
    EXPECT_EQ(plat::scripted_common_dialogs().calls()[0].file.file_name, "Cardio.glo");
    EXPECT_EQ(read_file(renamed), window_data("heart.glo"));
    EXPECT_TRUE(form->glossary_saved());

    // Choosing the opened file itself writes nothing and counts as saved.
    scripted_input_queries().push_answer("4");
    form->RemoveSmallWords_Click();
    EXPECT_FALSE(form->glossary_saved());
    plat::scripted_common_dialogs().push_path(glossary);
    form->SaveAs_buttonClick();
    EXPECT_EQ(read_file(glossary), window_data("cardio.glo"));
    EXPECT_TRUE(form->glossary_saved());

    // Away from History the newest step is taken.
    form->Set_Workshop_Page(WorkshopPage::Transform);
    const std::string newest = inst.dir().file("Gloss/Newest.glo");
    plat::scripted_common_dialogs().push_path(newest);
    form->SaveAs_buttonClick();
    // The title line of the written file carries the new name, taken from the chosen path.
    EXPECT_NE(read_file(newest).find("[Glossary Newest"), std::string::npos);
    EXPECT_EQ(read_file(newest).find("\tby"), std::string::npos) << "the short word is gone";
}

TEST_F(MainFormTest, NumberQuestions)
{
    // An answer of std::nullopt stands for Cancel at the prompt. boxes_after lists the expected
    // starts of the boxes shown afterwards.
    struct Case {
        const char* name;
        std::optional<std::string> answer;
        std::vector<std::string> boxes_after;
        std::string caption;  // "" for no step
    };
    // Only a number records a step and the completion box. Text that is not a number gives the
    // generic box, while Cancel and an empty answer give nothing at all.
    const std::vector<Case> cases{
        {"not a number", std::string("three"), {kGenericBox}, ""},
        {"cancel", std::nullopt, {}, ""},
        {"empty", std::string(""), {}, ""},
        {"a number", std::string("3"), {"Importer|Conversion of the glossary is completed."}, "Remove small words 3"},
    };
    open();
    for (const auto& c : cases) {
        // Each case starts from step 0 with an empty record, so the step count and boxes belong to
        // that case alone.
        Undo_To_Step(0);
        forget_boxes_and_dialogs();
        scripted_input_queries().push_answer(c.answer);
        form->RemoveSmallWords_Click();
        ASSERT_EQ(scripted_input_queries().calls().size(), 1U) << c.name;
        const auto& query = scripted_input_queries().calls()[0];
        EXPECT_EQ(query.caption(), "Importer") << c.name;
        EXPECT_EQ(query.prompt(), "Input the minimum length for words:") << c.name;
        EXPECT_EQ(query.max_length(), 100) << c.name;
        EXPECT_EQ(Step_Count(), c.caption.empty() ? 0 : 1) << c.name;
        // Cases without a step expect "" from Step_Caption(1), so the table's empty caption is
        // compared directly.
        EXPECT_EQ(Step_Caption(1), c.caption) << c.name;
        const auto shown = boxes();
        ASSERT_EQ(shown.size(), c.boxes_after.size()) << c.name;
        // Only the start of each box is compared. For example, the generic box is matched by its
        // prefix whatever text follows it.
        for (std::size_t i = 0; i < shown.size(); ++i)
            EXPECT_EQ(shown[i].substr(0, c.boxes_after[i].size()), c.boxes_after[i]) << c.name;
    }

    Undo_To_Step(0);
    // The lowercase pass words its answer as a percentage: "50" gives the caption "Lowercase words
    // 50%".
    scripted_input_queries().push_answer("50");
    form->LowercaseWord_Click();
    EXPECT_EQ(Step_Caption(1), "Lowercase words 50%");
}

TEST_F(MainFormTest, PassesThatWriteNothingRecordNoStep)
{
    open();
    // Removing the opened file makes the pass fail before it writes a step. Only its own "Cannot
    // find file" box appears, and the glossary stays saved.
    fs::remove(glossary);
    forget_boxes_and_dialogs();
    form->NoDigits_Click();
    EXPECT_EQ(Step_Count(), 0);
    const auto shown = boxes();
    ASSERT_EQ(shown.size(), 1U) << "the pass's own box and no completion message";
    EXPECT_NE(shown[0].find("Cannot find file: "), std::string::npos);
    EXPECT_TRUE(form->glossary_saved());
}

// Phrases to Words on glossaries as the builder writes them (a word section, empty or not, before the phrases)
// and on one whose phrases come first: one "[Words]" header, and the main program loads the step whole.
TEST_F(MainFormTest, PhrasesToWordsWritesOneWordsHeader)
{
    // The same two phrase entries are used in every case. They end up among the words together
    // with any words the case already had.
    const std::string phrases = "[Phrases]\r\npt\tpatient today\r\nbp\tblood pressure\r\n";
    const struct {
        const char* name;
        std::string glossary;
        std::set<Entry> words;
    } cases[] = {
        {"no words", "[Glossary Ward   5   6]\r\n\r\n\r\n[Words]\r\n\r\n\r\n" + phrases + "\r\n[end]\r\n\r\n\r\n",
         {{"p", "patient today"}, {"b", "blood pressure"}}},
        {"words", "[Glossary Ward   5   6]\r\n\r\n\r\n[Words]\r\n\r\n{     1} h\thello\r\n\r\n" + phrases + "\r\n[end]\r\n",
         {{"h", "hello"}, {"p", "patient today"}, {"b", "blood pressure"}}},
        {"phrases first", "[Glossary Ward   5   6]\r\n" + phrases + "[Words]\r\n{     1} h\thello\r\n[end]\r\n",
         {{"h", "hello"}, {"p", "patient today"}, {"b", "blood pressure"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case writes and opens its own Other/Ward.glo.
        open(inst.dir().write("Other/Ward.glo", c.glossary));
        form->PhraseToWord_Click();
        ASSERT_EQ(Step_Caption(1), "Phrases to words");
        const std::string written = read_file(Step_File(1));
        std::size_t headers = 0;
        // Counts every occurrence of the header. Stepping one past each hit keeps the search from
        // finding the same one twice.
        for (std::size_t at = 0; (at = written.find("[Words]", at)) != std::string::npos; ++at)
            ++headers;
        EXPECT_EQ(headers, 1U) << written;
        // The step is loaded as the main program loads it; whole means it was read to its end.
        const LoadedGlossary loaded = Load_In_Core(Step_File(1));
        EXPECT_TRUE(loaded.whole);
        EXPECT_EQ(loaded.words, c.words) << written;
        EXPECT_TRUE(loaded.phrases.empty());
        // Undoing back to step 0 means the next case's Open finds nothing unsaved.
        Undo_To_Step(0);
    }
}

TEST_F(MainFormTest, APassWithoutAnOpenGlossaryOpensOneFirst)
{
    // With no glossary open, the pass first opens the Open dialog. Cancelling it runs no pass and
    // opens nothing.
    plat::scripted_common_dialogs().push_cancel();
    form->PhraseToWord_Click();
    EXPECT_EQ(Step_Count(), 0);
    EXPECT_FALSE(form->glossary_open());

    // Given a path, Open loads the glossary and the pass then runs on it as step 1.
    plat::scripted_common_dialogs().push_path(glossary);
    form->PhraseToWord_Click();
    EXPECT_EQ(Step_Caption(1), "Phrases to words");
    EXPECT_FALSE(form->glossary_saved());
    EXPECT_EQ(form->status_text(), glossary + "(1)");
}

TEST_F(MainFormTest, WordPartsLists)
{
    open();
    const std::string prefixes = qx::installation().Data_Root + "/Importer/prefixes.txt";
    // With use_prefixes set, Convert words reads the prefixes list, so that file decides the
    // outcome.
    form->use_prefixes = true;

    // With the list missing, the installation box comes first and the generic box after it; no
    // step is recorded.
    fs::remove(prefixes);
    forget_boxes_and_dialogs();
    form->WordToPhrase_buttonClick();
    EXPECT_EQ(boxes(), (std::vector<std::string>{"Importer|Incorrect Importer installation.", kGenericBox}));
    EXPECT_EQ(Step_Count(), 0);

    // A line without "=" makes the list unusable. Only the generic box appears, while the same
    // list written as "x=trans" works below.
    inst.dir().write("data/Importer/prefixes.txt", "k=con\r\ntrans\r\n");
    forget_boxes_and_dialogs();
    form->WordToPhrase_buttonClick();
    EXPECT_EQ(boxes(), std::vector<std::string>{kGenericBox});
    EXPECT_EQ(Step_Count(), 0);

    // A well-formed list, an empty line in it, gives the step of the pattern.
    inst.dir().write("data/Importer/prefixes.txt", "k=con\r\n\r\nx=trans\r\n");
    // The two pickers set the pattern that the step's caption names.
    form->Words_Front_Letter_Pick(1);
    form->Words_End_letter_Pick(2);
    form->WordToPhrase_buttonClick();
    EXPECT_EQ(Step_Caption(1), "Convert words bi-s");

    WordParts parts;
    // The empty line is skipped, and each remaining line splits at "=" into its short form and its
    // pattern.
    Load_Parts_List(parts, "/Importer/prefixes.txt");
    EXPECT_EQ(parts.shorts, (std::vector<std::string>{"k", "x"}));
    EXPECT_EQ(parts.patterns, (std::vector<std::string>{"con", "trans"}));
}

// The word-parts lists are the user's files: opening and closing the editor leaves them byte for byte, and an
// edit keeps every line it did not touch, notes and long lines whole.
TEST_F(MainFormTest, WordPartsEditorKeepsTheUsersFile)
{
    // The long part and the 120-character note line check that lines longer than a cell keep their
    // full text through the editor.
    const std::string long_part = std::string(150, 'p');
    // The file mixes a note line, trailing spaces, a long-keyed line, an empty line and a last
    // line ending in LF only. Only the edited case may change any of them.
    const std::string file_text = "# my prefixes, hand-made\r\nk=con   \r\n" + std::string(120, 'n') + "=late note\r\nx=" +
                                  long_part + "\r\n\r\ntr=trans\n";
    const struct {
        const char* name;
        std::function<void(WordPartsEditor&)> edit;
        std::string expected;
    } cases[] = {
        {"open and close", [](WordPartsEditor&) {}, file_text},
        {"a cell set to what it holds", [](WordPartsEditor& e) { e.Set_Cell(0, 0, "k"); }, file_text},
        {"one part changed", [](WordPartsEditor& e) { e.Set_Cell(2, 1, "tra"); },
         "# my prefixes, hand-made\r\nk=con\r\n" + std::string(120, 'n') + "=late note\r\nx=" + long_part +
             "\r\n\r\ntr=tra\r\n"},
    };
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = inst.dir().write("data/Importer/prefixes.txt", file_text);
        // The modification time is recorded so the unchanged cases can prove the file was not
        // rewritten at all.
        const auto before = fs::last_write_time(path);
        // The queued action is what the editor does once Prefix_buttonClick shows it. Rows count
        // only the k, x and tr entries, so cell (2,1) holds "trans".
        window_runner<WordPartsEditor>().Push_Action(c.edit);
        form->Prefix_buttonClick();
        EXPECT_EQ(read_file(path), c.expected);
        if (c.expected == file_text) {
            EXPECT_EQ(fs::last_write_time(path), before) << "a file nobody changed is not written";
        }
    }
}

TEST_F(MainFormTest, PatternPassesTakeTheirCaptionsFromThePickers)
{
    open();
    // The phrase pickers choose the pattern, and Apply records it under the caption "Convert
    // phrases fay-h".
    form->Phrase_Front_Pick(0, 1);
    form->Phrase_End_Pick(0);
    form->Phrases_Apply_buttonClick();
    EXPECT_EQ(Step_Caption(1), "Convert phrases fay-h");
    // After the pass, the phrase count label is red and not empty.
    EXPECT_TRUE(form->phrases_before_count().red);
    EXPECT_FALSE(form->phrases_before_count().text.empty());

    // Clicking the letter label sets the completion picker to 5, which then names the step's
    // caption.
    form->CompLetter_staticClick(5);
    EXPECT_EQ(form->completion_picker().Letters(), 5);
    form->CompApply_buttonClick();
    EXPECT_EQ(Step_Caption(2), "Completion by 5 letters");

    form->AbczConvert_buttonClick();
    EXPECT_EQ(Step_Caption(3), "Convert to ABCZ form");
    form->RemoveFrequency_buttonClick();
    EXPECT_EQ(Step_Caption(4), "Remove Frequencies");
}

TEST_F(MainFormTest, CondenseTheWorkshopGlossaryOrAChosenOne)
{
    open();
    // Yes: the workshop glossary, as a step.
    answer_next_box(plat::ID_YES);
    scripted_condense_settings().push_answer(0);
    form->Condense_Button_Click();
    EXPECT_EQ(Step_Caption(1), "Condense glossary");
    EXPECT_EQ(boxes()[0], "Condense a Glossary|Select Yes to condense the current glossary.\r\n\r\nSelect No to "
                          "choose the glossary to be condensed.");

    // Cancel at the mode dialog: no step, no file.
    const auto before = files_in(qx::installation().Temp_Folder);
    answer_next_box(plat::ID_YES);
    // std::nullopt cancels the condense settings dialog.
    scripted_condense_settings().push_answer(std::nullopt);
    form->Condense_Button_Click();
    EXPECT_EQ(Step_Count(), 1);
    EXPECT_EQ(files_in(qx::installation().Temp_Folder), before);

    // No: a chosen glossary, written as its name + "2.glo".
    forget_boxes_and_dialogs();
    // No leads to two file dialogs: the source, then the destination, whose proposed name is the
    // source's name with "2" added.
    answer_next_box(plat::ID_NO);
    const std::string source = inst.dir().write("Other/Lungs.glo", window_data("cardio.glo"));
    plat::scripted_common_dialogs().push_path(source);
    plat::scripted_common_dialogs().push_path(inst.dir().file("Other/Lungs2.glo"));
    scripted_condense_settings().push_answer(1);
    form->Condense_Button_Click();
    ASSERT_EQ(plat::scripted_common_dialogs().calls().size(), 2U);
    EXPECT_EQ(plat::scripted_common_dialogs().calls()[1].file.file_name, "Lungs2.glo");
    EXPECT_TRUE(fs::exists(inst.dir().file("Other/Lungs2.glo")));
    // Condensing a chosen glossary leaves its source untouched and adds no workshop step.
    EXPECT_EQ(read_file(source), window_data("cardio.glo"));
    EXPECT_EQ(Step_Count(), 1);
}

// A glossary whose text ends in lines that are no entries condenses to nothing: the pass says so, and neither a
// step nor a completion message follows, whichever glossary it was asked for.
TEST_F(MainFormTest, CondenseThatWritesNothingRecordsNoStep)
{
    // The trailing "some text" after [end] is what makes this glossary condense to nothing.
    const std::string bad = "[Glossary Bad  40  6]\r\n[Words]\r\na\tapple\r\n[end]\r\nsome text\r\n";
    const struct {
        const char* name;
        int answer;
    } cases[] = {{"the workshop glossary", plat::ID_YES}, {"a chosen glossary", plat::ID_NO}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = inst.dir().write("Other/Bad.glo", bad);
        open(path);
        forget_boxes_and_dialogs();
        answer_next_box(c.answer);
        // Only the No branch shows file dialogs, so only it needs a source path and a destination
        // path queued.
        if (c.answer == plat::ID_NO) {
            plat::scripted_common_dialogs().push_path(path);
            plat::scripted_common_dialogs().push_path(inst.dir().file("Other/Bad2.glo"));
        }
        scripted_condense_settings().push_answer(0);
        form->Condense_Button_Click();
        EXPECT_EQ(Step_Count(), 0);
        bool refused = false;
        for (const std::string& box : boxes()) {
            // No box may report completion, and at least one box must name the file as not a
            // glossary.
            EXPECT_EQ(box.find("completed"), std::string::npos) << box;
            refused = refused || box.find(" is not a glossary file or is empty.") != std::string::npos;
        }
        EXPECT_TRUE(refused);
        // The refused glossary is never overwritten.
        EXPECT_EQ(read_file(path), bad);
    }
}

TEST_F(MainFormTest, ErrorsInActions)
{
    auto& about = window_runner<ImporterAboutTexts>();
    // Any error: the generic box, never the error's own text; the window stays.
    about.Push_Action([](ImporterAboutTexts&) { throw std::runtime_error("private detail"); });
    form->About_buttonClick();
    EXPECT_EQ(boxes(), std::vector<std::string>{kGenericBox});
    EXPECT_FALSE(form->closed());

    // A silent abort ends quietly.
    forget_boxes_and_dialogs();
    // Silent_Abort is caught without any box.
    about.Push_Action([](ImporterAboutTexts&) { throw Silent_Abort(); });
    form->About_buttonClick();
    EXPECT_TRUE(boxes().empty());

    // A broken invariant: the program's own box, the window closes, then the generic box.
    about.Push_Action([](ImporterAboutTexts&) { throw std::logic_error("index out of range"); });
    form->About_buttonClick();
    EXPECT_EQ(boxes(), (std::vector<std::string>{"Error in the Importer|An error occurred in the previous actions.\r\n"
                                                 "\r\nThe Importer will be terminated.",
                                                 kGenericBox}));
    EXPECT_TRUE(form->closed());
    // That close still leaves exit code 0. Only an error after the window has closed sets it to 1.
    EXPECT_EQ(form->Exit_Code(), 0);

    // After the close an error fails the run.
    about.Push_Action([](ImporterAboutTexts&) { throw std::runtime_error("late"); });
    form->About_buttonClick();
    EXPECT_EQ(form->Exit_Code(), 1);
}

TEST_F(MainFormTest, HelpByPage)
{
    std::vector<int> contexts;
    MainFormHooks hooks;
    // The hook records each context number instead of showing help.
    hooks.help = [&contexts](int context) { contexts.push_back(context); };
    form->Set_Hooks(hooks);
    form->Help_Button_Click();
    form->Set_Page(OuterPage::Workshop);
    form->Help_Button_Click();
    // The Importing page asks for context 10 and the Workshop page for context 20.
    EXPECT_EQ(contexts, (std::vector<int>{10, 20}));

    // Each of the Importer's own context numbers has its page in the installation's help folder.
    for (int context : contexts) {
        const std::string page = qx::Help_Page_For(Importer_Help_Book(), context);
        EXPECT_NE(page, "index.html") << context;
        // Pages are looked up under the source tree named by QX_SOURCE_DIR. A context mapped to
        // index.html would mean it has no page of its own.
        EXPECT_TRUE(fs::exists(std::string(std::getenv("QX_SOURCE_DIR")) + "/data/program/help/importer/" + page))
            << page;
    }
}

}  // namespace
}  // namespace qxtest
