/*
 * Drives the Qt find and replace dialogs the way a user would. Each test installs the dialogs into
 * a fresh module and points the module's editor hook at a rich-edit wrapper around a QTextEdit
 * holding one fixed sentence. It then types into the dialog's line edits and clicks its buttons,
 * finding both by object name. Message boxes are scripted, so the "cannot find" notice is recorded
 * instead of shown. A separate test builds the fitted folder browser straight from a request and
 * compares the geometry Qt gives its window, tree and OK button with the fitted layout's numbers.
 */
#include "core/dialogs/qt/find_replace_dialogs.h"

#include "core/dialogs/folder.h"
#include "core/dialogs/qt/text_edit_rich_edit.h"
#include "platform/dialogs/message_box.h"
#include "platform/qt/common_dialogs_qt.h"
#include "platform/window/window.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTreeView>
#include <cstdlib>
#include <filesystem>

namespace {

// Tests leave a picture of a window where QX_SCREENSHOT_DIR says, for a person to look at.
void screenshot(QWidget& widget, const char* name)
{
    // When the variable is unset nothing is written, so ordinary runs leave no image files.
    if (const char* dir = std::getenv("QX_SCREENSHOT_DIR"))
        widget.grab().save(QString::fromUtf8(dir) + "/" + name + ".png");
}

class FindReplaceDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::reset_window_system();
        plat::scripted_message_boxes().reset();
        // The module must exist before the Qt dialogs are installed into it; TearDown frees it
        // before the edit and wrapper members are destroyed.
        module_ = &qx::Create_Dialogs_Module(0);
        qx::Install_Qt_Find_Replace_Dialogs(*module_);
        edit_.setPlainText(QStringLiteral("The patient has a cough. The cough is dry."));
        // The hook returns the fixture's own wrapper, so every search and replace acts on edit_.
        module_->editor_rich_edit = [this] { return &rich_; };
    }
    void TearDown() override
    {
        qx::Free_Dialogs_Module();
        plat::scripted_message_boxes().reset();
        plat::reset_window_system();
    }

    // replace chooses the replace window over the find window; a null result fails the callers'
    // ASSERT_NE.
    QDialog* window(bool replace) { return qx::Find_Replace_Window(*module_, replace); }
    void type_into(QDialog* dialog, const char* field, const QString& text)
    {
        // Fields are looked up by object name, so the dialogs must name their line edits "find"
        // and "replace".
        auto* line = dialog->findChild<QLineEdit*>(QString::fromLatin1(field));
        ASSERT_NE(line, nullptr);
        // Clearing first lets a field be retyped; keyClicks sends each character as a key event,
        // as typing would.
        line->clear();
        QTest::keyClicks(line, text);
    }
    void click(QDialog* dialog, const char* button)
    {
        auto* b = dialog->findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
    }

    qx::TQXDialogsModule* module_ = nullptr;
    // rich_ is built from a pointer to edit_, so edit_ is declared first and so outlives it.
    QTextEdit edit_;
    qx::TextEditRichEdit rich_{&edit_};
};

TEST_F(FindReplaceDialogs, FindNextSelectsEachHitThenSaysItCannotFind)
{
    module_->Show_Find_Dialog();
    QDialog* find = window(false);
    ASSERT_NE(find, nullptr);
    EXPECT_TRUE(find->isVisible());
    EXPECT_FALSE(find->isModal());
    type_into(find, "find", QStringLiteral("cough"));
    click(find, "find_next");
    EXPECT_EQ(edit_.textCursor().selectedText(), QStringLiteral("cough"));
    // In "The patient has a cough. The cough is dry." the first "cough" starts at 18 and the
    // second at 29.
    EXPECT_EQ(edit_.textCursor().selectionStart(), 18);
    click(find, "find_next");
    EXPECT_EQ(edit_.textCursor().selectionStart(), 29);
    screenshot(*find, "find_dialog");
    // No hit lies past the one at 29, so this press ends in exactly one scripted message box.
    click(find, "find_next");
    ASSERT_EQ(plat::scripted_message_boxes().calls().size(), 1u);
    EXPECT_EQ(plat::scripted_message_boxes().calls()[0].text, "Cannot find \"cough\"");
    EXPECT_EQ(plat::scripted_message_boxes().calls()[0].owner, module_->FindDialog.handle);
    // The owner check above would also pass if both handles were zero, so the handle is checked to
    // be set.
    EXPECT_NE(module_->FindDialog.handle, 0u);
}

