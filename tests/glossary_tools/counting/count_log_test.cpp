/*
 * Tests the count log writer. Make_Log_File_Name builds a dated, sanitised .rtf name inside the
 * logs folder. Save_Count_Log writes the report's RTF to a file that never replaces one already
 * there, appends the journal line naming that file, and reports the outcome in a message box. Each
 * test starts from CountFixture with the count paths loaded, plants files through log_write, then
 * reads back the log files, Journal.txt and the recorded boxes. The log is written before the
 * journal: a log that fails leaves no journal, while a journal that fails still leaves the saved
 * log. The last test checks that Append_Journal_Line waits on the journal's file lock, so a
 * concurrent rewrite and the appended line both survive.
 */
#include "glossary_tools/counting/count_log.h"

#include "glossary_tools/counting/count_fixture.h"
#include "platform/files/files.h"
#include "platform/files/locked_files.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

using namespace qx;
using qxtest::CountFixture;
using qxtest::read_file;

namespace {

// The column header written only when Journal.txt does not exist yet; it ends in CR LF, and its
// last column holds the log file's name.
constexpr const char* kHeader =
    "#client\t#doc\t#date\t#time\t#cost\t#unit\t#lines\t#words\t#chars\t#typist\t#company\t#report\r\n";
// A journal line of eleven tab-ended fields; appending adds the log's file name and CR LF after
// it.
constexpr const char* kLine = "Acme\tMinutes of March.doc\t1/31/2009\t2:05:09 PM\t$3.70\t$0.1000\t37\t250\t1500\tAnn\tCo\t";

class CountLogTest : public CountFixture {
protected:
    void SetUp() override
    {
        CountFixture::SetUp();
        // Every test here saves logs or journal lines, so the count paths are loaded once the
        // fixture is ready.
        Load_Count_Paths();
    }
    // Full path of a file in the logs folder; with the default empty name it is the path of
    // "logs/" itself.
    std::string logs(const std::string& name = "") const { return log_file("logs/" + name); }
    std::string journal() const { return read_file(log_file("Journal.txt")); }
    // The RTF and journal line are fixed, so only the document name decides the log's file name.
    CountReport report(const std::string& document = "Minutes of March.doc") const
    {
        CountReport r;
        r.document_name = document;
        r.journal_line = kLine;
        r.report_rtf = "{\\rtf1 Report\\par}";
        return r;
    }
};

TEST_F(CountLogTest, LogNamesTakeTheDateAndTheDocumentNameCutAtItsLastDot)
{
    const std::string forty = "A very long document name for the client";  // 41 characters
    const struct {
        const char* what;
        std::string document;
        std::string file;
    } cases[] = {
        {"a name with an extension", "Minutes of March.doc", "2009-01-31 Minutes of March.rtf"},
        {"the last dot counts", "report.final.doc", "2009-01-31 report.final.rtf"},
        {"no dot: the first 40 characters", forty, "2009-01-31 " + forty.substr(0, 40) + ".rtf"},
        {"a dot beyond 40 characters is not seen", forty + ".doc", "2009-01-31 " + forty.substr(0, 40) + ".rtf"},
        {"the last dot within 40", "a.b" + std::string(37, 'c') + ".doc", "2009-01-31 a.rtf"},
        {"a title holding ../", "../../etc/passwd", "2009-01-31 .._..rtf"},
        {"refused characters", "a:b*c?d|e<f>\"g\\h\x01i\x81j/k", "2009-01-31 a_b_c_d_e_f__g_h_i_j_k.rtf"},
        {"an empty name", "", "2009-01-31 .rtf"},
    };
    // The stem is cut at the last dot among the first 40 characters, or taken whole up to 40 with
    // no dot. For example, in "../../etc/passwd" the last dot is at index 4, giving the stem
    // "../." and, with the slash replaced, ".._.". Every refused character, including the control
    // byte and the byte above 0x7F, becomes an underscore.
    for (const auto& c : cases) {
        std::string path;
        std::string file;
        // The time 23:59:59 leaves no trace in the name; only the date part is used.
        ASSERT_TRUE(Make_Log_File_Name(c.document, {2009, 1, 31, 23, 59, 59}, path, file)) << c.what;
        EXPECT_EQ(file, c.file) << c.what;
        // The full path always lies directly in the logs folder, whatever the document name held.
        EXPECT_EQ(path, logs(c.file)) << c.what;
    }
}

TEST_F(CountLogTest, EachLogIsANewFileAndANewJournalLineAfterTheHeader)
{
    EXPECT_TRUE(Save_Count_Log(report()));
    // The second save of the same document on the same day finds the first name taken and adds
    // "-1" before the extension.
    EXPECT_TRUE(Save_Count_Log(report()));
    EXPECT_EQ(read_file(logs("2009-01-31 Minutes of March.rtf")), "{\\rtf1 Report\\par}");
    EXPECT_EQ(read_file(logs("2009-01-31 Minutes of March-1.rtf")), "{\\rtf1 Report\\par}");
    // The header appears once, followed by each journal line and the name of the log it wrote.
    EXPECT_EQ(journal(), std::string(kHeader) + kLine + "2009-01-31 Minutes of March.rtf\r\n" + kLine +
                             "2009-01-31 Minutes of March-1.rtf\r\n");
    // One box per save. A success box carries no icon flag, unlike the failure box further down.
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_EQ(boxes()[1].text, "The count Log has been saved as the file:\r\n" + logs("2009-01-31 Minutes of March-1.rtf"));
    EXPECT_EQ(boxes()[1].caption, "Line Count");
    EXPECT_EQ(boxes()[1].flags, plat::MB_OK | plat::MB_SYSTEMMODAL | plat::MB_SETFOREGROUND);
    EXPECT_EQ(boxes()[1].owner, kMainWindow);
}

// A document's name is Windows-1252 text of the count: its log is a file named with the system's bytes, the
// journal (Windows-1252) names that file as the count named the document, and the box names it as it is written.
TEST_F(CountLogTest, ADocumentNamedBeyondAsciiGivesALogFileNamedAsWritten)
{
    EXPECT_TRUE(Save_Count_Log(report("Befund f\xFCr M\xFCller.doc")));
    // The file name is compared in the system's bytes, two per accented letter, while the journal
    // keeps the one-byte form the document was named with.
    const std::string file = "2009-01-31 Befund f\xC3\xBCr M\xC3\xBCller.rtf";
    EXPECT_EQ(read_file(logs(file)), "{\\rtf1 Report\\par}");
    EXPECT_EQ(journal(), std::string(kHeader) + kLine + "2009-01-31 Befund f\xFCr M\xFCller.rtf\r\n");
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].shown_text(), "The count Log has been saved as the file:\r\n" + logs(file));
}

