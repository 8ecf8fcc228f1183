// The Qt file dialog fitted beside its owner's controls: it keeps the place its request gives, shows no places
// bar, and its list and controls give way instead of widening it, whatever the filter captions.
#include "platform/dialogs/common_dialogs.h"
#include "platform/qt/common_dialogs_qt.h"
#include "support/temp_dir.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QStyleOptionViewItem>
#include <QPushButton>
#include <QTreeView>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(FittedFileDialog, KeepsItsPlaceWithoutPlacesBarAndNarrowsItsPartsWithinTheirBounds)
{
    qxtest::TempDir dir;
    dir.write("a.rtf", "{\\rtf1 a}");
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "save" : "open");
        plat::FileDialogRequest request;
        request.title = save ? "Save the new Glossary" : "Select a Source File";
        request.folder = dir.str();
        request.filters = {{"MS Word  (*.doc; *.docx)", "*.doc;*.docx"},
                           {"Html/Xml files (*.htm; *.xml)", "*.htm;*.xml"},
                           {"All files  (*.*)", "*.*"}};
        request.filter_index = 3;
        request.fitted = plat::FittedFileLayout{{240, 90, 620, 380}};
        std::unique_ptr<QFileDialog> dialog(plat::make_file_dialog(request, save));
        dialog->show();

        EXPECT_EQ(dialog->geometry(), QRect(240, 90, 380, 290)) << "the long filter captions do not widen it";
        ASSERT_EQ(dialog->nameFilters().size(), 3);
        const auto* kinds = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(kinds, nullptr);
        EXPECT_EQ(kinds->currentIndex(), 2) << "the request's filter first";
        const QWidget* sidebar = dialog->findChild<QWidget*>(QStringLiteral("sidebar"));
        ASSERT_NE(sidebar, nullptr);
        EXPECT_FALSE(sidebar->isVisible());
        const QAbstractItemView* list = nullptr;
        for (const QAbstractItemView* view : dialog->findChildren<QAbstractItemView*>())
            if (view->isVisible() && (view->objectName() == QStringLiteral("listView") ||
                                      view->objectName() == QStringLiteral("treeView")))
                list = view;
        ASSERT_NE(list, nullptr);
        EXPECT_GE(list->width(), 380 * 75 / 100);
        EXPECT_LE(list->width(), 380);
        for (const char* name : {"fileNameEdit", "fileTypeCombo", "lookInCombo"}) {
            const QWidget* control = dialog->findChild<QWidget*>(QString::fromLatin1(name));
            ASSERT_NE(control, nullptr) << name;
            const QRect r(control->mapTo(dialog.get(), QPoint(0, 0)), control->size());
            EXPECT_GE(r.left(), 0) << name;
            EXPECT_LE(r.right(), dialog->width()) << name << " stays inside the dialog";
            EXPECT_GE(r.width(), 100) << name << " keeps a usable width";
        }
        if (const char* folder = std::getenv("QX_SCREENSHOT_DIR"))
            dialog->grab().save(QString::fromLocal8Bit(folder) + (save ? "/fitted_save.png" : "/fitted_open.png"));
        dialog->reject();
    }
}

// The editor's File > Open asks for text files with "txt" as the default extension: a file without any extension
// must still be the one opened, while a name typed into a save dialog takes the extension.
TEST(FileDialog, OnlyASaveDialogAddsTheDefaultExtension)
{
    qxtest::TempDir dir;
    dir.write("BSD", "license text");
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "save" : "open");
        plat::FileDialogRequest request;
        request.title = save ? "Save As" : "Open";
        request.folder = dir.str();
        request.default_extension = "txt";
        request.filters = {{"Text files (*.txt)", "*.txt"}, {"All files (*.*)", "*.*"}};
        request.filter_index = 2;
        request.options = save ? plat::OFN_OVERWRITEPROMPT : plat::OFN_FILEMUSTEXIST;
        std::unique_ptr<QFileDialog> dialog(plat::make_file_dialog(request, save));
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(save ? QStringLiteral("Notes") : QStringLiteral("BSD"));
        ASSERT_EQ(dialog->selectedFiles().size(), 1);
        EXPECT_EQ(dialog->selectedFiles().first(), QString::fromStdString(save ? dir.file("Notes.txt") : dir.file("BSD")));
    }
}