TEST_F(FindReplaceDialogs, ReplaceAllInTheDialogChangesEveryHitAfterTheCaret)
{
    module_->Show_Replace_Dialog();
    QDialog* replace = window(true);
    ASSERT_NE(replace, nullptr);
    type_into(replace, "find", QStringLiteral("cough"));
    type_into(replace, "replace", QStringLiteral("fever"));
    screenshot(*replace, "replace_dialog");
    // Both hits change, so in this test the search from the caret reaches the whole text.
    click(replace, "replace_all");
    EXPECT_EQ(edit_.toPlainText(), QStringLiteral("The patient has a fever. The fever is dry."));
    EXPECT_FALSE(module_->ReplaceDialog.replace_all);  // the button's choice holds for one press
    // A replace-all that found hits shows no "cannot find" box.
    EXPECT_TRUE(plat::scripted_message_boxes().calls().empty());
}

TEST(FittedFolderBrowser, ShowsTheTreeAndButtonsWhereTheLayoutPlacesThem)
{
    qxtest::TempDir dir;
    std::filesystem::create_directories(dir.file("Letters/2024"));
    plat::FolderDialogRequest request;
    request.title = qx::kFolderBrowserTitle;
    request.start_folder = dir.file("Letters");
    qx::reset_folder_state();
    qx::Set_Folder_Dialog_Area({10, 40, 130, 65}, {0, 380, 600, 420});
    // The same owner and areas as the folder test give the dialog at 237, 77, sized 456 by 377.
    request.fitted = qx::Fitted_Folder_Layout({100, 50, 700, 500});
    plat::DialogAnswer answer;
    // The dialog writes its outcome into answer when a button is pressed; the unique_ptr deletes
    // it at the end of the test.
    std::unique_ptr<QDialog> dialog(plat::make_fitted_folder_dialog(request, &answer));
    dialog->show();
    EXPECT_EQ(dialog->geometry(), QRect(237, 77, 456, 377));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Select Folder"));
    // A titled dialog, not a bare tree: its caption, its instructions above the tree, OK and Cancel.
    EXPECT_FALSE(dialog->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(dialog->windowFlags() & Qt::WindowTitleHint);
    auto* instructions = dialog->findChild<QLabel*>(QStringLiteral("instructions"));
    ASSERT_NE(instructions, nullptr);
    EXPECT_EQ(instructions->text(), QStringLiteral("Choose a Folder"));
    EXPECT_TRUE(instructions->isVisible());
    auto* tree = dialog->findChild<QTreeView*>();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->geometry().left(), 0);
    EXPECT_EQ(tree->geometry().width(), 346);
    EXPECT_GE(tree->geometry().top(), instructions->geometry().bottom()) << "the instructions stand above it";
    // QRect::bottom is top + height - 1, so the layout rectangle is turned into a QRect before the
    // comparison: 1 + 343 - 1 = 343.
    EXPECT_EQ(tree->geometry().bottom(), QRect(0, 1, 346, 343).bottom());
    screenshot(*dialog, "folder_browser");
    QPushButton* ok = nullptr;
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("OK"))
            ok = b;
    ASSERT_NE(ok, nullptr);
    // QRect takes width and height: 356, 50 with 89 by 25 is the layout's ok rectangle (356,
    // 50)-(445, 75).
    EXPECT_EQ(ok->geometry(), QRect(356, 50, 89, 25));
    // Nothing in the tree has been chosen, so OK answers with the start folder and its last path
    // part as the display name.
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_TRUE(answer.ok);
    EXPECT_EQ(answer.path, dir.file("Letters"));
    EXPECT_EQ(answer.display_name, "Letters");
}

}  // namespace
