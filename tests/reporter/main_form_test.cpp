/*
 * Drives the reporter's main window through the MainFormTest fixture and checks what each command
 * leaves behind: the grid's rows, the three status panes, the files in the log folder and the text
 * of each message box. Dialogs are scripted ahead of time. Each push_answer, push_path,
 * push_editor, push_archive or push_calendar queues the reply for the next box or dialog of that
 * kind, so the pushes must match, in number and order, the boxes a command raises. Most tests call
 * create() first. A few build the window or the program themselves so they can watch a start that
 * fails or warns. The recorded calls are then read back to check the prompts and the dialog
 * requests.
 */
#include "main_form_fixture.h"

#include "platform/files/files.h"
#include "platform/files/locked_files.h"
#include "platform/window/message_queue.h"
#include "reporter/journal/journal_dialogs.h"
#include "reporter/main_form.h"
#include "reporter/program.h"
#include "reporter/reporter_messages.h"

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using qxtest::MainFormTest;
using qxtest::read_file;
using qxtest::march_journal;

TEST_F(MainFormTest, StartsOnTheLogFoldersJournalThroughTheStandardReport)
{
    // create() opens the window on the fixture's journal. The fixed totals below come from that
    // journal.
    qx::TMain_Form& main = create();
    EXPECT_TRUE(main.ready());
    EXPECT_EQ(main.journal_path(), log("Journal.txt"));
    // status() has three panes: 0 holds the line total, 1 the cost total, and 2 the journal path
    // behind a leading space.
    EXPECT_EQ(main.status()[2].utf8(), " Journal: " + log("Journal.txt"));
    EXPECT_EQ(main.status()[0].utf8(), "200 lines");
    EXPECT_EQ(main.status()[1].utf8(), "$20.00");
    std::vector<std::string> captions;
    for (const auto& column : main.grid_columns())
        captions.push_back(column.caption);
    EXPECT_EQ(captions, (std::vector<std::string>{"Client", "Document", "Date", "Lines", "Cost", "Typist"}));
    // docs() gives each grid row's Document in the order the grid shows them, so its order shows
    // the active sort.
    EXPECT_EQ(docs(), (std::vector<std::string>{"a.doc", "b.doc", "c.doc", "d.doc"})) << "sorted by Date";
    EXPECT_EQ(main.report_names()[static_cast<std::size_t>(main.report_index())], "Standard Report");
    EXPECT_TRUE(main.preview_enabled());
    // Hint is a static lookup, so it needs no window. The test only ties the id to its text.
    EXPECT_EQ(qx::TMain_Form::Hint(2901), "Select report");
}

TEST_F(MainFormTest, AnEditedRecordIsBackedUpAndSavedWhenTheWindowCloses)
{
    create();
    // The pushed lambda runs when the form opens its editor. It reads the record's fields before
    // changing them, and the Unit is shown with four decimals.
    qx::scripted_journal_dialogs().push_editor([](qx::TLine_Editor& editor) {
        EXPECT_EQ(editor.heading(), "Edit Fields of the Current Record:");
        EXPECT_EQ(editor.text(qx::EditorField::Doc), "b.doc");
        EXPECT_EQ(editor.text(qx::EditorField::Unit), "0.1000");
        editor.Set_Text(qx::EditorField::Doc, "fixed.doc");
        editor.Set_Text(qx::EditorField::Cost, "4.25");
        editor.Ok();
    });
    // row_of finds b.doc's row by name, so the test does not depend on the current sort.
    form->Edit_Record_Command(row_of("b.doc"));
    EXPECT_EQ(form->modified(), 1);
    // The total rises from $20.00 to $21.25, a difference of 1.25, so b.doc cost $3.00 before the
    // edit.
    EXPECT_EQ(form->status()[1].utf8(), "$21.25");

    // Closing with a change pending makes a backup of the file as it stood, then writes the edit.
    // No box is scripted, so the save must raise none.
    ASSERT_TRUE(form->FormCloseQuery());
    ASSERT_EQ(backups().size(), 1u);
    EXPECT_EQ(read_file(log("Backup/" + backups()[0])), qxtest::wizard_journal());
    qx::JournalData reloaded;
    ASSERT_TRUE(reloaded.LoadJournal(log("Journal.txt")));
    ASSERT_EQ(reloaded.records().size(), 4u);
    EXPECT_EQ(reloaded.records()[1].doc, "fixed.doc");
    // A cost typed as 4.25 is stored as 42500, which is four decimal places held as an integer.
    EXPECT_EQ(reloaded.records()[1].cost, 42500);
}

TEST_F(MainFormTest, AddAndDeleteThroughTheEditorAndCancelChangesNothing)
{
    create();
    // A cancelled editor must leave the modified count untouched, even though the editor opened.
    qx::scripted_journal_dialogs().push_editor([](qx::TLine_Editor& editor) { editor.Cancel(); });
    form->Edit_Record_Command(0);
    EXPECT_EQ(form->modified(), 0);

    qx::scripted_journal_dialogs().push_editor([](qx::TLine_Editor& editor) {
        EXPECT_EQ(editor.heading(), "Add a New Record:");
        EXPECT_TRUE(editor.text(qx::EditorField::Lines).empty());
        // Each pair is set in turn, and the Date is set apart through Set_Date. The Lines field
        // starts empty for a new record.
        for (auto [field, text] : {std::pair{qx::EditorField::Client, "Zed"}, {qx::EditorField::Doc, "z.doc"},
                                   {qx::EditorField::Chars, "10"}, {qx::EditorField::Words, "2"},
                                   {qx::EditorField::Lines, "1"}, {qx::EditorField::Unit, "0.5"},
                                   {qx::EditorField::Cost, "0.50"}})
            editor.Set_Text(field, text);
        editor.Set_Date(qxtest::at(2009, 6, 14));
        editor.Ok();
    });
    form->Add_Record_Command();
    EXPECT_EQ(docs().back(), "z.doc");

    // The Yes is queued before the delete editor opens. It answers the confirmation box that
    // follows the editor's Ok.
    plat::scripted_message_boxes().push_answer(plat::ID_YES);
    qx::scripted_journal_dialogs().push_editor([](qx::TLine_Editor& editor) {
        // For a delete, the editor is reused read-only: its first button reads Delete and its
        // fields are disabled.
        EXPECT_EQ(editor.first_button(), "&Delete");
        EXPECT_FALSE(editor.fields_enabled());
        editor.Ok();
    });
    form->Delete_Record_Command(row_of("a.doc"));
    EXPECT_EQ(docs(), (std::vector<std::string>{"b.doc", "c.doc", "d.doc", "z.doc"}));
    // The modified count rises once per accepted change, here one add and one delete. The
    // cancelled edit adds nothing.
    EXPECT_EQ(form->modified(), 2);
}