TEST_F(CountLogTest, AnExistingJournalGetsNoHeaderAndAnUnfinishedLastLineIsEnded)
{
    const struct {
        const char* before;
        std::string after;
    } cases[] = {
        {"", std::string(kLine) + "x.rtf\r\n"},
        {"old line\r\n", std::string("old line\r\n") + kLine + "x.rtf\r\n"},
        {"old line", std::string("old line\r\n") + kLine + "x.rtf\r\n"},
        {"old line\n", std::string("old line\n") + kLine + "x.rtf\r\n"},
    };
    // An empty journal still counts as existing and gets no header. A last line with no line end
    // is first ended with CR LF, while one ending in a bare LF is left as it is.
    for (const auto& c : cases) {
        // Each case rewrites Journal.txt, so earlier cases leave nothing behind.
        log_write("Journal.txt", c.before);
        EXPECT_TRUE(Append_Journal_Line(kLine, "x.rtf"));
        EXPECT_EQ(journal(), c.after) << c.before;
    }
}

TEST_F(CountLogTest, AnExistingLogIsNeverReplacedAndPast1001ABoxSaysSo)
{
    log_write("logs/2009-01-31 Memo.rtf", "first");
    // The plain name and every suffix from -1 to -1001 are taken, so the search runs out of names;
    // -1001 is the last one tried.
    for (int n = 1; n <= 1001; ++n)
        log_write("logs/2009-01-31 Memo-" + std::to_string(n) + ".rtf", "kept");
    // The save fails without overwriting anything, and no journal is created because no log was
    // written.
    EXPECT_FALSE(Save_Count_Log(report("Memo.txt")));
    EXPECT_EQ(read_file(logs("2009-01-31 Memo.rtf")), "first");
    EXPECT_EQ(read_file(logs("2009-01-31 Memo-1001.rtf")), "kept");
    EXPECT_FALSE(std::filesystem::exists(log_file("Journal.txt")));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "The count Log was not saved: every log name of this document for today is taken, up to\r\n" +
                                   logs("2009-01-31 Memo-1001.rtf"));
}

