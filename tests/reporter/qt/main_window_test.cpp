/*
 * Drives the Reporter's Qt main window over a fixture journal and checks what each widget shows
 * against the form's own state. Each test starts from a TMain_Form wrapped in a MainWindow. The
 * form's changed action calls window->sync, so a menu click, favourite or sort that alters the
 * form is pushed back into the grid, report box and status bar. Record editors are queued through
 * scripted_journal_dialogs, which is cleared before and after every test so no queued answer leaks
 * between tests. Pictures of the widgets are saved only when QX_SCREENSHOT_DIR is set.
 */
#include "reporter/report/report_fixture.h"

#include "reporter/journal/odd_journal.h"

#include "reporter/journal/journal_dialogs.h"
#include "reporter/main_form.h"
#include "glossary_tools/merge/qt/merge_form.h"
#include "reporter/journal/journal_merge.h"
#include "reporter/journal/qt/journal_dialogs_qt.h"
#include "reporter/qt/main_window.h"
#include "platform/qt/program_style.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QStatusBar>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

namespace {

// Fixture that gives every test a created form and a synced window on top of WizardTest's
// installation, with favourite 4 set to Monthly Report.
class MainWindowTest : public qxtest::WizardTest {
protected:
    void SetUp() override
    {
        WizardTest::SetUp();
        // Clears editors queued or recorded by an earlier test before the form can open one.
        qx::scripted_journal_dialogs().reset();
        // Written before the form is created, so the form starts with favourite 4 set; the first
        // test expects button 4 to read "Month" and to apply Monthly Report.
        plat::write_profile_string(qx::installation().Reporter_Ini, "FAVORITES", "Favorite4Report", "Monthly Report");
        plat::write_profile_string(qx::installation().Reporter_Ini, "FAVORITES", "Favorite4Caption", "Month");
        form = std::make_unique<qx::TMain_Form>();
        // ASSERT in SetUp stops this test's body from running on a form that failed to create.
        ASSERT_TRUE(form->FormCreate({}));
        window = std::make_unique<qx::MainWindow>(*form);
        qx::MainFormActions actions;
        // The lambda captures this, so window must already exist before the action can fire; it is
        // assigned on the line above.
        actions.changed = [this] { window->sync(); };
        form->Set_Actions(actions);
        // The first sync fills the widgets, because nothing has fired the changed action yet.
        window->sync();
    }
    void TearDown() override
    {
        // The window is built on *form, so it is destroyed first, the reverse of SetUp's order.
        window.reset();
        form.reset();
        qx::scripted_journal_dialogs().reset();
        WizardTest::TearDown();
    }

    // Saves a picture of a widget when QX_SCREENSHOT_DIR names a folder (the developer looks at them).
    static void screenshot(QWidget& widget, const char* name)
    {
        // With the variable unset, the widget is never shown and nothing is written.
        const char* folder = std::getenv("QX_SCREENSHOT_DIR");
        if (!folder)
            return;
        // Showing it and processing events lets layout and painting finish before grab takes the
        // picture.
        widget.show();
        QCoreApplication::processEvents();
        widget.grab().save(QString::fromLatin1(folder) + "/" + QString::fromLatin1(name) + ".png");
    }

    // Gives the object names of the actions in menu index, separators included; separators are
    // actions too, which is why the expected lists below hold the FileSeparator_N names.
    QStringList menu_items(int index) const
    {
        QStringList names;
        for (QAction* action : window->menu(index)->actions())
            names << action->objectName();
        return names;
    }

