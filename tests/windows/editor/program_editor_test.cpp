// The whole program in full screen, on Qt's offscreen platform: a person types into its own editor, where
// expansions work as in any client, and reaches the File, Edit, Search and View commands through the menu bar.
#include "windows/program/program_run_fixture.h"

#include "core/dialogs/dialogs_module.h"
#include "core/history_lists.h"
#include "core/preferences.h"
#include "glossary_tools/counting/qt/count_form.h"
#include "platform/clipboard/clipboard.h"
#include "platform/dialogs/common_dialogs.h"
#include "platform/qt/clipboard_qt.h"
#include "platform/window/qt/widget_window.h"
#include "windows/editor/editor.h"
#include "windows/layouts/layouts.h"
#include "windows/editor/qt/editor_widget.h"
#include "windows/program/menu_commands.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTimer>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include <cstdlib>
#include <map>

namespace {

class ProgramEditorTest : public ProgramRunTest {
protected:
    void SetUp() override
    {
        ProgramRunTest::SetUp();
        plat::scripted_common_dialogs().reset();
        installation_.dir().write("data/Glossary/General.glo",
                                  "[Glossary General]\r\n[Words]\r\nt\tthanks\r\n[Phrases]\r\n"
                                  "bt\t{\\rtf1\\ansi {\\b Bold} text}\r\n[end]\r\n");
    }

    void TearDown() override
    {
        plat::scripted_common_dialogs().reset();
        ProgramRunTest::TearDown();
    }

    static QMenuBar* menu_bar(qx::TQXMainForm& form)
    {
        QWidget* main = plat::widget_of(form.Handle());
        return main ? main->findChild<QMenuBar*>("MainMenu") : nullptr;
    }

    // An item chosen as a person does: its menu drops down (its handler runs), then the item's action fires.
    static void choose(QMenuBar& bar, const char* menu_name, const char* item)
    {
        QMenu* menu = bar.findChild<QMenu*>(menu_name);
        ASSERT_NE(menu, nullptr) << menu_name;
        Q_EMIT menu->aboutToShow();
        QAction* action = nullptr;
        for (QAction* a : menu->actions())
            if (a->objectName() == item)
                action = a;
        ASSERT_NE(action, nullptr) << item;
        ASSERT_TRUE(action->isVisible() && action->isEnabled()) << item;
        action->trigger();
        plat::run_until_idle();
    }

    static std::string text_of(QTextEdit& edit) { return edit.toPlainText().toStdString(); }

    // The program in full screen with its menu bar and editor, `script` run in it, then closed.
    void in_full_screen(const std::function<void(qx::TQXMainForm&, QMenuBar&, QTextEdit&)>& script)
    {
        const int code = run_program({}, [&](qx::TQXMainForm& form) {
            qx::Set_Full_Screen();
            plat::run_until_idle();
            QMenuBar* bar = menu_bar(form);
            ASSERT_NE(bar, nullptr);
            QTextEdit* edit = qx::Editor_Text_Edit();
            ASSERT_NE(edit, nullptr);
            script(form, *bar, *edit);
            EXPECT_TRUE(form.Close());
        });
        EXPECT_EQ(code, 0);
    }

    // Whether the item shows its check mark when its menu drops down.
    static bool checked(QMenuBar& bar, const char* menu_name, const char* item)
    {
        QMenu* menu = bar.findChild<QMenu*>(menu_name);
        if (!menu)
            return false;
        Q_EMIT menu->aboutToShow();
        for (QAction* a : menu->actions())
            if (a->objectName() == item)
                return a->isChecked();
        ADD_FAILURE() << "no item " << item;
        return false;
    }

    static QTextCharFormat format_at(QTextEdit& edit, int position)
    {
        QTextCursor c(edit.document());
        c.setPosition(position);
        return c.charFormat();
    }

    // The keys of a person on the editor's widget, each handled before the next.
    static void keys(QTextEdit& edit, const char* text)
    {
        QTest::keyClicks(&edit, QString::fromLatin1(text));
        plat::run_until_idle();
    }

    static void ctrl_space(QTextEdit& edit)
    {
        QTest::keyPress(&edit, Qt::Key_Control);
        QTest::keyClick(&edit, Qt::Key_Space, Qt::ControlModifier);
        QTest::keyRelease(&edit, Qt::Key_Control);
        plat::run_until_idle();
    }

