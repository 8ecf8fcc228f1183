/*
 * Checks the INI-style profile store: reads by section and key that ignore case and surrounding
 * spaces, writes and deletes that keep every other line, listing in file order, and how bare file
 * names resolve to a per-user folder. Each write replaces the file with a new one under a lock
 * file kept beside it, which the inode checks and the two-process test rely on. ProfileUndo
 * records its own writes and later reverses only what they left, keeping other writers' changes.
 * ProfileTest gives each test a fresh copy of kSample in a temporary folder.
 */
#include "platform/settings/profile.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using qxtest::read_file;
using qxtest::ScopedEnv;
using qxtest::TempDir;

// The sample mixes the cases the tests need: a value with spaces and quotes, a number followed by
// letters, an empty value and a comment inside a section. It also has a second section whose name
// differs only in case, which lookups pass over because the first section of a name counts.
const char* const kSample =
    "; settings of a test\r\n"
    "[Directories]\r\n"
    "Program Directory=/data/root\r\n"
    "Glossary Directory = \"/g l o\" \r\n"
    "\r\n"
    "[Usage]\r\n"
    "Count=42abc\r\n"
    "Negative=-7\r\n"
    "Word=abc\r\n"
    "Empty=\r\n"
    "; a comment that stays\r\n"
    "[usage]\r\n"
    "Count=99\r\n";

struct ProfileTest : ::testing::Test {
    TempDir dir;
    // Members initialise in declaration order, so dir exists before the sample is written into it.
    std::string file = dir.write("Test.ini", kSample);
};

struct ReadCase {
    const char* section;
    const char* key;
    const char* expected;
};

TEST_F(ProfileTest, ReadsStringsWithDefaultMarker)
{
    const ReadCase cases[] = {
        {"Directories", "Program Directory", "/data/root"},
        {"directories", "PROGRAM DIRECTORY", "/data/root"},  // names without case
        {" Directories ", " Program Directory ", "/data/root"},
        {"Directories", "Glossary Directory", "/g l o"},     // quotes and spaces taken off
        {"Directories", "Missing", "###"},                   // missing key
        {"Nowhere", "Program Directory", "###"},             // missing section
        {"Usage", "Empty", ""},                              // present but empty is not missing
        {"Usage", "Count", "42abc"},                         // the first section of a name counts
        {"Usage", "; a comment that stays", "###"},          // comments are not keys
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::get_profile_string(file, c.section, c.key, "###"), c.expected)
            << c.section << "/" << c.key;
}

TEST_F(ProfileTest, ReadIsCutToTheBuffer)
{
    // The size counts room for a terminator, so 5 yields four characters and 0 yields nothing. The
    // default is cut the same way.
    EXPECT_EQ(plat::get_profile_string(file, "Directories", "Program Directory", "###", 5), "/dat");
    EXPECT_EQ(plat::get_profile_string(file, "Directories", "Missing", "###", 3), "##");
    EXPECT_EQ(plat::get_profile_string(file, "Directories", "Program Directory", "###", 0), "");
}

TEST_F(ProfileTest, ReadsIntegers)
{
    struct Case {
        const char* key;
        int expected;
    } cases[] = {{"Count", 42}, {"Negative", -7}, {"Word", 0}, {"Empty", 0}, {"Missing", 13}};
    // Integers are read from the leading sign and digits, so 42abc gives 42 and a word or empty
    // value gives 0. Only a missing key or file gives the default.
    for (const auto& c : cases)
        EXPECT_EQ(plat::get_profile_int(file, "Usage", c.key, 13), c.expected) << c.key;
    EXPECT_EQ(plat::get_profile_int(dir.file("absent.ini"), "Usage", "Count", 5), 5);
}

TEST_F(ProfileTest, WritesKeepEveryOtherLine)
{
    ASSERT_TRUE(plat::write_profile_string(file, "usage", "WORD", "xyz"));       // replace, case of file kept
    ASSERT_TRUE(plat::write_profile_string(file, "Directories", "New Key", "1"));  // added after the last line
    ASSERT_TRUE(plat::write_profile_string(file, "Fresh", "A", "b"));              // new section at the end
    // New Key lands after the section's last key and before its blank line. The later [usage]
    // section keeps Count=99, since only the first [Usage] is written.
    EXPECT_EQ(read_file(file),
              "; settings of a test\r\n"
              "[Directories]\r\n"
              "Program Directory=/data/root\r\n"
              "Glossary Directory = \"/g l o\" \r\n"
              "New Key=1\r\n"
              "\r\n"
              "[Usage]\r\n"
              "Count=42abc\r\n"
              "Negative=-7\r\n"
              "Word=xyz\r\n"
              "Empty=\r\n"
              "; a comment that stays\r\n"
              "[usage]\r\n"
              "Count=99\r\n"
              "[Fresh]\r\n"
              "A=b\r\n");
}

