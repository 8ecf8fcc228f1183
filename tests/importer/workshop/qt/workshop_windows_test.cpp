// The workshop's Qt windows driven headless: each is shown as the Importer shows it, and clicked as a person would.
#include "core/install/environment.h"
#include "importer/workshop/qt/about_window.h"
#include "importer/workshop/qt/difference_window.h"
#include "importer/workshop/qt/glossary_viewer_window.h"
#include "importer/workshop/qt/residuals_dialog.h"
#include "importer/workshop/qt/word_parts_dialog.h"
#include "importer/workshop/steps.h"
#include "importer/workshop/workshop_fixture.h"
#include "platform/dialogs/common_dialogs.h"
#include "platform/qt/ansi_text.h"
#include "support/temp_installation.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <cstdlib>
#include <filesystem>

namespace qxtest {
namespace {

using namespace qx::imp;
namespace fs = std::filesystem;

// QX_SCREENSHOT_DIR keeps a picture of each window for a person to look at.
void keep_picture(QWidget& window, const char* name)
{
    // Pictures are saved only when the variable is set.
    if (const char* folder = std::getenv("QX_SCREENSHOT_DIR"))
        window.grab().save(QString::fromLocal8Bit(folder) + "/" + name + ".png");
}

// Shows the Qt window of each plain window the runner is handed, and lets `act` work on it.
template <class Dialog, class Plain>
void show_with(std::function<void(Dialog&)> act)
{
    // The runner calls this with the plain object the code under test is about to show. The Qt
    // window is built around it, handed to act, then closed.
    window_runner<Plain>().Install([act](Plain& plain) {
        Dialog dialog(plain, nullptr);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        act(dialog);
        dialog.close();
    });
}

class WorkshopWindowsTest : public WorkshopTest {
protected:
    ~WorkshopWindowsTest() override
    {
        // Every runner this file may install is cleared, so no later test opens a window.
        window_runner<ResidualsChoice>().Install(nullptr);
        window_runner<WordPartsEditor>().Install(nullptr);
        window_runner<Difference>().Install(nullptr);
        window_runner<GlossaryViewer>().Install(nullptr);
        window_runner<ImporterAboutTexts>().Install(nullptr);
    }
};

TEST_F(WorkshopWindowsTest, ResidualsDialogGivesTheCheckedMode)
{
    show_with<ResidualsDialog, ResidualsChoice>([](ResidualsDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "How to Handle Residual Duplicates");
        EXPECT_TRUE(dialog.button(0)->isChecked());
        keep_picture(dialog, "residuals");
        dialog.button(1)->click();
        QTest::mouseClick(dialog.ok_button(), Qt::LeftButton);
    });
    int mode = -1;
    EXPECT_TRUE(Ask_Residuals_Mode(mode));
    EXPECT_EQ(mode, 1);

    // Closed without OK, the call returns false and still sets mode to 0, replacing the 1 from the
    // first call.
    show_with<ResidualsDialog, ResidualsChoice>([](ResidualsDialog& dialog) { dialog.button(2)->click(); });
    EXPECT_FALSE(Ask_Residuals_Mode(mode)) << "closed without OK";
    EXPECT_EQ(mode, 0);
}

TEST_F(WorkshopWindowsTest, WordPartsEditorAddsDeletesAndSavesOnClose)
{
    const std::string file = dir.write("prefixes.txt", "x=trans\r\nu=under\r\n");
    show_with<WordPartsDialog, WordPartsEditor>([](WordPartsDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Simple Editor");
        QTableWidget* grid = dialog.grid();
        EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "Short");
        EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), "Extenso");
        ASSERT_EQ(grid->rowCount(), 2);
        EXPECT_EQ(grid->item(1, 1)->text(), "under");
        keep_picture(dialog, "word_parts");

        // Row 0 holds x=trans, so deleting it leaves only under. Add then appends a row and makes
        // it current.
        grid->setCurrentCell(0, 0);
        QTest::mouseClick(dialog.delete_button(), Qt::LeftButton);
        EXPECT_EQ(grid->rowCount(), 1);
        QTest::mouseClick(dialog.add_button(), Qt::LeftButton);
        EXPECT_EQ(grid->currentRow(), 1);
        grid->item(1, 1)->setText("inter");

        // The grid and the window keep their smallest sizes.
        dialog.resize(10, 10);
        EXPECT_GE(dialog.height(), 250);
        EXPECT_GE(grid->height(), 110);
        EXPECT_GE(grid->width(), 200);
        EXPECT_LE(dialog.close_button()->geometry().right(), dialog.width());
    });
    // Saving happens when the window closes, and the file comes out as under followed by the new
    // row written as i=inter.
    ASSERT_TRUE(Edit_Word_Parts(file, 0));
    EXPECT_EQ(read_file(file), "u=under\r\ni=inter\r\n");
}