TEST_F(MainFormTest, SaveKeepsACountLoggedMeanwhileAndReopensTheJournal)
{
    create();
    qx::scripted_journal_dialogs().push_editor([](qx::TLine_Editor& editor) {
        editor.Set_Text(qx::EditorField::Typist, "Cy");
        editor.Ok();
    });
    form->Edit_Record_Command(0);
    // Another writer appends a record to the file on disk while the edit is pending. The
    // tab-separated fields follow the journal's column order.
    const std::string logged = "Dyna\te.doc\t6/14/2009\t1:00:00 PM\t$1.00\t$0.1000\t10\t70\t400\tAnn\tEast\te.rtf\r\n";
    ASSERT_TRUE(plat::append_text_record(log("Journal.txt"), "", logged));

    plat::scripted_message_boxes().push_answer(plat::ID_YES);
    // Save asks to replace the file. It then keeps both the appended e.doc and the pending Typist
    // edit, and resets modified to 0.
    form->Save_Command();
    EXPECT_EQ(plat::scripted_message_boxes().calls()[0].text, "Replace existing file " + log("Journal.txt") + "?");
    EXPECT_EQ(form->modified(), 0);
    EXPECT_EQ(docs(), (std::vector<std::string>{"a.doc", "b.doc", "c.doc", "d.doc", "e.doc"}));
    EXPECT_EQ(form->journal().View_Record(0).typist, "Cy");

    // Nothing changed: Save asks nothing and writes nothing.
    plat::scripted_message_boxes().reset();
    // With no pending change, Save must raise no box at all.
    form->Save_Command();
    EXPECT_TRUE(plat::scripted_message_boxes().calls().empty());
}

TEST_F(MainFormTest, AJournalChangedByAnotherProgramIsNotOverwrittenAndClosingAsks)
{
    create();
    qx::scripted_journal_dialogs().push_editor([](qx::TLine_Editor& editor) { editor.Ok(); });
    form->Edit_Record_Command(0);
    // Unlike the append in the previous test, the file is replaced outright with a header and a
    // different record. The form treats this as a change made by another program.
    const std::string other = std::string(qx::kJournalHeader) + "\r\nOther\tx.doc\r\n";
    install->dir().write("data/Log/Journal.txt", other);

    // The three answers are consumed in the order shown: the backup notice, the refusal to
    // overwrite, then the question whether to close anyway.
    for (int answer : {plat::ID_OK, plat::ID_OK, plat::ID_NO})  // the backup, the refusal, the question
        plat::scripted_message_boxes().push_answer(answer);
    // Answering No keeps the window open, and the other program's file is left as it was.
    EXPECT_FALSE(form->FormCloseQuery()) << "No: the window stays open";
    EXPECT_NE(box_texts()[1].find("was changed by another program"), std::string::npos) << box_texts()[1];
    EXPECT_EQ(read_file(log("Journal.txt")), other);
    for (int answer : {plat::ID_OK, plat::ID_OK, plat::ID_YES})
        plat::scripted_message_boxes().push_answer(answer);
    // Answering Yes the second time closes the window, and the file is still not overwritten.
    EXPECT_TRUE(form->FormCloseQuery());
    EXPECT_EQ(read_file(log("Journal.txt")), other);
}

TEST_F(MainFormTest, SaveAsWritesTheTableElsewhereAndKeepsTheCurrentJournal)
{
    create();
    const std::string target = log("Copy.txt");
    // The target already exists, so Save As must ask before it replaces it.
    install->dir().write("data/Log/Copy.txt", "old");
    plat::scripted_common_dialogs().push_path(target);
    plat::scripted_message_boxes().push_answer(plat::ID_YES);
    form->Save_As_Command();
    ASSERT_EQ(plat::scripted_message_boxes().calls().size(), 1u);
    // The replace prompt names the chosen file by its bare name, without its folder.
    EXPECT_EQ(plat::scripted_message_boxes().calls()[0].text, "Replace existing file Copy.txt?");
    const auto& request = plat::scripted_common_dialogs().calls().back().file;
    // The save dialog starts in the installation's log folder, with txt as the default extension.
    EXPECT_EQ(request.folder, qx::installation().Log_Folder);
    EXPECT_EQ(request.default_extension, "txt");
    qx::JournalData copy;
    ASSERT_TRUE(copy.LoadJournal(target));
    EXPECT_EQ(copy.records().size(), 4u);
    // Save As only writes a copy. The window keeps showing, and later saves to, Journal.txt.
    EXPECT_EQ(form->journal_path(), log("Journal.txt"));
}