TEST_F(ProfileTest, DeletesKeysAndSections)
{
    ASSERT_TRUE(plat::delete_profile_key(file, "USAGE", "negative"));
    EXPECT_EQ(plat::get_profile_string(file, "Usage", "Negative", "###"), "###");
    EXPECT_EQ(plat::get_profile_string(file, "Usage", "Word", "###"), "abc");

    // Deleting a section removes every section of that name whatever its case, together with the
    // comment lines inside it.
    ASSERT_TRUE(plat::delete_profile_section(file, "usage"));
    EXPECT_EQ(plat::get_profile_sections(file), std::vector<std::string>{"Directories"});
    EXPECT_EQ(plat::get_profile_string(file, "Usage", "Count", "###"), "###");
    EXPECT_EQ(read_file(file),
              "; settings of a test\r\n[Directories]\r\nProgram Directory=/data/root\r\n"
              "Glossary Directory = \"/g l o\" \r\n\r\n");

    // Deleting what is not there succeeds and leaves the file as it is.
    std::string before = read_file(file);
    EXPECT_TRUE(plat::delete_profile_key(file, "Directories", "nothing"));
    EXPECT_TRUE(plat::delete_profile_section(file, "nothing"));
    // A missing file counts as nothing to delete, so the call succeeds without creating the file.
    EXPECT_TRUE(plat::delete_profile_key(dir.file("absent.ini"), "A", "B"));
    EXPECT_EQ(read_file(file), before);
    EXPECT_FALSE(std::filesystem::exists(dir.file("absent.ini")));
}

TEST_F(ProfileTest, EnumeratesSectionsAndKeysInFileOrder)
{
    // Each section name is listed once, and keys come only from the first matching section,
    // without comments.
    EXPECT_EQ(plat::get_profile_sections(file), (std::vector<std::string>{"Directories", "Usage"}));
    EXPECT_EQ(plat::get_profile_keys(file, "USAGE"),
              (std::vector<std::string>{"Count", "Negative", "Word", "Empty"}));
    EXPECT_TRUE(plat::get_profile_keys(file, "none").empty());
}

TEST_F(ProfileTest, SectionNamesMayHoldBrackets)
{
    // A section named after a path: written twice, found again each time, and the file holds it once.
    ASSERT_TRUE(plat::write_profile_string(file, "/g/a]b.glo", "Backup", "1"));
    ASSERT_TRUE(plat::write_profile_string(file, "/g/a]b.glo", "Backup", "2"));
    EXPECT_EQ(plat::get_profile_string(file, "/g/a]b.glo", "Backup", "###"), "2");
    EXPECT_EQ(plat::get_profile_sections(file), (std::vector<std::string>{"Directories", "Usage", "/g/a]b.glo"}));
}

TEST_F(ProfileTest, LineBreaksAreNotWritten)
{
    // Each row would put a CR or LF into the file, and the first would add a second [Directories]
    // section with its own key. Such writes are refused outright and the file keeps the sample
    // text.
    const std::string parts[][3] = {
        {"Usage", "Word", "x\r\n[Directories]\r\nProgram Directory=/elsewhere"},
        {"Usage", "Word", "a\nb"},
        {"Usage", "Wo\rrd", "v"},
        {"Us\nage", "Word", "v"},
    };
    for (const auto& p : parts) {
        EXPECT_FALSE(plat::write_profile_string(file, p[0], p[1], p[2])) << p[2];
        EXPECT_EQ(read_file(file), kSample) << p[2];
    }
}

TEST_F(ProfileTest, ReadsLfOnlyFilesAndWritesCrLf)
{
    std::string lf = dir.write("lf.ini", "[A]\nx=1\ny=2");
    EXPECT_EQ(plat::get_profile_string(lf, "a", "y", "###"), "2");
    ASSERT_TRUE(plat::write_profile_string(lf, "A", "x", "3"));
    // A write rewrites every line with CRLF and ends the last line too.
    EXPECT_EQ(read_file(lf), "[A]\r\nx=3\r\ny=2\r\n");
}