// A name typed without an extension takes the kind chosen in the list of kinds, as the person changes it; "All
// Files" gives the default extension.
TEST(FileDialog, ANameWithoutExtensionTakesTheKindChosen)
{
    qxtest::TempDir dir;
    plat::FileDialogRequest request;
    request.title = "Save Editor Text";
    request.folder = dir.str();
    request.default_extension = "rtf";
    request.filters = plat::parse_file_filter("Rich Text Format(*.rtf)|*.rtf|Text Only(*.txt)|*.txt|All Files(*.*)|*.*");
    request.options = plat::OFN_OVERWRITEPROMPT;
    std::unique_ptr<QFileDialog> dialog(plat::make_file_dialog(request, true));
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* kinds = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(name, nullptr);
    ASSERT_NE(kinds, nullptr);
    const struct {
        int kind;
        const char* typed;
        const char* chosen;
    } cases[] = {{1, "notes", "notes.rtf"}, {2, "notes", "notes.txt"}, {3, "notes", "notes.rtf"},
                 {2, "letter.rtf", "letter.rtf"}};
    for (const auto& c : cases) {
        kinds->setCurrentIndex(c.kind - 1);
        name->setText(QString::fromLatin1(c.typed));
        ASSERT_EQ(dialog->selectedFiles().size(), 1);
        EXPECT_EQ(dialog->selectedFiles().first(), QString::fromStdString(dir.file(c.chosen))) << c.kind << c.typed;
    }
}

// The captions name their patterns themselves; the list of kinds shows each caption once, as written.
TEST(FileDialog, KindCaptionsShowTheirPatternsOnce)
{
    qxtest::TempDir dir;
    plat::FileDialogRequest request;
    request.title = "Open Glossary";
    request.folder = dir.str();
    request.filters = {{"Glossary Files(*.glo)", "*.glo"}, {"MS Word  (*.doc; *.docx)", "*.doc;*.docx"}};
    std::unique_ptr<QFileDialog> dialog(plat::make_file_dialog(request, false));
    auto* kinds = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(kinds, nullptr);
    ASSERT_EQ(kinds->count(), 2);
    EXPECT_EQ(kinds->itemText(0), "Glossary Files(*.glo)");
    EXPECT_EQ(kinds->itemText(1), "MS Word (*.doc; *.docx)");
    // The patterns still decide what is listed.
    EXPECT_TRUE(dialog->nameFilters().first().endsWith(") (*.glo)"));
}

// "All Files(*.*)" lists every file, those without a dot in their names too.
TEST(FileDialog, AllFilesListsNamesWithoutADot)
{
    qxtest::TempDir dir;
    dir.write("BSD", "license text");
    dir.write("notes.txt", "notes");
    plat::FileDialogRequest request;
    request.title = "Open";
    request.folder = dir.str();
    request.filters = {{"Text Only(*.txt)", "*.txt"}, {"All Files(*.*)", "*.*"}};
    request.filter_index = 2;
    std::unique_ptr<QFileDialog> dialog(plat::make_file_dialog(request, false));
    auto* model = dialog->findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    dialog->show();
    // The model lists a folder in batches after it has read it (and may say so for another folder first): wait
    // until the folder holds both names, or until the time is up and the names it holds are compared.
    const QModelIndex folder = model->index(QString::fromStdString(dir.str()));
    QTest::qWaitFor([&] { return model->rowCount(folder) >= 2; }, 10000);
    QStringList names;
    for (int row = 0; row < model->rowCount(folder); ++row)
        names << model->fileName(model->index(row, 0, folder));
    names.sort();
    EXPECT_EQ(names, (QStringList{"BSD", "notes.txt"}));
    dialog->reject();
}