    // Owned here and rebuilt by tests that need a fresh form, such as the column-width cases.
    std::unique_ptr<qx::TMain_Form> form;
    std::unique_ptr<qx::MainWindow> window;
};

// Checks the menu layout, the default report's grid, favourite 4, the rows popup, sorting by a
// header click and editing by a double click.
TEST_F(MainWindowTest, MenusFavouritesRowsChooserAndTitleClicks)
{
    EXPECT_EQ(window->menu_button(0)->text(), QStringLiteral("&File"));
    EXPECT_EQ(window->menu_button(1)->text(), QStringLiteral("&Edit"));
    EXPECT_EQ(window->menu_button(2)->text(), QStringLiteral("&Report"));
    EXPECT_EQ(menu_items(0),
              (QStringList{"FileOpen_menuitem", "FileSave_menuitem", "FileSaveAs_menuitem", "FileSeparator_N1",
                           "FileArchive_menuitem", "StartNewJournal_menuitem", "MergeJournals_menuitem",
                           "FileSeparator_N2", "DeleteLogFiles_menuitem", "FileSeparator_N3", "About_menuitem",
                           "FileSeparator_N4", "FileExit_menuitem"}));
    EXPECT_EQ(menu_items(1), (QStringList{"EditRecord_menuitem", "AddRecord_menuitem", "DeleteRecord_menuitem"}));
    EXPECT_EQ(menu_items(2), (QStringList{"DefineReports_menuitem", "ReportSeparator_N1", "ReportPreview_menuitem",
                                          "ReportPrint_menuitem", "ReportSeparator_N2", "ReportHTML3_menuitem",
                                          "ReportHTML4_menuitem"}));

    // The grid shows the Standard Report's columns and every record.
    EXPECT_EQ(window->grid()->model()->columnCount(), 6);
    EXPECT_EQ(window->grid()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Document"));
    EXPECT_EQ(window->grid()->model()->rowCount(), 4);
    EXPECT_EQ(window->status_panel(0)->text(), QStringLiteral("200 lines"));
    EXPECT_EQ(window->report_box()->currentText(), QStringLiteral("Standard Report"));

    // Favourite 4 (below the grid) shows Monthly Report: June only.
    EXPECT_TRUE(window->favorite_button(4)->isVisibleTo(window.get()));
    EXPECT_FALSE(window->favorite_button(1)->isVisibleTo(window.get()));
    EXPECT_EQ(window->favorite_button(4)->text(), QStringLiteral("Month"));
    // Monthly Report keeps only June's record, so the grid drops from four rows to one.
    window->favorite_button(4)->click();
    EXPECT_EQ(window->report_box()->currentText(), QStringLiteral("Monthly Report"));
    EXPECT_EQ(window->grid()->model()->rowCount(), 1);

    // The rows chooser: the popup opens under the rows button; "All Rows" shows every record.
    QPoint opened_at;
    // The runner stands in for the popup. Its result counts the items from 1, with 0 meaning
    // dismissed: returning 2 picks "All Rows", and the later runner returning 0 leaves the button
    // unchanged.
    window->Set_Popup_Runner([&](const std::vector<std::string>& items, QPoint at) {
        EXPECT_EQ(items, (std::vector<std::string>{"Current Rows", "All Rows"}));
        opened_at = at;
        return 2;
    });
    window->rows_chooser()->click();
    // The popup opens at the rows button's bottom-left corner in global screen coordinates.
    EXPECT_EQ(opened_at, window->rows_button()->mapToGlobal(window->rows_button()->rect().bottomLeft()));
    EXPECT_EQ(window->rows_button()->text(), QStringLiteral("All Rows"));
    EXPECT_EQ(window->grid()->model()->rowCount(), 4);
    window->Set_Popup_Runner([](const std::vector<std::string>&, QPoint) { return 0; });
    window->rows_chooser()->click();
    EXPECT_EQ(window->rows_button()->text(), QStringLiteral("All Rows")) << "a dismissed menu changes nothing";

    // A title click sorts by that column and remembers it.
    int cost = -1;
    // The Cost column is found by its caption, not by a fixed index, so the check does not depend
    // on the column order.
    for (int i = 0; i < window->grid()->model()->columnCount(); ++i)
        if (window->grid()->model()->headerData(i, Qt::Horizontal).toString() == QStringLiteral("Cost"))
            cost = i;
    ASSERT_GE(cost, 0);
    // Emitting sectionClicked runs the same slot a mouse click on the title would; the form then
    // saves the caption under GRID/SortColumn and orders the view by cost, which puts c.doc first.
    Q_EMIT window->grid()->horizontalHeader()->sectionClicked(cost);
    EXPECT_EQ(reporter_value("GRID", "SortColumn"), "Cost");
    EXPECT_EQ(form->journal().View_Record(0).doc, "c.doc");

    // A double click edits that row.
    qx::scripted_journal_dialogs().push_editor([](qx::TLine_Editor& editor) { editor.Cancel(); });
    // Row 2 of the cost-sorted view is d.doc, which the recorded editor's Doc field must show.
    Q_EMIT window->grid()->doubleClicked(window->grid()->model()->index(2, 0));
    ASSERT_EQ(qx::scripted_journal_dialogs().editors().size(), 1u);
    EXPECT_EQ(qx::scripted_journal_dialogs().editors()[0].text(qx::EditorField::Doc), "d.doc");

    screenshot(*window, "reporter_main");
}

// Opens a copy of the journal under two long folder names in a 600-pixel window: the count and
// total panels keep their whole text, while the path panel elides its text to fit.
TEST_F(MainWindowTest, TheStatusBarShowsItsCountsWholeAndTheJournalsFileNameInANarrowWindow)
{
    // The journal, copied deep in a folder of long names.
    const std::string deep = qx::installation().Log_Folder + "/Quarterly accounts of the cardiology practice/" +
                             "Second quarter, typed by the evening shift";
    std::filesystem::create_directories(deep);
    std::filesystem::copy_file(qx::installation().Log_Folder + "/Journal.txt", deep + "/Journal.txt");
    ASSERT_TRUE(form->OpenJournal(deep + "/Journal.txt"));
    window->sync();
    window->resize(600, 400);
    window->show();
    QCoreApplication::processEvents();
    // Panels 0 and 1 must be at least as wide as their text's advance, so neither is clipped.
    for (int i = 0; i < 2; ++i) {
        QLabel* panel = window->status_panel(i);
        EXPECT_GE(panel->contentsRect().width(), panel->fontMetrics().horizontalAdvance(panel->text()))
            << panel->text().toStdString();
    }
    // The tool tip always carries the full path, and the text is a shortened form that keeps the
    // file name at its end.
    QLabel* path = window->status_panel(2);
    const QString journal = path->toolTip();
    EXPECT_TRUE(journal.endsWith(QStringLiteral("evening shift/Journal.txt"))) << journal.toStdString();
    EXPECT_NE(path->text(), journal) << "the window is too narrow for the whole path";
    EXPECT_TRUE(path->text().endsWith(QStringLiteral("Journal.txt"))) << path->text().toStdString();
    EXPECT_LE(path->fontMetrics().horizontalAdvance(path->text()), path->contentsRect().width());
    // The path panel's right edge must stay within the status bar, not run past the window.
    EXPECT_LE(path->geometry().right(), window->statusBar()->width()) << "the panel ends inside the window";
    screenshot(*window, "reporter_main_narrow");
    // Wide again: the whole path.
    window->resize(1200, 400);
    QCoreApplication::processEvents();
    EXPECT_EQ(path->text(), journal);
}

// A journal whose name holds what looks like markup: the status bar and its tool tip show the path as written, in
// the style the Reporter runs with, never "<b>" taken for bold.
TEST_F(MainWindowTest, TheStatusBarAndItsToolTipShowAJournalsNameAsWritten)
{
    plat::install_qt_style();  // as the Reporter does at its start
    // The name mixes non-ASCII UTF-8 bytes with a tag, an entity and a percent sign, so a label
    // that read it as rich text would show something other than the path.
    const std::string name = "Jour \xE6\x97\xA5\xE6\x9C\xAC <b>bold &amp; 50%.txt";
    const std::string path = qx::installation().Log_Folder + "/" + name;
    std::filesystem::copy_file(qx::installation().Log_Folder + "/Journal.txt", path);
    ASSERT_TRUE(form->OpenJournal(path));
    window->sync();
    window->resize(1200, 400);
    window->show();
    QCoreApplication::processEvents();

    QLabel* panel = window->status_panel(2);
    const QString written = QString::fromStdString(path);
    EXPECT_TRUE(panel->text().endsWith(written)) << panel->text().toStdString();
    // A label left on Qt's automatic format would take the "<b>" as a tag, so the panel must be
    // set to plain text.
    EXPECT_EQ(panel->textFormat(), Qt::PlainText) << "Qt reads a text with a tag in it as rich text";
    // A synthetic tool-tip event at the panel's centre makes Qt show the tip without a real mouse
    // hover.
    QHelpEvent hover(QEvent::ToolTip, panel->rect().center(), panel->mapToGlobal(panel->rect().center()));
    QCoreApplication::sendEvent(panel, &hover);
    QLabel* tip = nullptr;
    // The tip window is found by its Qt class name among the visible top-level widgets.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->inherits("QTipLabel") && widget->isVisible())
            tip = qobject_cast<QLabel*>(widget);
    ASSERT_NE(tip, nullptr) << "the panel shows its tool tip";
    EXPECT_TRUE(tip->text().endsWith(written)) << tip->text().toStdString();
    EXPECT_EQ(tip->textFormat(), Qt::PlainText);
    screenshot(*window, "reporter_main_markup_name");
}

// Columns with no saved width are sized to show their caption and a typical entry whole, while
// columns with a saved width keep it exactly.
TEST_F(MainWindowTest, AColumnWithoutASavedWidthShowsItsCaptionAndATypicalNameWholeAndASavedWidthStays)
{
    // What a person types into these fields, longer than the fixture's "a.doc" and "Ann".
    const std::map<QString, QString> typical = {{QStringLiteral("Document"), QStringLiteral("Letter to Dr Jones 0614.rtf")},
                                                {QStringLiteral("Typist"), QStringLiteral("Anne-Marie Dubois")}};
    // One run of the check: the Widths string written to the report's ini and the widths the grid
    // must keep.
    struct Case {
        const char* widths;                   // the report's saved "Widths"
        std::map<QString, int> saved;         // caption -> the width the grid keeps
    };
    // The empty case leaves every column to automatic sizing. In the second case the saved key Doc
    // lands on the Document caption, and Typist has no entry, so it alone is sized automatically.
    const Case cases[] = {
        {"", {}},
        // Widths saved before Typist was added to the report: it has none of its own.
        {"Client=120|Doc=40|Date=80|Lines=60|Cost=70", {{"Client", 120}, {"Document", 40}, {"Date", 80}, {"Lines", 60}, {"Cost", 70}}},
    };
    for (const Case& c : cases) {
        // The form and window are rebuilt, and the report store is reset, so each case's Widths
        // value is read again from the ini.
        window.reset();
        form.reset();
        plat::write_profile_string(qx::installation().LineReports_Ini, "Standard Report", "Widths", c.widths);
        qx::reset_report_store();
        form = std::make_unique<qx::TMain_Form>();
        ASSERT_TRUE(form->FormCreate({}));
        window = std::make_unique<qx::MainWindow>(*form);
        window->sync();
        window->show();
        QCoreApplication::processEvents();
        QHeaderView* header = window->grid()->horizontalHeader();
        for (int i = 0; i < header->count(); ++i) {
            const QString caption = window->grid()->model()->headerData(i, Qt::Horizontal).toString();
            const int width = header->sectionSize(i);
            // A saved width must come back unchanged; any other column must be wider than its
            // caption and, for Document and Typist, wider than the typical entry.
            if (const auto saved = c.saved.find(caption); saved != c.saved.end()) {
                EXPECT_EQ(width, saved->second) << c.widths << ": " << caption.toStdString();
                continue;
            }
            EXPECT_GT(width, header->fontMetrics().horizontalAdvance(caption))
                << c.widths << ": " << caption.toStdString();
            if (const auto name = typical.find(caption); name != typical.end())
                EXPECT_GT(width, window->grid()->fontMetrics().horizontalAdvance(name->second))
                    << c.widths << ": " << caption.toStdString();
        }
        // An empty widths string marks the default case.
        screenshot(*window, c.widths[0] ? "reporter_columns_saved" : "reporter_columns_default");
    }
}

// One field of about 3,000,000 characters is shown cut to 1001 characters, and the status bar
// names the records and fields that could not be read, eliding that notice when the window is
// narrow.
TEST_F(MainWindowTest, TheGridShowsAFieldOfMegabytesCutAndTheStatusBarTellsWhatCouldNotBeRead)
{
    // The odd journal's extra row writes its date as "1 Dec 2026", a form that needs named-month
    // dates.
    qxtest::use_named_month_dates();
    std::string huge;
    while (huge.size() < 3000000)
        huge += "The minutes of the board, read into the record; ";
    const std::string path = install->dir().write(
        "data/Log/Odd.txt", qxtest::odd_journal() + "Acme\t" + huge +
                                "\t1 Dec 2026\t9:00:00 AM\t$1.00\t$0.1000\t10\t70\t400\tAnn\tNorth\th.rtf\r\n");
    ASSERT_TRUE(form->OpenJournal(path));
    form->Report_comboboxChange(0);
    window->sync();
    window->resize(1200, 500);
    window->show();
    QCoreApplication::processEvents();

    QAbstractItemModel* model = window->grid()->model();
    int longest = 0;
    for (int row = 0; row < model->rowCount(); ++row)
        for (int column = 0; column < model->columnCount(); ++column)
            longest = std::max(longest, static_cast<int>(model->index(row, column).data().toString().size()));
    // 1001 is the first 1000 characters plus one ellipsis character.
    EXPECT_EQ(longest, 1001) << "the field of megabytes shows its first thousand characters and an ellipsis";

    QLabel* notice = window->undated_notice();
    EXPECT_TRUE(notice->isVisible());
    const QString told = QStringLiteral(
        "7 records have no date that can be read; 3 records have fields that could not be read: Time, Cost, Lines");
    EXPECT_EQ(notice->text(), told) << "the whole notice, where the window has room for it";
    EXPECT_EQ(notice->toolTip(), told);
    screenshot(*window, "reporter_main_odd_journal");

    // Too narrow for all of it beside the totals: it is cut at its end, and no panel runs into another.
    window->resize(800, 500);
    QCoreApplication::processEvents();
    EXPECT_TRUE(notice->text().endsWith(QChar(0x2026))) << notice->text().toStdString();
    EXPECT_EQ(notice->toolTip(), told);
    QLabel* path_panel = window->status_panel(2);
    EXPECT_LE(notice->geometry().right(), path_panel->geometry().left());
    EXPECT_LE(path_panel->geometry().right(), window->statusBar()->width());
    EXPECT_GE(path_panel->width(), 100);
    screenshot(*window, "reporter_main_odd_journal_narrow");
}

// Opens a 3000-record journal through File Open and checks that the grid holds every row and can
// scroll to the last one.
TEST_F(MainWindowTest, AJournalLongerThanAScreenHasEveryRowInTheGridOnceTheWindowIsThere)
{
    std::string text = std::string(qx::kJournalHeader) + "\r\n";
    for (int i = 0; i < 3000; ++i)
        text += "Acme\tdoc" + std::to_string(i) + ".doc\t5/4/2009\t9:15:00 AM\t$1.00\t$0.1000\t1\t7\t40\tAnn\tNorth Ltd\ta.rtf\r\n";
    // The scripted file dialog answers File Open with this path, so triggering the action opens
    // the long journal without a real dialog.
    plat::scripted_common_dialogs().push_path(install->dir().write("data/Log/Long.txt", text));
    window->menu(0)->findChild<QAction*>(QStringLiteral("FileOpen_menuitem"))->trigger();
    window->resize(800, 600);
    window->show();
    // grab forces a paint, and the two event calls deliver what the open and resize posted before
    // the grid is read.
    window->grab();  // the window paints
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QAbstractItemModel* rows = window->grid()->model();
    ASSERT_EQ(rows->rowCount(), 3000);
    EXPECT_EQ(rows->index(2999, 1).data().toString(), QStringLiteral("doc2999.doc"));
    window->grid()->scrollToBottom();
    // After scrolling to the bottom, the row at the viewport's last pixel must be record 2999.
    EXPECT_EQ(window->grid()->rowAt(window->grid()->viewport()->height() - 1), 2999);
    // The line count is shown with a thousands separator: 3000 becomes "3,000 lines".
    EXPECT_EQ(window->status_panel(0)->text(), QStringLiteral("3,000 lines"));
    screenshot(*window, "reporter_main_long_journal_end");
}

// Builds the archive, record-editor, log-range and about dialogs directly, checks their titles and
// fields, and checks that a bad number keeps the editor open.
TEST_F(MainWindowTest, TheDialogsShowTheirFields)
{
    qx::TArchive_form archive(qxtest::at(2009, 5, 4), qxtest::at(2009, 6, 2));
    std::unique_ptr<QDialog> archive_dialog(qx::Make_Archive_Dialog(archive));
    EXPECT_EQ(archive_dialog->windowTitle(), QStringLiteral("Archive by Date"));
    QLineEdit* name = archive_dialog->findChild<QLineEdit*>();
    ASSERT_NE(name, nullptr);
    screenshot(*archive_dialog, "reporter_archive");

    // The mode index is cast to EditorMode: 0 edit, 1 add, 2 delete. Only delete must leave every
    // line edit disabled.
    const char* modes[] = {"edit", "add", "delete"};
    for (int mode = 0; mode < 3; ++mode) {
        qx::TLine_Editor editor(static_cast<qx::EditorMode>(mode), journal.records()[0]);
        std::unique_ptr<QDialog> dialog(qx::Make_Record_Editor(editor));
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Record Editor"));
        const auto edits = dialog->findChildren<QLineEdit*>();
        bool any_enabled = false;
        for (QLineEdit* edit : edits)
            any_enabled = any_enabled || edit->isEnabled();
        EXPECT_EQ(any_enabled, mode != 2) << mode;
        screenshot(*dialog, (std::string("reporter_editor_") + modes[mode]).c_str());
    }

    // OK with a bad number keeps the editor open on that edit.
    qx::TLine_Editor editor(qx::EditorMode::Edit, journal.records()[0]);
    std::unique_ptr<QDialog> dialog(qx::Make_Record_Editor(editor));
    dialog->show();
    // The Words edit is found by its fixture value 700, since it has no name to search by.
    QLineEdit* words = nullptr;
    for (QLineEdit* edit : dialog->findChildren<QLineEdit*>())
        if (edit->text() == QStringLiteral("700"))
            words = edit;
    ASSERT_NE(words, nullptr);
    words->setText(QStringLiteral("many"));
    // Clicking &Close with "many" in an integer field must leave the dialog visible and raise
    // exactly one message box, with the text given below.
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("&Close"))
            b->click();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(box_texts(), (std::vector<std::string>{"Words field must contain an integer"}));

    qx::TRTF_Date_form range;
    std::unique_ptr<QDialog> range_dialog(qx::Make_Log_Range_Dialog(range));
    EXPECT_EQ(range_dialog->windowTitle(), QStringLiteral("Delete Log Files"));
    screenshot(*range_dialog, "reporter_log_range");
    std::unique_ptr<QDialog> about(qx::Make_About_Box());
    EXPECT_EQ(about->windowTitle(), QStringLiteral("About the Countbook..."));
    screenshot(*about, "reporter_about");
}

}  // namespace

