/*
 * Checks the file helpers that guard shared text files: an advisory lock kept in a file beside the
 * target, appending one record to a journal file, and creating a file only when none exists.
 * lock_is_free plays a second writer by trying the same lock without waiting.
 */
#include "platform/files/locked_files.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using qxtest::read_file;
using qxtest::TempDir;

namespace {

// Whether another writer could take the lock of `path` right now.
bool lock_is_free(const std::string& path)
{
    // flock locks belong to an open file description, so this fresh open conflicts even with a
    // FileLock held in the same process. O_CREAT lets the check run before any lock file exists.
    const int fd = ::open(plat::lock_file_path(path).c_str(), O_RDWR | O_CREAT, 0666);
    if (fd < 0)
        return false;
    // LOCK_NB makes a held lock fail at once instead of blocking the test.
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

TEST(LockedFiles, TheLockBesideTheFileHoldsOtherWritersOffUntilReleased)
{
    TempDir dir;
    const std::string path = dir.file("Journal.txt");
    EXPECT_EQ(plat::lock_file_path(path), dir.file("Journal.txt.lock"));
    {
        // The lock lasts for the FileLock's scope, and leaving the braces releases it.
        plat::FileLock lock(path);
        ASSERT_TRUE(lock.held());
        EXPECT_FALSE(lock_is_free(path));
    }
    EXPECT_TRUE(lock_is_free(path));
    // The lock file cannot be made in a missing folder, so held() reports false.
    plat::FileLock nowhere(dir.file("missing/Journal.txt"));
    EXPECT_FALSE(nowhere.held());
}

TEST(LockedFiles, ARecordStartsALineAndANewFileGetsItsFirstLine)
{
    // The header goes in only when the file did not exist. A record gets a CRLF before it whenever
    // the existing content does not end in LF, so a lone CR still counts as an unfinished line.
    const struct {
        const char* what;
        const char* before;  // nullptr: no file
        const char* after;
    } cases[] = {
        {"a new file", nullptr, "head\r\nrec\r\n"},
        {"an empty file gets no first line", "", "rec\r\n"},
        {"a finished line", "a\r\n", "a\r\nrec\r\n"},
        {"a line ended by LF alone", "a\n", "a\nrec\r\n"},
        {"an unfinished line", "a", "a\r\nrec\r\n"},
        {"a CR without its LF", "a\r", "a\r\r\nrec\r\n"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string path = dir.file("j.txt");
        if (c.before)
            dir.write("j.txt", c.before);
        EXPECT_TRUE(plat::append_text_record(path, "head\r\n", "rec\r\n")) << c.what;
        EXPECT_EQ(read_file(path), c.after) << c.what;
    }
    TempDir dir;
    EXPECT_FALSE(plat::append_text_record(dir.file("no/such/folder/j.txt"), "head\r\n", "rec\r\n"));
    EXPECT_FALSE(plat::append_text_record(dir.str(), "head\r\n", "rec\r\n")) << "a folder is no file";
}

TEST(LockedFiles, ANewFileIsCreatedWholeAndAnExistingOneIsNeverTouched)
{
    TempDir dir;
    const std::string path = dir.file("log.rtf");
    EXPECT_EQ(plat::create_new_file(path, "first"), plat::CreateResult::Created);
    EXPECT_EQ(read_file(path), "first");
    EXPECT_EQ(plat::create_new_file(path, "second"), plat::CreateResult::Exists);
    EXPECT_EQ(read_file(path), "first");
    // Failed is kept apart from Exists, so a caller can tell a missing folder from a name already
    // taken.
    EXPECT_EQ(plat::create_new_file(dir.file("no/such/log.rtf"), "x"), plat::CreateResult::Failed);
    // Nothing of the work is left beside the file.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        (void)entry;
        ++files;
    }
    // The one entry is log.rtf itself. The call aimed at a missing folder created nothing either.
    EXPECT_EQ(files, 1);
}

}  // namespace
