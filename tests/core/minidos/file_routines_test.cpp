/*
 * Tests the file helpers that split names, lower Latin-1 letters and copy, erase, measure and join
 * files. Copy, overwrite and erase report 1 or 0 and leave the destination as it was on failure.
 * Appending shows a box naming the first missing file.
 */
#include "core/minidos/file_routines.h"
#include "platform/dialogs/message_box.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using qxtest::read_file;
using qxtest::TempDir;

TEST(SplitFileName, Cases)
{
    // Folder keeps its last separator, whether \, / or a drive colon. The extension starts at the
    // first dot after it and runs to the end, so report.final.txt gives "report" and ".final.txt".
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
        const char* ext;
    } cases[] = {
        {"C:\\Dir\\report.final.txt", "C:\\Dir\\", "report", ".final.txt"},
        {"a:file.glo", "a:", "file", ".glo"},
        {"NAME", "", "NAME", ""},
        {"/home/u/My.Glossary.glo", "/home/u/", "My", ".Glossary.glo"},
        {"/v1.2/file", "/v1.2/", "file", ""},  // a dot in the folder is not the extension's
        {"dir\\", "dir\\", "", ""},
        {".hidden", "", "", ".hidden"},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        // The "x" starting values show that each output is overwritten, even with an empty string.
        std::string folder = "x", name = "x", ext = "x";
        qx::Split_File_Name(c.path, folder, name, ext);
        EXPECT_EQ(folder, c.folder) << c.path;
        EXPECT_EQ(name, c.name) << c.path;
        EXPECT_EQ(ext, c.ext) << c.path;
    }
    std::string folder, name, ext;
    // A 301-character extension, dot included, is cut to 210.
    qx::Split_File_Name("a." + std::string(300, 'e'), folder, name, ext);
    EXPECT_EQ(ext.size(), 210u);
}

TEST(Latin1LowerChar, Cases)
{
    struct Case {
        unsigned char in;
        unsigned char out;
    } cases[] = {{'A', 'a'}, {'Z', 'z'}, {'a', 'a'}, {'@', '@'}, {'[', '['}, {192, 224}, {214, 246},
                 {215, 215}, {216, 248}, {222, 254}, {223, 223}, {224, 224}, {0x8A, 0x8A}, {'1', '1'}};
    for (const auto& c : cases)
        EXPECT_EQ(static_cast<unsigned char>(qx::Latin1_Lower_Char(static_cast<char>(c.in))), c.out) << int(c.in);
}

struct FileRoutinesTest : ::testing::Test {
    TempDir dir;
    void SetUp() override { plat::scripted_message_boxes().reset(); }
    void TearDown() override { plat::scripted_message_boxes().reset(); }
};

TEST_F(FileRoutinesTest, CopyAndOverwrite)
{
    std::string src = dir.write("a.txt", "abc\r\n");
    std::string dst = dir.write("b.txt", "old old old");
    // Copy_File takes the destination first, then the source, and overwrites an existing
    // destination.
    EXPECT_EQ(qx::Copy_File(dst, src), 1);
    EXPECT_EQ(read_file(dst), "abc\r\n");
    EXPECT_EQ(qx::Overwrite_File(dir.file("c.txt"), src), 1);
    EXPECT_EQ(read_file(dir.file("c.txt")), "abc\r\n");
    // A missing source gives 0 and creates no destination.
    EXPECT_EQ(qx::Copy_File(dir.file("d.txt"), dir.file("missing")), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.file("d.txt")));
    EXPECT_EQ(qx::Copy_File(dir.file("no/folder/d.txt"), src), 0);
    ::chmod(dst.c_str(), 0444);
    // A read-only destination gives 0 and keeps its old content.
    EXPECT_EQ(qx::Copy_File(dst, dir.write("e.txt", "new")), 0);
    EXPECT_EQ(read_file(dst), "abc\r\n");
}

TEST_F(FileRoutinesTest, EraseReportsWhetherTheFileIsGone)
{
    std::string f = dir.write("x.txt", "x");
    EXPECT_EQ(qx::Erase_File(f), 1);
    EXPECT_FALSE(std::filesystem::exists(f));
    // Erase_File returns 1 whenever the file is gone afterwards, even if it never existed.
    EXPECT_EQ(qx::Erase_File(f), 1);  // already absent
    EXPECT_EQ(qx::Erase_File(""), 0);
    std::filesystem::create_directories(dir.file("folder/inner"));
    EXPECT_EQ(qx::Erase_File(dir.file("folder")), 0);  // not removable as a file: still there
}

TEST_F(FileRoutinesTest, Sizes)
{
    EXPECT_EQ(qx::Get_File_Size(dir.write("s.txt", "12345")), 5u);
    // The size is 0 for a missing file, an empty name and a folder alike.
    EXPECT_EQ(qx::Get_File_Size(dir.file("none")), 0u);
    EXPECT_EQ(qx::Get_File_Size(""), 0u);
    EXPECT_EQ(qx::Get_File_Size(dir.str()), 0u);
}

TEST_F(FileRoutinesTest, ConcatenateSkipsMissingFiles)
{
    std::string a = dir.write("a", "A1\r\n"), b = dir.write("b", "B2");
    std::string out = dir.write("out", "previous content");
    EXPECT_TRUE(qx::Concatenate_Files({a, dir.file("missing"), b, a}, out));
    // The missing file is skipped, the repeated file is copied twice, and the output's previous
    // content is replaced.
    EXPECT_EQ(read_file(out), "A1\r\nB2A1\r\n");
    // No inputs, or no output name, give false without creating a file.
    EXPECT_FALSE(qx::Concatenate_Files({}, dir.file("never")));
    EXPECT_FALSE(qx::Concatenate_Files({a}, ""));
    EXPECT_FALSE(std::filesystem::exists(dir.file("never")));
}

TEST_F(FileRoutinesTest, AppendAddsDotLineAndSource)
{
    std::string dst = dir.write("journal", "one\r\n");
    std::string src = dir.write("more", "two\r\n");
    EXPECT_TRUE(qx::Append_File(dst, src));
    // A line holding a single dot separates the old content from the appended file.
    EXPECT_EQ(read_file(dst), "one\r\n.\r\ntwo\r\n");
    EXPECT_TRUE(plat::scripted_message_boxes().calls().empty());
}

TEST_F(FileRoutinesTest, AppendNamesTheMissingFile)
{
    std::string present = dir.write("present", "p");
    struct Case {
        std::string dst, src, named;
    } cases[] = {
        {dir.file("nodst"), present, dir.file("nodst")},
        {present, dir.file("nosrc"), dir.file("nosrc")},
        {dir.file("nodst"), dir.file("nosrc"), dir.file("nodst")},  // the destination is tested first
    };
    for (const auto& c : cases) {
        plat::scripted_message_boxes().reset();
        EXPECT_FALSE(qx::Append_File(c.dst, c.src));
        ASSERT_EQ(plat::scripted_message_boxes().calls().size(), 1u);
        // The box names the missing path and uses the caption "Opening File Fails".
        EXPECT_EQ(plat::scripted_message_boxes().calls()[0].text, "Error in file: " + c.named);
        EXPECT_EQ(plat::scripted_message_boxes().calls()[0].caption, "Opening File Fails");
    }
    // A failed append leaves the present file as it was.
    EXPECT_EQ(read_file(present), "p");
}

}  // namespace