    // Kept only when asked for (QX_SCREENSHOT_DIR): a look at the window, not part of the test.
    static void screenshot(QWidget& widget, const char* name)
    {
        if (const char* dir = std::getenv("QX_SCREENSHOT_DIR"))
            widget.grab().save(QString::fromLatin1(dir) + "/" + name);
    }
};

TEST_F(ProgramEditorTest, APersonTypesExpandsSavesAndReopensThroughTheMenuBar)
{
    const std::string saved = installation_.dir().file("x.RTF");
    const int code = run_program({}, [&](qx::TQXMainForm& form) {
        qx::Set_Full_Screen();
        plat::run_until_idle();
        ASSERT_EQ(qx::current_layout(), qx::kFullScreenLayout);
        QMenuBar* bar = menu_bar(form);
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(bar->isVisible());
        QTextEdit* edit = qx::Editor_Text_Edit();
        ASSERT_NE(edit, nullptr);
        ASSERT_TRUE(edit->isVisible());
        EXPECT_EQ(plat::widget_of(form.Handle())->windowTitle().toStdString(), "Quillex - Untitled");

        // The key road: the hook sees the keys, the engine expands into the editor as into any client.
        keys(*edit, "we say tha[");
        EXPECT_EQ(text_of(*edit), "we say thanks ");
        EXPECT_TRUE(qx::engine_services().editor_has_focus());
        ctrl_space(*edit);
        EXPECT_EQ(text_of(*edit), "we say ");
        keys(*edit, "bt;");
        EXPECT_EQ(text_of(*edit), "we say Bold text");
        {
            QTextCursor c(edit->document());
            c.setPosition(8);
            EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold) << "the formatted expansion stays formatted";
            c.setPosition(13);
            EXPECT_NE(c.charFormat().fontWeight(), QFont::Bold);
        }
        screenshot(*plat::widget_of(form.Handle()), "editor_full_screen.png");

        // File > Save As "x.RTF": saved as RTF (the extension in capitals), the caption follows.
        plat::scripted_common_dialogs().push_path(saved);
        choose(*bar, "FileItem", "FileSaveAsItem");
        EXPECT_EQ(qxtest::read_file(saved).substr(0, 5), "{\\rtf");
        EXPECT_EQ(plat::widget_of(form.Handle())->windowTitle().toStdString(), "Quillex - x.RTF");
        EXPECT_FALSE(qx::Editor_Modified());

        // Edit: select all and copy, a new text, paste: the text with its formatting.
        choose(*bar, "EditItem", "EditSelectAllItem");
        choose(*bar, "EditItem", "EditCopyItem");
        choose(*bar, "FileItem", "FileNewItem");
        EXPECT_EQ(text_of(*edit), "");
        choose(*bar, "EditItem", "EditPasteItem");
        EXPECT_EQ(text_of(*edit), "we say Bold text");

        // The file history reopens the saved text; the pasted text was not saved, so the question comes first.
        plat::scripted_message_boxes().push_answer(plat::ID_NO);
        choose(*bar, "FileItem", "FileHistory1Item");
        EXPECT_EQ(text_of(*edit), "we say Bold text");
        EXPECT_FALSE(qx::Editor_Modified());
        EXPECT_EQ(plat::widget_of(form.Handle())->windowTitle().toStdString(), "Quillex - x.RTF");
        // Search: the find dialog's text, then Find Next selects the next place from the caret.
        qx::QXDialogs()->FindDialog.find_text = "Bold";
        choose(*bar, "SearchItem", "SearchFindNextItem");
        EXPECT_EQ(edit->textCursor().selectedText().toStdString(), "Bold");

        // View > Words hides the word list and shows the item unchecked the next time the menu opens.
        ASSERT_TRUE(qx::Active_Layout().words_visible);
        choose(*bar, "ViewItem", "ViewWordsItem");
        EXPECT_FALSE(qx::Active_Layout().words_visible);

        EXPECT_TRUE(form.Close());
    });
    EXPECT_EQ(code, 0);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].caption, "Document has changed");
}

