/*
 * Drives the Qt wizard window with simulated clicks and typing, and checks that each one reaches
 * the wizard's state, the journal table's view, the main window's messages or the stored report
 * files. SetUp builds the wizard through the fixture, wraps it in the widget and swaps the popup
 * menu for a recorder. The recorder logs each menu's items and position and returns popup_answer,
 * so a test sets popup_answer before clicking a chooser to pick an entry. settle() runs queued
 * events so labels and pages show the wizard's state before they are read. The save test installs
 * a dialog backend that types into the real Qt dialogs instead of using scripted answers.
 */
#include "reporter/report/report_fixture.h"

#include "reporter/report/qt/page_widgets.h"
#include "reporter/report/qt/report_dialogs_qt.h"
#include "reporter/report/qt/wizard_widget.h"
#include "reporter/reporter_messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <cstdlib>
#include <memory>

using Items = std::vector<std::string>;

namespace {

// QX_SCREENSHOT_DIR keeps pictures of the windows for a person to look at.
void screenshot(QWidget* widget, const QString& name)
{
    // getenv gives null when the variable is unset, so the grab is skipped and an ordinary run
    // writes no files; the folder is used as given.
    if (const char* folder = std::getenv("QX_SCREENSHOT_DIR"))
        widget->grab().save(QString::fromLocal8Bit(folder) + "/" + name + ".png");
}

// Lets the window redraw from the wizard's state.
void settle()
{
    // Handles only the events already queued and returns; it does not wait for later ones.
    QApplication::processEvents();
}

// Adds the Qt widget on top of the fixture's wizard; menus and popup_answer together stand in for
// a person choosing from a popup menu.
class WizardWidgetTest : public qxtest::WizardTest {
protected:
    void SetUp() override
    {
        WizardTest::SetUp();
        // make_wizard has to come first because the widget is built from a reference to that
        // wizard.
        make_wizard();
        widget = std::make_unique<qx::WizardWidget>(*wizard);
        // Each call stores the menu's items and the point it opens at, then returns popup_answer;
        // an answer of 0 acts as a dismissed menu (see the end of the first test).
        widget->Set_Popup_Runner([this](const Items& items, QPoint at) {
            menus.push_back({items, at});
            return popup_answer;
        });
        // Showing the wizard is expected to show the widget too; the first test asserts the widget
        // is visible without calling show on it.
        wizard->Show();
        settle();
    }
    void TearDown() override
    {
        // The widget holds a reference to the wizard, and the base TearDown destroys the wizard,
        // so the widget must go first.
        widget.reset();
        WizardTest::TearDown();
    }

    // The page area is a stacked widget, so currentWidget is the page now on top.
    QWidget* shown_page() const { return widget->page_area()->currentWidget(); }