TEST_F(ProfileTest, WriteReplacesTheFileAtomically)
{
    // A reader that opened the old file keeps the whole old content: the new file is a new inode.
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    ASSERT_TRUE(plat::write_profile_string(file, "Usage", "Word", "new"));
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    // A new inode shows the file was replaced rather than rewritten in place, and its permission
    // bits are carried over.
    EXPECT_NE(before.st_ino, after.st_ino);
    EXPECT_EQ(after.st_mode & 0777, before.st_mode & 0777);
    // Nothing is left beside it but the lock every write takes.
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        names.insert(e.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"Test.ini", "Test.ini.lock"}));
}

// Two programs changing one settings file at once, each its own keys, many times: every change of each is there
// at the end, none written back over by the other's older read.
TEST_F(ProfileTest, WritesOfTwoProcessesAtOnceKeepEveryKey)
{
    constexpr int kKeys = 150;
    pid_t writers[2] = {};
    for (int w = 0; w < 2; ++w) {
        // Each child writes its own 150 keys. Every write must reread the file under the lock, or
        // one process would write back a copy missing the other's keys.
        writers[w] = ::fork();
        ASSERT_GE(writers[w], 0);
        if (writers[w] == 0) {
            // The child leaves through _exit, so gtest's exit-time handlers and static
            // destructors, which belong to the parent, do not run in it. The exit status carries
            // whether every write succeeded.
            bool all = true;
            for (int k = 0; k < kKeys; ++k)
                all = plat::write_profile_string(file, "Usage", "Writer" + std::to_string(w) + "." + std::to_string(k),
                                                 std::to_string(k)) && all;
            ::_exit(all ? 0 : 1);
        }
    }
    for (const pid_t writer : writers) {
        int status = 0;
        ASSERT_EQ(::waitpid(writer, &status, 0), writer);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::vector<std::string> lost;
    for (int w = 0; w < 2; ++w)
        for (int k = 0; k < kKeys; ++k) {
            const std::string key = "Writer" + std::to_string(w) + "." + std::to_string(k);
            // Each key must hold its own number, which shows no update was lost.
            if (plat::get_profile_string(file, "Usage", key, "###") != std::to_string(k))
                lost.push_back(key);
        }
    EXPECT_EQ(lost, std::vector<std::string>{});
    // A key neither child wrote also survives the 300 replacements.
    EXPECT_EQ(plat::get_profile_string(file, "Directories", "Program Directory", "###"), "/data/root");
}

TEST_F(ProfileTest, AKeysLineWrittenAsItStandsIsNotWrittenAgain)
{
    // Nothing to write means no new file and no wait for the disk; any other spelling of the line is written.
    struct Case {
        const char* section;
        const char* key;
        const char* value;
        bool written;
    };
    // The inode stays the same only when the existing line already matches. Section and key match
    // without case or spaces, but the value must match as written, so the quoted Glossary line is
    // rewritten even though it reads back the same.
    const Case cases[] = {
        {"Usage", "Word", "abc", false},
        {"usage", " WORD ", "abc", false},
        {"Usage", "Word", "ABC", true},
        {"Directories", "Glossary Directory", "/g l o", true},
        {"Usage", "Fresh", "", true},
    };
    for (const Case& c : cases) {
        dir.write("Test.ini", kSample);
        struct stat before {};
        ASSERT_EQ(::stat(file.c_str(), &before), 0);
        EXPECT_TRUE(plat::write_profile_string(file, c.section, c.key, c.value)) << c.key;
        struct stat after {};
        ASSERT_EQ(::stat(file.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino != before.st_ino, c.written) << c.key << "=" << c.value;
        EXPECT_EQ(plat::get_profile_string(file, c.section, c.key, "###"), c.value);
    }
}

// Writes taken back while another writer changes the same file: only what the undo's writes left is put back.
TEST(ProfileUndo, PutsBackOnlyWhatItsOwnWritesLeft)
{
    struct Entry {
        const char* section;
        const char* key;
        const char* value;  // null: the other writer deletes the key
    };
    struct Case {
        const char* label;
        const char* at_start;  // null: no file
        std::vector<Entry> undone;
        std::vector<Entry> others;
        const char* expected;  // null: no file
    };
    const Case cases[] = {
        {"a changed line comes back as the file spelt it", "[A]\r\n Word = \"x y\" \r\n",
         {{"a", "word", "1"}, {"A", "Word", "2"}}, {}, "[A]\r\n Word = \"x y\" \r\n"},
        {"a key and a section it added go", "; top\r\n[A]\r\nx=1\r\n\r\n", {{"B", "y", "2"}, {"A", "z", "3"}}, {},
         "; top\r\n[A]\r\nx=1\r\n\r\n"},
        {"a file it made goes", nullptr, {{"A", "x", "1"}}, {}, nullptr},
        {"a file it made stays with another's key", nullptr, {{"A", "x", "1"}}, {{"A", "y", "2"}}, "[A]\r\ny=2\r\n"},
        {"a section it made stays with another's key", "[A]\r\nx=1\r\n", {{"B", "y", "2"}}, {{"B", "z", "3"}},
         "[A]\r\nx=1\r\n[B]\r\nz=3\r\n"},
        {"a key another wrote since keeps their value", "[A]\r\nx=1\r\n", {{"A", "x", "2"}}, {{"A", "x", "3"}},
         "[A]\r\nx=3\r\n"},
        {"a key another removed since stays removed", "[A]\r\nx=1\r\ny=1\r\n", {{"A", "x", "2"}},
         {{"A", "x", nullptr}}, "[A]\r\ny=1\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        const std::string file = dir.file("Shared.ini");
        if (c.at_start)
            dir.write("Shared.ini", c.at_start);
        plat::ProfileUndo undo;
        for (const Entry& e : c.undone)
            ASSERT_TRUE(undo.write(file, e.section, e.key, e.value));
        for (const Entry& e : c.others)
            ASSERT_TRUE(e.value ? plat::write_profile_string(file, e.section, e.key, e.value)
                                : plat::delete_profile_key(file, e.section, e.key));
        // put_back returns a list of strings, and the list must be empty in every case here.
        EXPECT_EQ(undo.put_back(), std::vector<std::string>{});
        // A file that undo created is removed again only when nothing written by others remains in
        // it.
        EXPECT_EQ(plat::file_exists(file), c.expected != nullptr);
        if (c.expected) {
            EXPECT_EQ(read_file(file), c.expected);
        }
    }
}

TEST_F(ProfileTest, ReadOnlyFileIsNotReplaced)
{
    ::chmod(file.c_str(), 0444);
    EXPECT_FALSE(plat::write_profile_string(file, "Usage", "Word", "new"));
    EXPECT_FALSE(plat::delete_profile_key(file, "Usage", "Word"));
    EXPECT_FALSE(plat::delete_profile_section(file, "Usage"));
    EXPECT_EQ(read_file(file), kSample);
}

TEST_F(ProfileTest, WriteIntoAMissingFolderFails)
{
    EXPECT_FALSE(plat::write_profile_string(dir.file("no/such/folder/x.ini"), "A", "b", "c"));
}

TEST(ProfileWindowsFolder, BareNamesLiveInTheWindowsFolder)
{
    TempDir config;
    ScopedEnv xdg("XDG_CONFIG_HOME", config.str());
    // With XDG_CONFIG_HOME set, bare names live in a fixed subfolder of it. Reading a profile that
    // does not exist gives the default, and the write then creates the file there.
    EXPECT_EQ(plat::windows_folder(), config.str() + "/quillex");
    EXPECT_EQ(plat::get_profile_string("Quillex.ini", "Directories", "Program Directory", "###"), "###");
    ASSERT_TRUE(plat::write_profile_string("Quillex.ini", "Directories", "Program Directory", "/r"));
    EXPECT_EQ(read_file(config.file("quillex/Quillex.ini")), "[Directories]\r\nProgram Directory=/r\r\n");
    // A bare name finds its file whatever its case.
    EXPECT_EQ(plat::get_profile_string("QUILLEX.INI", "Directories", "Program Directory", "###"), "/r");
    // profile_path returns the name as the file exists on disk, not as it was asked for.
    EXPECT_EQ(plat::profile_path("quillex.ini"), config.file("quillex/Quillex.ini"));
}

TEST(ProfileWindowsFolder, WithoutHomeItIsTheAccountsHomeNeverASharedFolder)
{
    // Both variables are set empty and treated as unset, so the folder comes from the account's
    // passwd entry.
    ScopedEnv xdg("XDG_CONFIG_HOME", "");
    ScopedEnv home("HOME", "");
    const passwd* account = getpwuid(geteuid());
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(plat::windows_folder(), std::string(account->pw_dir) + "/.config/quillex");
}

TEST(ProfileWindowsFolder, BackslashesAreSeparators)
{
    TempDir dir;
    std::string file = dir.write("sub/A.ini", "[S]\r\nk=v\r\n");
    // Backslashes in the path are read as folder separators, so this names the same file.
    std::string windows_style = dir.str() + "\\sub\\A.ini";
    EXPECT_EQ(plat::get_profile_string(windows_style, "S", "k", "###"), "v");
}

}  // namespace