TEST_F(MainFormTest, StartNewJournalRenamesTheOldOneAndShowsTheNewOne)
{
    plat::write_profile_string(qx::installation().Reporter_Ini, "JOURNAL", "LastJournalOpened", "Journal.txt");
    create();
    // The renamed file's name carries the fixture's clock, 15 June 2009 at 10:30:00.
    const std::string old_name = log("Journal_2009Jun15_103000.txt");

    // The new name is taken: a box, and nothing changed.
    install->dir().write("data/Log/Journal_2009Jun15_103000.txt", "older");
    plat::scripted_message_boxes().push_answer(plat::ID_YES);
    form->Start_New_Journal_Command();
    EXPECT_EQ(read_file(log("Journal.txt")), qxtest::wizard_journal());
    EXPECT_EQ(form->journal().records().size(), 4u);
    EXPECT_NE(plat::scripted_message_boxes().calls().back().text.find("could not be renamed"), std::string::npos);

    std::filesystem::remove(old_name);
    plat::scripted_message_boxes().reset();
    plat::scripted_message_boxes().push_answer(plat::ID_YES);
    // The first box asks to go on. The last box reports the new name of the old file.
    form->Start_New_Journal_Command();
    EXPECT_EQ(plat::scripted_message_boxes().calls()[0].text,
              "This will create a new, empty journal.  Do you want to continue?");
    EXPECT_EQ(plat::scripted_message_boxes().calls().back().text, "The current journal has been renamed " + old_name);
    EXPECT_EQ(read_file(old_name), qxtest::wizard_journal());
    // The new journal is empty but keeps the same path, Journal.txt.
    EXPECT_TRUE(form->journal().records().empty());
    EXPECT_EQ(form->journal_path(), log("Journal.txt"));
    EXPECT_EQ(reporter_value("JOURNAL", "LastJournalOpened"), log("Journal.txt"));
}

TEST_F(MainFormTest, ArchivingMarchWritesItsRecordsAndRemovesThemAfterTwoYes)
{
    // march_journal supplies dated records, including feb.doc, mar1.doc, mar31.doc and apr.doc,
    // for the archive and monthly tests.
    install->dir().write("data/Log/Journal.txt", march_journal());
    create();
    qx::scripted_journal_dialogs().push_archive([](qx::TArchive_form& dialog) {
        // The dialog proposes a start and an end drawn from the loaded journal before the test
        // narrows them.
        EXPECT_EQ(dialog.start(), qxtest::at(2009, 2, 27));
        EXPECT_EQ(dialog.end(), qxtest::at(2009, 4, 1));
        dialog.Set_Start(qxtest::at(2009, 3, 1, 15, 0));
        dialog.Set_End(qxtest::at(2009, 3, 31, 8, 0));
        dialog.Set_File_Name("March.txt");
        dialog.Ok();
    });
    // Two Yes answers are needed: one to delete the archived range, and one to confirm deleting
    // every archived record.
    plat::scripted_message_boxes().push_answer(plat::ID_YES);
    plat::scripted_message_boxes().push_answer(plat::ID_YES);
    form->Archive_Command();

    qx::JournalData archive;
    ASSERT_TRUE(archive.LoadJournal(log("March.txt")));
    ASSERT_EQ(archive.records().size(), 2u);
    EXPECT_EQ(archive.records()[0].doc, "mar1.doc");
    EXPECT_EQ(archive.records()[1].doc, "mar31.doc");
    const auto& calls = plat::scripted_message_boxes().calls();
    ASSERT_EQ(calls.size(), 2u);
    // The prompt names the range by date alone, and the time of day set above does not show.
    EXPECT_EQ(calls[0].text, "Press Yes to delete archived records from the current journal\rfrom 3/1/2009 to 3/31/2009.");
    EXPECT_EQ(calls[1].text, "Delete all archived records from the current journal?");
    EXPECT_EQ(docs(), (std::vector<std::string>{"feb.doc", "apr.doc"}));
    // Removing archived records counts as one pending change.
    EXPECT_EQ(form->modified(), 1);

    // The shown journal is never the archive; an existing archive is replaced only after Yes and a backup.
    plat::scripted_message_boxes().reset();
    qx::scripted_journal_dialogs().push_archive([](qx::TArchive_form& dialog) {
        // Naming the shown journal as the archive target must do nothing. No box is queued, and
        // the file keeps its content.
        dialog.Set_File_Name("Journal.txt");
        dialog.Ok();
    });
    form->Archive_Command();
    EXPECT_EQ(read_file(log("Journal.txt")), march_journal());
    qx::scripted_journal_dialogs().push_archive([](qx::TArchive_form& dialog) {
        dialog.Set_File_Name("March.txt");
        dialog.Ok();
    });
    const std::string march = read_file(log("March.txt"));
    // March.txt exists now, so archiving to it asks first. No leaves its content byte for byte.
    plat::scripted_message_boxes().push_answer(plat::ID_NO);
    form->Archive_Command();
    EXPECT_EQ(read_file(log("March.txt")), march);
    EXPECT_EQ(plat::scripted_message_boxes().calls().back().text, "Replace existing file " + log("March.txt") + "?");
}