// A folder browser fitted in a window: `height` high, its tree `tree_height` high at the left, OK and Cancel at
// the right.
plat::FolderDialogRequest fitted_request(const std::string& start_folder, int height, int tree_height)
{
    plat::FolderDialogRequest request;
    request.title = "Choose a Folder";
    request.start_folder = start_folder;
    request.fitted = plat::FittedFolderLayout{};
    request.fitted->caption = "Select Folder";
    request.fitted->dialog = {100, 100, 500, 100 + height};
    request.fitted->tree = {0, 0, 300, tree_height};
    request.fitted->ok = {310, 20, 390, 45};
    request.fitted->cancel = {310, 60, 390, 85};
    return request;
}

// The folder tree opens at its start folder, deep as it may lie, not at the top of the file system.
TEST(FittedFolderDialog, OpensAtTheStartFolder)
{
    qxtest::TempDir dir;
    dir.write("Documents/Clinic/Letters/a.rtf", "{\\rtf1 a}");
    const plat::FolderDialogRequest request = fitted_request(dir.file("Documents/Clinic/Letters"), 320, 300);
    plat::DialogAnswer chosen;
    std::unique_ptr<QDialog> dialog(plat::make_fitted_folder_dialog(request, &chosen));
    dialog->show();
    auto* tree = dialog->findChild<QTreeView*>();
    ASSERT_NE(tree, nullptr);
    auto* model = qobject_cast<QFileSystemModel*>(tree->model());
    ASSERT_NE(model, nullptr);
    const QString start = QString::fromStdString(request.start_folder);
    QSignalSpy listed(model, &QFileSystemModel::directoryLoaded);
    const auto shown = [&] {
        const QModelIndex at = tree->currentIndex();
        return model->filePath(at) == start && tree->viewport()->rect().intersects(tree->visualRect(at));
    };
    // Until the start folder has been read and no other folder is read any longer.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline &&
           (listed.isEmpty() || listed.last().first().toString() != start || listed.wait(500)))
        listed.wait(100);
    QCoreApplication::processEvents();
    EXPECT_EQ(model->filePath(tree->currentIndex()), start);
    EXPECT_TRUE(shown()) << "the start folder is out of sight";
    if (const char* folder = std::getenv("QX_SCREENSHOT_DIR"))
        dialog->grab().save(QString::fromLocal8Bit(folder) + "/folder_tree_start.png");
}

// A short owner leaves the folder tree a short box: the dialog grows until the tree shows a good many folders,
// and the tree takes whatever height the person gives the dialog.
TEST(FittedFolderDialog, TheTreeShowsManyFoldersAndGrowsWithTheDialog)
{
    const plat::FolderDialogRequest request = fitted_request("", 200, 190);
    plat::DialogAnswer chosen;
    std::unique_ptr<QDialog> dialog(plat::make_fitted_folder_dialog(request, &chosen));
    dialog->show();
    QCoreApplication::processEvents();
    auto* tree = dialog->findChild<QTreeView*>();
    ASSERT_NE(tree, nullptr);
    const int line = tree->fontMetrics().height();
    EXPECT_GE(tree->viewport()->height(), 15 * line) << "the tree shows about ten folders";
    EXPECT_LE(tree->geometry().bottom(), dialog->height());
    if (const char* folder = std::getenv("QX_SCREENSHOT_DIR"))
        dialog->grab().save(QString::fromLocal8Bit(folder) + "/folder_tree_height.png");

    const int before = tree->height();
    auto* ok = dialog->findChild<QPushButton*>();
    const int ok_from_right = dialog->width() - ok->x();
    dialog->resize(dialog->width() + 100, dialog->height() + 150);
    QCoreApplication::processEvents();
    EXPECT_EQ(tree->height(), before + 150);
    EXPECT_EQ(dialog->width() - ok->x(), ok_from_right) << "the buttons keep their place at the right";
}