TEST_F(CountLogTest, ALogThatCannotBeWrittenIsNamedAndNothingIsJournalled)
{
    // A plain file named logs stands where the folder must be, so the log file cannot be created.
    log_write("logs", "a file where the folder should be");
    EXPECT_FALSE(Save_Count_Log(report()));
    EXPECT_FALSE(std::filesystem::exists(log_file("Journal.txt")));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "The count Log could not be saved as the file:\r\n" + logs("2009-01-31 Minutes of March.rtf"));
    EXPECT_EQ(boxes()[0].caption, "Line Count");
    // The failure box adds the exclamation icon to the flags of a success box.
    EXPECT_EQ(boxes()[0].flags, plat::MB_OK | plat::MB_ICONEXCLAMATION | plat::MB_SYSTEMMODAL | plat::MB_SETFOREGROUND);
}

TEST_F(CountLogTest, AJournalLineThatCannotBeAddedIsToldBesideTheSavedLog)
{
    std::filesystem::create_directories(log_file("Journal.txt"));  // a folder: nothing can be appended
    // The save still returns true because the log was written; the single box tells of the journal
    // failure after the log's name.
    EXPECT_TRUE(Save_Count_Log(report()));
    EXPECT_EQ(read_file(logs("2009-01-31 Minutes of March.rtf")), "{\\rtf1 Report\\par}");
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "The count Log has been saved as the file:\r\n" + logs("2009-01-31 Minutes of March.rtf") +
                                   "\r\n\r\nbut its line could not be added to the journal\r\n" +
                                   log_file("Journal.txt"));
}

TEST_F(CountLogTest, ALineAppendedWhileAnotherWriterRewritesTheJournalIsKept)
{
    log_write("Journal.txt", std::string(kHeader) + "old\r\n");
    const std::string path = log_file("Journal.txt");
    std::promise<void> locked;
    std::promise<void> go;
    // The rewriter takes the journal's lock and signals it, then waits for go, so the counter
    // starts appending while the lock is held.
    std::thread rewriter([&] {
        // What the Reporter does when it edits the journal: read, change and replace it, all under the lock.
        plat::FileLock lock(path);
        locked.set_value();
        go.get_future().wait();
        const std::string text = read_file(path);
        plat::replace_file_atomically(path, text + "edited\r\n");
    });
    locked.get_future().wait();
    // Append_Journal_Line has to wait for the lock. Appending to the file that is about to be
    // replaced would lose the line.
    std::thread counter([&] { EXPECT_TRUE(Append_Journal_Line(kLine, "x.rtf")); });
    // Releasing the rewriter lets it read, replace the file and drop the lock, after which the
    // waiting append goes ahead.
    go.set_value();
    rewriter.join();
    counter.join();
    // The edit comes before the appended line, which shows the append ran after the rewrite.
    EXPECT_EQ(journal(), std::string(kHeader) + "old\r\nedited\r\n" + kLine + "x.rtf\r\n");
}

}  // namespace
