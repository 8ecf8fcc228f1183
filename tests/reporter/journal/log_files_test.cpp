/*
 * Tests the count-log helpers: reading a date from a log file's name, comparing it with a range,
 * and presetting and deleting the logs of a range through a scripted range dialog and message
 * boxes. It also tests the field checks of the journal line editor. The fixture clock stands at 15
 * June 2009, which the range falls back to when there is no logs folder.
 */
#include "reporter/report/report_fixture.h"

#include "platform/files/files.h"
#include "reporter/journal/journal_dialogs.h"
#include "reporter/journal/log_files.h"

#include <filesystem>

namespace {

using qxtest::at;

TEST(LogFileNames, DatesReadFromTheNameAgainstARange)
{
    // Both ends carry a time of day, yet 1 March and 31 March both count, so only whole days are
    // compared.
    const qx::DateTime start = at(2009, 3, 1, 17, 30);  // whole days count, whatever the time
    const qx::DateTime end = at(2009, 3, 31, 8, 0);
    // A name counts as dated only when it opens with a real year, a two-digit month and a day,
    // with any character between them, as 2009x03x15 shows. A one-digit month, 30 February, month
    // 13 and a cut-off date are all refused.
    const struct {
        const char* name;
        bool dated;
        bool in_range;
    } cases[] = {
        {"2009-03-01 x.rtf", true, true},   {"2009-03-31 Letter.rtf", true, true},
        {"2009-04-01 x.rtf", true, false},  {"2009-02-28 x.rtf", true, false},
        {"2009-3-01 x.rtf", false, false},  {"2009-02-30 x.rtf", false, false},
        {"2009-13-01 x.rtf", false, false}, {"letter.rtf", false, false},
        {"2009-03", false, false},          {"2009x03x15.RTF", true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qx::Log_File_Date(c.name).has_value(), c.dated) << c.name;
        EXPECT_EQ(qx::Log_Date_In_Range(c.name, start, end), c.in_range) << c.name;
    }
    // A dated name yields midnight of its day, here the leap day.
    EXPECT_EQ(qx::Log_File_Date("2008-02-29 leap.rtf"), at(2008, 2, 29));
}

class LogCleanUpTest : public qxtest::WizardTest {
protected:
    void SetUp() override
    {
        WizardTest::SetUp();
        // The scripted range-dialog queue is emptied before and after each test, so no queued
        // action carries into the next one.
        qx::scripted_journal_dialogs().reset();
    }
    void TearDown() override
    {
        qx::scripted_journal_dialogs().reset();
        WizardTest::TearDown();
    }
    void log(const std::string& name) const { install->dir().write("data/Log/logs/" + name, "{\\rtf1}"); }
    bool exists(const std::string& name) const { return plat::file_exists(qx::Logs_Folder() + "/" + name); }
};

TEST_F(LogCleanUpTest, DeletesTheVisibleCountLogsOfTheRangeAndSaysHowMany)
{
    for (const char* name : {"2009-03-01 a.rtf", "2009-03-31 b.RTF", "2009-04-01 c.rtf", ".2009-03-05 hidden.rtf",
                             "2009-03-05 notes.txt", "2009-02-30 bad.rtf", "2009-03-10 d.rtf"})
        log(name);
    // A folder with a dated .rtf name, which must be neither counted nor deleted.
    std::filesystem::create_directories(qx::Logs_Folder() + "/2009-03-07 folder.rtf");

    qx::DateTime start = 0;
    qx::DateTime end = 0;
    // The preset runs from the oldest to the newest valid dated log, 1 March to 1 April, and
    // ignores the 30 February name.
    qx::Preset_Log_Range(start, end);
    EXPECT_EQ(start, at(2009, 3, 1));
    EXPECT_EQ(end, at(2009, 4, 1)) << "the newest log";

    qx::scripted_journal_dialogs().push_log_range([](qx::TRTF_Date_form& dialog) {
        EXPECT_EQ(dialog.start(), at(2009, 3, 1));
        // Moving the end to noon on 31 March keeps the 1 April c.rtf out.
        dialog.Set_End(at(2009, 3, 31, 12, 0));
        dialog.Ok();
    });
    plat::scripted_message_boxes().push_answer(plat::ID_YES);
    qx::Delete_Log_Files_Command(0);

    // The three .rtf logs dated 1 to 31 March go, with the extension matched in any case. The
    // April log, the dot-named one, the .txt and the invalid date stay.
    for (const char* gone : {"2009-03-01 a.rtf", "2009-03-31 b.RTF", "2009-03-10 d.rtf"})
        EXPECT_FALSE(exists(gone)) << gone;
    for (const char* kept : {"2009-04-01 c.rtf", ".2009-03-05 hidden.rtf", "2009-03-05 notes.txt", "2009-02-30 bad.rtf"})
        EXPECT_TRUE(exists(kept)) << kept;
    EXPECT_TRUE(std::filesystem::is_directory(qx::Logs_Folder() + "/2009-03-07 folder.rtf"));
    const auto texts = box_texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "Press Yest to delete all log files\rfrom 3/1/2009 to 3/31/2009.");
    EXPECT_EQ(texts[1], "3 log files have been deleted.");

