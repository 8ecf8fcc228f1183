// The editor's files, font and printing in the running program: each kind of text saved back as it was read,
// nothing written for an unchanged text, and a file that cannot be taken or written named in a box with the
// text left as it was.
#include "windows/program/program_run_fixture.h"

#include "core/history_lists.h"
#include "core/preferences.h"
#include "platform/dialogs/common_dialogs.h"
#include "platform/files/files.h"
#include "platform/clipboard/clipboard.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/qt/common_dialogs_qt.h"
#include "platform/qt/message_box_qt.h"
#include "platform/settings/profile.h"
#include "platform/window/qt/widget_window.h"
#include "support/command_output.h"
#include "windows/editor/editor.h"
#include "windows/layouts/layouts.h"
#include "windows/program/menu_commands.h"
#include "windows/editor/qt/editor_widget.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrinter>
#include <QScreen>
#include <QTimer>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class EditorFilesTest : public ProgramRunTest {
protected:
    void SetUp() override
    {
        ProgramRunTest::SetUp();
        plat::scripted_common_dialogs().reset();
    }

    void TearDown() override
    {
        plat::scripted_common_dialogs().reset();
        ProgramRunTest::TearDown();
    }

    std::string caption(qx::TQXMainForm& form) const
    {
        return plat::widget_of(form.Handle())->windowTitle().toStdString();
    }

    static std::string text() { return qx::Editor_Text_Edit()->toPlainText().toStdString(); }

    // A change as a person makes it: a character typed at the start.
    static void change()
    {
        QTextEdit* edit = qx::Editor_Text_Edit();
        edit->moveCursor(QTextCursor::Start);
        QTest::keyClicks(edit, "x");
        plat::run_until_idle();
    }
};

TEST_F(EditorFilesTest, EachTextIsSavedAsItWasReadAndAnUnchangedOneWritesNothing)
{
    const struct {
        const char* name;
        const char* bytes;
        const char* shown;
        bool rtf_after;
    } cases[] = {
        {"letter.txt", "one\r\ntwo", "one\ntwo", false},
        {"note.rtf", "{\\rtf1\\ansi {\\b one} two\\par}", "one two", true},
        {"old.doc", "{\\rtf\\ansi one}", "one", true},
        {"plain.rtf", "one", "one", false},  // the name does not make a text RTF; its first bytes do
    };
    const int code = run_program({}, [&](qx::TQXMainForm& form) {
        qx::Set_Full_Screen();
        plat::run_until_idle();
        for (const auto& c : cases) {
            const std::string path = installation_.dir().write(c.name, c.bytes);
            ASSERT_EQ(qx::Cmd_File_Open_Named(path), -1);
            EXPECT_EQ(text().substr(0, std::string(c.shown).size()), c.shown) << c.name;
            EXPECT_EQ(caption(form), std::string("Quillex - ") + c.name);
            EXPECT_EQ(qx::Read_File_History().front(), path);

            // Unchanged: Save writes nothing, even when the file changed meanwhile.
            installation_.dir().write(c.name, "changed elsewhere");
            qx::Cmd_File_Save();
            EXPECT_EQ(qxtest::read_file(path), "changed elsewhere") << c.name;

            change();
            ASSERT_TRUE(qx::Editor_Modified());
            qx::Cmd_File_Save();
            const std::string saved = qxtest::read_file(path);
            EXPECT_EQ(saved.rfind("{\\rtf", 0) == 0, c.rtf_after) << c.name << ": " << saved;
            if (!c.rtf_after) {
                EXPECT_EQ(saved, std::string("x") + c.bytes) << "plain text keeps its line ends";
            }
            EXPECT_FALSE(qx::Editor_Modified());
        }
        EXPECT_TRUE(boxes().empty());
        EXPECT_TRUE(form.Close());
    });
    EXPECT_EQ(code, 0);
}