TEST(ArchiveNames, RefusedNamesSelectTheirFirstBadCharacter)
{
    const struct {
        std::string name;
        int bad;
    } cases[] = {
        {"March.txt", -1},      {"March 2009", -1},  {".hidden", 0},        {" lead", 0},
        {"a:b", 1},             {"x/y.txt", 1},      {"q?", 1},             {"tab\there", 3},
        {"ok.\x81", 3},         {"\x8Ex", 0},        {"caf\xE9.txt", -1},   {"a|b\"c", 1},
    };
    // First_Invalid_Name_Char returns the offset of the first byte it refuses, or -1 when the
    // whole name passes. Leading dots and spaces are refused at offset 0, and separators,
    // wildcards and tabs wherever they stand.
    for (const auto& c : cases)
        EXPECT_EQ(qx::First_Invalid_Name_Char(c.name), c.bad) << c.name;

    plat::scripted_message_boxes().reset();
    // An archive dialog with no name refuses Ok and asks for one.
    qx::TArchive_form empty(0, 0);
    EXPECT_FALSE(empty.Ok());
    EXPECT_EQ(plat::scripted_message_boxes().calls().back().text, "Please enter a Journal name.");
    qx::TArchive_form dotted(0, 0);
    dotted.Set_File_Name(".x");
    EXPECT_FALSE(dotted.Ok());
    // A refused name leaves its first bad character selected, here at offset 0.
    EXPECT_EQ(dotted.selected_char(), 0);
    // The scripted boxes are cleared so this plain TEST leaves no calls for the tests after it.
    plat::scripted_message_boxes().reset();
}

TEST_F(MainFormTest, RowsChooserFavouritesAndTitleClicks)
{
    // Favourite slots are numbered from 1 in the ini keys and in Favorite_Click, but from 0 in
    // favorites(). That is why slot 5 is read at index 4.
    plat::write_profile_string(qx::installation().Reporter_Ini, "FAVORITES", "Favorite2Report", "Gone Report");
    plat::write_profile_string(qx::installation().Reporter_Ini, "FAVORITES", "Favorite2Caption", "Gone");
    plat::write_profile_string(qx::installation().Reporter_Ini, "FAVORITES", "Favorite5Report", "Monthly Report");
    plat::write_profile_string(qx::installation().Reporter_Ini, "FAVORITES", "Favorite5Caption", "Month");
    create();
    // Slot 1 has no entry and stays hidden. Slot 2 shows even though its report no longer exists.
    EXPECT_FALSE(form->favorites()[0].visible);
    EXPECT_TRUE(form->favorites()[1].visible);
    EXPECT_EQ(form->favorites()[4].caption, "Month");
    EXPECT_EQ(form->favorites()[4].hint, "Monthly Report");

    // Clicking a favourite whose report is gone shows one box and keeps the current report.
    form->Favorite_Click(2);
    ASSERT_EQ(plat::scripted_message_boxes().calls().size(), 1u);
    EXPECT_EQ(plat::scripted_message_boxes().calls()[0].text,
              "Gone Report has been deleted or renamed.\rYou should reassign this button.");
    EXPECT_EQ(form->report_names()[static_cast<std::size_t>(form->report_index())], "Standard Report");

    // Monthly Report: June only (today is 15 June 2009).
    form->Favorite_Click(5);
    EXPECT_EQ(form->report_names()[static_cast<std::size_t>(form->report_index())], "Monthly Report");
    EXPECT_EQ(docs(), (std::vector<std::string>{"d.doc"}));
    // The rows choice travels in the last message parameter: 2 selects All Rows and 1 selects
    // Current Rows, which is the report's own period.
    plat::send_message(form->handle(), qx::kMsgRowsChoice, 0, 2);
    EXPECT_EQ(form->rows_caption(), "All Rows");
    EXPECT_EQ(docs().size(), 4u);
    plat::send_message(form->handle(), qx::kMsgRowsChoice, 0, 1);
    EXPECT_EQ(form->rows_caption(), "Current Rows");
    EXPECT_EQ(docs(), (std::vector<std::string>{"d.doc"}));

    // Slot 0 is out of range, so the click is ignored without a box.
    form->Favorite_Click(0);  // no such slot: nothing
    plat::send_message(form->handle(), qx::kMsgRowsChoice, 0, 2);
    // A title click sorts by that column and stores the choice under GRID/SortColumn.
    form->Title_Click(qx::JournalField::Cost);
    EXPECT_EQ(reporter_value("GRID", "SortColumn"), "Cost");
    EXPECT_EQ(docs(), (std::vector<std::string>{"c.doc", "b.doc", "d.doc", "a.doc"}));
}

TEST_F(MainFormTest, PrintBeforeAnyPreviewOnlyPreviews)
{
    create();
    // Before any preview exists, Print only builds and shows the preview file and opens no print
    // dialog.
    form->Print_Command();
    EXPECT_TRUE(form->preview_shown());
    EXPECT_TRUE(plat::file_exists(form->preview().Preview_Path()));
    for (const auto& call : plat::scripted_common_dialogs().calls())
        EXPECT_NE(call.kind, plat::DialogKind::print);
    // Once a preview has been shown, Print goes on to the print dialog.
    form->Print_Command();
    ASSERT_FALSE(plat::scripted_common_dialogs().calls().empty());
    EXPECT_EQ(plat::scripted_common_dialogs().calls().back().kind, plat::DialogKind::print);
}

TEST_F(MainFormTest, TheCalendarSetsARangeAndItsFailureIsTold)
{
    create();
    // The calendar's pick becomes the start of a custom range, so the records from 10 May 2009 on
    // remain.
    qx::scripted_journal_dialogs().push_calendar(qxtest::at(2009, 5, 10));
    form->Start_Date_Click();
    EXPECT_EQ(form->wizard().period().type(), qx::kPeriodRange);
    EXPECT_EQ(docs(), (std::vector<std::string>{"b.doc", "c.doc", "d.doc"}));
    EXPECT_EQ(form->date_text().find("5/10/2009") != std::string::npos, true) << form->date_text();

    // When the calendar cannot be built, the click reports it in a box instead of changing the
    // range.
    qx::scripted_journal_dialogs().fail_calendar();
    form->End_Date_Click();
    EXPECT_EQ(plat::scripted_message_boxes().calls().back().text, "Error creating calendar");
}

