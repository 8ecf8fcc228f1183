// The command input dialogs on the (offscreen) screen: the record dialog takes the application's keys while it
// records, the paste-rich-text dialog shows what is copied and answers its rich text, the launch dialog's browse
// button fills the program.
#include "windows/glossary/qt/command_input_views.h"

#include "core/install/environment.h"
#include "platform/clipboard/clipboard.h"
#include "platform/dialogs/common_dialogs.h"
#include "platform/dialogs/message_box.h"
#include "platform/qt/ansi_text.h"
#include "platform/qt/clipboard_qt.h"
#include "core/strings/string_table.h"
#include "windows/glossary/qt/unheld_characters.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class CommandInputViewsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qx::reset_command_inputs();
        plat::install_qt_clipboard();
        QGuiApplication::clipboard()->clear();
        plat::scripted_message_boxes().reset();
    }
    void TearDown() override
    {
        qx::reset_command_inputs();
        plat::set_clipboard_backend(nullptr);
        plat::set_clipboard_snapshot({});
    }
};

// One key event as the window system delivers it (QTest would add presses of the modifiers itself).
void key(QWidget& w, QEvent::Type type, Qt::Key k, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent event(type, k, modifiers);
    QApplication::sendEvent(&w, &event);
}

TEST_F(CommandInputViewsTest, RecordDialogTakesTheKeysUntilACombinationIsRecorded)
{
    qx::RecordShortcutDialog dialog(0);
    qx::RecordShortcutView view(dialog);
    view.show();
    QApplication::setActiveWindow(&view);

    QTest::keyClick(&view, Qt::Key_K);  // a letter alone: nothing
    EXPECT_TRUE(view.filtering());
    EXPECT_EQ(view.shortcut_label()->text(), QString());

    key(view, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    key(view, QEvent::KeyPress, Qt::Key_Shift, Qt::ControlModifier | Qt::ShiftModifier);
    key(view, QEvent::KeyPress, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    key(view, QEvent::KeyRelease, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    key(view, QEvent::KeyRelease, Qt::Key_Shift, Qt::ControlModifier);
    EXPECT_TRUE(view.filtering());
    // Enter while recording is a key of the combination, not the OK button.
    key(view, QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    EXPECT_EQ(view.shortcut_label()->text(), QStringLiteral("{Ctrl Shift K}"));
    EXPECT_FALSE(view.filtering()) << "the filter goes once a combination is recorded";
    EXPECT_TRUE(view.isVisible());

    QTest::keyClick(&view, Qt::Key_Return);  // now Enter presses OK
    EXPECT_EQ(view.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.shortcut(), "{Ctrl Shift K}");
}

// The OK button's Alt+O is recorded like any other key: no shortcut presses the button while keys are recorded.
TEST_F(CommandInputViewsTest, RecordDialogTakesKeysBeforeShortcuts)
{
    qx::RecordShortcutDialog dialog(0);
    qx::RecordShortcutView view(dialog);
    view.show();
    QApplication::setActiveWindow(&view);
    QTest::keyClick(&view, Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(view.shortcut_label()->text(), QStringLiteral("{Alt O}"));
    EXPECT_TRUE(view.isVisible());
    EXPECT_EQ(view.result(), 0);
}

TEST_F(CommandInputViewsTest, RecordDialogLeavesNoFilterBehindWhenClosedWhileRecording)
{
    QLineEdit elsewhere;
    {
        qx::RecordShortcutDialog dialog(0);
        qx::RecordShortcutView view(dialog);
        view.show();
        EXPECT_TRUE(view.filtering());
    }
    QTest::keyClicks(&elsewhere, QStringLiteral("ok"));
    EXPECT_EQ(elsewhere.text(), QStringLiteral("ok"));
}

// Through the Show_ routine and the installed Qt dialogs: the user copies plain text, then rich text, in other
// programs while the dialog is up, and presses OK.
TEST_F(CommandInputViewsTest, PasteRichTextShowsWhatIsCopiedAndAnswersItsRtf)
{
    qx::Install_Qt_Command_Inputs();
    const QByteArray rtf("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 {\\b bold} words\\par}");
    QString instruction, after_plain, after_rich;
    QTimer::singleShot(0, [&] {
        auto* view = dynamic_cast<qx::PasteRichTextView*>(QApplication::activeModalWidget());
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->windowFlags() & Qt::WindowStaysOnTopHint);
        instruction = view->editor()->toPlainText();
        QGuiApplication::clipboard()->setText(QStringLiteral("plain words"));
        after_plain = view->editor()->toPlainText();
        auto* mime = new QMimeData;
        mime->setText(QStringLiteral("bold words"));
        mime->setData(QStringLiteral("text/rtf"), rtf);
        QGuiApplication::clipboard()->setMimeData(mime);
        after_rich = view->editor()->toPlainText();
        // The buttons stay centred when the form is resized.
        view->resize(640, 420);
        QApplication::processEvents();
        const QRect ok(view->ok_button()->mapTo(view, QPoint(0, 0)), view->ok_button()->size());
        const QRect cancel(view->cancel_button()->mapTo(view, QPoint(0, 0)), view->cancel_button()->size());
        EXPECT_EQ(ok.x() + ok.width(), 320 - 10);
        EXPECT_EQ(cancel.x(), 320 + 10);
        view->ok_button()->click();
    });
    const std::optional<std::string> result = qx::Show_Paste_Rich_Text_Input(0);
    EXPECT_EQ(instruction, QStringLiteral("Select the rich text you want\ninside your client application\nand copy it "
                                          "to the clipboard."));
    EXPECT_EQ(after_plain, instruction) << "plain text changes nothing";
    EXPECT_EQ(after_rich, QStringLiteral("bold words"));
    EXPECT_EQ(result, rtf.toStdString());
    EXPECT_EQ(plat::clipboard_listener_count(), 0);
}

TEST_F(CommandInputViewsTest, LaunchBrowseFillsTheProgramAndMovesToTheCommandLine)
{
    qxtest::TempDir dir;
    qxtest::ScopedEnv config_home{"XDG_CONFIG_HOME", dir.file("config")};
    qx::reset_installation();
    qx::installation().Main_Ini = dir.file("Quillex.ini");
    plat::scripted_common_dialogs().reset();
    plat::scripted_common_dialogs().push_path("/usr/bin/gedit");

    qx::LaunchProgramDialog dialog(0);
    const std::unique_ptr<QDialog> view = qx::Make_Command_Input_View(dialog);
    view->show();
    QApplication::setActiveWindow(view.get());
    view->findChild<QToolButton*>()->click();
    const QList<QLineEdit*> edits = view->findChildren<QLineEdit*>();
    ASSERT_EQ(edits.size(), 2);
    EXPECT_EQ(edits[0]->text(), QStringLiteral("/usr/bin/gedit"));
    EXPECT_EQ(QApplication::focusWidget(), edits[1]);
    QTest::keyClicks(edits[1], QStringLiteral("notes.txt"));
    static_cast<qx::CommandInputView*>(view.get())->ok_button()->click();
    EXPECT_EQ(view->result(), QDialog::Accepted);
    EXPECT_EQ(dialog.result(), "/usr/bin/gedit|notes.txt");
    qx::reset_installation();
}

// Text typed or pasted into a command's box goes into the entry: a character a glossary cannot keep is not
// turned into "?" on the way, the dialog says so with the character selected and stays open.
TEST_F(CommandInputViewsTest, TextAGlossaryCannotKeepIsRefusedWithItsCharacterSelected)
{
    const QString arrow = QString(QChar(0x2192));
    for (const qx::CommandInputKind kind : {qx::CommandInputKind::paste_text, qx::CommandInputKind::browse_web}) {
        plat::scripted_message_boxes().reset();
        qx::TextInputDialog dialog(kind, 0);
        const std::unique_ptr<QDialog> view = qx::Make_Command_Input_View(dialog);
        view->show();
        QApplication::setActiveWindow(view.get());
        QWidget* box = QApplication::focusWidget();
        ASSERT_NE(box, nullptr);
        QGuiApplication::clipboard()->setText("a" + arrow + "b");
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        auto* ok = static_cast<qx::CommandInputView*>(view.get())->ok_button();
        ok->click();
        EXPECT_TRUE(view->isVisible());
        ASSERT_EQ(plat::scripted_message_boxes().calls().size(), 1u);
        EXPECT_EQ(plat::scripted_message_boxes().calls()[0].text, qx::res_string(qx::kStrUnheldCharacters));
        EXPECT_EQ(dialog.text(), "");
        QTest::keyClicks(box, "to");
        ok->click();
        EXPECT_EQ(view->result(), QDialog::Accepted);
        EXPECT_EQ(dialog.text(), "atob");
    }
}

}  // namespace