// A plain text is read in its own encoding and saved back in it with its own line ends: UTF-8 (with or without a
// byte-order mark) as UTF-8, anything else as Windows-1252; a new text is saved as the system's, UTF-8 with LF.
TEST_F(EditorFilesTest, ATextFileKeepsItsEncodingAndLineEnds)
{
    const struct {
        const char* name;
        const char* bytes;
        const char* shown;  // UTF-8
    } cases[] = {
        {"utf8.txt", "Gr\xC3\xBC\xC3\x9F" "e\nzwei \xE2\x82\xAC 5\n", "Gr\xC3\xBC\xC3\x9F" "e\nzwei \xE2\x82\xAC 5\n"},
        {"mark.txt", "\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F" "e\r\nzwei", "Gr\xC3\xBC\xC3\x9F" "e\nzwei"},
        {"ansi.txt", "Gr\xFC\xDF" "e\r\nzwei \x80 5", "Gr\xC3\xBC\xC3\x9F" "e\nzwei \xE2\x82\xAC 5"},
        {"mac.txt", "Gr\xC3\xBC\xC3\x9F" "e\rzwei", "Gr\xC3\xBC\xC3\x9F" "e\nzwei"},
    };
    const int code = run_program({}, [&](qx::TQXMainForm& form) {
        qx::Set_Full_Screen();
        plat::run_until_idle();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            const std::string path = installation_.dir().write(c.name, c.bytes);
            ASSERT_EQ(qx::Cmd_File_Open_Named(path), -1);
            EXPECT_EQ(text(), c.shown);
            change();
            qx::Cmd_File_Save();
            EXPECT_EQ(qxtest::read_file(path), std::string(c.bytes).insert(c.name == std::string("mark.txt") ? 3 : 0, "x"));
        }

        // Typed into a new text and saved as a text file.
        qx::Editor_New();
        QTextEdit* edit = qx::Editor_Text_Edit();
        // Letters beyond ASCII as a German keyboard types them (no capital made for the person).
        qx::preferences().auto_capitals = qx::preferences().page_auto_capitals = false;
        QTest::keyClicks(edit, "gr");
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_Udiaeresis, QString::fromUtf8("\xC3\xBC"), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_ssharp, QString::fromUtf8("\xC3\x9F"), Qt::NoModifier);
        QTest::keyClicks(edit, "e");
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClicks(edit, "zwei");
        plat::run_until_idle();
        const std::string typed = installation_.dir().file("typed.txt");
        plat::scripted_common_dialogs().push_path(typed);
        EXPECT_TRUE(qx::Editor_Save_As());
        EXPECT_EQ(qxtest::read_file(typed), "gr\xC3\xBC\xC3\x9F" "e\nzwei");
        EXPECT_TRUE(boxes().empty());
        EXPECT_TRUE(form.Close());
    });
    EXPECT_EQ(code, 0);
}

