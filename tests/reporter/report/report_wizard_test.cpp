/*
 * These tests drive the report wizard over the fixture journal with scripted dialogs and message
 * boxes, which answer in the order answers were pushed. box_texts collects every text shown in a
 * box. Apply filters the journal view by the pages' choices, posts kMsgReportApplied with the
 * entry's index, and records LastReportRun. Save asks for a name, checks it, asks before replacing
 * another report, then writes the report's section of the reports file and applies the result. The
 * tests also cover: Delete refusing the built-in reports and clearing a favourite; messages
 * choosing pages; the start report; description edits; and the window place saved at close.
 */
#include "report_fixture.h"

#include "core/strings/string_table.h"
#include "reporter/reporter_messages.h"

#include <sys/stat.h>

using Items = std::vector<std::string>;
using qxtest::WizardTest;
using NameAnswer = qx::ScriptedReportDialogs::NameAnswer;

namespace {

// Standard Report is the first entry; its Cobalt taken back, Month chosen.
void leave_cobalt_out_for_a_month(qx::TForm_Wizard& wizard)
{
    // An ASSERT here only leaves this helper, not the calling test.
    const Items clients = wizard.clients().selected();
    ASSERT_EQ(clients, (Items{"Acme", "Beta", "Cobalt"}));
    // Highlighting the third client and taking it back leaves Acme and Beta.
    wizard.clients().Highlight_Selected({2});
    wizard.clients().Back();
    wizard.Period_Radio_Click(qx::kPeriodMonth);
}

TEST_F(WizardTest, ApplyFiltersTheTableByThePagesAndTellsTheMainWindow)
{
    qx::TForm_Wizard& w = make_wizard();
    ASSERT_EQ(w.report_names(), (Items{"Standard Report", "Monthly Report"}));
    EXPECT_EQ(w.selected(), 0);
    EXPECT_EQ(w.status_description(), "Every count of the journal");
    EXPECT_EQ(w.names_memo(), "Acme; Beta; Cobalt");
    EXPECT_EQ(w.columns_memo(), "Client; Doc; Date; Lines; Cost; Typist");
    EXPECT_EQ(w.period_memo(), "All Dates");
    EXPECT_EQ(w.hint_line(), "Select clients to display in the report.");

    leave_cobalt_out_for_a_month(w);
    EXPECT_EQ(w.names_memo(), "Acme; Beta");
    EXPECT_EQ(w.period_memo(), "Month");
    w.Button_Apply_Click();

    // All put the period's start on the journal's first day: Month is May.
    EXPECT_EQ(view_docs(), (Items{"a.doc", "b.doc"}));
    // The parameter is the index of the applied entry, here 0.
    EXPECT_EQ(received(qx::kMsgReportApplied), (std::vector<plat::LParam>{0}));
    EXPECT_EQ(reporter_value("REPORT", "LastReportRun"), "Standard Report");
    EXPECT_EQ(grid_builds, 1);
    EXPECT_EQ(totals_shown, 1);
    // The total covers only the filtered rows.
    EXPECT_EQ(journal.ColumnTotal(qx::JournalField::Lines), "130");
    // Only the type of the period is stored, and only by Save.
    EXPECT_EQ(report_value("Standard Report", "DateFilter"), "6");
}

TEST_F(WizardTest, ApplyWithoutColumnsRefusesAndShowsTheColumnPage)
{
    qx::TForm_Wizard& w = make_wizard();
    // This first Apply gives the table a four-row view, so the test can show that a refused Apply
    // keeps it.
    w.Button_Apply_Click();
    ASSERT_EQ(journal.View_Count(), 4u);
    messages.clear();
    w.Choose_Column_Page(4);
    // Taking back all six columns leaves none, which Apply must refuse.
    w.columns().Highlight_Selected({0, 1, 2, 3, 4, 5});
    w.columns().Back();
    w.clients().Highlight_Selected({0});
    w.clients().Back();

    w.Button_Apply_Click();
    EXPECT_EQ(box_texts(), (Items{"You must select at least one column for the report"}));
    EXPECT_EQ(w.page(), qx::WizardPage::Columns);
    EXPECT_EQ(w.column_caption(), "Column");
    EXPECT_EQ(journal.View_Count(), 4u) << "the table keeps the view it had";
    EXPECT_TRUE(messages.empty());

    // Save refuses the same way, before any dialog.
    EXPECT_FALSE(w.Button_SaveClick());
    EXPECT_EQ(box_texts().size(), 2u);
    EXPECT_TRUE(qx::scripted_report_dialogs().calls().empty());
}

TEST_F(WizardTest, SaveUnderANewNameWritesTheSectionAndAddsAnEntry)
{
    qx::TForm_Wizard& w = make_wizard();
    leave_cobalt_out_for_a_month(w);
    w.titles().Set_Title("May counts");
    grid_widths = {{"Client", 120}, {"Doc", 80}};
    // The first answer has an empty name; it is refused while the dialog stays open. The second
    // answer is accepted.
    qx::scripted_report_dialogs().push_name_answer({true, "", "Acme and Beta", false});
    qx::scripted_report_dialogs().push_name_answer({true, "May Report", "Acme and Beta", true});

    ASSERT_TRUE(w.Button_SaveClick());
    const auto& opened = qx::scripted_report_dialogs().calls();
    ASSERT_EQ(opened.size(), 1u);
    // The dialog opens with the current report's name and description filled in.
    EXPECT_EQ(opened[0].name_or_text, "Standard Report");
    EXPECT_EQ(opened[0].description, "Every count of the journal");
    EXPECT_EQ(qx::scripted_report_dialogs().refused_oks(), 1) << "the empty name kept the dialog open";
    EXPECT_EQ(box_texts(), (Items{"You must enter a report name."}));

    EXPECT_EQ(w.report_names(), (Items{"Standard Report", "Monthly Report", "May Report"}));
    // The new entry is appended, so it becomes index 2 and is selected.
    EXPECT_EQ(w.selected(), 2);
    const qx::ReportDefinition saved = qx::Read_Report_Definition("May Report");
    EXPECT_EQ(saved.name, "May Report");
    EXPECT_EQ(saved.description, "Acme and Beta");
    EXPECT_EQ(saved.clients, (Items{"Acme", "Beta"}));
    // Empty, like the Clients key of Standard Report checked below.
    EXPECT_TRUE(saved.companies.empty());
    EXPECT_EQ(saved.columns, (Items{"Client", "Doc", "Date", "Lines", "Cost", "Typist"}));
    // Widths come from the grid as Name=width pairs.
    EXPECT_EQ(saved.widths, (Items{"Client=120", "Doc=80"}));
    EXPECT_EQ(saved.date_filter, qx::kPeriodMonth);
    EXPECT_EQ(saved.title, "May counts");
    EXPECT_EQ(w.status_description(), "Acme and Beta");

    // The old entry still designates the old definition.
    EXPECT_EQ(report_value("Standard Report", "Clients"), "");
    EXPECT_EQ(w.entries()[0].object->name, "Standard Report");
    // Saved, the report is applied: the main window hears of the new entry (twice: the save and the apply).
    EXPECT_EQ(received(qx::kMsgReportApplied), (std::vector<plat::LParam>{2, 2}));
    EXPECT_EQ(reporter_value("REPORT", "LastReportRun"), "May Report");
    // Loaded anew, a Month report starts from today, held to the journal's last month.
    EXPECT_EQ(view_docs(), (Items{"d.doc"}));
}

TEST_F(WizardTest, SaveUnderAnotherExistingNameAsksAndSelectsThatEntry)
{
    qx::TForm_Wizard& w = make_wizard();
    w.titles().Set_Title("Replaced");
    // Naming another existing report asks before replacing it. No returns false, and neither the
    // file nor the selection changes.
    qx::scripted_report_dialogs().push_name_answer({true, "Monthly Report", "Now every count", false});
    plat::scripted_message_boxes().push_answer(plat::ID_NO);
    EXPECT_FALSE(w.Button_SaveClick());
    EXPECT_EQ(box_texts(), (Items{"Replace existing report named Monthly Report?"}));
    EXPECT_EQ(report_value("Monthly Report", "ReportTitle"), "Monthly Line Count Report");
    EXPECT_EQ(w.selected(), 0);

    qx::scripted_report_dialogs().push_name_answer({true, "Monthly Report", "Now every count", false});
    plat::scripted_message_boxes().push_answer(plat::ID_YES);
    // Yes rewrites that report's section in place and selects its existing entry, without adding a
    // second entry.
    EXPECT_TRUE(w.Button_SaveClick());
    EXPECT_EQ(report_value("Monthly Report", "ReportTitle"), "Replaced");
    EXPECT_EQ(report_value("Monthly Report", "DateFilter"), "6");
    EXPECT_EQ(w.report_names(), (Items{"Standard Report", "Monthly Report"})) << "no second entry of one name";
    EXPECT_EQ(w.selected(), 1);
    EXPECT_EQ(w.current_report()->description, "Now every count");
}

TEST_F(WizardTest, ANameThatCannotBeWrittenKeepsTheDialogOpenAndAddsNothing)
{
    qx::TForm_Wizard& w = make_wizard();
    struct Case {
        const char* name;
        const char* message;
    } cases[] = {
        {"   ", "You must enter a report name."},
        {"Week]ly", "A report name cannot hold a line break or \"]\"."},
        {"Two\r\nLines", "A report name cannot hold a line break or \"]\"."},
    };
    // Each case resets the scripted queues. A blank name, a "]" or a line break is refused with
    // its message, and the dialog refuses the OK once.
    for (const Case& c : cases) {
        plat::scripted_message_boxes().reset();
        qx::scripted_report_dialogs().reset();
        qx::scripted_report_dialogs().push_name_answer({true, c.name, "", false});
        EXPECT_FALSE(w.Button_SaveClick()) << c.name;
        EXPECT_EQ(box_texts(), (Items{c.message})) << c.name;
        EXPECT_EQ(qx::scripted_report_dialogs().refused_oks(), 1) << c.name;
    }

    // A settings file that cannot be written.
    const std::string before = qxtest::read_file(qx::installation().LineReports_Ini);
    // With the reports file read-only the write fails. The save reports it, adds no entry, leaves
    // the file byte for byte the same and applies nothing.
    ASSERT_EQ(::chmod(qx::installation().LineReports_Ini.c_str(), 0444), 0);
    plat::scripted_message_boxes().reset();
    qx::scripted_report_dialogs().reset();
    qx::scripted_report_dialogs().push_name_answer({true, "Weekly", "", false});
    EXPECT_FALSE(w.Button_SaveClick());
    EXPECT_EQ(box_texts(), (Items{"The report could not be saved in " + qx::installation().LineReports_Ini + "."}));
    EXPECT_EQ(qx::scripted_report_dialogs().refused_oks(), 1);
    EXPECT_EQ(w.report_names(), (Items{"Standard Report", "Monthly Report"}));
    EXPECT_EQ(qxtest::read_file(qx::installation().LineReports_Ini), before);
    EXPECT_TRUE(received(qx::kMsgReportApplied).empty());
}

TEST_F(WizardTest, DeleteRefusesTheBuiltInReportsAndClearsAFavourite)
{
    qx::TForm_Wizard& w = make_wizard();
    // Index 0 is refused first, then index 1 after the combobox change, giving two refusal boxes.
    w.Button_DeleteClick();
    w.Report_comboboxChange(1);
    w.Button_DeleteClick();
    EXPECT_EQ(box_texts(), (Items{"Standard Report cannot be deleted", "Monthly Report cannot be deleted"}));

    qx::scripted_report_dialogs().push_name_answer({true, "Weekly", "", false});
    ASSERT_TRUE(w.Button_SaveClick());
    ASSERT_EQ(w.selected(), 2);
    // The parameter 3 selects favourite slot 3 and shows the favourite page.
    plat::send_message(w.handle(), qx::kMsgFavoriteSlot, 0, 3);
    EXPECT_EQ(w.favorite_caption(), "Favorite 3");
    EXPECT_EQ(w.page(), qx::WizardPage::Favorite);
    w.favorite().Set_Report_Text("Weekly");
    w.favorite().Set_Caption_Text("Week of counts");
    w.Favorite_Set_Button();
    EXPECT_EQ(reporter_value("FAVORITES", "Favorite3Report"), "Weekly");
    // The stored caption keeps only the first 10 characters: "Week of counts" becomes "Week of
    // co".
    EXPECT_EQ(reporter_value("FAVORITES", "Favorite3Caption"), "Week of co");
    EXPECT_EQ(received(qx::kMsgFavoritesChanged).size(), 1u);
    EXPECT_EQ(w.status_favorite(), "Weekly is Favorite3");

    // Messages are cleared, so the count checked after the deletion comes from the deletion alone.
    messages.clear();
    plat::scripted_message_boxes().reset();
    plat::scripted_message_boxes().push_answer(plat::ID_YES);
    w.Button_DeleteClick();
    EXPECT_EQ(box_texts(), (Items{"Delete this report?"}));
    // "###" is what these reads give for a key that is absent, as the closing test's first check
    // also relies on. Here the report and its favourite slot are both gone.
    EXPECT_EQ(report_value("Weekly", "ReportName"), "###");
    EXPECT_EQ(reporter_value("FAVORITES", "Favorite3Report"), "###");
    EXPECT_EQ(reporter_value("FAVORITES", "Favorite3Caption"), "###");
    EXPECT_EQ(w.favorite().report_text(), "");
    EXPECT_EQ(received(qx::kMsgFavoritesChanged).size(), 1u);
    // The first report is selected and applied.
    EXPECT_EQ(w.report_names(), (Items{"Standard Report", "Monthly Report"}));
    EXPECT_EQ(w.selected(), 0);
    // The deletion selects entry 0 and two applied messages with index 0 follow it.
    EXPECT_EQ(received(qx::kMsgReportApplied), (std::vector<plat::LParam>{0, 0}));
    EXPECT_EQ(reporter_value("REPORT", "LastReportRun"), "Standard Report");
}

TEST_F(WizardTest, DeleteAnsweredNoKeepsTheReport)
{
    qx::TForm_Wizard& w = make_wizard();
    qx::scripted_report_dialogs().push_name_answer({true, "Weekly", "", false});
    ASSERT_TRUE(w.Button_SaveClick());
    // Answering No to the confirmation leaves both the section and the third entry.
    plat::scripted_message_boxes().push_answer(plat::ID_NO);
    w.Button_DeleteClick();
    EXPECT_EQ(report_value("Weekly", "ReportName"), "Weekly");
    EXPECT_EQ(w.report_names().size(), 3u);
}

TEST_F(WizardTest, ADeletionThatCannotBeWrittenSaysSoAndKeepsTheEntry)
{
    qx::TForm_Wizard& w = make_wizard();
    qx::scripted_report_dialogs().push_name_answer({true, "Weekly", "", false});
    ASSERT_TRUE(w.Button_SaveClick());
    // The file is made read-only after the save. The confirmed deletion fails and is reported, and
    // the entry stays selected.
    ASSERT_EQ(::chmod(qx::installation().LineReports_Ini.c_str(), 0444), 0);
    plat::scripted_message_boxes().reset();
    plat::scripted_message_boxes().push_answer(plat::ID_YES);
    w.Button_DeleteClick();
    EXPECT_EQ(box_texts(), (Items{"Delete this report?", "The report could not be deleted from " +
                                                             qx::installation().LineReports_Ini + "."}));
    EXPECT_EQ(report_value("Weekly", "ReportName"), "Weekly");
    EXPECT_EQ(w.report_names().size(), 3u);
    EXPECT_EQ(w.selected(), 2);
}

TEST_F(WizardTest, ChooserMessagesShowTheirPages)
{
    qx::TForm_Wizard& w = make_wizard();
    struct Case {
        plat::MessageId message;
        plat::LParam id;
        qx::WizardPage page;
        const char* hint_line;
    } cases[] = {
        {qx::kMsgSelectionPage, 2, qx::WizardPage::Companies, "Select companies to display in the report."},
        {qx::kMsgSelectionPage, 3, qx::WizardPage::Typists, "Select typists to display in the report."},
        {qx::kMsgColumnPage, 2, qx::WizardPage::Headers, "Set column headers to display in the report."},
        {qx::kMsgColumnPage, 3, qx::WizardPage::Totals, "Select columns to total in the report."},
        {qx::kMsgColumnPage, 4, qx::WizardPage::Titles, "Set title, header, and footer to display in the report."},
        {qx::kMsgColumnPage, 1, qx::WizardPage::Columns, "Select columns to display in the report."},
        {qx::kMsgSelectionPage, 1, qx::WizardPage::Clients, "Select clients to display in the report."},
    };
    // Selection messages choose Clients, Companies or Typists by 1 to 3, and column messages
    // choose Columns, Headers, Totals or Titles by 1 to 4. Each page has its own hint line.
    for (const Case& c : cases) {
        plat::send_message(w.handle(), c.message, 0, c.id);
        EXPECT_EQ(w.page(), c.page) << c.hint_line;
        EXPECT_EQ(w.hint_line(), c.hint_line);
    }
    plat::send_message(w.handle(), qx::kMsgSelectionPage, 0, 3);
    EXPECT_EQ(w.selection_caption(), "Typist");
    // The hint pair comes from the page and is checked as given.
    EXPECT_EQ(w.selection_hints(), (std::pair<unsigned, unsigned>{2022, 2206}));
    EXPECT_EQ(w.names_memo(), "Ann; Bob; Cy");
    plat::send_message(w.handle(), qx::kMsgColumnPage, 0, 3);
    EXPECT_EQ(w.column_caption(), "Total");
    EXPECT_EQ(w.column_hints(), (std::pair<unsigned, unsigned>{2025, 2209}));
    EXPECT_EQ(w.columns_memo(), "Lines; Cost");

    w.Button_Dates_Click();
    EXPECT_EQ(w.page(), qx::WizardPage::Period);
    EXPECT_EQ(w.hint_line(), "Select dates to display in the report.");
    // Out-of-range choices change nothing.
    plat::send_message(w.handle(), qx::kMsgColumnPage, 0, 5);
    plat::send_message(w.handle(), qx::kMsgFavoriteSlot, 0, 7);
    EXPECT_EQ(w.page(), qx::WizardPage::Period);
    EXPECT_EQ(w.favorite_caption(), "Favorite 1");

    w.Help_buttonClick();
    EXPECT_EQ(help_contexts, (std::vector<int>{20}));
}

TEST_F(WizardTest, StartReportIsTheLastOneRunWhenItStillExists)
{
    plat::write_profile_string(qx::installation().Reporter_Ini, "REPORT", "LastReportRun", "Monthly Report");
    qx::TForm_Wizard& w = make_wizard();
    // A stored last report that still exists is selected and applied, so Monthly Report limits the
    // view to June.
    w.SelectStartReport();
    EXPECT_EQ(w.selected(), 1);
    EXPECT_EQ(received(qx::kMsgReportApplied), (std::vector<plat::LParam>{1}));
    // June: the month of the journal's last count.
    EXPECT_EQ(view_docs(), (Items{"d.doc"}));

    messages.clear();
    plat::write_profile_string(qx::installation().Reporter_Ini, "REPORT", "LastReportRun", "Gone Report");
    journal.Set_Filtered(false);
    // A name with no entry leaves entry 0 selected. Nothing is applied, so the unfiltered view
    // keeps all four rows.
    w.SelectStartReport();
    EXPECT_EQ(w.selected(), 0);
    EXPECT_TRUE(messages.empty()) << "nothing is applied";
    EXPECT_EQ(journal.View_Count(), 4u);
}

TEST_F(WizardTest, ADescriptionEditedByDoubleClickIsWrittenOnlyBySave)
{
    qx::TForm_Wizard& w = make_wizard();
    qx::scripted_report_dialogs().push_description_answer("All counts, every client");
    // The edited description changes the status only; the file keeps the old text until Save.
    w.StatusBarDblClick();
    EXPECT_EQ(w.status_description(), "All counts, every client");
    EXPECT_EQ(report_value("Standard Report", "Description"), "Every count of the journal");
    // An empty answer, which is a cancel, keeps the edited text.
    qx::scripted_report_dialogs().push_description_answer(std::nullopt);
    w.StatusBarDblClick();
    EXPECT_EQ(w.status_description(), "All counts, every client");

    qx::scripted_report_dialogs().push_name_answer({true, "Standard Report", "All counts, every client", false});
    // Saving under the report's own name still asks before replacing, and Yes writes the new
    // description.
    plat::scripted_message_boxes().push_answer(plat::ID_YES);
    ASSERT_TRUE(w.Button_SaveClick());
    EXPECT_EQ(report_value("Standard Report", "Description"), "All counts, every client");
}

TEST_F(WizardTest, AnEmptyReportListIsRefused)
{
    qxtest::TempDir dir;
    qx::installation().LineReports_Ini = dir.write("LineReports.ini", "; no reports\r\n");
    qx::TForm_Wizard w(journal);
    // A reports file with no entries makes Form_Create fail after showing a box.
    EXPECT_FALSE(w.Form_Create());
    EXPECT_EQ(box_texts(), (Items{"The list of reports is incorrect or empty."}));
}

TEST_F(WizardTest, ClosingWritesTheWindowPlace)
{
    EXPECT_EQ(reporter_value("WIZARDFORM", "Width"), "###");
    qx::TForm_Wizard& w = make_wizard();
    EXPECT_EQ(w.geometry(), (plat::Rect{20, 20, 530, 420}));
    w.Show();
    // The rectangle {40, 30, 640, 480} is saved as Left 40, Top 30, Width 600, Height 450.
    w.Set_Geometry(plat::Rect{40, 30, 640, 480});
    w.Close_buttonClick();
    EXPECT_FALSE(w.visible());
    EXPECT_EQ(reporter_value("WIZARDFORM", "Top"), "30");
    EXPECT_EQ(reporter_value("WIZARDFORM", "Left"), "40");
    EXPECT_EQ(reporter_value("WIZARDFORM", "Width"), "600");
    EXPECT_EQ(reporter_value("WIZARDFORM", "Height"), "450");
}

}  // namespace