// A keyboard-only typist reaches every menu from the editor: Alt with the letter a menu's caption marks opens that
// menu with its first item highlighted, Escape closes it, and the typing goes on where it was.
TEST_F(ProgramEditorTest, AltWithAMenusLetterOpensThatMenuFromTheEditor)
{
    in_full_screen([&](qx::TQXMainForm&, QMenuBar& bar, QTextEdit& edit) {
        keys(edit, "dear ann");
        // The window the person types in is the active one, as on a desktop (offscreen, none is by itself).
        QApplication::setActiveWindow(edit.window());
        const struct {
            Qt::Key key;
            const char* menu;
        } cases[] = {{Qt::Key_F, "FileItem"},    {Qt::Key_E, "EditItem"},    {Qt::Key_S, "SearchItem"},
                     {Qt::Key_T, "ToolsItem"},   {Qt::Key_G, "GlossaryItem"}, {Qt::Key_O, "OptionsItem"},
                     {Qt::Key_V, "ViewItem"},    {Qt::Key_H, "HelpItem"}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.menu);
            QTest::keyClick(&edit, c.key, Qt::AltModifier);
            plat::run_until_idle();
            QMenu* menu = bar.findChild<QMenu*>(c.menu);
            ASSERT_NE(menu, nullptr);
            EXPECT_TRUE(menu->isVisible()) << "the menu did not open";
            EXPECT_NE(menu->activeAction(), nullptr) << "no item highlighted for the arrow keys";
            if (menu->isVisible())
                QTest::keyClick(menu, Qt::Key_Escape);
            plat::run_until_idle();
            EXPECT_FALSE(menu->isVisible());
        }
        keys(edit, " thanks");
        EXPECT_EQ(text_of(edit), "dear ann thanks") << "no letter of the menus reached the text";
        plat::scripted_message_boxes().push_answer(plat::ID_NO);  // not saved
    });
}

TEST_F(ProgramEditorTest, DocumentStatisticsInTheEditorCountsItsTextUnderItsFileName)
{
    // The editor: a text saved as readonly.txt, the window titled "Quillex - readonly.txt".
    installation_.dir().write("data/Settings/Stats.ini",
                              "[Config Section]\r\nConfig name=base\r\n[base]\r\nLineLength=65\r\n");
    const std::string saved = installation_.dir().file("readonly.txt");
    in_full_screen([&](qx::TQXMainForm& form, QMenuBar& menus, QTextEdit& text) {
        QMenuBar* bar = &menus;
        QTextEdit* edit = &text;
        keys(*edit, "The patient was seen today");
        plat::scripted_common_dialogs().push_path(saved);
        choose(*bar, "FileItem", "FileSaveAsItem");
        ASSERT_EQ(plat::widget_of(form.Handle())->windowTitle().toStdString(), "Quillex - readonly.txt");
        for (const char* item : {"ToolsDocumentStatisticItem", "ToolsClipboardStatisticsItem"}) {
            edit->setFocus();
            choose(*bar, "EditItem", "EditSelectAllItem");
            choose(*bar, "EditItem", "EditCopyItem");
            bool counted = false;
            bool seen = false;
            std::string name;
            // The count comes after the copy the command queues: the window is looked for until it is there.
            QTimer watch;
            QObject::connect(&watch, &QTimer::timeout, [&] {
                QWidget* modal = QApplication::activeModalWidget();
                if (!modal)
                    return;
                seen = true;
                watch.stop();
                counted = modal->windowTitle() == QStringLiteral("Statistics");
                if (auto* window = dynamic_cast<qx::TCount_Form*>(modal))
                    name = window->document_name->text().toStdString();
                modal->close();
            });
            watch.start(20);
            choose(*bar, "ToolsItem", item);
            for (int i = 0; i < 100 && !seen; ++i) {
                QTest::qWait(20);
                plat::run_until_idle();
            }
            watch.stop();
            EXPECT_TRUE(counted) << item << ": " << testing::PrintToString(boxes().size());
            EXPECT_EQ(name, "readonly.txt") << item;
        }
    });
}

// What the system clipboard holds, every format with its bytes.
std::map<std::string, std::string> system_clipboard()
{
    std::map<std::string, std::string> formats;
    if (const QMimeData* mime = QGuiApplication::clipboard()->mimeData())
        for (const QString& type : mime->formats())
            formats[type.toStdString()] = mime->data(type).toStdString();
    return formats;
}