// What the person wrote is what a save writes, in the type chosen: characters beyond Windows-1252 (Greek, arrows,
// Japanese) are kept by every road a save takes (Save As of each type, a name with and without its extension, Save
// of an opened file, the question before a new text, the question as the program ends) and given back by reopening.
TEST_F(EditorFilesTest, EverySaveKeepsWhatWasWrittenInTheTypeChosen)
{
    const std::string written = "Dose \xCE\xA9 \xE2\x86\x92 \xE6\x97\xA5\xE6\x9C\xAC ok";
    // Written as a person writes them: pasted from another program.
    const auto write = [&](const std::string& text) {
        plat::set_clipboard_snapshot({{plat::CF_UNICODETEXT, text}});
        qx::Editor_Paste();
        plat::run_until_idle();
    };
    const auto saved_as = [&](const std::string& path, bool rtf) {
        const std::string bytes = qxtest::read_file(path);
        EXPECT_EQ(bytes.rfind("{\\rtf", 0) == 0, rtf) << path << ": " << bytes;
    };
    const struct {
        const char* typed;  // the name typed into the dialog
        int type;           // the type chosen: 1 "Rich Text Format", 2 "Text Only", 3 "All Files"
        const char* file;   // the file written
        bool rtf;
    } cases[] = {
        {"rich", 1, "rich.rtf", true},
        {"plain", 2, "plain.txt", false},
        {"any", 3, "any.rtf", true},
        {"named.txt", 1, "named.txt", false},  // a name's own extension decides
        {"named.RTF", 2, "named.RTF", true},
    };
    const std::string closing = installation_.dir().file("closing");
    const int code = run_program({}, [&](qx::TQXMainForm& form) {
        qx::Set_Full_Screen();
        plat::run_until_idle();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.typed);
            qx::Cmd_File_New();
            write(written);
            plat::DialogAnswer chosen;
            chosen.ok = true;
            chosen.path = installation_.dir().file(c.typed);
            chosen.filter_index = c.type;
            plat::scripted_common_dialogs().push_answer(chosen);
            qx::Cmd_File_Save_As();
            const std::string path = installation_.dir().file(c.file);
            EXPECT_TRUE(plat::file_exists(path));
            if (!plat::file_exists(path))
                continue;
            saved_as(path, c.rtf);
            EXPECT_EQ(caption(form), std::string("Quillex - ") + c.file);
            qx::Cmd_File_Open_Named(path);
            EXPECT_EQ(text(), written);

            // Save of the opened file, after more was written (at the caret, which reopening put at the start).
            write("\xE2\x86\x92 ");
            qx::Cmd_File_Save();
            saved_as(path, c.rtf);
            qx::Cmd_File_Open_Named(path);
            EXPECT_EQ(text(), "\xE2\x86\x92 " + written);
        }

        // A Windows-1252 text file given what that code page lacks keeps it: it is saved as UTF-8 from then on.
        const std::string ansi = installation_.dir().write("ansi.txt", "Gr\xFC\xDF" "e\r\n");
        qx::Cmd_File_Open_Named(ansi);
        write(written);
        qx::Cmd_File_Save();
        EXPECT_EQ(qxtest::read_file(ansi), written + "Gr\xC3\xBC\xC3\x9F" "e\r\n");

        // The question before a new text: Yes saves an untitled text through the dialog.
        qx::Cmd_File_New();
        write(written);
        plat::scripted_message_boxes().push_answer(plat::ID_YES);
        plat::DialogAnswer before_new;
        before_new.ok = true;
        before_new.path = installation_.dir().file("before new");
        before_new.filter_index = 1;
        plat::scripted_common_dialogs().push_answer(before_new);
        qx::Cmd_File_New();
        qx::Cmd_File_Open_Named(installation_.dir().file("before new.rtf"));
        EXPECT_EQ(text(), written);

        // The question as the program ends.
        qx::Cmd_File_New();
        write(written);
        qx::preferences().save_expansion = true;
        plat::scripted_message_boxes().push_answer(plat::ID_YES);
        plat::DialogAnswer at_end;
        at_end.ok = true;
        at_end.path = closing;
        at_end.filter_index = 1;
        plat::scripted_common_dialogs().push_answer(at_end);
        EXPECT_TRUE(form.Close());
    });
    EXPECT_EQ(code, 0);
    const std::string rtf = qxtest::read_file(closing + ".rtf");
    ASSERT_EQ(rtf.rfind("{\\rtf", 0), 0u) << rtf;
    EXPECT_EQ(plat::plain_text_of(plat::read_rtf(rtf, plat::RichEncoding::utf8)), written);
}

