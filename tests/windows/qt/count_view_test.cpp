// The counting command through the program's window services on a test installation: the name asked of an
// untitled client in the input dialog, the statistics window over the counted document with its four pages,
// the mirror combo, Log, a wrong line length, the gross-lines dialog and the log question on closing.
#include "core/install/environment.h"
#include "core/preferences.h"
#include "core/program_services.h"
#include "glossary_tools/count_config.h"
#include "glossary_tools/count_engine.h"
#include "glossary_tools/progress_meter.h"
#include "glossary_tools/qt/count_form.h"
#include "platform/clipboard/clipboard.h"
#include "platform/dialogs/message_box.h"
#include "platform/locale/local_clock.h"
#include "platform/locale/locale_formats.h"
#include "platform/qt/ansi_text.h"
#include "platform/window/clock.h"
#include "support/temp_installation.h"
#include "windows/qt/glossary_windows.h"
#include "windows/window_services.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

// Fixture that resets every global the count command touches, both before and after each test:
// installation, program and window services, preferences, count configuration and totals, meter,
// scripted message boxes, clipboard and locale formats. No test sees another's state.
class CountView : public ::testing::Test {
protected:
    void SetUp() override
    {
        qx::reset_installation();
        qx::reset_program_services();
        qx::reset_window_services();
        qx::reset_preferences();
        qx::reset_count_config();
        qx::reset_count_totals();
        qx::reset_meter();
        plat::scripted_message_boxes().reset();
        plat::set_clipboard_snapshot({});
        plat::reset_locale_formats();
        // The fixed local time here is what the log file names checked at the end of the test are
        // built from. That keeps those names predictable.
        plat::set_local_now({2009, 1, 31, 14, 5, 9});
    }
    void TearDown() override
    {
        // The count runners are cleared before the other resets so that no runner installed during
        // a test outlives it. The rest mirrors SetUp, so the next test starts from the same
        // defaults.
        qx::Set_Count_Runners(nullptr, nullptr);
        qx::reset_meter();
        qx::reset_window_services();
        qx::reset_program_services();
        qx::reset_preferences();
        qx::reset_installation();
        plat::clear_local_now();
        plat::reset_locale_formats();
        plat::scripted_message_boxes().reset();
        plat::set_clipboard_snapshot({});
    }
    void shot(QWidget* w, const char* name)
    {
        // A screenshot is saved only when QX_SCREENSHOT_DIR is set. Without it, shot does nothing
        // and the test runs unchanged.
        if (const char* folder = std::getenv("QX_SCREENSHOT_DIR"))
            w->grab().save(QString::fromLocal8Bit(folder) + "/" + name + ".png");
    }
    // Types into the input dialog that is open and presses OK.
    static qx::TDetail_Form* detail_form()
    {
        // Returns the active modal widget as a TDetail_Form. qobject_cast gives null when no modal
        // widget is up or when it is of another type, and the callers guard against that with
        // ASSERT_NE.
        return qobject_cast<qx::TDetail_Form*>(QApplication::activeModalWidget());
    }

    // Temporary installation that the test writes its ini, template and log files into.
    qxtest::TempInstallation installation_;
    plat::ManualClock clock;
};

