// The dialog "Import Word AutoText Entries" on the screen: its list shows the form's rows, and its buttons reach
// the form (templates written here, file answers scripted).
#include "importer/documents/qt/word_import_dialog.h"
#include "core/install/environment.h"
#include "importer/importer_fixture.h"
#include "importer/loaded_glossary.h"
#include "platform/dialogs/common_dialogs.h"
#include "support/dotx_builder.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <cstdlib>
#include <filesystem>

namespace qxtest {
namespace {

namespace fs = std::filesystem;
using namespace qx::imp;

// Two templates are written into data/Word, each holding one AutoText part. The form finds them
// when it is built, so the list starts with two rows.
class WordImportDialogTest : public ImporterTest {
protected:
    WordImportDialogTest()
    {
        plat::scripted_common_dialogs().reset();
        qx::reset_installation();
        qx::installation().Main_Ini = dir.file("Quillex.ini");
        qx::installation().Data_Root = dir.file("data");
        fs::create_directories(dir.file("data/Word"));
        fs::create_directories(dir.file("out"));
        write_template(dir.file("data/Word/Letters.dotx"), "Dear", "Dear Sir");
        write_template(dir.file("data/Word/Normal.dotm"), "Sig", "Yours truly");
    }
    ~WordImportDialogTest() override
    {
        plat::scripted_common_dialogs().reset();
        qx::reset_installation();
    }

    // ASSERT_TRUE inside this void helper stops only the helper, though a failed write still marks
    // the test as failed.
    static void write_template(const std::string& path, const std::string& name, const std::string& text)
    {
        TemplateSpec spec;
        spec.parts = {{name, dotx_paragraph({{text, true}})}};
        ASSERT_TRUE(write_dotx(path, spec));
    }
    static void choose(const std::string& path)
    {
        plat::DialogAnswer answer;
        answer.ok = true;
        answer.path = path;
        plat::scripted_common_dialogs().push_answer(answer);
    }
    // Returns the name, count and path columns of one top-level row.
    static QStringList row(const QTreeWidget* list, int i)
    {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        return {item->text(0), item->text(1), item->text(2)};
    }
};

TEST_F(WordImportDialogTest, ListAndButtonsReachTheForm)
{
    TWordImport_Form form;
    WordImportDialog dialog(form, nullptr);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle(), "Import Word AutoText Entries");
    // The dialog opens at a fixed 508x232.
    EXPECT_EQ(dialog.size(), QSize(508, 232));
    QTreeWidget* list = dialog.list();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->headerItem()->text(2), "Path");
    const QString folder = QString::fromStdString(dir.file("data/Word") + "/");
    // The row shows the template's file name, its count of AutoText parts (1 here) and its folder
    // with a trailing slash.
    EXPECT_EQ(row(list, 0), (QStringList{"Letters.dotx", "1", folder}));
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(dialog.import_button()->toolTip(),
              "Import AutoText entries of highlighted \ntemplates to create a glossary.");

    // An added template shows at once.
    fs::create_directories(dir.file("more"));
    write_template(dir.file("more/Extra.dotx"), "cc", "Copy to");
    // The Add button opens the file dialog, and the queued answer supplies Extra.dotx, which
    // becomes the third row.
    choose(dir.file("more/Extra.dotx"));
    QTest::mouseClick(dialog.add_button(), Qt::LeftButton);
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(row(list, 2)[0], "Extra.dotx");
    if (const char* shots = std::getenv("QX_SCREENSHOT_DIR"))
        dialog.grab().save(QString::fromLocal8Bit(shots) + "/word_import_dialog.png");

    // Import takes the selected rows and closes the dialog with OK.
    list->topLevelItem(1)->setSelected(true);
    // Rows 1 and 2 are Normal.dotm with "Sig" and Extra.dotx with "cc". Row 0 is left out, so
    // "Dear" must not appear in the glossary.
    list->topLevelItem(2)->setSelected(true);
    // Keeping abbreviations makes the part names the short forms, lowercased as "sig".
    state().Keep_Abbreviations = true;
    choose(dir.file("out/Auto.glo"));
    QTest::mouseClick(dialog.import_button(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    const LoadedGlossary loaded = Load_In_Core(dir.file("out/Auto.glo"));
    ASSERT_EQ(loaded.phrases.size(), 2u);
    // The phrases are a std::set, so "cc" sorts before "sig".
    EXPECT_EQ(loaded.phrases.begin()->first, "cc");
    EXPECT_EQ(std::next(loaded.phrases.begin())->first, "sig");
}

TEST_F(WordImportDialogTest, CancelledSaveKeepsTheDialogAndCloseEndsIt)
{
    TWordImport_Form form;
    WordImportDialog dialog(form, nullptr);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // The unaccepted answer cancels the save question, so the dialog stays open and nothing is
    // written to out.
    plat::scripted_common_dialogs().push_answer(plat::DialogAnswer{});
    QTest::mouseClick(dialog.import_button(), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    QTest::mouseClick(dialog.close_button(), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(form.Modal_Result(), plat::ID_CANCEL);
    // Cancelling leaves out empty, which shows that no partial file was made.
    EXPECT_TRUE(fs::is_empty(dir.file("out")));
}

}  // namespace
}  // namespace qxtest