// File > Open shows first the kind of file last chosen there (one who opens text files keeps seeing them), and
// Save As the kind of the text being saved; both dialogs stand whole on the screen.
TEST_F(EditorFilesTest, TheFileDialogsShowTheKindLastChosenAndFitTheScreen)
{
    const std::string notes = installation_.dir().write("notes.txt", "one");
    // The program's desktop is the screen Qt shows it on (QT_QPA_PLATFORM=offscreen:configfile=... sets its size).
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    plat::set_screen({screen.left(), screen.top(), screen.right() + 1, screen.bottom() + 1},
                     {screen.left(), screen.top(), screen.right() + 1, screen.bottom() + 1});
    const int code = run_program({}, [&](qx::TQXMainForm& form) {
        qx::Set_Full_Screen();
        plat::run_until_idle();
        const auto& calls = plat::scripted_common_dialogs().calls();
        plat::DialogAnswer text_only;
        text_only.ok = true;
        text_only.path = notes;
        text_only.filter_index = 2;
        plat::scripted_common_dialogs().push_answer(text_only);
        qx::Cmd_File_Open();
        EXPECT_EQ(text(), "one");
        plat::scripted_common_dialogs().push_cancel();
        qx::Cmd_File_Open();
        plat::scripted_common_dialogs().push_cancel();
        qx::Cmd_File_Save_As();
        ASSERT_EQ(calls.size(), 3u);
        EXPECT_EQ(calls[0].file.filter_index, 1) << "Rich Text Format the first time";
        EXPECT_EQ(calls[1].file.filter_index, 2) << "Text Only as last chosen";
        EXPECT_EQ(calls[1].file.filters.at(1).caption, "Text Only(*.txt)");
        EXPECT_EQ(calls[2].file.filter_index, 2) << "the text file is saved as one";

        // The dialogs as a person sees them, over a main window at the screen's right edge (as the strip docked
        // beside a client there).
        plat::install_qt_common_dialogs();
        QWidget* main = plat::widget_of(form.Handle())->window();
        main->setGeometry(screen.right() - 400, screen.top() + 100, 400, 300);
        for (const bool save : {false, true}) {
            bool seen = false;
            QTimer::singleShot(200, [&] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                if (!dialog)
                    return;
                seen = true;
                QApplication::processEvents();
                const QRect room = dialog->screen()->availableGeometry();
                EXPECT_TRUE(room.contains(dialog->frameGeometry())) << save;
                for (QWidget* part : dialog->findChildren<QWidget*>()) {
                    if (!part->isVisible())
                        continue;
                    const QRect r(part->mapTo(dialog, QPoint(0, 0)), part->size());
                    EXPECT_TRUE(dialog->rect().contains(r)) << part->objectName().toStdString();
                }
                const auto* kinds = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
                EXPECT_TRUE(kinds && kinds->currentText().startsWith(QStringLiteral("Text Only")));
                if (const char* folder = std::getenv("QX_SCREENSHOT_DIR"))
                    dialog->grab().save(QString::fromLocal8Bit(folder) + (save ? "/editor_save_as.png" : "/editor_open.png"));
                dialog->reject();
            });
            if (save)
                qx::Cmd_File_Save_As();
            else
                qx::Cmd_File_Open();
            EXPECT_TRUE(seen);
        }
        plat::set_common_dialog_backend(nullptr);
        EXPECT_TRUE(form.Close());
    });
    EXPECT_EQ(code, 0);
}

// A file that is not text (a picture chosen by mistake) is named in a box before anything happens: No, the
// default, leaves the editor as it was; Yes opens it all the same.
TEST_F(EditorFilesTest, AFileThatIsNotTextIsNamedAndOpenedOnlyWhenThePersonSaysSo)
{
    const std::string picture =
        installation_.dir().write("scan.txt", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16));
    const std::string notes = installation_.dir().write("notes.txt", "one");
    const int code = run_program({}, [&](qx::TQXMainForm& form) {
        qx::Set_Full_Screen();
        plat::run_until_idle();
        qx::Cmd_File_Open_Named(notes);
        for (const int answer : {plat::ID_NO, plat::ID_YES}) {
            plat::scripted_message_boxes().push_answer(answer);
            qx::Cmd_File_Open_Named(picture);
            if (boxes().empty()) {
                ADD_FAILURE() << "opened without a word";
                break;
            }
            const auto& box = boxes().back();
            if (const char* folder = std::getenv("QX_SCREENSHOT_DIR")) {
                std::unique_ptr<QMessageBox> shown(plat::make_message_box(box));
                shown->show();
                shown->grab().save(QString::fromLocal8Bit(folder) + "/editor_not_text.png");
            }
            EXPECT_EQ(box.caption, "Not a Text File");
            EXPECT_NE(box.text.find("not text"), std::string::npos) << box.text;
            EXPECT_NE(box.text.find(picture), std::string::npos) << box.text;
            EXPECT_EQ(box.flags & plat::MB_DEFMASK, plat::MB_DEFBUTTON2) << "No is the default";
            if (answer == plat::ID_NO) {
                EXPECT_EQ(text(), "one");
                EXPECT_EQ(caption(form), "Quillex - notes.txt");
                EXPECT_EQ(qx::Read_File_History().size(), 1u);
            }
            else {
                EXPECT_EQ(caption(form), "Quillex - scan.txt");
                EXPECT_FALSE(qx::Editor_Modified());
            }
        }
        EXPECT_TRUE(form.Close());
    });
    EXPECT_EQ(code, 0);
}

