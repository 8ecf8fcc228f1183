#include "platform/files/files.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Every byte value, repeated to `size` bytes, so a lost, doubled or zeroed stretch shows.
std::string pattern(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 131 + i / 251) & 0xFF);
    return bytes;
}

TEST(WholeFile, RegularFilesComeBackByteForByteAtTheirExactSize)
{
    qxtest::TempDir dir;
    // Empty, one byte, the edges of the first read for a file of unknown size, and a few megabytes.
    for (std::size_t size : {0u, 1u, 4095u, 4096u, 4097u, 3u << 20}) {
        SCOPED_TRACE(size);
        const std::string path = dir.file("f" + std::to_string(size));
        const std::string bytes = pattern(size);
        std::ofstream(path, std::ios::binary) << bytes;
        const auto read = plat::read_whole_file(path);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->size(), size);
        EXPECT_TRUE(*read == bytes);
    }
}

// Files under /proc report no size; their whole text is still read, over many steps of the fallback.
TEST(WholeFile, AFileThatReportsNoSizeIsReadToItsEnd)
{
    const std::string big(100000, 'q');
    qxtest::TempDir dir;
    const std::string gate = dir.file("gate");
    ASSERT_EQ(::mkfifo(gate.c_str(), 0600), 0);
    // The shell says it runs, then waits at the gate until the test has read its environment.
    qxtest::Child child;
    ASSERT_TRUE(child.start({"sh", "-c", "echo up; read x < \"$0\"; exit 0", gate}, {{"QX_LONG_VALUE", big}}, false));
    std::string line;
    ASSERT_TRUE(child.wait_line("up", line, std::chrono::seconds(30))) << child.transcript();
    const auto read = plat::read_whole_file("/proc/" + std::to_string(child.pid()) + "/environ");
    ::close(::open(gate.c_str(), O_WRONLY));
    EXPECT_EQ(child.wait_exit(), 0);
    ASSERT_TRUE(read.has_value());
    EXPECT_NE(read->find(std::string("QX_LONG_VALUE=") + big + '\0'), std::string::npos) << read->size();
}

// A replacement made in two steps: the target stays as it was until the commit, whatever happens between, and
// nothing is left beside it either way.
TEST(WholeFile, AReplacementInTwoStepsTouchesTheTargetOnlyAtItsCommit)
{
    qxtest::TempDir dir;
    const std::string target = dir.write("target.glo", "old");
    auto beside = [&dir] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            names.push_back(entry.path().filename().string());
        return names;
    };
    {
        plat::FileReplacement abandoned;
        ASSERT_TRUE(abandoned.open(target));
        EXPECT_EQ(beside().size(), 2u) << "the new file waits beside the target";
    }
    EXPECT_EQ(qxtest::read_file(target), "old");
    EXPECT_EQ(beside(), std::vector<std::string>{"target.glo"});

    plat::FileReplacement replacement;
    ASSERT_TRUE(replacement.open(target));
    EXPECT_EQ(qxtest::read_file(target), "old");
    EXPECT_TRUE(replacement.commit(pattern(70000)));
    EXPECT_EQ(qxtest::read_file(target), pattern(70000));
    EXPECT_FALSE(replacement.commit("again")) << "a replacement commits once";
    EXPECT_EQ(beside(), std::vector<std::string>{"target.glo"});
    // Without the flush to the disk, readers see the same replacement.
    EXPECT_TRUE(plat::replace_file_atomically(target, "unflushed", plat::Flush::skipped));
    EXPECT_EQ(qxtest::read_file(target), "unflushed");
    EXPECT_EQ(beside(), std::vector<std::string>{"target.glo"});

    // What replace_file_atomically refuses, open refuses before anything is written.
    const std::string locked = dir.write("locked.glo", "kept");
    ::chmod(locked.c_str(), 0444);
    std::filesystem::create_directories(dir.file("folder.glo"));
    for (const std::string& refused : {locked, dir.file("folder.glo"), dir.file("no/such/folder/x.glo")}) {
        plat::FileReplacement refusal;
        EXPECT_FALSE(refusal.open(refused)) << refused;
        EXPECT_FALSE(refusal.commit("new")) << refused;
    }
    EXPECT_EQ(qxtest::read_file(locked), "kept");
}

// What a failed replacement says: why, as a person reads it.
TEST(WholeFile, AFailedReplacementSaysWhy)
{
    qxtest::TempDir dir;
    const struct {
        std::string path;
        const char* why;
    } cases[] = {
        {dir.file("no/such/folder/x.glo"), "its folder does not exist"},
        {dir.file(std::string(256, 'n')), "the name is too long"},
        {dir.str(), "a folder has that name"},
        {dir.file("fifo"), "it is no regular file (a FIFO, a device or a socket)"},
    };
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    for (const auto& c : cases) {
        EXPECT_FALSE(plat::replace_file_atomically(c.path, "new")) << c.why;
        EXPECT_EQ(plat::write_error_text(plat::last_write_error()), c.why);
    }
    EXPECT_TRUE(std::filesystem::is_fifo(dir.file("fifo")));
    EXPECT_TRUE(plat::replace_file_atomically(dir.file(std::string(255, 'n')), "the longest name"));
    EXPECT_EQ(plat::last_write_error(), 0);
}

// A path stored on the other system may use backslashes for its folders; a file whose name holds one is still
// found as written.
TEST(WholeFile, StoredPathsConvertTheirBackslashesOnlyWhenNeeded)
{
    qxtest::TempDir dir;
    std::filesystem::create_directories(dir.file("Glossary"));
    EXPECT_EQ(plat::stored_path(dir.str() + "\\Glossary"), dir.str() + "/Glossary");
    const std::string named = dir.write("a\\b.glo", "kept");
    EXPECT_EQ(plat::stored_path(named), named);
    EXPECT_EQ(plat::stored_path(dir.str() + "/plain.glo"), dir.str() + "/plain.glo");
    EXPECT_EQ(plat::to_native_path("C:\\x\\y"), "C:/x/y");
}

}  // namespace