// Tools > Document Statistics borrows the clipboard for the client's document: closing or cancelling the count
// gives back what the person had there, every format of it (nothing when there was nothing), unless the person
// copied something new while the count was open. Clipboard Statistics counts the person's own copy and leaves it
// where it was.
TEST_F(ProgramEditorTest, CountingADocumentLeavesThePersonsClipboardAsItWas)
{
    installation_.dir().write("data/Settings/Stats.ini",
                              "[Config Section]\r\nConfig name=base\r\n[base]\r\nLineLength=65\r\n");
    plat::install_qt_clipboard();
    in_full_screen([&](qx::TQXMainForm&, QMenuBar& bar, QTextEdit& edit) {
        qx::preferences().prompt_log = false;
        keys(edit, "The patient was seen today");
        plat::scripted_common_dialogs().push_path(installation_.dir().file("visit.txt"));
        choose(bar, "FileItem", "FileSaveAsItem");
        const struct {
            const char* item;
            bool close;  // else Cancel
            const char* text;  // null: an empty clipboard
            const char* html;
            const char* meanwhile;  // copied by the person while the count is open
        } cases[] = {
            {"ToolsDocumentStatisticItem", true, "blood pressure 120/80", "<b>blood</b> pressure 120/80", nullptr},
            {"ToolsDocumentStatisticItem", false, "the person's own note", nullptr, nullptr},
            {"ToolsDocumentStatisticItem", true, nullptr, nullptr, nullptr},
            {"ToolsDocumentStatisticItem", true, "an older copy", nullptr, "copied from the report"},
            {"ToolsClipboardStatisticsItem", true, "copied to be counted", "<i>copied</i> to be counted", nullptr},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.item) + (c.close ? " Close " : " Cancel ") + (c.text ? c.text : "empty"));
            if (c.text) {
                auto* mime = new QMimeData;
                mime->setText(QString::fromUtf8(c.text));
                if (c.html)
                    mime->setHtml(QString::fromUtf8(c.html));
                mime->setData(QStringLiteral("application/x-person-own"), QByteArray("\x01\x02kept", 6));
                QGuiApplication::clipboard()->setMimeData(mime);
            }
            else {
                QGuiApplication::clipboard()->clear();
            }
            std::map<std::string, std::string> before = system_clipboard();
            edit.setFocus();
            bool counted = false;
            QTimer watch;
            QObject::connect(&watch, &QTimer::timeout, [&] {
                auto* window = dynamic_cast<qx::TCount_Form*>(QApplication::activeModalWidget());
                if (!window)
                    return;
                watch.stop();
                counted = true;
                if (c.meanwhile) {
                    QGuiApplication::clipboard()->setText(QString::fromUtf8(c.meanwhile));
                    before = system_clipboard();
                }
                (c.close ? window->close_button : window->cancel_button)->click();
            });
            watch.start(20);
            choose(bar, "ToolsItem", c.item);
            for (int i = 0; i < 100 && !counted; ++i) {
                QTest::qWait(20);
                plat::run_until_idle();
            }
            watch.stop();
            EXPECT_TRUE(counted);
            EXPECT_EQ(system_clipboard(), before);
        }
    });
    plat::set_clipboard_backend(nullptr);
}

TEST_F(ProgramEditorTest, TheEditMenuCutsUndoesStylesAndChangesTheFontOfTheSelection)
{
    in_full_screen([&](qx::TQXMainForm&, QMenuBar& menus, QTextEdit& text) {
        QMenuBar* bar = &menus;
        QTextEdit* edit = &text;
        keys(*edit, "we say bt;");
        ASSERT_EQ(text_of(*edit), "we say Bold text");
        qx::EditorControl& control = qx::Editor_Rich_Edit()->Control();

        // Cut takes the selection away to the clipboard, Paste puts it at the caret, Undo takes back one
        // step at a time.
        control.set_selection(3, 7);
        choose(*bar, "EditItem", "EditCutItem");
        EXPECT_EQ(text_of(*edit), "we Bold text");
        control.set_selection(12, 12);
        choose(*bar, "EditItem", "EditPasteItem");
        EXPECT_EQ(text_of(*edit), "we Bold textsay ");
        choose(*bar, "EditItem", "EditUndoItem");
        EXPECT_EQ(text_of(*edit), "we Bold text");
        choose(*bar, "EditItem", "EditUndoItem");
        EXPECT_EQ(text_of(*edit), "we say Bold text");

        // The check marks show the selection's styles as the menu drops down; each item turns its style on
        // and off for the selection only.
        control.set_selection(7, 11);
        EXPECT_TRUE(checked(*bar, "EditItem", "EditBoldItem")) << "the formatted expansion is bold";
        EXPECT_FALSE(checked(*bar, "EditItem", "EditItalicItem"));
        const struct {
            const char* item;
            bool (*on)(const QTextCharFormat&);
        } styles[] = {
            {"EditBoldItem", [](const QTextCharFormat& f) { return f.fontWeight() > QFont::Medium; }},
            {"EditItalicItem", [](const QTextCharFormat& f) { return f.fontItalic(); }},
            {"EditUnderLineItem", [](const QTextCharFormat& f) { return f.fontUnderline(); }},
        };
        for (const auto& style : styles) {
            control.set_selection(12, 16);
            EXPECT_FALSE(checked(*bar, "EditItem", style.item)) << style.item;
            choose(*bar, "EditItem", style.item);
            EXPECT_TRUE(checked(*bar, "EditItem", style.item)) << style.item;
            EXPECT_TRUE(style.on(format_at(*edit, 14))) << style.item;
            EXPECT_FALSE(style.on(format_at(*edit, 2))) << style.item << ": outside the selection";
            choose(*bar, "EditItem", style.item);
            EXPECT_FALSE(checked(*bar, "EditItem", style.item)) << style.item;
            EXPECT_FALSE(style.on(format_at(*edit, 14))) << style.item;
        }

        // Change Font with a selection: the chosen face for the selection only, the default font left alone.
        plat::LogFont chosen{};
        chosen.set_face("Courier New");
        chosen.height = -16;
        control.set_selection(0, 2);
        plat::scripted_common_dialogs().push_font(chosen);
        choose(*bar, "EditItem", "EditChangeFontItem");
        EXPECT_EQ(format_at(*edit, 1).fontFamilies().toStringList().value(0).toStdString(), "Courier New");
        EXPECT_NE(format_at(*edit, 5).fontFamilies().toStringList().value(0).toStdString(), "Courier New");
        EXPECT_NE(qx::Editor_Rich_Edit()->font.face(), "Courier New");

        plat::scripted_message_boxes().push_answer(plat::ID_NO);
    });
}