TEST_F(MainFormTest, HtmlExportAsksBeforeReplacingAndDeletesTheConversionFile)
{
    create();
    const std::string folder = qx::installation().Report_Folder + "/html";
    // A conversion file left from earlier and an existing output are both placed in the html
    // folder.
    install->dir().write("data/Report/html/Report_For_HTML_Conversion.txt", "x");
    install->dir().write("data/Report/html/out.htm", "old");
    plat::scripted_common_dialogs().push_path(folder + "/out.htm");
    plat::scripted_message_boxes().push_answer(plat::ID_YES);
    form->Html_Export_Command(qx::HtmlStyle::Attributes);
    EXPECT_EQ(plat::scripted_message_boxes().calls()[0].text, "Replace existing file out.htm?");
    EXPECT_NE(read_file(folder + "/out.htm").find("a.doc"), std::string::npos);
    // The export removes its intermediate conversion file once the page is written.
    EXPECT_FALSE(plat::file_exists(folder + "/Report_For_HTML_Conversion.txt"));
    // The save dialog's first filter offers htm files.
    EXPECT_EQ(plat::scripted_common_dialogs().calls().back().file.filters[0].caption, "Htm files (*.htm)");
}

TEST_F(MainFormTest, AnHtmlExportBeforeAnyPreviewTakesTheStoredCharacterLimit)
{
    // 100 characters hold the Standard Report's columns whole: none is cut, and the table is 100 wide.
    plat::write_profile_string(qx::installation().Reporter_Ini, "BROWSER", "MaxCharacters", "100");
    create();
    const std::string path = qx::installation().Report_Folder + "/html/before.htm";
    // Both HTML styles must take the ini limit when no preview has set one. The two absent cell
    // markers are the styles' markers for a cut text column.
    for (qx::HtmlStyle style : {qx::HtmlStyle::Attributes, qx::HtmlStyle::StyleSheet}) {
        plat::scripted_common_dialogs().push_path(path);
        plat::scripted_message_boxes().push_answer(plat::ID_YES);
        form->Html_Export_Command(style);
        const std::string html = read_file(path);
        EXPECT_NE(html.find("cellspacing=0 width=100 >"), std::string::npos) << html;
        EXPECT_EQ(html.find("<td align=\"left\">"), std::string::npos) << "a text column was cut:\n" << html;
        EXPECT_EQ(html.find("<td class=\"leftitem\">"), std::string::npos) << "a text column was cut:\n" << html;
    }
    // After a preview with another limit, the export follows the preview.
    form->preview().Set_Characters_Text("30");
    form->preview().Apply_buttonClick();
    form->Preview_Command();
    plat::scripted_common_dialogs().push_path(path);
    plat::scripted_message_boxes().push_answer(plat::ID_YES);
    form->Html_Export_Command(qx::HtmlStyle::Attributes);
    EXPECT_NE(read_file(path).find("cellspacing=0 width=30 >"), std::string::npos);
}

TEST_F(MainFormTest, AnHtmlExportAfterAPreviewIsThePageThatPreviewShowed)
{
    // The Standard Report's columns need 32 characters: a limit of 60 leaves them whole, 20 cuts what it may.
    plat::write_profile_string(qx::installation().Reporter_Ini, "BROWSER", "MaxCharacters", "60");
    create();
    const std::string path = qx::installation().Report_Folder + "/html/export.htm";
    // Each export queues a path and a Yes for the replace prompt, then returns the written file.
    auto export_html = [&] {
        plat::scripted_common_dialogs().push_path(path);
        plat::scripted_message_boxes().push_answer(plat::ID_YES);
        form->Html_Export_Command(qx::HtmlStyle::StyleSheet);
        return read_file(path);
    };
    const std::string before = export_html();
    EXPECT_NE(before.find("cellspacing=0 width=60 >"), std::string::npos);

    struct Step {
        const char* typed;  // into "Characters:" and applied; empty: Preview with the limit as it stands
        const char* width_result;
        const char* table;
    } steps[] = {
        {"", "Width adjusted to maximum: 32", "cellspacing=0 width=60 >"},
        {"20", "Width adjusted to minimum: 32", "cellspacing=0 width=20 >"},
        {"45", "Width adjusted to maximum: 32", "cellspacing=0 width=45 >"},
    };
    for (const Step& step : steps) {
        // A non-empty typed value is applied, which rebuilds the preview. An empty one just
        // previews again with the current limit.
        if (*step.typed) {
            form->preview().Set_Characters_Text(step.typed);
            form->preview().Apply_buttonClick();  // the preview is made again with it
        } else {
            form->Preview_Command();
        }
        // The columns need 32 characters. A limit of 60 or 45 is reported as adjusted to maximum
        // 32, and a limit of 20 as adjusted to minimum 32.
        EXPECT_EQ(form->preview().status_width(), step.width_result);
        // Whatever limit was typed, the Characters box then shows the width reached.
        EXPECT_EQ(form->preview().characters_text(), "32") << "the box shows the width reached";
        const std::string shown = read_file(form->preview().Preview_Path());
        const std::string exported = export_html();
        EXPECT_EQ(exported, shown) << "the export is the page the preview showed, at the limit it was made with";
        // The table tag keeps the limit the preview was made with, not the 32 reached.
        EXPECT_NE(exported.find(step.table), std::string::npos) << step.typed;
    }
}