    // Answered No: nothing happens; nothing left in the range: said so.
    plat::scripted_message_boxes().reset();
    qx::scripted_journal_dialogs().push_log_range([](qx::TRTF_Date_form& dialog) { dialog.Ok(); });
    plat::scripted_message_boxes().push_answer(plat::ID_NO);
    // Answering No leaves every file in place, and only the question box is shown.
    qx::Delete_Log_Files_Command(0);
    EXPECT_TRUE(exists("2009-04-01 c.rtf"));
    EXPECT_EQ(box_texts().size(), 1u);
    // A range holding no logs deletes none and returns zero.
    EXPECT_EQ(qx::Delete_Log_Files(at(2009, 1, 1), at(2009, 1, 31)), 0);
}

TEST_F(LogCleanUpTest, WithoutALogsFolderTheRangeIsToday)
{
    qx::DateTime start = 0;
    qx::DateTime end = 0;
    qx::Preset_Log_Range(start, end);
    EXPECT_EQ(start, at(2009, 6, 15));
    EXPECT_EQ(end, at(2009, 6, 15));
}

TEST_F(LogCleanUpTest, TheEditorsChecksRunInOrderAndTheFocusEndsOnTheLastFailure)
{
    const struct {
        const char* chars;
        const char* words;
        const char* lines;
        const char* unit;
        const char* cost;
        std::vector<std::string> messages;
        std::optional<qx::EditorField> focus;
    } cases[] = {
        {"1", "2", "3", "0.1", "0.30", {}, std::nullopt},
        {"", "", "", "", "",
         {"Characters field must contain an integer", "Words field must contain an integer",
          "Lines field must contain an integer", "Unit field must contain a currency amount",
          "Cost field must contain a currency amount (no $)"},
         qx::EditorField::Cost},
        {"x", "2", "3", "0.1", "0.30", {"Characters field must contain an integer"}, qx::EditorField::Chars},
        {"1", "2.5", "3", "0.1", "0.30", {"Words field must contain an integer"}, qx::EditorField::Words},
        {"1", "2", "3", "abc", "$1.00",
         {"Unit field must contain a currency amount", "Cost field must contain a currency amount (no $)"},
         qx::EditorField::Cost},
    };
    // Every check runs, in the order characters, words, lines, unit and cost. Each failure shows
    // its own box and moves the focus, so the focus ends on the last failure and stays unset when
    // all pass. 2.5 is not an integer, and a $ sign makes the cost fail.
    for (const auto& c : cases) {
        plat::scripted_message_boxes().reset();
        qx::JournalRecord record;
        record.client = "Acme";
        qx::TLine_Editor editor(qx::EditorMode::Add, record);
        editor.Set_Text(qx::EditorField::Chars, c.chars);
        editor.Set_Text(qx::EditorField::Words, c.words);
        editor.Set_Text(qx::EditorField::Lines, c.lines);
        editor.Set_Text(qx::EditorField::Unit, c.unit);
        editor.Set_Text(qx::EditorField::Cost, c.cost);
        EXPECT_EQ(editor.Ok(), c.messages.empty()) << c.chars << c.words << c.unit;
        EXPECT_EQ(box_texts(), c.messages);
        EXPECT_EQ(editor.focus(), c.focus);
    }

    // The journal needs a client.
    plat::scripted_message_boxes().reset();
    // Only the Unit and Cost texts are set. The empty client alone is reported, and the focus goes
    // to Client.
    qx::TLine_Editor nameless(qx::EditorMode::Edit, qx::JournalRecord{});
    nameless.Set_Text(qx::EditorField::Unit, "0.1");
    nameless.Set_Text(qx::EditorField::Cost, "1");
    EXPECT_FALSE(nameless.Ok());
    EXPECT_EQ(box_texts(), (std::vector<std::string>{"Field 'Client' must have a value"}));
    EXPECT_EQ(nameless.focus(), qx::EditorField::Client);

    // Delete mode checks nothing: a record without amounts can be deleted.
    plat::scripted_message_boxes().reset();
    plat::scripted_message_boxes().push_answer(plat::ID_YES);
    qx::TLine_Editor deleting(qx::EditorMode::Delete, qx::JournalRecord{});
    // With Yes queued, Ok asks the delete question, succeeds and marks the deletion confirmed.
    EXPECT_TRUE(deleting.Ok());
    EXPECT_TRUE(deleting.delete_confirmed());
    EXPECT_EQ(box_texts(), (std::vector<std::string>{"Are you sure you want to delete current record from journal?"}));
}

}  // namespace