TEST_F(CountView, TheCommandAsksANameCountsTheDocumentAndTheWindowLogsSwitchesAndAsksOnClosing)
{
    // Points the program directory at the temporary data root. Check_Installation then resolves
    // every path, Stats_Ini and Log_Folder among them, inside the test installation.
    installation_.dir().write("config/quillex/Quillex.ini",
                              "[Directories]\r\nProgram Directory=" + installation_.data_root() + "\r\n");
    ASSERT_TRUE(qx::Check_Installation());
    qx::Load_Preferences();
    const qx::InstallPaths& paths = qx::installation();
    // Creates any missing parent folders, then writes the bytes in binary mode. This keeps the
    // \r\n line ends that the ini and template readers are given.
    auto write = [](const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    };
    // Two configurations are defined: base with line length 25 and Office with 40. The same
    // counted document is expected to give 2 lines under base and 1 under Office.
    write(paths.Stats_Ini, "[Config Section]\r\nConfig name=base\r\n[base]\r\nLineLength=25\r\nTemplateName=Report.rtf\r\n"
                           "[Office]\r\nLineLength=40\r\nTemplateName=Report.rtf\r\n");
    // $Template.txt names the template and $config.txt lists the configuration names in combo
    // order. In Report.rtf, #doc and #lines are filled in, which gives the report text "Minutes: 2
    // lines".
    write(paths.Log_Folder + "/$Template.txt", "Report.rtf\r\n");
    write(paths.Log_Folder + "/$config.txt", "base\r\nOffice\r\n");
    write(paths.Log_Folder + "/Report.rtf", "{\\rtf1\\ansi\\pard \\b #doc\\b0 : #lines lines\\par}\r\n");
    // The document to count is taken from the clipboard, held as rich text under the registered
    // rich text format. The test expects the clipboard to be empty once the command ends.
    plat::set_clipboard_snapshot(
        {{plat::register_clipboard_format(plat::kRichTextFormatName),
          "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard\\plain\\f0 Hello, world.\\par"
          "\\pard\\plain\\f0\\b Minutes\\b0  of the meeting.\\tab Done.\\par}"}});
    // Fills window_services with the glossary windows, which includes the document_statistics
    // command called below.
    qx::Fill_Glossary_Window_Services();
    std::vector<int> help_topics;
    // Records each help request, so that F1 on the statistics window can be checked after it
    // closes.
    qx::window_services().help_topic = [&](int topic) { help_topics.push_back(topic); };

    bool counted = false;
    // The dialogs are modal and run their own loops, so the checks are queued with singleShot.
    // Each nested singleShot runs inside the next modal loop that opens.
    QTimer::singleShot(0, [&] {
        // The client has no title: the document name is asked, and a name starting with "." is refused.
        qx::TDetail_Form* name = detail_form();
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->windowTitle(), QStringLiteral("Document Name"));
        EXPECT_EQ(name->entry->text(), QStringLiteral("$Rep "));
        shot(name, "count_name_dialog");
        name->entry->setText(QStringLiteral(".hidden"));
        name->ok_button->click();
        // A refused name raises exactly one scripted message box. The dialog stays open with the
        // offending "." selected, ready to be retyped.
        ASSERT_EQ(plat::scripted_message_boxes().calls().size(), 1u);
        EXPECT_EQ(plat::scripted_message_boxes().calls()[0].caption, "Document Name");
        EXPECT_TRUE(name->isVisible());
        EXPECT_EQ(name->entry->selectionStart(), 0);
        EXPECT_EQ(name->entry->selectedText(), QStringLiteral("."));
        name->entry->setText(QStringLiteral("Minutes"));

        // Queued before OK is clicked, so it runs once the statistics window's own loop has
        // started.
        QTimer::singleShot(0, [&] {
            qx::TCount_Form* form = qx::Count_Form_Window();
            ASSERT_NE(form, nullptr);
            counted = true;
            QApplication::setActiveWindow(form);
            EXPECT_EQ(form->windowTitle(), QStringLiteral("Statistics"));
            // Under the base configuration the template becomes "Minutes: 2 lines", and the first
            // detail field shows 43.
            EXPECT_EQ(form->report_editor->toPlainText(), QStringLiteral("Minutes: 2 lines"));
            EXPECT_EQ(form->details[0]->text(), QStringLiteral("43"));
            EXPECT_EQ(form->line_count->text(), QStringLiteral("2"));
            EXPECT_EQ(form->document_name->text(), QStringLiteral("Minutes"));
            const char* names[] = {"count_report_page", "count_detail_page", "count_options_page",
                                   "count_report_options_page"};
            // Visits all four pages in turn; shot records each one when screenshots are enabled.
            for (int p = 0; p < 4; ++p) {
                form->pages->setCurrentIndex(p);
                EXPECT_EQ(form->pages->currentIndex(), p);
                shot(form, names[p]);
            }

            // The mirror at the bottom switches the configuration and the report follows.
            form->mirror_combo->setCurrentIndex(1);
            // Mirror index 1 matches the second name in $config.txt, Office. Its line length of 40
            // brings the count from 2 down to 1, and the report text follows.
            EXPECT_EQ(form->config_combo->currentText(), QStringLiteral("Office"));
            EXPECT_EQ(form->line_count->text(), QStringLiteral("1"));
            EXPECT_EQ(form->report_editor->toPlainText(), QStringLiteral("Minutes: 1 lines"));

            // A line length of 101 keeps the count options page.
            form->pages->setCurrentIndex(qx::kCountOptionsPage);
            // A line length of 101 is refused on leaving the options page. The options page stays
            // current and the field is reset to 65.
            form->line_length->setText(QStringLiteral("101"));
            form->pages->setCurrentIndex(qx::kReportPage);
            EXPECT_EQ(form->pages->currentIndex(), qx::kCountOptionsPage);
            EXPECT_EQ(form->line_length->text(), QStringLiteral("65"));
            // Once the field holds an accepted value, the page can be left.
            form->pages->setCurrentIndex(qx::kDetailPage);
            EXPECT_EQ(form->pages->currentIndex(), qx::kDetailPage);

            // The gross-lines dialog refuses "12a" with the "a" selected.
            QTimer::singleShot(0, [&] {
                qx::TDetail_Form* gross = detail_form();
                ASSERT_NE(gross, nullptr);
                EXPECT_EQ(gross->windowTitle(), QStringLiteral("Gross Lines"));
                gross->entry->setText(QStringLiteral("12a"));
                const std::size_t before = plat::scripted_message_boxes().calls().size();
                gross->ok_button->click();
                EXPECT_EQ(plat::scripted_message_boxes().calls().size(), before + 1);
                // "12a" is refused with the selection starting at index 2, the first character
                // that is not a digit. Cancel then leaves the line count at 1.
                EXPECT_EQ(gross->entry->selectionStart(), 2);
                EXPECT_EQ(gross->entry->selectedText(), QStringLiteral("a"));
                gross->cancel_button->click();
            });
            form->gross_button->click();
            EXPECT_EQ(form->line_count->text(), QStringLiteral("1"));

            // F1 asks for the window's help topic, which is checked against help_topics after the
            // window closes.
            QTest::keyClick(form, Qt::Key_F1);
            // Closing without a log asks; Cancel keeps the window.
            plat::scripted_message_boxes().push_answer(plat::ID_CANCEL);
            form->close_button->click();
            EXPECT_TRUE(form->isVisible());
            EXPECT_EQ(plat::scripted_message_boxes().calls().back().caption, "Closing Line Count");
            // Two logs of the same document give two files, the second named with "-1" appended,
            // as checked after the window closes.
            form->log_button->click();
            form->log_button->click();
            const std::size_t before = plat::scripted_message_boxes().calls().size();
            form->close_button->click();
            EXPECT_EQ(plat::scripted_message_boxes().calls().size(), before) << "after a log nothing is asked";
        });
        name->ok_button->click();
    });
    // Returns only when the statistics window has closed, so every queued check has run by then.
    qx::window_services().document_statistics();
    ASSERT_TRUE(counted);
    // Once the window is closed, Count_Form_Window no longer returns it.
    EXPECT_EQ(qx::Count_Form_Window(), nullptr);
    EXPECT_EQ(help_topics, std::vector<int>{2160});
    const std::string logs = paths.Log_Folder + "/logs/";
    EXPECT_TRUE(std::filesystem::exists(logs + "2009-01-31 Minutes.rtf"));
    EXPECT_TRUE(std::filesystem::exists(logs + "2009-01-31 Minutes-1.rtf"));
    EXPECT_TRUE(plat::clipboard_snapshot().empty());
}

}  // namespace
