// The entry editor's dialog on the screen: its keys, its menu bar and its look in each state.
// The glossary-store fixture comes before Qt, whose keywords clash with the pool's member names.
#include "core/glossary/glossary_fixture.h"

#include "windows/glossary/qt/entry_editor_view.h"
#include "core/glossary/glossary_line.h"
#include "core/install/environment.h"
#include "platform/clipboard/clipboard.h"
#include "windows/glossary/command_inputs.h"
#include "windows/glossary/entry_menus.h"
#include "windows/glossary/qt/entry_preview_view.h"
#include "windows/glossary/qt/unheld_characters.h"
#include "core/strings/string_table.h"
#include "platform/qt/ansi_text.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <cstdlib>

namespace {

// Each test gets a fresh g.glo holding a formatted phrase "bd" and a command phrase "cm", acquired
// as a general glossary; the destructor undoes the same steps in reverse.
class EntryEditorViewTest : public qxtest::GlossaryStoreTest {
protected:
    EntryEditorViewTest()
    {
        qx::reset_installation();
        // The backup ini path is set inside the fixture's own directory.
        qx::installation().Backup_Ini = dir.file("Backup.ini");
        qx::reset_entry_editor();
        plat::set_clipboard_snapshot({});
        path_ = write_lines("g.glo", {"[Phrases]", "bd\t" + rtf_, "cm\t{command}Dear Sir{Enter}{Wait}100{/Wait}",
                                      "[end]"});
        glossary_ = qx::Acquire_Glossary(path_, qx::kGeneralGlossary);
    }
    ~EntryEditorViewTest() override
    {
        // The view is built on the form, so it goes first; the glossary is released only after
        // both widgets are gone.
        view_.reset();
        form_.reset();
        qx::Release_Glossary(glossary_);
        qx::reset_entry_editor();
        qx::reset_installation();
    }

    // Fills the global entry request that the view reads as it is built, then makes a new form and
    // view and lets pending events run so the dialog is really shown. Because form_ is replaced
    // here before view_, a caller opening a second time resets view_ and then form_ first.
    qx::EntryEditorView& open(int mode, const qx::pairT* entry = nullptr, int add_source = 0)
    {
        // The request is cleared first so nothing from an earlier open leaks into this one.
        qx::entry_request() = {};
        qx::entry_request().mode = mode;
        qx::entry_request().glossary = glossary_;
        qx::entry_request().entry = entry;
        qx::entry_request().add_source = add_source;
        form_ = std::make_unique<qx::TMaintainGlossaryForm>();
        view_ = qx::Make_Entry_Editor_View(*form_);
        view_->show();
        QApplication::processEvents();
        return *view_;
    }

    // Screenshots go where QX_SCREENSHOT_DIR says, when it is set.
    static void screenshot(QWidget& w, const char* name)
    {
        if (const char* folder = std::getenv("QX_SCREENSHOT_DIR"))
            w.grab().save(QString(folder) + "/" + name + ".png");
    }

    // Arial, with "Doctor" in bold; as plain text it reads "Dear Doctor,".
    const std::string rtf_ = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Dear \\b Doctor\\b0 ,}";
    std::string path_;
    qx::glossaryT* glossary_ = nullptr;
    std::unique_ptr<qx::TMaintainGlossaryForm> form_;
    std::unique_ptr<qx::EntryEditorView> view_;
};

TEST_F(EntryEditorViewTest, TabProposesAShortFormAndEscCancels)
{
    qx::EntryEditorView& view = open(qx::kEntryAdd);
    EXPECT_EQ(view.windowTitle(), "Add Glossary Entry");
    view.long_edit()->setFocus();
    QTest::keyClicks(view.long_edit(), "blood pressure");
    // Tab in the long box inserts no tab: it proposes a short form from the expansion ("blood
    // pressure" gives "bp") and moves the focus to the short box.
    QTest::keyClick(view.long_edit(), Qt::Key_Tab);
    EXPECT_EQ(view.long_edit()->toPlainText(), "blood pressure");  // no tab character
    EXPECT_EQ(view.short_edit()->text(), "bp");
    EXPECT_TRUE(view.short_edit()->hasFocus());
    EXPECT_EQ(view.glossary_entry_label()->text(), "&Glossary Phrase Entry:");
    screenshot(view, "entry_editor_plain");

    // Escape hides the dialog and rejects it.
    QTest::keyClick(view.long_edit(), Qt::Key_Escape);
    EXPECT_FALSE(view.isVisible());
    EXPECT_EQ(view.result(), QDialog::Rejected);
}

