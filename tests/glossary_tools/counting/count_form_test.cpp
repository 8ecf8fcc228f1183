// The counting command and the statistics window's rules on a test installation: the document named after the
// client's title, counted from the clipboard, logged and journalled, the configuration switched from the mirror
// combo, a page kept over a wrong line length, and the log question on closing.
#include "glossary_tools/counting/count_form.h"

#include "core/dialogs/file_dialogs.h"
#include "core/install/environment.h"
#include "core/preferences.h"
#include "glossary_tools/counting/count_fixture.h"
#include "glossary_tools/counting/edit_entry.h"
#include "platform/settings/profile.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace qx;
using qxtest::CountFixture;
using qxtest::read_file;

namespace {

// One page of two paragraphs, with a bold word and a tab, is placed on the clipboard as RTF only.
const char* const kDocumentRtf =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\r\n"
    "\\pard\\plain\\f0 Hello, world.\\par\r\n"
    "\\pard\\plain\\f0\\b Minutes\\b0  of the meeting.\\tab Done.\\par}\r\n";

// The template holds only #doc and #lines, so each report is one short line to compare.
const char* const kCountTemplate = "{\\rtf1\\ansi\\pard #doc: #lines lines\\par}\r\n";

class CountFormTest : public CountFixture {
protected:
    void SetUp() override
    {
        CountFixture::SetUp();
        // Main.ini holds the last-use name of the document while a count runs.
        installation().Main_Ini = dir.file("Settings/Main.ini");
        reset_preferences();
        // base counts with a line length of 25 and Office with 40, and both report through
        // Report.rtf.
        stats("[Config Section]\r\nConfig name=base\r\n"
              "[base]\r\nLineLength=25\r\nTemplateName=Report.rtf\r\n"
              "[Office]\r\nLineLength=40\r\nTemplateName=Report.rtf\r\n");
        log_write("$Template.txt", "Report.rtf\r\n");
        log_write("$config.txt", "base\r\nOffice\r\n");
        log_write("Report.rtf", kCountTemplate);
        put_document();
        // Two runners take the place of the dialogs. The first stands for a prompt: it records the
        // caption and the entry offered, then hands out the next queued answer, or returns false
        // as a cancel once the answers run out. The second stands for the statistics window: it
        // counts windows, reads the last-use name while the window is open, and runs the test's
        // in_window.
        Set_Count_Runners(
            [this](const DetailSetup& setup, std::string& entry) {
                asked.push_back({setup.caption, entry});
                if (answers.empty())
                    return false;
                entry = answers.front();
                answers.erase(answers.begin());
                return true;
            },
            [this](CountForm& form) {
                ++windows;
                name_during_count = plat::get_profile_string(installation().Main_Ini, kLastUseSection,
                                                             kCountNameKey, "");
                if (in_window)
                    in_window(form);
            });
    }
    void TearDown() override
    {
        Set_Count_Runners(nullptr, nullptr);
        CountFixture::TearDown();
    }
    void put_document()
    {
        plat::set_clipboard_snapshot({{plat::register_clipboard_format(plat::kRichTextFormatName), kDocumentRtf}});
    }
    std::vector<std::filesystem::path> logs() const
    {
        std::vector<std::filesystem::path> files;
        // If there is no logs folder yet, the list is empty.
        if (std::filesystem::exists(log_file("logs")))
            for (const auto& e : std::filesystem::directory_iterator(log_file("logs")))
                files.push_back(e.path().filename());
        // The names are sorted, so Minutes-1.rtf comes before Minutes.rtf because '-' sorts before
        // '.'.
        std::sort(files.begin(), files.end());
        return files;
    }
    int journal_lines() const
    {
        const std::string text = std::filesystem::exists(log_file("Journal.txt")) ? read_file(log_file("Journal.txt")) : "";
        // The header line is not an entry, so a header and two entries have three newlines and
        // give 2.
        return static_cast<int>(std::count(text.begin(), text.end(), '\n')) - (text.empty() ? 0 : 1);
    }

