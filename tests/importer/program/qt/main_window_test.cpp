// The Importer's main window on the screen: the whole road from the program's entry through Open, the passes,
// Undo, View and Save; every page's controls reaching their actions; a picture of each page.
#include "core/help/help_books.h"
#include "core/strings/string_table.h"
#include "importer/program/input_query_box.h"
#include "importer/program/main_form_fixture.h"
#include "importer/program/program.h"
#include "importer/program/qt/main_window.h"
#include "importer/workshop/about.h"
#include "importer/workshop/difference.h"
#include "importer/workshop/glossary_viewer.h"
#include "importer/workshop/window_runner.h"
#include "importer/workshop/word_parts_editor.h"
#include "platform/dialogs/message_box.h"
#include "platform/qt/program_style.h"
#include "platform/window/window.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

namespace qxtest {
namespace {

using namespace qx::imp;
namespace fs = std::filesystem;

// QX_SCREENSHOT_DIR keeps a picture for a person to look at.
void screenshot(QWidget& widget, const std::string& name)
{
    // Saves a picture only when the variable is set; otherwise nothing is written.
    if (const char* folder = std::getenv("QX_SCREENSHOT_DIR"))
        widget.grab().save(QString::fromLocal8Bit(folder) + "/" + QString::fromStdString(name));
}

// Fails the test if the named button is missing or disabled. ASSERT returns only from click, so
// the caller goes on after a failure.
void click(QWidget& window, const char* name)
{
    auto* button = window.findChild<QAbstractButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(button->isEnabled()) << name;
    button->click();
    // Runs pending events so the window's slots have acted before the next check.
    QCoreApplication::processEvents();
}

// Reads up to count rows, fewer if the grid is shorter, each as columns 0 and 1 joined by '|'.
std::vector<std::string> grid_rows(QTableWidget* grid, int count)
{
    std::vector<std::string> rows;
    for (int r = 0; r < count && r < grid->rowCount(); ++r)
        rows.push_back(grid->item(r, 0)->text().toStdString() + "|" + grid->item(r, 1)->text().toStdString());
    return rows;
}

// Runs the whole program through Run_Importer with its own XDG_RUNTIME_DIR and a temporary
// installation. Both constructor and destructor reset the window system, the scripted dialogs and
// the installation, so no state passes between tests.
class ImporterWindowRoad : public WorkshopTest {
protected:
    ImporterWindowRoad()
    {
        ::chmod(runtime_.str().c_str(), 0700);
        plat::reset_window_system();
        plat::scripted_common_dialogs().reset();
        qx::reset_installation();
    }
    ~ImporterWindowRoad() override
    {
        plat::scripted_common_dialogs().reset();
        plat::reset_window_system();
        qx::reset_installation();
    }
    // Declared before runtime_env_, so the folder exists when its path is put into
    // XDG_RUNTIME_DIR. Members are destroyed in reverse order, so the variable is restored before
    // the folder goes.
    TempDir runtime_;
    ScopedEnv runtime_env_{"XDG_RUNTIME_DIR", runtime_.str()};
    TempInstallation inst;
};

TEST_F(ImporterWindowRoad, OpenRepairRemoveApplyUndoViewSave)
{
    // The reference glossary is read from the source tree named by QX_SOURCE_DIR.
    const std::string original = read_file(std::string(std::getenv("QX_SOURCE_DIR")) +
                                           "/tests/data/importer/main_window/cardio.glo");
    const std::string glossary = inst.dir().write("Gloss/Cardio.glo", original);
    ImporterParts parts;
    std::vector<std::string> history;
    std::string status;
    // Builds the form and window, drives them, and returns the form's exit code; the test expects
    // Run_Importer to give 0.
    parts.run_main_window = [&] {
        TMainForm form;
        form.FormCreate();
        ImporterMainWindow window(form);
        form.FormShow();
        window.sync();
        window.show();
        EXPECT_EQ(window.windowTitle(), "Importer ");
        EXPECT_EQ(window.outer_pages()->currentIndex(), 0);

        // Queued before Open, so the scripted file dialog answers with the copied glossary's path.
        plat::scripted_common_dialogs().push_path(glossary);
        click(window, "Open");
        click(window, "RepairGlossary");
        // The answer to the small-word length question, queued before the pass that asks it;
        // History later names the step "Remove small words 3".
        scripted_input_queries().push_answer("3");
        click(window, "RemoveSmallWords");
        window.outer_pages()->setCurrentIndex(1);
        window.workshop_tab(WorkshopPage::Phrases)->click();
        click(window, "PhrasesApply");
        EXPECT_EQ(read_file(glossary), original) << "the opened file stays as it was until Save";
        window.workshop_tab(WorkshopPage::History)->click();
        click(window, "Undo");
        // The grid and status panel are read only after sync.
        window.sync();
        // Five rows: the header, steps 0 to 2, and an empty row left where the undone Phrases step
        // was.
        history = grid_rows(window.history_grid(), 5);
        status = window.status_panel()->text().toStdString();

        // View shows the newest step (the History page's selected row, the newest after Undo).
        click(window, "View");
        EXPECT_EQ(window_runner<GlossaryViewer>().Shown(), 1);
        // Answers Yes to the save confirmation, whose text the last recorded box must match.
        answer_next_box(plat::ID_YES);
        click(window, "Save");
        window.close();
        EXPECT_TRUE(form.closed()) << "saved: closing asks nothing";
        return form.Exit_Code();
    };
    EXPECT_EQ(Run_Importer({}, parts), 0);
    EXPECT_EQ(history, (std::vector<std::string>{"Step|Action", "0|Initial Glossary", "1|Repair",
                                                 "2|Remove small words 3", "|"}));
    // The status names the file and the current step, 2 after Undo.
    EXPECT_EQ(status, glossary + "(2)");
    // The saved file matches the reference with small words removed, so the undone Phrases step
    // never reaches disk.
    EXPECT_EQ(read_file(glossary), MainFormTest::window_data("cardio_no_small_words.glo"));
    EXPECT_EQ(boxes().back(), "Confirm|Save changes to " + glossary + "?");
}

// Builds the Qt window over MainFormTest's form, then shows and syncs it once before each test.
class ImporterWindowTest : public MainFormTest {
protected:
    ImporterWindowTest() : window(*form)
    {
        window.show();
        window.sync();
    }
    ImporterMainWindow window;
};

TEST_F(ImporterWindowTest, EveryControlReachesItsAction)
{
    // Every import button asks for its first file, or its first question.
    for (const auto& spec : Import_Buttons()) {
        // Clears the recorded boxes and dialogs, so each button's count starts at zero.
        forget_boxes_and_dialogs();
        // Object names are captions without '&', spaces or '+'; a caption such as "&Open File"
        // would give "OpenFile".
        const QString name = QString::fromLatin1(spec.caption).remove('&').remove(' ').remove('+');
        // AutoCorrect's first question is a message box; Cancel answers it, and that box is the
        // one call counted.
        if (spec.button == ImportButton::AutoCorrect)
            answer_next_box(plat::ID_CANCEL);
        if (spec.button == ImportButton::AutoText || spec.button == ImportButton::Outlook)
            continue;  // their own windows: tested with them
        click(window, name.toLatin1().constData());
        // Exactly one file dialog or message box per button: its first question and nothing after
        // it.
        EXPECT_EQ(plat::scripted_common_dialogs().calls().size() + plat::scripted_message_boxes().calls().size(), 1U)
            << spec.caption;
    }

    // Without a glossary every pass asks Open's question first.
    for (const char* pass : {"RepairGlossary", "PhrasestoWords", "RemoveSmallWords", "NoDigitsinShorts",
                             "LowercaseWords", "ConverttoABCZ", "WordsApply", "PhrasesApply", "CompletionApply"}) {
        forget_boxes_and_dialogs();
        click(window, pass);
        EXPECT_EQ(dialog_titles(), std::vector<std::string>{qx::res_string(142)}) << pass;
    }
    for (const char* exporter : {"ExportWordsandPhrases", "ExportWords", "ExportPhrases", "ExportFormulas"}) {
        forget_boxes_and_dialogs();
        click(window, exporter);
        EXPECT_EQ(dialog_titles(), std::vector<std::string>{qx::res_string(140)}) << exporter;
    }
    forget_boxes_and_dialogs();
    // Nothing is cleared between these two clicks, so the recorded titles hold both dialogs in
    // click order.
    click(window, "ExtractText");
    click(window, "ReduceEmailFile");
    EXPECT_EQ(dialog_titles(), (std::vector<std::string>{qx::res_string(127), qx::res_string(126)}));
    click(window, "ShowGlossaryDifferences");
    EXPECT_EQ(window_runner<Difference>().Shown(), 1);
    // The word-part lists are written before Prefixes and Endings are clicked, so both editors
    // open and the count reaches 2.
    inst.dir().write("data/Importer/prefixes.txt", "k=con\r\n");
    inst.dir().write("data/Importer/endings.txt", "n=tion\r\n");
    click(window, "Prefixes");
    click(window, "Endings");
    EXPECT_EQ(window_runner<WordPartsEditor>().Shown(), 2);
    click(window, "About");
    EXPECT_EQ(window_runner<ImporterAboutTexts>().Shown(), 1);

    // The pickers' cells.
    QTest::mouseClick(window.picker_cell(0, 2), Qt::LeftButton);
    QTest::mouseClick(window.picker_cell(0, 7), Qt::LeftButton);
    // sync runs after the clicks and before the display labels are read.
    window.sync();
    EXPECT_EQ(window.findChild<QLabel*>("WordsDisplay")->text(), "binars");
    QTest::mouseClick(window.picker_cell(1, 5), Qt::LeftButton);
    QTest::mouseClick(window.picker_cell(2, 1), Qt::LeftButton);
    window.sync();
    EXPECT_EQ(window.findChild<QLabel*>("PhrasesDisplay")->text(), "fyhi");
    EXPECT_EQ(window.picker_cell(0, 1)->palette().color(QPalette::Window), QColor(255, 223, 223));
    QTest::mouseClick(window.picker_cell(3, 4), Qt::LeftButton);
    window.sync();
    EXPECT_EQ(form->completion_picker().Letters(), 5);
    EXPECT_TRUE(window.findChild<QPlainTextEdit*>("CompletionShorts")->toPlainText().startsWith("decom\n"));

    // Open, then View, Save As and Save are enabled; Undo and the History page follow the steps.
    EXPECT_FALSE(window.findChild<QPushButton*>("View")->isEnabled());
    // Until open() there is no glossary, which is why View is checked disabled above.
    open();
    window.sync();
    EXPECT_TRUE(window.findChild<QPushButton*>("SaveAs")->isEnabled());
    EXPECT_EQ(window.status_panel()->text().toStdString(), glossary + "(0)");

    // Help: a missing page is named in a box; a present one goes to the browser.
    std::vector<std::vector<std::string>> started;
    // Records each argument list and reports success, so no browser starts; the starter is reset
    // to null before the checks.
    qx::Set_Help_Starter([&started](const std::vector<std::string>& argv) {
        started.push_back(argv);
        return true;
    });
    // Only workshop.html exists, so Help on the first outer page names the missing importing.html,
    // and Help on page 1 starts workshop.html.
    inst.dir().write("program/help/importer/workshop.html", "<html></html>");
    forget_boxes_and_dialogs();
    click(window, "Help");
    EXPECT_EQ(boxes(), std::vector<std::string>{"Importer|The help page " +
                                                inst.dir().file("program/help/importer/importing.html") + " is missing."});
    window.outer_pages()->setCurrentIndex(1);
    click(window, "Help");
    qx::Set_Help_Starter(nullptr);
    ASSERT_EQ(started.size(), 1U);
    EXPECT_EQ(started[0].back(), inst.dir().file("program/help/importer/workshop.html"));

    click(window, "Close");
    // Close must both close the form and hide the window.
    EXPECT_TRUE(form->closed());
    EXPECT_FALSE(window.isVisible());
}

// A glossary whose name holds what looks like markup: the status bar names it as written, in the style the
// Importer runs with.
TEST_F(ImporterWindowTest, TheStatusBarNamesAGlossaryAsWritten)
{
    plat::install_qt_style();  // as the Importer does at its start
    // The name mixes non-ASCII UTF-8 bytes with '<b>', '&' and '%'; the status bar must show it
    // exactly as in the path.
    const std::string marked = inst.dir().write("Gloss/Cardio \xE6\x97\xA5\xE6\x9C\xAC <b>bold &Co 50%.glo",
                                                window_data("cardio.glo"));
    open(marked);
    window.sync();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.status_panel()->text().toStdString(), marked + "(0)");
    EXPECT_EQ(window.status_panel()->textFormat(), Qt::PlainText) << "Qt reads a text with a tag in it as rich text";
    window.outer_pages()->setCurrentIndex(1);
    QCoreApplication::processEvents();
    screenshot(window, "importer_markup_name.png");
}

TEST_F(ImporterWindowTest, PicturesOfEveryPage)
{
    // Waits for the window to be exposed before its size is compared and pictures are grabbed.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.size(), window.minimumSize()) << "fixed size";
    screenshot(window, "importer_importing.png");
    window.outer_pages()->setCurrentIndex(1);
    // The names follow WorkshopPage order, one per page, in an array sized by kWorkshopPages.
    const char* names[kWorkshopPages] = {"transform", "words", "phrases", "history", "export", "utilities", "completion"};
    for (int page = 0; page < kWorkshopPages; ++page) {
        // A tab click must move both the Qt page stack and the form's workshop page, as the two
        // checks below compare.
        window.workshop_tab(static_cast<WorkshopPage>(page))->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(window.workshop_pages()->currentIndex(), page);
        EXPECT_EQ(form->workshop_page(), static_cast<WorkshopPage>(page));
        screenshot(window, std::string("importer_workshop_") + names[page] + ".png");
    }
}

}  // namespace
}  // namespace qxtest