TEST_F(EntryEditorViewTest, CtrlVInACommandEntryPastesPlainText)
{
    const qx::pairT entry("cm", "{command}Dear Sir{Enter}{Wait}100{/Wait}", "", 0);
    qx::EntryEditorView& view = open(qx::kEntryEdit, &entry);
    EXPECT_EQ(view.entry_type_label()->text(), "Command entry");
    // For a command entry the Format menu is disabled.
    EXPECT_FALSE(view.drop_down("formatMenuItem")->menuAction()->isEnabled());
    screenshot(view, "entry_editor_command");
    // Both plain text and rich text are on the clipboard; in a command entry only the plain
    // "Yours" may arrive.
    plat::set_clipboard_snapshot(
        {{plat::CF_TEXT, "Yours"},
         {plat::register_clipboard_format(plat::kRichTextFormatName), "{\\rtf1\\ansi \\b Bold\\b0}"}});
    view.long_edit()->setFocus();
    // Ctrl+End puts the caret after the existing expansion so the paste appends.
    QTest::keyClick(view.long_edit(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(view.long_edit(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(view.long_edit()->toPlainText(), "{command}Dear Sir{Enter}{Wait}100{/Wait}Yours");

    // Through the menu bar: Wait 1 second at the caret.
    QMenu* wait = view.menu_bar()->findChild<QMenu*>("waitMenuItem");
    ASSERT_NE(wait, nullptr);
    // Triggering the action by object name inserts the one-second wait at the caret, which the
    // paste left at the end.
    for (QAction* a : wait->actions())
        if (a->objectName() == "wait1000MenuItem")
            a->trigger();
    EXPECT_EQ(view.long_edit()->toPlainText(), "{command}Dear Sir{Enter}{Wait}100{/Wait}Yours{Wait}1000{/Wait}");
}

TEST_F(EntryEditorViewTest, AFormattedEntryShowsFormattedWithTheCommandMenuOff)
{
    const qx::pairT entry("bd", rtf_, "", 0);
    qx::EntryEditorView& view = open(qx::kEntryEdit, &entry);
    EXPECT_EQ(view.long_edit()->toPlainText(), "Dear Doctor,");
    EXPECT_EQ(view.entry_type_label()->text(), "Entry formatting will be kept");
    // The reverse of a command entry: the Command menu is off and Format is on.
    EXPECT_FALSE(view.drop_down("commandMenuItem")->menuAction()->isEnabled());
    EXPECT_TRUE(view.drop_down("formatMenuItem")->menuAction()->isEnabled());
    screenshot(view, "entry_editor_formatted");

    // OK without a change closes as cancelled.
    view.ok_button()->click();
    EXPECT_EQ(view.result(), QDialog::Rejected);
}

TEST_F(EntryEditorViewTest, DeleteShowsTheEntryReadOnlyWithoutMenus)
{
    const qx::pairT entry("cm", "{command}Dear Sir{Enter}{Wait}100{/Wait}", "", 0);
    qx::EntryEditorView& view = open(qx::kEntryDelete, &entry);
    EXPECT_EQ(view.windowTitle(), "Delete Glossary Entry");
    EXPECT_FALSE(view.menu_bar()->isVisible());
    EXPECT_TRUE(view.long_edit()->isReadOnly());
    EXPECT_FALSE(view.short_edit()->isEnabled());
    EXPECT_TRUE(view.ok_button()->hasFocus());
    // -1 is passed here where the preview passes 0; for the read-only delete box the popup offers
    // only Copy and Select All.
    auto popup = qx::Make_Edit_Popup_Menu(*view.long_edit(), -1);
    QStringList captions;
    for (QAction* a : popup->actions())
        if (!a->isSeparator())
            captions << a->text();
    EXPECT_EQ(captions, (QStringList{"&Copy", "Select &All"}));
    screenshot(view, "entry_editor_delete");
    view.ok_button()->click();
    // Accepting a delete removes the line from the file; "{command}" occurred only in the "cm"
    // entry.
    EXPECT_EQ(view.result(), QDialog::Accepted);
    EXPECT_EQ(qxtest::read_file(path_).find("{command}"), std::string::npos);
}

// The first-steps help page's example, added as it tells: the short form decides the kind, not the expansion's
// number of words; the page says what the editor does.
TEST_F(EntryEditorViewTest, TheFirstStepsPageNamesTheKindTheEditorFilesTheEntryUnder)
{
    const char* source = std::getenv("QX_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    // The test needs QX_SOURCE_DIR to find the help page, and fails rather than skips without it.
    std::string page = qxtest::read_file(std::string(source) + "/data/program/help/first-steps.html");
    // Line breaks become spaces so a sentence wrapped across lines in the HTML still matches as
    // one string.
    for (char& c : page)
        if (c == '\n')
            c = ' ';
    struct Case {
        const char* short_form;
        const char* label;
        const char* section;   // where the line lands
        const char* sentence;  // what the page says of it
    } cases[] = {
        {"pt", "&Glossary Phrase Entry:", "[Phrases]", "<i>pt</i> for <i>patient</i> is a phrase entry"},
        {"p", "&Glossary Word Entry:", "[Words]", "(<i>p</i> for <i>patient</i>) makes a word entry"},
    };
    for (const Case& c : cases) {
        EXPECT_NE(page.find(c.sentence), std::string::npos) << c.sentence;
        qx::EntryEditorView& view = open(qx::kEntryAdd);
        view.long_edit()->setFocus();
        QTest::keyClicks(view.long_edit(), "patient");
        view.short_edit()->setFocus();
        view.short_edit()->clear();
        QTest::keyClicks(view.short_edit(), c.short_form);
        EXPECT_EQ(view.glossary_entry_label()->text(), c.label);
        view.ok_button()->click();
        ASSERT_EQ(view.result(), QDialog::Accepted) << c.short_form;
        const std::string file = qxtest::read_file(path_);
        // The search includes the newline before and the tab after, so "p" never matches the "pt"
        // line written by the first case.
        const std::size_t line = file.find(std::string("\n") + c.short_form + "\t");
        ASSERT_NE(line, std::string::npos) << file;
        // rfind gives the nearest section header before the entry's line; npos would be larger
        // than `line` and fail this check.
        EXPECT_LT(file.rfind(c.section, line), line) << file;
        const char* other = std::string(c.section) == "[Words]" ? "[Phrases]" : "[Words]";
        const std::size_t other_at = file.rfind(other, line);
        // If the other header is also before the line, it must be further up than the expected
        // one, so the line sits under the expected section.
        EXPECT_TRUE(other_at == std::string::npos || other_at < file.rfind(c.section, line)) << file;
        view_.reset();  // before its form, which the next `open` replaces
        form_.reset();
    }
    // The page must not also state the opposite rule.
    EXPECT_EQ(page.find("An expansion of one word is a word entry"), std::string::npos);
}

// Keys go where the person clicked. Each step clicks a box with the mouse and types through the window system's
// road: every key to whichever widget has the focus at that moment, as a keyboard's keys arrive.
TEST_F(EntryEditorViewTest, KeysTypedAfterAClickLandInTheClickedBox)
{
    const qx::pairT entry("cm", "{command}Dear Sir{Enter}{Wait}100{/Wait}", "", 0);
    struct Case {
        const char* name;
        int mode;
        const qx::pairT* entry;
        const char* long_form;  // the expansion after the typing
    } cases[] = {
        {"add", qx::kEntryAdd, nullptr, "patient"},
        {"edit", qx::kEntryEdit, &entry, "{command}Dear Sir{Enter}{Wait}100{/Wait}patient"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qx::EntryEditorView& view = open(c.mode, c.entry);
        view.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
        // Clicks 4 pixels in from the right edge and halfway down, past the text, so the caret
        // lands after whatever the box holds.
        const auto click = [](QWidget* box) {
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 4, box->height() / 2));
        };
        const auto type = [](const QString& text) {
            // The focus widget is fetched again for every character, so a key goes where the focus
            // is at that moment, as a real keyboard's would.
            for (const QChar ch : text) {
                QWidget* focused = QApplication::focusWidget();
                ASSERT_NE(focused, nullptr);
                QTest::keyClick(focused, ch.toLatin1());
            }
        };
        // The long box takes mouse clicks on its viewport, not on the text edit itself.
        click(view.long_edit()->viewport());
        // Ctrl+End so that in edit mode "patient" is appended after the command expansion.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
        type("patient");
        click(view.short_edit());
        // Select-all makes "xy" replace whatever the short box held, proposed or from the entry.
        view.short_edit()->selectAll();
        type("xy");
        click(view.display_edit());
        type("Pt");
        click(view.short_edit());
        // The click left the caret after "xy", so two backspaces empty the box before "pt" is
        // typed.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        type("pt");
        EXPECT_EQ(view.long_edit()->toPlainText().toStdString(), c.long_form);
        EXPECT_EQ(view.short_edit()->text(), "pt");
        EXPECT_EQ(view.display_edit()->text(), "Pt");
        // Focus stays in the short box, the last one clicked.
        EXPECT_EQ(QApplication::focusWidget(), view.short_edit());
        view_.reset();
        form_.reset();
    }
}

// Text copied elsewhere with characters a glossary cannot keep (Windows-1252 has no Greek, no arrows, no
// Japanese, no emoji) shows in the boxes as copied, a note names them, and OK refuses them with the first one
// selected: nothing is saved with question marks in their place. Once they are gone OK saves.
TEST_F(EntryEditorViewTest, CharactersAGlossaryCannotKeepAreNamedAndNeverSavedAsQuestionMarks)
{
    const QString omega = QString(QChar(0x3A9)), arrow = QString(QChar(0x2192));
    // The smile lies outside the 16-bit range, so in a QString it takes two UTF-16 units.
    const QString japanese = QStringLiteral("\u65E5\u672C"), smile = QString::fromUcs4(U"\U0001F600", 1);
    // Plain text goes through the program's own conversion, Unicode text as UTF-8, as two
    // clipboard formats side by side.
    const auto system_text = [](const QString& text) {
        return plat::ClipboardContents{{plat::CF_TEXT, plat::from_qstring(text)},
                                       {plat::CF_UNICODETEXT, text.toStdString()}};
    };
    const auto press_ok = [](qx::EntryEditorView& view) {
        view.activateWindow();
        QTest::mouseClick(view.ok_button(), Qt::LeftButton);
    };
    struct Case {
        const char* name;
        QString copied;         // the system's clipboard text
        int add_source;         // 3: Alt+= pastes it on opening; 0: the person pastes it with Ctrl+V
        QString long_form;      // the long form after the paste
        QString named;          // what the note names
        QString selected;       // what OK selects
        const char* short_form;
    } cases[] = {
        {"Ctrl+V", "Ohm " + omega + " " + arrow + " " + japanese, 0, "Ohm " + omega + " " + arrow + " " + japanese,
         omega + " " + arrow + " " + japanese.left(1) + " " + japanese.mid(1), omega, "xa"},
        // The paragraph end the copy dragged along goes, not the letter before it.
        {"Alt+=", "blood " + smile + " pressure\r\n", 3, "blood " + smile + " pressure", smile, smile, "xb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Scripted boxes are cleared for each case, so exactly one refusal box is expected per
        // case.
        plat::scripted_message_boxes().reset();
        plat::set_clipboard_snapshot(system_text(c.copied));
        qx::EntryEditorView& view = open(qx::kEntryAdd, nullptr, c.add_source);
        if (c.add_source == 0) {
            view.long_edit()->setFocus();
            QTest::keyClick(view.long_edit(), Qt::Key_V, Qt::ControlModifier);
        }
        EXPECT_EQ(view.long_edit()->toPlainText().toStdString(), c.long_form.toStdString());
        EXPECT_FALSE(view.unheld_note()->isHidden());
        EXPECT_TRUE(view.unheld_note()->text().contains(c.named)) << view.unheld_note()->text().toStdString();
        view.short_edit()->setText(c.short_form);
        // setText does not emit textEdited, so it is emitted by hand for the view to react as if
        // the short form were typed.
        Q_EMIT view.short_edit()->textEdited(c.short_form);
        screenshot(view, (std::string("entry_editor_unheld_") + (c.add_source ? "alt_equal" : "ctrl_v")).c_str());

        press_ok(view);
        EXPECT_TRUE(view.isVisible()) << "refused: the dialog stays open";
        ASSERT_EQ(boxes().size(), 1u);
        // The refusal box carries the title "Glossary Viewer" and the unheld-characters string,
        // joined by a bar.
        EXPECT_EQ(boxes()[0], "Glossary Viewer|" + qx::res_string(qx::kStrUnheldCharacters));
        EXPECT_EQ(view.long_edit()->textCursor().selectedText(), c.selected);
        EXPECT_EQ(qxtest::read_file(path_).find(std::string("\n") + c.short_form + "\t"), std::string::npos)
            << "nothing saved";

        // The person types over each of them in turn, as OK selects them, and OK saves.
        while (!view.unheld_note()->isHidden()) {
            ASSERT_TRUE(qx::Select_First_Unheld_Character({view.long_edit()}));
            QTest::keyClicks(view.long_edit(), "-");
        }
        press_ok(view);
        EXPECT_EQ(view.result(), QDialog::Accepted);
        // The saved line is the short form, a tab and the long form as converted for the file,
        // which now holds only keepable characters.
        EXPECT_NE(qxtest::read_file(path_).find(std::string("\n") + c.short_form + "\t" +
                                                plat::from_qstring(view.long_edit()->toPlainText())),
                  std::string::npos);
        view_.reset();
        form_.reset();
    }
}

// The one-line boxes keep what is pasted into them too: the display form as pasted, the note naming it.
TEST_F(EntryEditorViewTest, TheDisplayFormKeepsWhatItCannotSaveUntilThePersonChangesIt)
{
    qx::EntryEditorView& view = open(qx::kEntryAdd);
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    QTest::keyClicks(view.long_edit(), "resistance value");
    // Tab proposes a short form and leaves the long box, so the display box is reached with a full
    // entry.
    QTest::keyClick(view.long_edit(), Qt::Key_Tab);
    // The paste comes from Qt's own clipboard here, not from the scripted snapshot.
    QGuiApplication::clipboard()->setText(QStringLiteral("R in \u03A9"));
    view.display_edit()->setFocus();
    QTest::keyClick(view.display_edit(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClicks(view.display_edit(), "s");
    EXPECT_EQ(view.display_edit()->text(), QStringLiteral("R in \u03A9s"));
    EXPECT_TRUE(view.unheld_note()->text().contains(QChar(0x3A9)));
    view.ok_button()->click();
    // OK refuses and selects the omega, so typing "Ohm" replaces it and the display form becomes
    // "R in Ohms".
    EXPECT_TRUE(view.isVisible());
    EXPECT_EQ(view.display_edit()->selectedText(), QString(QChar(0x3A9)));
    QTest::keyClicks(view.display_edit(), "Ohm");
    EXPECT_TRUE(view.unheld_note()->isHidden());
    view.ok_button()->click();
    EXPECT_EQ(view.result(), QDialog::Accepted);
    EXPECT_NE(qxtest::read_file(path_).find("R in Ohms"), std::string::npos);
}

TEST_F(EntryEditorViewTest, ThePreviewLooksRight)
{
    QWidget owner;
    // Owner and preview are both 407 by 300 so the screenshot has a fixed size.
    owner.resize(407, 300);
    qx::Create_Preview_Form(&owner);
    qx::Preview_Form()->resize(407, 300);
    owner.show();
    // The \xB6 in a long form becomes a paragraph break in the preview, so the command text and
    // "second line" make two blocks.
    qx::Preview_Show_Pair(qx::pairT("cm", "{command}Dear Sir{Enter}{Wait}100{/Wait}\xB6" "second line", "", 0));
    QApplication::processEvents();
    EXPECT_EQ(qx::Preview_Form()->rich_edit()->document()->blockCount(), 2);
    screenshot(owner, "entry_preview");
    qx::Free_Preview_Form();
}

}  // namespace