TEST_F(MainFormTest, ARecordWhoseDateCannotBeReadIsTotalledInAllAndInNoMonth)
{
    // Written under another locale: the day first, with dots.
    install->dir().write("data/Log/Journal.txt",
                         march_journal() +
                             "Acme\tabroad.doc\t15.03.2009\t9:00:00 AM\t$7.00\t$0.1000\t7\t49\t280\tAnn\tNorth\tx.rtf\r\n");
    // The dotted day-first date cannot be read, so the start reports one undated record.
    create();
    EXPECT_EQ(form->status()[2].utf8(), " Journal: " + log("Journal.txt"));
    EXPECT_EQ(form->undated_notice(), "1 record has no date that can be read");
    // All dates include the undated record: the 100 lines of the March journal plus its 7 make
    // 107.
    EXPECT_EQ(form->status()[0].utf8(), "107 lines") << "the Standard Report shows All dates";

    const auto names = form->report_names();
    // Picking Monthly Report by its index in the names list switches to one calendar month at a
    // time.
    form->Report_comboboxChange(static_cast<int>(std::find(names.begin(), names.end(), "Monthly Report") - names.begin()));
    struct Month {
        const char* lines;
        std::vector<std::string> docs;
    } months[] = {
        {"40 lines", {"apr.doc"}},                 // the journal's last month comes first
        {"50 lines", {"mar1.doc", "mar31.doc"}},   // then back, one month at a time
        {"10 lines", {"feb.doc"}},
        {"0 lines", {}},
    };
    for (const Month& m : months) {
        EXPECT_EQ(form->status()[0].utf8(), m.lines) << form->date_text();
        EXPECT_EQ(docs(), m.docs) << form->date_text();
        // Prior_Range steps back one month per call.
        form->Prior_Range();
    }

    // Two such records are counted as such.
    install->dir().write("data/Log/Two.txt", march_journal() + "Beta\tx.doc\t2009-03-02\r\nBeta\ty.doc\t\r\n");
    plat::scripted_common_dialogs().push_path(log("Two.txt"));
    form->Open_Journal_Command();
    EXPECT_EQ(form->undated_notice(), "2 records have no date that can be read");

    // A journal whose dates all read says nothing.
    install->dir().write("data/Log/Dated.txt", march_journal());
    plat::scripted_common_dialogs().push_path(log("Dated.txt"));
    form->Open_Journal_Command();
    // When every date can be read, the notice is empty.
    EXPECT_EQ(form->undated_notice(), "");
}

TEST_F(MainFormTest, WithoutReportDefinitionsTheWindowIsNotReady)
{
    // A reports file holding only a comment yields no reports, so the window cannot be built.
    install->dir().write("data/Settings/LineReports.ini", "; no reports\r\n");
    qx::TMain_Form main;
    EXPECT_FALSE(main.FormCreate({}));
    EXPECT_FALSE(main.ready());
    std::vector<std::string> texts = box_texts();
    // The two boxes come in this order: first the bad report list, then the installation warning.
    EXPECT_EQ(texts, (std::vector<std::string>{"The list of reports is incorrect or empty.",
                                                "The Countbook installation appears to be incorrect."}));
}