namespace {

// Builds the journal merge window with its controller, runs the controller's start-up calls in
// order, and checks the list count, the buttons and the split of width between the two lists.
TEST_F(MainWindowTest, TheJournalMergeWindowListsTheJournalsAndIsLaidOutByItsController)
{
    install->dir().write("data/Log/March.txt", qxtest::wizard_journal());
    qx::TMergeForm merge_form(window.get(), qx::Journal_Merge_Look(), [](int) {});
    qx::Journal_Merge_dialog controller(merge_form);
    // The form and controller refer to each other; Link hands the form its controller before the
    // controller's calls update the form.
    merge_form.Link(&controller);
    controller.Note(qx::kStrMergeNoteStart);
    controller.Init_Paths();
    controller.Show_Folder();
    controller.Fill_Input_List();
    merge_form.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(merge_form.windowTitle(), QStringLiteral("Journal Merge"));
    EXPECT_EQ(merge_form.input_list()->count(), 2);
    EXPECT_EQ(merge_form.folder_button(), nullptr);
    EXPECT_EQ(merge_form.save_button()->text(), QStringLiteral("&Save Merged Journal"));
    const int lists = merge_form.input_list()->width() + merge_form.merge_list()->width();
    // The input list takes 45% of the two lists' combined width, give or take one point.
    EXPECT_NEAR(merge_form.input_list()->width() * 100.0 / lists, 45.0, 1.0);
    screenshot(merge_form, "reporter_merge");
    // The controller was declared after the form, so it is destroyed first; unlinking leaves the
    // form with no pointer to it.
    merge_form.Link(nullptr);
}

}  // namespace