TEST_F(EditorFilesTest, AFileThatCannotBeTakenOrWrittenIsNamedAndTheTextStays)
{
    const std::string big = installation_.dir().write("big.txt", std::string(1000001, 'a'));
    const int code = run_program({}, [&](qx::TQXMainForm& form) {
        qx::Set_Full_Screen();
        plat::run_until_idle();
        change();
        const std::string before = text();

        // Longer than the editor holds: refused whole, nothing of the text or its title changes.
        EXPECT_FALSE(qx::Editor_Load(big));
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes()[0].caption, "File Too Large");
        EXPECT_NE(boxes()[0].text.find(big), std::string::npos);
        EXPECT_EQ(text(), before);
        EXPECT_TRUE(qx::Editor_Modified());
        EXPECT_EQ(caption(form), "Quillex - Untitled");
        EXPECT_TRUE(qx::Read_File_History().empty());

        // A file that is not there (gone since the history listed it): named in a box, shown as Windows-1252.
        EXPECT_FALSE(qx::Editor_Load(installation_.dir().file("gone \xC3\xBC.txt")));
        ASSERT_EQ(boxes().size(), 2u);
        EXPECT_EQ(boxes()[1].caption, "Opening File Fails");
        EXPECT_NE(boxes()[1].text.find("gone \xFC.txt"), std::string::npos) << boxes()[1].text;
        EXPECT_EQ(text(), before);

        // A save where no file can be made: named in a box, the text still modified and untitled.
        plat::scripted_common_dialogs().push_path(installation_.dir().file("no such folder/x.txt"));
        EXPECT_FALSE(qx::Editor_Save_As());
        ASSERT_EQ(boxes().size(), 3u);
        EXPECT_EQ(boxes()[2].caption, "Saving File Fails");
        EXPECT_TRUE(qx::Editor_Modified());
        EXPECT_EQ(caption(form), "Quillex - Untitled");
        EXPECT_TRUE(qx::Read_File_History().empty());

        // So the close query's Yes does not close: the text would be lost.
        qx::preferences().save_expansion = true;
        plat::scripted_message_boxes().push_answer(plat::ID_YES);
        plat::scripted_common_dialogs().push_path(installation_.dir().file("no such folder/x.txt"));
        EXPECT_FALSE(form.Close());

        qx::preferences().save_expansion = false;
        EXPECT_TRUE(form.Close());
    });
    EXPECT_EQ(code, 0);
}

TEST_F(EditorFilesTest, AFileThatCannotBeReadIsNamedAndTheTextStays)
{
    const std::string locked = installation_.dir().write("locked.rtf", "{\\rtf1 kept out}");
    const int code = run_program({}, [&](qx::TQXMainForm& form) {
        qx::Set_Full_Screen();
        plat::run_until_idle();
        change();
        const std::string before = text();
        // The file is there but cannot be opened: the program has used up the files it may have open, a limit
        // that holds for the superuser too, whom no permission keeps from reading.
        struct rlimit limit {};
        ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
        const int lowest_free = open("/dev/null", O_RDONLY);
        ASSERT_GE(lowest_free, 0);
        close(lowest_free);
        const struct rlimit used_up = {static_cast<rlim_t>(lowest_free), limit.rlim_max};
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &used_up), 0);
        const bool loaded = qx::Editor_Load(locked);
        setrlimit(RLIMIT_NOFILE, &limit);
        EXPECT_FALSE(loaded);
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes()[0].caption, "Opening File Fails");
        EXPECT_NE(boxes()[0].text.find(locked), std::string::npos);
        EXPECT_EQ(text(), before);
        EXPECT_TRUE(qx::Editor_Modified());
        EXPECT_EQ(caption(form), "Quillex - Untitled");
        EXPECT_TRUE(qx::Read_File_History().empty());
        qx::preferences().save_expansion = false;
        EXPECT_TRUE(form.Close());
    });
    EXPECT_EQ(code, 0);
}

