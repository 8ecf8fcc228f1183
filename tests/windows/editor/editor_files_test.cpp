// The editor's files, font and printing in the running program: each kind of text saved back as it was read,
// nothing written for an unchanged text, and a file that cannot be taken or written named in a box with the
// text left as it was.
#include "windows/program/program_run_fixture.h"

#include "core/history_lists.h"
#include "core/preferences.h"
#include "platform/dialogs/common_dialogs.h"
#include "platform/files/files.h"
#include "platform/qt/common_dialogs_qt.h"
#include "platform/settings/profile.h"
#include "platform/window/qt/widget_window.h"
#include "support/command_output.h"
#include "windows/editor/editor.h"
#include "windows/layouts/layouts.h"
#include "windows/program/menu_commands.h"
#include "windows/editor/qt/editor_widget.h"

#include <QPrinter>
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

}  // namespace