    std::unique_ptr<qx::WizardWidget> widget;
    std::vector<std::pair<Items, QPoint>> menus;
    // Starts at 0, the dismissed answer, so an unplanned menu changes nothing.
    int popup_answer = 0;
};

// At first show the Standard Report is loaded on the Clients page, and the names memo joins all
// three journal clients with "; ".
TEST_F(WizardWidgetTest, ChoosersSendTheirMessagesAndShowThePages)
{
    ASSERT_TRUE(widget->isVisible());
    EXPECT_EQ(widget->report_box()->currentText(), QStringLiteral("Standard Report"));
    EXPECT_EQ(shown_page(), widget->page_widget(qx::WizardPage::Clients));
    EXPECT_EQ(widget->names_memo()->toPlainText(), QStringLiteral("Acme; Beta; Cobalt"));
    EXPECT_EQ(widget->status_description()->text(), QStringLiteral("Every count of the journal"));
    screenshot(widget.get(), "wizard_clients");

    // chooser opens the menu, anchor is the widget the menu should open under, answer is the entry
    // picked, and button is the one whose text must become caption.
    struct Case {
        QToolButton* chooser;
        QWidget* anchor;
        int answer;
        qx::WizardPage page;
        QPushButton* button;
        const char* caption;
        const char* screenshot;
    } cases[] = {
        {widget->selection_chooser(), widget->selection_button(), 2, qx::WizardPage::Companies,
         widget->selection_button(), "Company", "wizard_companies"},
        {widget->selection_chooser(), widget->selection_button(), 3, qx::WizardPage::Typists,
         widget->selection_button(), "Typist", "wizard_typists"},
        {widget->column_chooser(), widget->column_button(), 1, qx::WizardPage::Columns, widget->column_button(),
         "Column", "wizard_columns"},
        {widget->column_chooser(), widget->column_button(), 2, qx::WizardPage::Headers, widget->column_button(),
         "Header", "wizard_headers"},
        {widget->column_chooser(), widget->column_button(), 3, qx::WizardPage::Totals, widget->column_button(),
         "Total", "wizard_totals"},
        {widget->column_chooser(), widget->column_button(), 4, qx::WizardPage::Titles, widget->column_button(),
         "Title", "wizard_titles"},
        {widget->favorite_chooser(), widget->favorite_button(), 4, qx::WizardPage::Favorite,
         widget->favorite_button(), "Favorite 4", "wizard_favorite"},
    };
    // Clearing the log per case keeps menus[0] as this click's menu; after the loop it holds the
    // favorite chooser's menu, which the check below the loop compares with its items.
    for (const Case& c : cases) {
        menus.clear();
        popup_answer = c.answer;
        QTest::mouseClick(c.chooser, Qt::LeftButton);
        settle();
        ASSERT_EQ(menus.size(), 1u) << c.caption;
        // The menu is expected at the anchor's bottom-left corner in global screen coordinates.
        EXPECT_EQ(menus[0].second, c.anchor->mapToGlobal(c.anchor->rect().bottomLeft())) << c.caption;
        EXPECT_EQ(shown_page(), widget->page_widget(c.page)) << c.caption;
        // The button caption follows the entry picked, so entry 4 of the favorite menu reads
        // "Favorite 4".
        EXPECT_EQ(c.button->text(), QString::fromLatin1(c.caption));
        screenshot(widget.get(), c.screenshot);
    }
    EXPECT_EQ(menus[0].first, qx::TForm_Wizard::Favorite_Chooser_Items());
    // Checked after the loop, when Titles was the last page picked through the column chooser and
    // favorite 4 was loaded; the expected text ends in two line breaks.
    EXPECT_EQ(widget->columns_memo()->toPlainText(), QStringLiteral("Line Count Report\n\n"));

    // The period page has a plain button, so no menu is logged for it.
    QTest::mouseClick(widget->period_button(), Qt::LeftButton);
    settle();
    EXPECT_EQ(shown_page(), widget->page_widget(qx::WizardPage::Period));
    EXPECT_EQ(widget->hint_line()->text(), QStringLiteral("Select dates to display in the report."));
    screenshot(widget.get(), "wizard_period");

    // A dismissed menu sends nothing.
    popup_answer = 0;
    // With answer 0 the shown page stays Period and the column button keeps its last caption,
    // "Title".
    QTest::mouseClick(widget->column_chooser(), Qt::LeftButton);
    settle();
    EXPECT_EQ(shown_page(), widget->page_widget(qx::WizardPage::Period));
    EXPECT_EQ(widget->column_button()->text(), QStringLiteral("Title"));
}

TEST_F(WizardWidgetTest, PageClicksReachThePagesAndApplyReachesTheTable)
{
    auto* clients = static_cast<qx::SelectPageWidget*>(widget->page_widget(qx::WizardPage::Clients));
    QListWidget* selected = clients->selected_list();
    ASSERT_EQ(selected->count(), 3);
    // Double click on Cobalt takes it back.
    const QRect cobalt = selected->visualItemRect(selected->item(2));
    // The single click selects the row first, so the double click acts on Cobalt as it would for a
    // user.
    QTest::mouseClick(selected->viewport(), Qt::LeftButton, {}, cobalt.center());
    QTest::mouseDClick(selected->viewport(), Qt::LeftButton, {}, cobalt.center());
    settle();
    // Cobalt leaves the wizard's own client page, not only the list widget, and becomes the one
    // available name.
    EXPECT_EQ(wizard->clients().selected(), (Items{"Acme", "Beta"}));
    EXPECT_EQ(clients->available_list()->count(), 1);
    EXPECT_EQ(widget->names_memo()->toPlainText(), QStringLiteral("Acme; Beta"));

    auto* period = static_cast<qx::PeriodPageWidget*>(widget->page_widget(qx::WizardPage::Period));
    QTest::mouseClick(widget->period_button(), Qt::LeftButton);
    QTest::mouseClick(period->radio(qx::kPeriodMonth), Qt::LeftButton);
    settle();
    EXPECT_EQ(widget->period_memo()->toPlainText(), QStringLiteral("Month"));
    // Apply filters the table: c.doc drops out with Cobalt, and d.doc, the only June record, is
    // expected not to pass the month period, leaving a.doc and b.doc in view order.
    QTest::mouseClick(widget->apply_button(), Qt::LeftButton);
    EXPECT_EQ(view_docs(), (Items{"a.doc", "b.doc"}));
    // Apply is expected to post exactly one kMsgReportApplied to the main window, with an lParam
    // of 0.
    EXPECT_EQ(received(qx::kMsgReportApplied), (std::vector<plat::LParam>{0}));

    // Headers typed into their edit reach the page.
    auto* headers = static_cast<qx::HeaderPageWidget*>(widget->page_widget(qx::WizardPage::Headers));
    // keyClicks appends to what the edit already holds, so the edit is cleared first; this is
    // checked without settle, so typed text reaches the wizard as it is typed.
    headers->edit(4)->clear();
    QTest::keyClicks(headers->edit(4), "Price");
    EXPECT_EQ(wizard->headers().edit(4), "Price");

    // The report box loads another report.
    widget->report_box()->setCurrentIndex(1);
    // setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so the
    // test emits it for entry 1 by hand.
    Q_EMIT widget->report_box()->activated(1);
    settle();
    EXPECT_EQ(widget->columns_memo()->toPlainText(), QStringLiteral("Date; Client; Doc; Lines; Words; Cost"));
    EXPECT_EQ(widget->status_description()->text(), QStringLiteral("The counts of one month"));

    // A double click on the status bar edits the description.
    qx::scripted_report_dialogs().push_description_answer("Month by month");
    QTest::mouseDClick(widget->status_description(), Qt::LeftButton);
    settle();
    EXPECT_EQ(widget->status_description()->text(), QStringLiteral("Month by month"));

    // Closing hides the widget and is expected to store its width under WIZARDFORM; "###" is what
    // reporter_value returns for a missing key.
    QTest::mouseClick(widget->close_button(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(widget->isVisible());
    EXPECT_NE(reporter_value("WIZARDFORM", "Width"), "###");
}

// The Standard Report's columns are not in journal field order, so Words going last shows that Add
// appends rather than sorting into field order.
TEST_F(WizardWidgetTest, AColumnAddedThroughThePageGoesAtTheEndOfTheUsersOrder)
{
    popup_answer = 1;  // "Column"
    QTest::mouseClick(widget->column_chooser(), Qt::LeftButton);
    settle();
    auto* columns = static_cast<qx::SelectPageWidget*>(widget->page_widget(qx::WizardPage::Columns));
    ASSERT_EQ(shown_page(), columns);
    ASSERT_EQ(wizard->columns().selected(), (Items{"Client", "Doc", "Date", "Lines", "Cost", "Typist"}));
    QListWidget* available = columns->available_list();
    const QList<QListWidgetItem*> words = available->findItems(QStringLiteral("Words"), Qt::MatchExactly);
    ASSERT_EQ(words.size(), 1);
    // The click highlights Words in the available list; Add then moves the highlighted items.
    QTest::mouseClick(available->viewport(), Qt::LeftButton, {}, available->visualItemRect(words[0]).center());
    QTest::mouseClick(columns->add_button(), Qt::LeftButton);
    settle();
    EXPECT_EQ(wizard->columns().selected(), (Items{"Client", "Doc", "Date", "Lines", "Cost", "Typist", "Words"}));
    // Row 6 is the seventh and last row of the selected list.
    EXPECT_EQ(columns->selected_list()->item(6)->text(), QStringLiteral("Words"));
    EXPECT_EQ(widget->columns_memo()->toPlainText(), QStringLiteral("Client; Doc; Date; Lines; Cost; Typist; Words"));
}

// The Qt "Save Report" dialog, answered by typing into it.
class TypedSaveDialog : public qx::ReportDialogBackend {
public:
    // Answers the Save Report prompt: first an empty name, which must be refused, then "Weekly"
    // with a new description and the widths box toggled.
    void run(qx::TForm_Report_Name& form) override
    {
        qx::ReportNameDialog dialog(form, nullptr);
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Save Report"));
        EXPECT_EQ(dialog.name_edit()->text(), QStringLiteral("Standard Report"));
        screenshot(&dialog, "save_report_dialog");
        dialog.name_edit()->clear();
        // With the name empty, OK must leave the dialog open and not accepted; the message it
        // shows is checked in the test.
        QTest::mouseClick(dialog.ok_button(), Qt::LeftButton);
        stayed_after_empty_name = dialog.isVisible() && dialog.result() != QDialog::Accepted;
        QTest::keyClicks(dialog.name_edit(), "Weekly");
        dialog.description_edit()->clear();
        QTest::keyClicks(dialog.description_edit(), "Counts of a week");
        // After this toggle the test expects the grid widths from the fixture's grid_widths to be
        // stored with the report.
        QTest::mouseClick(dialog.widths_box(), Qt::LeftButton);
        QTest::mouseClick(dialog.ok_button(), Qt::LeftButton);
        accepted = dialog.result() == QDialog::Accepted;
    }
    // Used later in the test, when the double click on the status description opens this dialog.
    void run(qx::TForm_Description& form) override
    {
        qx::DescriptionDialog dialog(form, nullptr);
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Report Description"));
        screenshot(&dialog, "report_description_dialog");
        dialog.edit()->clear();
        QTest::keyClicks(dialog.edit(), "Typed");
        QTest::mouseClick(dialog.ok_button(), Qt::LeftButton);
    }
    bool stayed_after_empty_name = false;
    bool accepted = false;
};

// The dialogs object is installed as the backend for the whole save; the fixture's TearDown sets
// the backend back to null.
TEST_F(WizardWidgetTest, TheSaveDialogRefusesAnEmptyNameThenSaves)
{
    TypedSaveDialog dialogs;
    qx::set_report_dialog_backend(&dialogs);
    // The fixture's grid_widths action returns this list, which the save is expected to write as
    // "Client=140".
    grid_widths = {{"Client", 140}};
    QTest::mouseClick(widget->save_button(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(dialogs.stayed_after_empty_name);
    EXPECT_EQ(box_texts(), (Items{"You must enter a report name."}));
    EXPECT_TRUE(dialogs.accepted);
    EXPECT_EQ(report_value("Weekly", "Description"), "Counts of a week");
    EXPECT_EQ(report_value("Weekly", "Widths"), "Client=140");
    // Three entries: the two reports the installation starts with plus Weekly, which becomes the
    // current one.
    EXPECT_EQ(widget->report_box()->count(), 3);
    EXPECT_EQ(widget->report_box()->currentText(), QStringLiteral("Weekly"));

    QTest::mouseDClick(widget->status_description(), Qt::LeftButton);
    settle();
    // The description dialog of TypedSaveDialog types "Typed" and presses OK.
    EXPECT_EQ(widget->status_description()->text(), QStringLiteral("Typed"));
}

}  // namespace