// The Edit menu's Copy and Paste meet other programs through the system clipboard: a text holding what
// Windows-1252 cannot (read from a UTF-8 file, or copied elsewhere) goes both ways whole, and rich text still
// comes in formatted.
TEST_F(ProgramEditorTest, CopyAndPasteKeepTheSystemsTextBothWays)
{
    const std::string opened =
        installation_.dir().write("notes.txt", "Gr\xC3\xBC\xC3\x9F" "e \xCE\xA9 \xE2\x86\x92 ok\n");
    plat::install_qt_clipboard();
    in_full_screen([&](qx::TQXMainForm&, QMenuBar& bar, QTextEdit& edit) {
        qx::Cmd_File_Open_Named(opened);
        plat::run_until_idle();
        ASSERT_EQ(text_of(edit), "Gr\xC3\xBC\xC3\x9F" "e \xCE\xA9 \xE2\x86\x92 ok\n");
        qx::EditorControl& control = qx::Editor_Rich_Edit()->Control();
        control.set_selection(0, 9);
        choose(bar, "EditItem", "EditCopyItem");
        EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "Gr\xC3\xBC\xC3\x9F" "e \xCE\xA9 \xE2\x86\x92");

        struct Case {
            const char* name;
            const char* plain;
            const char* rtf;  // null: another program's plain text only
            const char* pasted;
            bool bold;
        };
        const Case cases[] = {
            {"plain text", "\xC3\xA4\xCE\xA9x", nullptr, "\xC3\xA4\xCE\xA9x", false},
            {"rich text beside a text it cannot hold", "\xCE\xA9 \xC3\xA4", "{\\rtf1\\ansi {\\b ? \\'e4}}",
             "\xCE\xA9 \xC3\xA4", false},
            {"rich text", "Gr\xC3\xBC\xC3\x9F" "e", "{\\rtf1\\ansi {\\b Gr\\'fc\\'dfe}}", "Gr\xC3\xBC\xC3\x9F" "e",
             true},
            {"rich text that carries Unicode", "\xCE\xA9 \xC3\xA4", "{\\rtf1\\ansi\\uc1 {\\b \\u937? \\'e4}}",
             "\xCE\xA9 \xC3\xA4", true},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            auto* mime = new QMimeData;
            mime->setText(QString::fromUtf8(c.plain));
            if (c.rtf)
                mime->setData(QStringLiteral("text/rtf"), QByteArray(c.rtf));
            QGuiApplication::clipboard()->setMimeData(mime);
            control.set_selection(0, control.character_count());
            choose(bar, "EditItem", "EditPasteItem");
            EXPECT_EQ(text_of(edit), c.pasted);
            EXPECT_EQ(format_at(edit, 1).fontWeight() > QFont::Medium, c.bold);
        }
        plat::scripted_message_boxes().push_answer(plat::ID_NO);
    });
    plat::set_clipboard_backend(nullptr);
}

}  // namespace