// The plain save or open dialog of glossaries in a folder, in detail view, shown once its folder is listed.
std::unique_ptr<QFileDialog> shown_glossary_dialog(const std::string& title, const std::string& folder, bool save)
{
    plat::FileDialogRequest request;
    request.title = title;
    request.folder = folder;
    request.filters = {{"Glossary Files(*.glo)", "*.glo"}};
    std::unique_ptr<QFileDialog> dialog(plat::make_file_dialog(request, save));
    dialog->setViewMode(QFileDialog::Detail);
    auto* model = dialog->findChild<QFileSystemModel*>();
    EXPECT_NE(model, nullptr);
    if (!model)
        return dialog;
    QSignalSpy listed(model, &QFileSystemModel::directoryLoaded);
    dialog->show();
    if (listed.isEmpty())
        EXPECT_TRUE(listed.wait());
    QCoreApplication::processEvents();
    return dialog;
}

TEST(PlainFileDialog, ShowsEveryColumnOfItsListWithoutScrollingSideways)
{
    qxtest::TempDir dir;
    dir.write("Cardio.glo", "");
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "save" : "open");
        std::unique_ptr<QFileDialog> dialog =
            shown_glossary_dialog(save ? "Save Glossary As" : "Open Glossary", dir.str(), save);
        const auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(tree, nullptr);
        ASSERT_TRUE(tree->isVisible());
        // Every column is as wide as what it shows: the kind and the date are read whole.
        const int rows = tree->model()->rowCount(tree->rootIndex());
        ASSERT_GT(rows, 0);
        QStyleOptionViewItem option;
        option.initFrom(tree);
        option.font = tree->font();
        option.features |= QStyleOptionViewItem::HasDisplay;
        for (int column = 1; column < tree->header()->count(); ++column)
            for (int row = 0; row < rows; ++row) {
                const QModelIndex index = tree->model()->index(row, column, tree->rootIndex());
                EXPECT_GE(tree->header()->sectionSize(column), tree->itemDelegate()->sizeHint(option, index).width())
                    << index.data().toString().toStdString() << " cut in column " << column;
            }
        EXPECT_EQ(tree->horizontalScrollBar()->maximum(), 0)
            << "columns " << tree->header()->length() << " in a list " << tree->viewport()->width() << " wide";
        const QRect area = dialog->screen()->availableGeometry();
        EXPECT_TRUE(area.contains(dialog->geometry())) << "widened within the screen";
        if (const char* folder = std::getenv("QX_SCREENSHOT_DIR"))
            dialog->grab().save(QString::fromLocal8Bit(folder) + (save ? "/plain_save.png" : "/plain_open.png"));
        dialog->reject();
    }
}