TEST_F(MainFormTest, UnderANamedMonthPictureANumericDateIsNoDateAndNoMonthTakesIt)
{
    // This machine writes "12 May 2009"; "12/05/2009" may be the fifth of December: no month may take it.
    plat::LocaleFormats formats;
    // With a named-month picture, a purely numeric date is ambiguous and is treated as unreadable.
    formats.short_date = "d MMM yyyy";
    plat::set_locale_formats(formats);
    install->dir().write("data/Log/Journal.txt",
                         std::string(qx::kJournalHeader) + "\r\n" +
                             "Acme\tmay.doc\t12 May 2009\t9:00:00 AM\t$1.00\t$0.1000\t10\t70\t400\tAnn\tNorth\tm.rtf\r\n"
                             "Acme\tnum.doc\t12/05/2009\t9:00:00 AM\t$2.00\t$0.1000\t20\t140\t800\tAnn\tNorth\tn.rtf\r\n"
                             "Beta\tdec.doc\t4 dec 2008\t9:00:00 AM\t$4.00\t$0.1000\t40\t280\t1600\tBob\tSouth\td.rtf\r\n");
    create();
    EXPECT_EQ(form->undated_notice(), "1 record has no date that can be read");
    // All dates count every record: 10 + 20 + 40 = 70 lines.
    EXPECT_EQ(form->status()[0].utf8(), "70 lines") << "All dates count every record";
    ASSERT_EQ(form->journal().View_Count(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const qx::JournalRecord& record = form->journal().View_Record(i);
        const std::string shown = qx::display_text(record, qx::JournalField::Date);
        // An unreadable date is shown as written behind a (?) mark. A lower-case month is read and
        // shown capitalised.
        if (record.doc == "num.doc")
            EXPECT_EQ(shown, "(?) 12/05/2009") << "a date the picture cannot read shows as it stands, marked";
        else
            EXPECT_EQ(shown, record.doc == "may.doc" ? "12 May 2009" : "4 Dec 2008");
    }

    const auto names = form->report_names();
    form->Report_comboboxChange(static_cast<int>(std::find(names.begin(), names.end(), "Monthly Report") - names.begin()));
    // The monthly view starts at May 2009, the last readable month.
    EXPECT_EQ(docs(), (std::vector<std::string>{"may.doc"})) << form->date_text();
    EXPECT_EQ(form->status()[0].utf8(), "10 lines");
    // Five steps back from May pass April, March, February and January to reach December 2008.
    // num.doc must appear in none of them.
    for (int month = 0; month < 5; ++month) {  // back to December 2008
        form->Prior_Range();
        const std::vector<std::string> shown = docs();
        EXPECT_EQ(std::find(shown.begin(), shown.end(), "num.doc"), shown.end()) << form->date_text();
    }
    EXPECT_EQ(docs(), (std::vector<std::string>{"dec.doc"})) << form->date_text();
}

TEST_F(MainFormTest, NegativeCostsKeepTheirSignInEveryCurrencyForm)
{
    struct Case {
        const char* cost;
        // The second column is how the grid must display each cost. Forms that are no amount keep
        // their raw text behind (?).
        const char* shown;  // in the grid: a field that is no amount as it stands, marked
    } cases[] = {
        {"$100.00", "$100.00"}, {"-$5.00", "-$5.00"},   {"($6.00)", "-$6.00"},  {"$-1.50", "-$1.50"},
        {"$2.25-", "-$2.25"},   {"(3.00$)", "-$3.00"},  {"-0.50$", "-$0.50"},   {"4.00-$", "-$4.00"},
        {"1.00$-", "-$1.00"},   {"-2.00 $", "-$2.00"},  {"- $ 0.75", "-$0.75"}, {"$ 0.25-", "-$0.25"},
        {"( $ 1.00 )", "-$1.00"}, {"7.00", "$7.00"},    {"-7.00", "-$7.00"},    {"7.00 $", "$7.00"},
        {"(-$1.00)", "(?) (-$1.00)"}, {"--$1.00", "(?) --$1.00"}, {"$1.00--", "(?) $1.00--"}, {"(1.00", "(?) (1.00"},
    };
    std::string journal = std::string(qx::kJournalHeader) + "\r\n";
    // Each record's document is named after its case index. Every Unit is written in parentheses
    // and must read as negative.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        journal += "Acme\t" + std::to_string(i) + ".doc\t5/4/2009\t9:00:00 AM\t" + cases[i].cost +
                   "\t($0.1000)\t1\t7\t40\tAnn\tNorth\tm.rtf\r\n";
    install->dir().write("data/Log/Journal.txt", journal);
    create();
    ASSERT_EQ(form->journal().View_Count(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const qx::JournalRecord& record = form->journal().View_Record(i);
        // All records share one date, so their load order is not the case order. std::stoi reads
        // the index back from the name, stopping at the dot.
        const std::size_t c = static_cast<std::size_t>(std::stoi(record.doc.str()));
        EXPECT_EQ(qx::display_text(record, qx::JournalField::Cost), cases[c].shown) << cases[c].cost;
        EXPECT_EQ(qx::display_text(record, qx::JournalField::Unit), "-$0.1000");
    }
    // 100 + 7 + 7 - 7 = 107, less 5 + 6 + 1.5 + 2.25 + 3 + 0.5 + 4 + 1 + 2 + 0.75 + 0.25 + 1 = 27.25.
    EXPECT_EQ(form->status()[1].utf8(), "$79.75");
}

TEST_F(MainFormTest, AnUnreadableJournalKeepsTableAndPath)
{
    // create() loads Journal.txt, whose four records and path must survive each failed open below.
    create();
    // Things no reader gets a journal from, the superuser included.
    ASSERT_EQ(::mkfifo(log("Pipe.txt").c_str(), 0644), 0);
    ASSERT_TRUE(plat::make_folders(log("Folder.txt")));
    install->dir().write("data/Log/Plain", "a file");
    struct Case {
        std::string path;
        std::string why;
    } cases[] = {
        {log("Pipe.txt"), "it is a pipe, not a file"},
        {log("Folder.txt"), "it is a folder, not a file"},
        {log("Plain/Journal.txt"), ""},  // a name under a file is no journal yet: nothing happens, as for one missing
    };
    for (const Case& c : cases) {
        plat::scripted_message_boxes().reset();
        plat::scripted_common_dialogs().push_path(c.path);
        form->Open_Journal_Command();
        // After each attempt, the path, the status pane and the table must still show Journal.txt.
        EXPECT_EQ(form->journal_path(), log("Journal.txt")) << c.path;
        EXPECT_EQ(form->status()[2].utf8(), " Journal: " + log("Journal.txt")) << c.path;
        EXPECT_EQ(form->journal().records().size(), 4u) << c.path;
        // A path under a plain file is treated like a missing journal: no box appears and nothing
        // changes.
        if (c.why.empty()) {
            EXPECT_TRUE(plat::scripted_message_boxes().calls().empty()) << c.path;
            continue;
        }
        ASSERT_EQ(plat::scripted_message_boxes().calls().size(), 1u) << c.path;
        // Each refusal produces exactly one box, which names the path and gives the reason.
        EXPECT_EQ(plat::scripted_message_boxes().calls()[0].text, "The journal " + c.path + " could not be read: " + c.why + ".");
    }
}

// A journal's name beyond ASCII, beyond Windows-1252 too, shows in the status bar and the boxes as it is written;
// a box's Windows-1252 text has what the code page lacks as "?".
TEST_F(MainFormTest, AJournalsNameBeyondAsciiShowsAsItIsWritten)
{
    create();
    const std::string japanese = "\xE6\x97\xA5\xE6\x9C\xAC";
    // write returns the full path it created, and the form must report that path unchanged.
    const std::string opened = install->dir().write("data/Log/J\xC3\xB6rnal " + japanese + ".txt", march_journal());
    const std::string folder = log("Mappe \xC3\xA4 " + japanese + ".txt");
    ASSERT_TRUE(plat::make_folders(folder));
    plat::scripted_common_dialogs().push_path(opened);
    form->Open_Journal_Command();
    EXPECT_EQ(form->journal_path(), opened);
    EXPECT_EQ(form->status()[2].utf8(), " Journal: " + opened);
    plat::scripted_message_boxes().reset();
    plat::scripted_common_dialogs().push_path(folder);
    form->Open_Journal_Command();
    ASSERT_EQ(plat::scripted_message_boxes().calls().size(), 1u);
    // shown_text keeps the UTF-8 form, while text holds the code-page form the box was given.
    EXPECT_EQ(plat::scripted_message_boxes().calls()[0].shown_text(),
              "The journal " + folder + " could not be read: it is a folder, not a file.");
    EXPECT_EQ(plat::scripted_message_boxes().calls()[0].text,
              "The journal " + log("Mappe \xE4 ??.txt") + " could not be read: it is a folder, not a file.");
}

TEST_F(MainFormTest, AnUnreadableJournalAtStartIsNamedAndThePeriodIsToday)
{
    // Journal.txt is swapped for a FIFO before the window is built, so the start itself must meet
    // an unreadable journal.
    std::filesystem::remove(log("Journal.txt"));
    ASSERT_EQ(::mkfifo(log("Journal.txt").c_str(), 0644), 0);
    form = std::make_unique<qx::TMain_Form>();
    // FormCreate still succeeds. It reports the journal in one box and shows an empty table.
    ASSERT_TRUE(form->FormCreate({}));
    ASSERT_EQ(plat::scripted_message_boxes().calls().size(), 1u);
    EXPECT_EQ(plat::scripted_message_boxes().calls()[0].text,
              "The journal " + log("Journal.txt") + " could not be read: it is a pipe, not a file.");
    EXPECT_EQ(form->status()[2].utf8(), " Journal: " + log("Journal.txt"));
    EXPECT_EQ(form->status()[0].utf8(), "0 lines");
    // With no records, the first date falls back to the fixture's current time, so the date text
    // never shows the 1970 epoch.
    EXPECT_EQ(form->journal().first_date(), qxtest::at(2009, 6, 15, 10, 30));
    EXPECT_EQ(form->date_text().find("1970"), std::string::npos) << form->date_text();
}

}  // namespace

namespace {

TEST_F(MainFormTest, ASecondStartsRestoreBringsTheWindowForward)
{
    create();
    int forward = 0;
    qx::MainFormActions actions;
    // Set_Actions supplies the come_forward callback, and a restore command must call it once.
    actions.come_forward = [&forward] { ++forward; };
    form->Set_Actions(actions);
    // A WM_SYSCOMMAND restore, as sent by a second start, reaches the form through its window
    // handle.
    plat::send_message(form->handle(), plat::WM_SYSCOMMAND, plat::SC_RESTORE, 0);
    EXPECT_EQ(forward, 1);
    // The window must be findable by its class name, which is how a second start locates it.
    EXPECT_EQ(plat::find_window(qx::kMainFormClass) != 0, true);
}

TEST_F(MainFormTest, TheProgramRefusesABrokenInstallationWithItsBox)
{
    qx::ReporterParts parts;
    // ReporterParts lets the test replace the configuration check and the main window run.
    parts.check_configuration = [] { return false; };
    int windows = 0;
    parts.run_main_window = [&windows] { return ++windows; };
    // A failed check returns 1 and shows one box, and the main window part never runs.
    EXPECT_EQ(qx::Run_Reporter({}, parts), 1);
    EXPECT_EQ(windows, 0);
    ASSERT_EQ(plat::scripted_message_boxes().calls().size(), 1u);
    EXPECT_EQ(plat::scripted_message_boxes().calls()[0].text, "Quillex is not correctly installed");
    EXPECT_EQ(plat::scripted_message_boxes().calls()[0].caption, "Countbook");

    parts.check_configuration = [] { return true; };
    std::string title;
    parts.set_up_application = [&title](const std::string& t) { title = t; };
    // When the check passes, Run_Reporter sets up the application title and returns whatever
    // run_main_window returns. Here that is 1 from the counter.
    EXPECT_EQ(qx::Run_Reporter({}, parts), 1) << "the main window part's code";
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(title, "Countbook");
    EXPECT_EQ(qx::Help_Page_For(qx::Reporter_Help_Book(), qx::kMergeHelpContext), "journal-merge.html");
    // Every help context must point to a page that exists under the source tree named by
    // QX_SOURCE_DIR.
    for (const auto& context : qx::Reporter_Help_Book().contexts)
        EXPECT_TRUE(plat::file_exists(std::string(std::getenv("QX_SOURCE_DIR")) + "/data/program/help/reporter/" +
                                      context.page))
            << context.page;
}

}  // namespace

namespace {

TEST_F(MainFormTest, AFailedBackupStopsTheRewriteAndClosingAsks)
{
    create();
    qx::scripted_journal_dialogs().push_editor([](qx::TLine_Editor& editor) {
        editor.Set_Text(qx::EditorField::Doc, "changed.doc");
        editor.Ok();
    });
    form->Edit_Record_Command(0);
    // A plain file sits where the Backup folder belongs, so the backup copy must fail.
    install->dir().write("data/Log/Backup", "a file where the Backup folder goes");

    plat::scripted_message_boxes().push_answer(plat::ID_YES);  // "Replace existing file ...?"
    // The replace prompt is answered Yes, but the failed backup stops the rewrite. The change
    // stays pending at 1.
    form->Save_Command();
    EXPECT_EQ(read_file(log("Journal.txt")), qxtest::wizard_journal()) << "no rewrite without its backup";
    EXPECT_EQ(form->modified(), 1);
    EXPECT_NE(box_texts().back().find("could not be copied"), std::string::npos) << box_texts().back();

    plat::scripted_message_boxes().reset();
    // Closing shows the backup failure first, then asks whether to close without saving. No keeps
    // the window open and the file unchanged.
    for (int answer : {plat::ID_OK, plat::ID_NO})  // the failed backup, then "close without saving?"
        plat::scripted_message_boxes().push_answer(answer);
    EXPECT_FALSE(form->FormCloseQuery());
    ASSERT_EQ(box_texts().size(), 2u);
    EXPECT_NE(box_texts()[1].find("Close without saving them?"), std::string::npos) << box_texts()[1];
    EXPECT_EQ(read_file(log("Journal.txt")), qxtest::wizard_journal());
}

}  // namespace