TEST_F(EditorFilesTest, AFontChosenWithoutASelectionBecomesTheDefaultAndIsKept)
{
    const int code = run_program({}, [&](qx::TQXMainForm& form) {
        qx::Set_Full_Screen();
        plat::run_until_idle();
        const std::string ini = qx::installation().Main_Ini;
        QTextEdit* edit = qx::Editor_Text_Edit();
        QTest::keyClicks(edit, "one two");
        plat::run_until_idle();

        // With a selection only the selection changes.
        plat::LogFont chosen{};
        chosen.set_face("Courier New");
        chosen.height = -16;
        chosen.weight = plat::FW_BOLD;
        chosen.italic = 1;
        qx::Editor_Rich_Edit()->Control().set_selection(0, 3);
        plat::scripted_common_dialogs().push_font(chosen);
        qx::Editor_Change_Font();
        EXPECT_EQ(plat::get_profile_string(ini, "RTF Editor", "QX Editor Font Name", "###"), "###");
        QTextCursor c(edit->document());
        c.setPosition(2);
        EXPECT_TRUE(c.charFormat().fontItalic());
        c.setPosition(6);
        EXPECT_FALSE(c.charFormat().fontItalic());

        // Without one the font is the editor's default from now on, kept in [RTF Editor].
        qx::Editor_Rich_Edit()->Control().set_selection(7, 7);
        chosen.weight = 600;
        plat::scripted_common_dialogs().push_font(chosen);
        qx::Editor_Change_Font();
        const struct {
            const char* key;
            const char* value;
        } keys[] = {{"QX Editor Font Name", "Courier New"}, {"QX Editor Font Height", "-16"},
                    {"QX Editor Font Weight", "700"},      {"QX Editor Font Italic", "1"},
                    {"QX Editor Font Underline", "0"},     {"QX Editor Font StrikeOut", "0"}};
        for (const auto& k : keys)
            EXPECT_EQ(plat::get_profile_string(ini, "RTF Editor", k.key, "###"), k.value) << k.key;
        qx::Editor_New();
        EXPECT_EQ(qx::Editor_Rich_Edit()->Control().selection_font().face(), "Courier New");
        EXPECT_TRUE(qx::Editor_Rich_Edit()->Control().selection_font().italic);

        // A value that is not a whole number reads as 0.
        plat::write_profile_string(ini, "RTF Editor", "QX Editor Font Height", "12pt");
        EXPECT_EQ(qx::Read_Editor_Value("QX Editor Font Height"), 0);
        EXPECT_TRUE(form.Close());
    });
    EXPECT_EQ(code, 0);
}

TEST_F(EditorFilesTest, PrintingTitlesTheDocumentWithTheFileName)
{
    const std::string letter = installation_.dir().write("letter.txt", "Dear Dr. Brown\r\nThank you.");
    const std::string pdf = installation_.dir().file("printed.pdf");
    const int code = run_program({}, [&](qx::TQXMainForm& form) {
        qx::Set_Full_Screen();
        plat::run_until_idle();
        QPrinter& printer = plat::application_printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        ASSERT_TRUE(qx::Editor_Load(letter));
        plat::scripted_common_dialogs().push_ok();
        qx::Cmd_File_Print();
        EXPECT_TRUE(form.Close());
    });
    EXPECT_EQ(code, 0);
    const std::string info = qxtest::command_output("pdfinfo '" + pdf + "'");
    EXPECT_NE(info.find(letter), std::string::npos) << info;
    const std::string printed = qxtest::command_output("pdftotext '" + pdf + "' -");
    EXPECT_NE(printed.find("Dear Dr. Brown"), std::string::npos) << printed;
}

TEST_F(EditorFilesTest, ANameWithAControlCharacterOrABadByteKeepsTheTitleOnOneLineAndTheHistoryWhole)
{
    const struct {
        const char* name;
        const char* title;
    } cases[] = {
        {"tab\there.txt", "Quillex - tab here.txt"},
        {"nl\nhere.txt", "Quillex - nl here.txt"},
        {"cr\rhere.txt", "Quillex - cr here.txt"},
        {"bad\xff.txt", "Quillex - bad\xEF\xBF\xBD.txt"},
        {"\xE6\x97\xA5 \xCE\xA9.txt", "Quillex - \xE6\x97\xA5 \xCE\xA9.txt"},
    };
    const int code = run_program({}, [&](qx::TQXMainForm& form) {
        qx::Set_Full_Screen();
        plat::run_until_idle();
        for (const auto& c : cases) {
            const std::string path = installation_.dir().write(c.name, "one");
            ASSERT_EQ(qx::Cmd_File_Open_Named(path), -1) << c.name;
            EXPECT_EQ(caption(form), c.title);
        }
        // A name the settings file cannot hold stays out of the File history; the others keep their order.
        const std::vector<std::string> history = qx::Read_File_History();
        const std::vector<std::string> expected = {installation_.dir().file(cases[4].name),
                                                   installation_.dir().file(cases[3].name),
                                                   installation_.dir().file(cases[0].name)};
        EXPECT_EQ(history, expected);
        EXPECT_TRUE(form.Close());
    });
    EXPECT_EQ(code, 0);
}

}  // namespace