    // This is a prompt as the runner saw it: the caption from DetailSetup and the entry it was
    // offered.
    struct Asked {
        unsigned caption;
        std::string entry;
    };
    std::vector<Asked> asked;
    std::vector<std::string> answers;
    std::function<void(CountForm&)> in_window;
    int windows = 0;
    std::string name_during_count;
};

TEST_F(CountFormTest, TheDocumentOfAClientTitledMinutesIsCountedLoggedTwiceAndClosedWithoutAQuestion)
{
    in_window = [this](CountForm& form) {
        // The client title "Minutes - Editor", with the application name "Editor", gives the name
        // Minutes.
        EXPECT_EQ(form.document_name, "Minutes");
        EXPECT_EQ(form.report.document_name, "Minutes");
        // "Page breaks:" 0: the document is one page.
        const std::array<std::string, kDetailCount> details = {"43", "33", "4", "4", "1", "0", "7",
                                                               "1",  "0",  "1", "0", "0", "0", "0"};
        EXPECT_EQ(form.Detail_Values(), details);
        // 33 alphanumerics, 4 symbols, 4 spaces, a return, a page, a tab and the bold pair: 46 characters are
        // one line of 25 and 21 more, above half a line.
        EXPECT_EQ(form.line_count, "2");
        EXPECT_EQ(form.report.report_rtf, "{\\rtf1\\ansi\\pard Minutes: 2 lines\\par}\r\n");
        // Two logs under one name get separate files and two journal lines.
        form.Log_Click();
        form.Log_Click();
        EXPECT_EQ(logs(), (std::vector<std::filesystem::path>{"2009-01-31 Minutes-1.rtf", "2009-01-31 Minutes.rtf"}));
        EXPECT_EQ(journal_lines(), 2);
        const std::size_t boxes_before = boxes().size();
        form.Close_Click();
        EXPECT_TRUE(form.Close_Query());
        EXPECT_EQ(boxes().size(), boxes_before) << "after a log closing asks nothing";
    };
    Document_Statistics({"Minutes - Editor", "Editor", false});
    EXPECT_EQ(windows, 1);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(name_during_count, "Minutes");
    // The last-use name is present while the window is open and gone once the command ends.
    EXPECT_EQ(plat::get_profile_string(installation().Main_Ini, kLastUseSection, kCountNameKey, "gone"), "gone");
    EXPECT_EQ(plat::clipboard_snapshot().at(plat::register_clipboard_format(plat::kRichTextFormatName)), kDocumentRtf)
        << "the counted copy is only read";
}

TEST_F(CountFormTest, ClosingWithoutALogAsksAndTheAnswerDecides)
{
    // Each case scripts its answers, then calls Close_Query once per expected result; false keeps
    // the window open.
    const struct {
        const char* what;
        bool prompt;
        std::vector<int> answers;
        std::vector<bool> closes;
        std::size_t logs;
    } cases[] = {
        {"Cancel stays, then No closes without a log", true, {plat::ID_CANCEL, plat::ID_NO}, {false, true}, 0},
        {"Yes logs and closes", true, {plat::ID_YES}, {true}, 1},
        {"without the preference nothing is asked", false, {}, {true}, 0},
    };
    for (const auto& c : cases) {
        // Each case starts with no logs and no scripted boxes.
        std::filesystem::remove_all(log_file("logs"));
        plat::scripted_message_boxes().reset();
        preferences().prompt_log = c.prompt;
        put_document();
        in_window = [&](CountForm& form) {
            for (int a : c.answers)
                plat::scripted_message_boxes().push_answer(a);
            for (bool closes : c.closes)
                EXPECT_EQ(form.Close_Query(), closes) << c.what;
        };
        Document_Statistics({"Minutes - Editor", "Editor", false});
        EXPECT_EQ(logs().size(), c.logs) << c.what;
        const auto& calls = boxes();
        const std::size_t questions = c.prompt ? c.closes.size() : 0;
        // Each log also shows its confirmation box, so the number of boxes is the questions plus
        // the logs.
        ASSERT_EQ(calls.size(), questions + c.logs) << c.what;  // and the log's confirmation
        for (std::size_t i = 0; i < questions; ++i) {
            EXPECT_EQ(calls[i].text, "Do you want to create a Log \nbefore closing?") << c.what;
            EXPECT_EQ(calls[i].caption, "Closing Line Count") << c.what;
            // Only the low byte of the flags is compared, which holds the buttons and the icon.
            EXPECT_EQ(calls[i].flags & 0xFFu, plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION) << c.what;
        }
    }
    // Cancel asks nothing.
    plat::scripted_message_boxes().reset();
    preferences().prompt_log = true;
    put_document();
    in_window = [](CountForm& form) {
        // Cancel closes without the log question even though the preference asks for it.
        form.Cancel_Click();
        EXPECT_TRUE(form.Close_Query());
    };
    Document_Statistics({"Minutes - Editor", "Editor", false});
    EXPECT_TRUE(boxes().empty());
}

TEST_F(CountFormTest, TheMirrorComboSwitchesTheConfigurationAndRebuildsTheReport)
{
    in_window = [this](CountForm& form) {
        // The mirror lists the entries of $config.txt and starts on base, the Config name in
        // Stats.ini.
        ASSERT_EQ(form.mirror.items, (std::vector<std::string>{"base", "Office"}));
        EXPECT_EQ(form.mirror.selected, 0);
        EXPECT_EQ(form.line_count, "2");
        form.Config_Drop_Down();
        // Choosing Office in the mirror selects it on the report page too, loads its LineLength of
        // 40 and counts again.
        form.Mirror_Change(1);
        EXPECT_EQ(form.report_page.configs.selected, 1);
        EXPECT_EQ(count_config().Count_Config, "Office");
        EXPECT_EQ(form.count_page.line_length, "40");
        EXPECT_EQ(form.line_count, "1");  // 46 characters: one line of 40 and 6 more
        EXPECT_EQ(form.report.report_rtf, "{\\rtf1\\ansi\\pard Minutes: 1 lines\\par}\r\n");
        // And back from the page's own combo, which the mirror follows.
        form.Config_Drop_Down();
        form.Config_Change(0);
        EXPECT_EQ(form.mirror.selected, 0);
        EXPECT_EQ(form.line_count, "2");
    };
    Document_Statistics({"Minutes - Editor", "Editor", false});
    EXPECT_EQ(windows, 1);
    // Switching in the window leaves Config name=base in Stats.ini.
    EXPECT_NE(stats_text().find("Config name=base"), std::string::npos);
}

TEST_F(CountFormTest, ANewConfigurationFromEditCopiesTheScreenAndNoneSelectedFallsBackToBase)
{
    in_window = [this](CountForm& form) {
        form.count_page.line_length = "30";
        // Edit_Config_Begin and Edit_Config_End bracket a change to the configuration list made
        // through a ChoiceListCombo.
        form.Edit_Config_Begin();
        ChoiceListCombo combo(form.report_page.configs);
        combo.select(combo.add("Home"));
        // The added and selected entry becomes the configuration and takes the screen's line
        // length of 30, and $config.txt is rewritten in sorted order with Home between base and
        // Office.
        form.Edit_Config_End();
        EXPECT_EQ(count_config().Count_Config, "Home");
        EXPECT_EQ(plat::get_profile_string(count_config().Stats_Ini, "Home", "LineLength", ""), "30");
        EXPECT_EQ(read_file(log_file("$config.txt")), "base\r\nHome\r\nOffice\r\n");
        EXPECT_EQ(form.mirror.items, form.report_page.configs.items);
        EXPECT_EQ(*form.mirror.selection(), "Home");

        // The current entry deleted: "base" again, with its own values.
        form.Edit_Config_Begin();
        combo.remove(combo.find("Home"));
        // Deleting the current entry falls back to base and reloads its LineLength of 25.
        form.Edit_Config_End();
        EXPECT_EQ(count_config().Count_Config, "base");
        EXPECT_EQ(*form.mirror.selection(), "base");
        EXPECT_EQ(form.count_page.line_length, "25");
        form.Cancel_Click();
    };
    Document_Statistics({"Minutes - Editor", "Editor", false});
    EXPECT_EQ(windows, 1);
}

TEST_F(CountFormTest, AWrongLineLengthKeepsTheCountOptionsPage)
{
    in_window = [this](CountForm& form) {
        ASSERT_TRUE(form.Turn_Page(kCountOptionsPage));
        // 101 is refused: the page stays, the field goes back to 65 and one box explains.
        form.count_page.line_length = "101";
        const std::size_t before = boxes().size();
        EXPECT_FALSE(form.Turn_Page(kReportPage));
        EXPECT_EQ(form.page, kCountOptionsPage);
        EXPECT_EQ(form.count_page.line_length, "65");
        EXPECT_EQ(boxes().size(), before + 1);
        form.count_page.line_length = "20";
        // 20 is refused too, while 100 is accepted and written to Stats.ini.
        EXPECT_FALSE(form.Turn_Page(kDetailPage));
        form.count_page.line_length = "100";
        EXPECT_TRUE(form.Turn_Page(kDetailPage));
        EXPECT_EQ(form.line_count, "0");  // 46 characters are less than half a line of 100
        EXPECT_NE(stats_text().find("LineLength=100"), std::string::npos);
        form.Cancel_Click();
    };
    Document_Statistics({"Minutes - Editor", "Editor", false});
    EXPECT_EQ(windows, 1);
}

TEST_F(CountFormTest, AnUntitledClientIsAskedForANameAndGrossLinesStandForTheDocument)
{
    // CountLines=N and AAMT=N, with no document on the clipboard, so the count rests on the gross
    // lines entered.
    stats("[Config Section]\r\nConfig name=base\r\n[base]\r\nCountLines=N\r\nAAMT=N\r\nTemplateName=Report.rtf\r\n");
    plat::set_clipboard_snapshot({});
    // The first answer names the document and the second gives 12 gross lines.
    answers = {"Letter", "12"};
    in_window = [](CountForm& form) {
        EXPECT_EQ(form.document_name, "Letter");
        EXPECT_EQ(count_totals().gross_lines, 12);
        EXPECT_EQ(form.line_count, "12");
        form.Cancel_Click();
    };
    Document_Statistics({"", "", false});
    ASSERT_EQ(asked.size(), 2u);
    // Caption 965 asks for the name, offered "$Rep " to start from; 960 asks for the gross lines,
    // offered empty.
    EXPECT_EQ(asked[0].caption, 965u);
    EXPECT_EQ(asked[0].entry, "$Rep ");
    EXPECT_EQ(asked[1].caption, 960u);
    EXPECT_EQ(asked[1].entry, "");
    EXPECT_EQ(windows, 1);

    // Without a document on the clipboard a box says so and no window opens.
    asked.clear();
    // With only a name queued, the gross-line prompt returns false. With no document to fall back
    // on, a box says so and the window count stays at 1.
    answers = {"Letter"};
    Document_Statistics({"", "", false});
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(windows, 1);
    ASSERT_FALSE(boxes().empty());
    EXPECT_EQ(boxes().back().caption, "Document Statistics");
    EXPECT_EQ(boxes().back().text, kNoCountDocumentText);
}

TEST_F(CountFormTest, CancellingTheDocumentNameCancelsTheCommandWithoutABox)
{
    // With or without a document, a cancelled name stops the command before the window, with no
    // box and no last-use name.
    for (bool document : {true, false}) {
        if (document)
            put_document();
        else
            plat::set_clipboard_snapshot({});
        asked.clear();
        const std::size_t boxes_before = boxes().size();
        Document_Statistics({"", "", false});
        ASSERT_EQ(asked.size(), 1u) << "only the name is asked";
        EXPECT_EQ(asked[0].caption, 965u);
        EXPECT_EQ(windows, 0) << document;
        EXPECT_EQ(boxes().size(), boxes_before) << "a cancel says nothing";
        EXPECT_EQ(plat::get_profile_string(installation().Main_Ini, kLastUseSection, kCountNameKey, "none"), "none");
    }
}

TEST_F(CountFormTest, TheProgramsOwnEditorNamesTheDocumentWithoutAsking)
{
    in_window = [](CountForm& form) { EXPECT_EQ(form.document_name, "readonly.txt"); };
    CountClient editor;
    // A client with its document set names it directly, so neither prompt runs.
    editor.document = "readonly.txt";
    Document_Statistics(editor);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(name_during_count, "readonly.txt");
}

TEST_F(CountFormTest, WithoutStatsIniNothingHappens)
{
    // Without Stats.ini the command ends before the window and shows no box.
    std::filesystem::remove(dir.file("Settings/Stats.ini"));
    Document_Statistics({"Minutes - Editor", "Editor", false});
    EXPECT_EQ(windows, 0);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(CountFormTest, TheDocumentNameEnteredInTheWindowNamesTheLog)
{
    in_window = [this](CountForm& form) {
        answers = {"Agenda.doc"};
        // Enter_Document_Name offers the current name, Minutes, and the answer then names the log
        // file.
        form.Enter_Document_Name();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].entry, "Minutes");
        form.Log_Click();
        EXPECT_EQ(logs(), (std::vector<std::filesystem::path>{"2009-01-31 Agenda.rtf"}));
    };
    Document_Statistics({"Minutes - Editor", "Editor", false});
}

}  // namespace
