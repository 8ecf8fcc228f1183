#include "reporter/report/report_fixture.h"

#include "glossary_tools/counting/count_config.h"
#include "glossary_tools/counting/count_log.h"
#include "platform/files/files.h"
#include "platform/files/locked_files.h"
#include "reporter/journal/journal_files.h"

#include <filesystem>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>

namespace {

using qxtest::read_file;

class JournalFilesTest : public qxtest::WizardTest {
protected:
    std::string log(const std::string& name) const { return qx::installation().Log_Folder + "/" + name; }
    std::string journal_path() const { return log("Journal.txt"); }

    static std::vector<std::string> files_in(const std::string& folder)
    {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(JournalFilesTest, SaveWritesEveryRecordWhateverTheViewShowsAndReadsBackTheSame)
{
    // Only May's records in view, sorted by client: the file still gets all four.
    journal.Set_Index(qx::JournalField::Client);
    qx::DatePeriod period(journal.span());
    period.Set_Dates(qxtest::at(2009, 5, 1), qxtest::at(2009, 5, 31, 23, 59));
    journal.Set_Filter(qx::JournalFilter{&period, nullptr, nullptr, nullptr});
    journal.Set_Filtered(true);
    ASSERT_EQ(journal.View_Count(), 3u);
    journal.records()[3].unit = 1234;  // 0.1234: all four decimals survive
    journal.records()[3].client = "Tab\there";

    const std::string path = log("Copy.txt");
    ASSERT_EQ(qx::Save_Journal(path, journal), qx::JournalWrite::Written);
    const std::string text = read_file(path);
    EXPECT_EQ(text.substr(0, text.find("\r\n")), std::string(qx::kJournalHeader));
    EXPECT_NE(text.find("Acme\ta.doc\t5/4/2009\t9:15:00 AM\t$10.00\t$0.1000\t100\t700\t4000\tAnn\tNorth Ltd\ta.rtf\r\n"),
              std::string::npos)
        << "a record as it was read is written as its line stood:\n" << text;
    // What was changed is written anew, the rest of its line as it stood; a TAB in a text never splits its line.
    EXPECT_NE(text.find("Tab here\tc.doc\t5/12/2009\t2:00:00 PM\t$2.00\t0.1234\t20\t140\t800\tCy\tWest Co\tc.rtf\r\n"),
              std::string::npos)
        << text;

    qx::JournalData again;
    ASSERT_TRUE(again.LoadJournal(path));
    ASSERT_EQ(again.records().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        qx::JournalRecord expected = journal.records()[i];
        if (expected.client == "Tab\there")
            expected.client = "Tab here";
        EXPECT_EQ(again.records()[i], expected) << i;
    }

    // An empty table writes the header alone.
    qx::JournalData empty;
    ASSERT_EQ(qx::Save_Journal(path, empty), qx::JournalWrite::Written);
    EXPECT_EQ(read_file(path), std::string(qx::kJournalHeader) + "\r\n");
}

TEST_F(JournalFilesTest, LinesAppendedSinceTheLoadAreKeptAndAJournalChangedOtherwiseIsNotOverwritten)
{
    const std::string path = journal_path();
    qx::JournalState state = qx::State_Of_Bytes(read_file(path));
    journal.records()[0].doc = "edited.doc";

    // A count logged meanwhile, through the counting's own routine (which takes the journal's lock).
    qx::count_config().Log_Folder = qx::installation().Log_Folder;
    ASSERT_TRUE(qx::Append_Journal_Line("Dyna\te.doc\t6/14/2009\t1:00:00 PM\t$1.00\t$0.1000\t10\t70\t400\tAnn\tEast\t",
                                        "e.rtf"));
    ASSERT_EQ(qx::Save_Journal(path, journal, &state), qx::JournalWrite::Written);
    std::string text = read_file(path);
    EXPECT_NE(text.find("edited.doc"), std::string::npos);
    EXPECT_TRUE(text.ends_with("\tEast\te.rtf\r\n")) << "the logged line stays last";

    // A second count waits for the lock the save holds and lands after the rewrite, or is kept by it.
    std::thread counter;
    {
        plat::FileLock held(path);
        counter = std::thread([] {
            qx::Append_Journal_Line("Eon\tf.doc\t6/14/2009\t2:00:00 PM\t$1.00\t$0.1000\t10\t70\t400\tAnn\tEast\t",
                                    "f.rtf");
        });
    }
    ASSERT_EQ(qx::Save_Journal(path, journal, &state), qx::JournalWrite::Written);
    counter.join();
    text = read_file(path);
    EXPECT_NE(text.find("\te.rtf\r\n"), std::string::npos);
    EXPECT_NE(text.find("\tf.rtf\r\n"), std::string::npos);

    // Rewritten by someone else: refused, the file stays as that program left it.
    const std::string other = std::string(qx::kJournalHeader) + "\r\nOther\tx.doc\r\n";
    install->dir().write("data/Log/Journal.txt", other);
    qx::JournalState stale = qx::State_Of_Bytes(text);
    EXPECT_EQ(qx::Save_Journal(path, journal, &stale), qx::JournalWrite::Changed);
    EXPECT_EQ(read_file(path), other);
}

TEST_F(JournalFilesTest, AFailedWriteLeavesTheFileAsItWasAndNothingBeside)
{
    const std::string path = journal_path();
    const std::string before = read_file(path);
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    EXPECT_EQ(qx::Save_Journal(path, journal), qx::JournalWrite::Failed);
    EXPECT_EQ(read_file(path), before);
    ::chmod(path.c_str(), 0644);

    // A folder that is a file: nothing can be made in it, by the superuser either.
    const std::string not_folder = install->dir().write("data/Log/closed", "a file");
    EXPECT_EQ(qx::Save_Journal(not_folder + "/Journal.txt", journal), qx::JournalWrite::Failed);
    EXPECT_EQ(read_file(not_folder), "a file");

    // A disk that fills up while the journal is written (a file size limit holds for the superuser too): the
    // half-written copy beside the journal goes again.
    { const plat::FileLock lock(path); }
    const std::vector<std::string> names = files_in(qx::installation().Log_Folder);
    struct rlimit limit {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    const struct rlimit small = {64, limit.rlim_max};
    auto* const previous = ::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const qx::JournalWrite written = qx::Save_Journal(path, journal);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::signal(SIGXFSZ, previous);
    EXPECT_EQ(written, qx::JournalWrite::Failed);
    EXPECT_EQ(read_file(path), before);
    EXPECT_EQ(files_in(qx::installation().Log_Folder), names);
}

TEST_F(JournalFilesTest, BackupsAreDatedCopiesAndAFailedOneSaysSo)
{
    EXPECT_EQ(qx::Journal_Stamp(qxtest::at(2009, 6, 5, 9, 7) + 3), "2009Jun5_090703");
    EXPECT_EQ(qx::Journal_Stamp(qxtest::at(2010, 12, 31, 23, 59) + 59), "2010Dec31_235959");

    const std::string path = journal_path();
    ASSERT_TRUE(qx::Backup_Journal(path));
    const std::string backup = log("Backup/Journal2009Jun15_103000.txt");
    EXPECT_EQ(read_file(backup), read_file(path));
    ASSERT_EQ(plat::scripted_message_boxes().calls().size(), 1u);
    EXPECT_EQ(plat::scripted_message_boxes().calls()[0].text, "A copy of your journal has been saved in " + backup);

    // The Backup folder is a file: nothing can be copied, and the box says so.
    std::filesystem::remove_all(log("Backup"));
    install->dir().write("data/Log/Backup", "not a folder");
    plat::scripted_message_boxes().reset();
    EXPECT_FALSE(qx::Backup_Journal(path));
    ASSERT_EQ(plat::scripted_message_boxes().calls().size(), 1u);
    const std::string said = plat::scripted_message_boxes().calls()[0].text;
    EXPECT_NE(said.find(path), std::string::npos) << said;
    EXPECT_NE(said.find(backup), std::string::npos) << said;
    EXPECT_EQ(said.find("has been saved"), std::string::npos) << said;
}

TEST_F(JournalFilesTest, StartingANewJournalRenamesTheOldOneNeverOverAnExistingFile)
{
    const std::string path = journal_path();
    const std::string before = read_file(path);
    const std::string renamed = log("Journal_2009Jun15_103000.txt");
    plat::ScreenText message;

    // The new name is taken: nothing changes.
    install->dir().write("data/Log/Journal_2009Jun15_103000.txt", "older");
    EXPECT_FALSE(qx::Start_New_Journal(path, renamed, message));
    EXPECT_NE(message.utf8().find("could not be renamed"), std::string::npos) << message.utf8();
    EXPECT_EQ(read_file(path), before);
    EXPECT_EQ(read_file(renamed), "older");

    std::filesystem::remove(renamed);
    ASSERT_TRUE(qx::Start_New_Journal(path, renamed, message));
    EXPECT_EQ(message.utf8(), "The current journal has been renamed " + renamed);
    EXPECT_EQ(read_file(renamed), before);
    EXPECT_EQ(read_file(path), std::string(qx::kJournalHeader) + "\r\n");

    // Without a journal there is nothing to rename: the new one is just made.
    std::filesystem::remove(path);
    const std::string second = log("Journal_2.txt");
    ASSERT_TRUE(qx::Start_New_Journal(path, second, message));
    EXPECT_TRUE(message.empty());
    EXPECT_FALSE(plat::file_exists(second));
    EXPECT_EQ(read_file(path), std::string(qx::kJournalHeader) + "\r\n");
}

TEST_F(JournalFilesTest, ARangeWritesTheDatedRecordsOfTheView)
{
    journal.records()[1].date = qx::kNoDate;  // Beta's record has no date: never archived
    journal.Refresh_View();
    const std::string path = log("May.txt");
    ASSERT_TRUE(qx::Save_Journal_Range(path, journal, qxtest::at(2009, 5, 4), qxtest::at(2009, 5, 31, 23, 59) + 59));
    qx::JournalData archive;
    ASSERT_TRUE(archive.LoadJournal(path));
    std::vector<std::string> docs;
    for (const auto& r : archive.records())
        docs.push_back(r.doc);
    EXPECT_EQ(docs, (std::vector<std::string>{"a.doc", "c.doc"}));
}

}  // namespace
