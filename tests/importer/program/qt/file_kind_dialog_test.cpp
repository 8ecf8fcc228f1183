// The Qt runner of the file kinds, offscreen: the dialog a kind's request makes, where it opens, what it lists,
// and what it answers.
#include "importer/program/qt/file_kind_dialog.h"
#include "importer/importer_fixture.h"
#include "platform/qt/ansi_text.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QListView>
#include <QStyle>
#include <QTest>
#include <cstdlib>
#include <memory>

namespace qxtest {
namespace {

using namespace qx::imp;

class FileKindDialogTest : public ImporterTest {
protected:
    plat::FileDialogRequest request() const
    {
        plat::FileDialogRequest r;
        r.title = "Select a Glossary to Open";
        r.folder = dir.str();
        r.file_name = "*.glo";
        r.default_extension = "glo";
        r.filters = plat::parse_file_filter("Glossary Files (*.glo)|*.GLO|All Files (*.*)|*.*|");
        r.options = plat::OFN_FILEMUSTEXIST;
        return r;
    }

    static void screenshot(QWidget& widget, const char* name)
    {
        // QX_SCREENSHOT_DIR keeps a picture for a person to look at.
        if (const char* folder = std::getenv("QX_SCREENSHOT_DIR"))
            widget.grab().save(QString::fromLocal8Bit(folder) + "/" + name);
    }
};

TEST_F(FileKindDialogTest, DialogCarriesTheKindsTitleFiltersAndFolder)
{
    plat::FileDialogRequest r = request();
    r.filter_index = 2;
    std::unique_ptr<QFileDialog> open(Make_File_Kind_Dialog(r, false, nullptr));
    EXPECT_EQ(open->windowTitle(), "Select a Glossary to Open");
    EXPECT_EQ(open->directory().absolutePath(), QString::fromStdString(dir.str()));
    EXPECT_EQ(open->nameFilters(), (QStringList{"Glossary Files (*.glo) (*.GLO)", "All Files (*.*) (*.*)"}));
    // Shown by their captions as written.
    EXPECT_EQ(open->selectedNameFilter(), "All Files (*.*)");
    EXPECT_TRUE(open->testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(open->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(open->acceptMode(), QFileDialog::AcceptOpen);
    // A file without an extension is opened as it is named, not looked for with the default one added.
    const std::string bare = dir.write("BSD", "");
    open->selectFile(QString::fromStdString(bare));
    EXPECT_EQ(File_Kind_Answer(*open, true).path, bare);

    r.options = plat::OFN_OVERWRITEPROMPT;
    r.file_name = "Cardio.glo";
    std::unique_ptr<QFileDialog> save(Make_File_Kind_Dialog(r, true, nullptr));
    EXPECT_EQ(save->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_FALSE(save->testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(save->defaultSuffix(), "glo");

    // The answer tells the path and the filter chosen.
    const std::string chosen = dir.write("Cardio.glo", "");
    save->selectFile(QString::fromStdString(chosen));
    const plat::DialogAnswer answer = File_Kind_Answer(*save, true);
    EXPECT_TRUE(answer.ok);
    EXPECT_EQ(answer.path, chosen);
    EXPECT_EQ(answer.filter_index, 2);
    EXPECT_FALSE(File_Kind_Answer(*save, false).ok);
}

// Folders and names are the system's bytes (UTF-8) both ways.
TEST_F(FileKindDialogTest, AFolderAndANameBeyondAsciiAreTheSystemsBytes)
{
    plat::FileDialogRequest r = request();
    const std::string named = dir.write("Gloss\xC3\xA4r/My Glossary \xC3\xBC.glo", "");
    r.folder = dir.file("Gloss\xC3\xA4r");
    std::unique_ptr<QFileDialog> open(Make_File_Kind_Dialog(r, false, nullptr));
    EXPECT_EQ(open->directory().absolutePath(), QString::fromUtf8(r.folder.c_str()));
    open->selectFile(QString::fromUtf8(named.c_str()));
    EXPECT_EQ(File_Kind_Answer(*open, true).path, named);
}

TEST_F(FileKindDialogTest, OpensOneCaptionRightAndTwoDownNeverOffTheScreen)
{
    EXPECT_EQ(File_Kind_Dialog_Position(QPoint(100, 50), 20), QPoint(120, 90));
    EXPECT_EQ(File_Kind_Dialog_Position(QPoint(-40, -60), 20), QPoint(0, 0));

    QWidget owner;
    owner.setGeometry(200, 150, 600, 400);
    owner.show();
    QFileDialog plain(&owner);
    plain.setOption(QFileDialog::DontUseNativeDialog, true);
    std::unique_ptr<QFileDialog> kind(Make_File_Kind_Dialog(request(), false, &owner));
    kind->resize(plain.size());
    plain.show();
    kind->show();
    const int caption = kind->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    EXPECT_GT(caption, 0);
    EXPECT_EQ(kind->pos(), plain.pos() + QPoint(caption, 2 * caption));
}

// Patterns in capitals list files whatever the case of their names.
TEST_F(FileKindDialogTest, PatternsMatchWithoutCase)
{
    dir.write("med.glo", "");
    dir.write("Cardio.GLO", "");
    dir.write("notes.txt", "");
    std::unique_ptr<QFileDialog> dialog(Make_File_Kind_Dialog(request(), false, nullptr));
    auto* model = dialog->findChild<QFileSystemModel*>();
    auto* list = dialog->findChild<QListView*>("listView");
    ASSERT_NE(model, nullptr);
    ASSERT_NE(list, nullptr);
    // The folder is read on the model's own thread; its answer arrives as an event.
    const QString folder = QString::fromStdString(dir.str());
    bool loaded = false;
    QObject::connect(model, &QFileSystemModel::directoryLoaded, [&](const QString& path) {
        loaded = loaded || path == folder;
    });
    dialog->show();
    while (!loaded)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
    QStringList listed;
    for (int row = 0; row < model->rowCount(list->rootIndex()); ++row) {
        const QModelIndex index = model->index(row, 0, list->rootIndex());
        if (model->flags(index) & Qt::ItemIsEnabled)
            listed << model->fileName(index);
    }
    listed.sort();
    EXPECT_EQ(listed, (QStringList{"Cardio.GLO", "med.glo"}));
    screenshot(*dialog, "file_kind_dialog.png");
}

}  // namespace
}  // namespace qxtest