TEST_F(WorkshopWindowsTest, DifferenceWindowShowsAndProduces)
{
    qx::reset_installation();
    // The ini goes into the test folder so whatever the window stores there stays out of the real
    // installation.
    qx::installation().Main_Ini = dir.file("Quillex.ini");
    plat::scripted_common_dialogs().reset();
    const std::string left = copy_of("diff_left.glo");
    const std::string right = copy_of("diff_right.glo");
    const std::string produced = dir.file("Produced.glo");
    show_with<DifferenceWindow, Difference>([&](DifferenceWindow& window) {
        EXPECT_EQ(window.note()->text(), "Select the left and right glossaries and press Words or Phrases.");
        EXPECT_EQ(window.left_browse()->toolTip(), "Select the left glossary.");
        EXPECT_EQ(window.grid()->model()->data(window.grid()->model()->index(0, 0)).toString(),
                  "Click on Words to see the difference");

        // The left path is typed, while the right one comes from Browse through the queued answer.
        QTest::keyClicks(window.left_edit(), plat::to_qstring(left));
        plat::DialogAnswer chosen;
        chosen.ok = true;
        chosen.path = right;
        plat::scripted_common_dialogs().push_answer(chosen);
        QTest::mouseClick(window.right_browse(), Qt::LeftButton);
        EXPECT_EQ(window.right_edit()->text(), plat::to_qstring(right));

        QTest::mouseClick(window.words_button(), Qt::LeftButton);
        QAbstractItemModel* model = window.grid()->model();
        EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "diff_right.glo");
        // Here the file names are header data rather than a row, so the words table has just two
        // rows, heart and lung.
        ASSERT_EQ(model->rowCount(), 2);
        EXPECT_EQ(model->data(model->index(1, 0)).toString(), "lung");
        QTest::mouseClick(window.phrases_button(), Qt::LeftButton);
        EXPECT_EQ(model->data(model->index(0, 1)).toString(), "chest pain");
        keep_picture(window, "difference");

        // Item 2 is right minus left; its proposed name is checked after the window closes.
        window.produce_list()->setCurrentIndex(2);
        chosen.path = produced;
        plat::scripted_common_dialogs().push_answer(chosen);
        QTest::mouseClick(window.produce_button(), Qt::LeftButton);

        window.resize(10, 10);
        // Shrunk to 10 by 10, the grid keeps at least 480 by 200, and the close button stays at
        // least 10 pixels below it.
        EXPECT_GE(window.grid()->width(), 480);
        EXPECT_GE(window.grid()->height(), 200);
        EXPECT_GE(window.close_button()->geometry().top(), window.grid()->geometry().bottom() + 10);
    });
    // Opens the window, and with it the callback above.
    Show_Glossary_Differences(0);
    EXPECT_EQ(plat::scripted_common_dialogs().calls().back().file.file_name, "diff_right - diff_left.glo");
    EXPECT_NE(read_file(produced).find("cp\tchest pain"), std::string::npos);
    plat::scripted_common_dialogs().reset();
    qx::reset_installation();
}

TEST_F(WorkshopWindowsTest, GlossaryViewerShowsTheViewFile)
{
    TempInstallation inst;
    qx::reset_installation();
    ASSERT_TRUE(qx::Check_Configuration());
    // Create_Steps needs the configuration checked first and is paired with Free_Steps at the end.
    Create_Steps();
    const std::string glossary = dir.write("Medical.glo", "[Glossary Medical  40  6 ]\r\n[Words]\r\n{  12}\tp\tpatient\r\n"
                                                          "[Phrases]\r\n{   3     33}\tpt\tpatient was seen\r\n[end]\r\n");
    show_with<GlossaryViewerWindow, GlossaryViewer>([](GlossaryViewerWindow& window) {
        EXPECT_EQ(window.windowTitle(), "Current glossary");
        EXPECT_EQ(window.status_panel()->text(), "Glossary:  Medical.glo(0)");
        // The viewer drops the weight prefixes and shows each CRLF as a bare line feed.
        EXPECT_EQ(plat::from_qstring(window.text()->toPlainText()), "[Glossary Medical  40  6 ]\n[Words]\np\tpatient\n[Phrases]\n"
                                                 "pt\tpatient was seen\n[end]\n\n");
        EXPECT_TRUE(window.text()->isReadOnly());
        EXPECT_EQ(window.text()->lineWrapMode(), QPlainTextEdit::NoWrap);
        EXPECT_TRUE(window.text()->font().bold());
        EXPECT_EQ(window.text()->font().pixelSize(), 12);
        EXPECT_EQ(window.size(), QSize(587, 373));
        EXPECT_EQ(window.status_bar()->height(), 40);
        // The status panel spans x 120 to 420, so after widening, the close button must stay right
        // of it and inside the window.
        EXPECT_EQ(window.status_panel()->geometry(), QRect(120, 0, 300, 40));
        keep_picture(window, "glossary_viewer");
        window.resize(800, 500);
        EXPECT_LE(window.close_button()->geometry().right(), 800);
        EXPECT_GT(window.close_button()->geometry().left(), 420);
        QTest::mouseClick(window.close_button(), Qt::LeftButton);
        EXPECT_EQ(window.result(), QDialog::Accepted);
    });
    // The third argument is the text the status panel shows after "Glossary:".
    EXPECT_TRUE(View_Glossary_File(glossary, View_File(), "Medical.glo(0)"));
    Free_Steps();
    qx::reset_installation();
}

TEST_F(WorkshopWindowsTest, AboutWindow)
{
    show_with<AboutWindow, ImporterAboutTexts>([](AboutWindow& window) {
        EXPECT_EQ(window.windowTitle(), "About the Importer for Quillex  7 Pro");
        EXPECT_EQ(window.line(0)->text(), "The Importer and Glossary Workshop");
        EXPECT_EQ(window.line(2)->text(), "for Quillex 7 Pro");
        // Only the start of the build line is fixed.
        EXPECT_TRUE(window.line(4)->text().startsWith("Built "));
        keep_picture(window, "about");
        QTest::mouseClick(window.ok_button(), Qt::LeftButton);
        EXPECT_EQ(window.result(), QDialog::Accepted);
    });
    Show_About();
}

}  // namespace
}  // namespace qxtest