// The places beside the list (the file system, the home folder) are named whole, and the list still shows its
// columns without scrolling sideways.
TEST(PlainFileDialog, ThePlacesBesideTheListShowTheirNamesWhole)
{
    qxtest::TempDir dir;
    // The dialog keeps the width of its places among the person's settings: this one starts from none and keeps
    // nothing there.
    struct Settings {
        explicit Settings(const QString& folder) { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder); }
        ~Settings() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, kept); }
        QString kept = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    } settings(QString::fromStdString(dir.str()));
    // A home folder of a long name, as the places list it.
    struct Home {
        explicit Home(const std::string& folder) { setenv("HOME", folder.c_str(), 1); }
        ~Home() { kept.empty() ? unsetenv("HOME") : setenv("HOME", kept.c_str(), 1); }
        std::string kept = std::getenv("HOME") ? std::getenv("HOME") : "";
    } home(dir.str() + "/Margarethe Hutchinson-Clarke");
    std::filesystem::create_directories(dir.str() + "/Margarethe Hutchinson-Clarke");
    const std::string folder = dir.str() + "/Cardiology glossaries, evening shift";
    std::filesystem::create_directories(folder);
    std::unique_ptr<QFileDialog> dialog = shown_glossary_dialog("New Glossary", folder, true);
    QCoreApplication::processEvents();
    const auto* places = dialog->findChild<QListView*>(QStringLiteral("sidebar"));
    ASSERT_NE(places, nullptr);
    ASSERT_TRUE(places->isVisible());
    const int rows = places->model()->rowCount();
    ASSERT_GT(rows, 0);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex index = places->model()->index(row, 0);
        const QString name = index.data().toString();
        EXPECT_GE(places->viewport()->width(), places->sizeHintForIndex(index).width()) << name.toStdString();
    }
    const auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->horizontalScrollBar()->maximum(), 0)
        << "columns " << tree->header()->length() << " in a list " << tree->viewport()->width() << " wide";
    EXPECT_TRUE(dialog->screen()->availableGeometry().contains(dialog->geometry()));
    if (const char* shots = std::getenv("QX_SCREENSHOT_DIR"))
        dialog->grab().save(QString::fromLocal8Bit(shots) + "/new_glossary.png");
    dialog->reject();
}

// File names are the system's bytes (UTF-8) both ways: the dialog starts in a folder whose name holds "ü", lists
// the file there, and answers with the name the file system knows, for a file opened and a name typed to save.
TEST(FileDialog, NamesWithAccentsGoBothWaysAsTheSystemsBytes)
{
    qxtest::TempDir dir;
    const std::string folder = dir.file("Texte \xC3\xBC");
    const std::string existing = dir.write("Texte \xC3\xBC/name with spaces \xC3\xBC \xC3\xA9.txt", "text");
    plat::install_qt_common_dialogs();
    const struct {
        bool save;
        const char* typed;
        std::string answer;
    } cases[] = {
        {false, "name with spaces \xC3\xBC \xC3\xA9.txt", existing},
        {true, "saved notes \xC3\xA4", folder + "/saved notes \xC3\xA4.rtf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        plat::FileDialogRequest request;
        request.title = c.save ? "Save As" : "Open";
        request.folder = folder;
        request.default_extension = "rtf";
        request.filters = {{"Text files (*.txt)", "*.txt"}, {"RTF files (*.rtf)", "*.rtf"}};
        request.filter_index = c.save ? 2 : 1;
        request.options = c.save ? plat::OFN_OVERWRITEPROMPT : plat::OFN_FILEMUSTEXIST;
        bool answered = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            answered = true;
            EXPECT_EQ(dialog->directory().absolutePath(), QString::fromUtf8(folder.c_str()));
            auto* model = dialog->findChild<QFileSystemModel*>();
            ASSERT_NE(model, nullptr);
            QSignalSpy listed(model, &QFileSystemModel::directoryLoaded);
            if (model->rowCount(model->index(dialog->directory().absolutePath())) == 0)
                listed.wait();
            QCoreApplication::processEvents();
            if (!c.save)
                EXPECT_TRUE(model->index(QString::fromUtf8(existing.c_str())).isValid()) << "the file is not listed";
            if (const char* shots = std::getenv("QX_SCREENSHOT_DIR"); shots && !c.save)
                dialog->grab().save(QString::fromLocal8Bit(shots) + "/open_accented_name.png");
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(QString::fromUtf8(c.typed));
            static_cast<QDialog*>(dialog)->accept();  // as the Open or Save button does
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the dialog does not take the name";
                dialog->reject();
            }
        });
        const plat::DialogAnswer answer = c.save ? plat::save_file_dialog(request) : plat::open_file_dialog(request);
        EXPECT_TRUE(answered);
        EXPECT_TRUE(answer.ok);
        EXPECT_EQ(answer.path, c.answer);
    }
    plat::set_common_dialog_backend(nullptr);
}

}  // namespace
