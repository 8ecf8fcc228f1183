// What a run's files say where no command line reaches: a rename that fails between two files of one run, and
// one file staged twice under two names.
#include "importer/importer_fixture.h"
#include "importer/kernel/run_files.h"
#include "importer/kernel/streams.h"

#include <filesystem>

namespace qxtest {
namespace {

using namespace qx::imp;
namespace fs = std::filesystem;

class RunFilesKernelTest : public ImporterTest {
protected:
    static bool save(const std::string& name, const std::string& text)
    {
        QX_MemoryStream stream;
        stream.Write(text);
        return Save_Stream_To_File(stream, name);
    }
};

// The first file is put in place; the second's place became a folder meanwhile: the box says which was written.
TEST_F(RunFilesKernelTest, ARenameThatFailsPartWaySaysWhichFilesWereWritten)
{
    const std::string first = dir.write("T.glo", "old");
    const std::string second = dir.write("T macros.glo", "old");
    Run_Files files(dir.file("source.esp"));
    ASSERT_TRUE(save(first, "first"));
    ASSERT_TRUE(save(second, "second"));
    EXPECT_EQ(read_file(first), "old") << "nothing is in place before the commit";
    fs::remove(second);
    fs::create_directories(second + "/inside");
    EXPECT_FALSE(files.Commit());
    EXPECT_TRUE(files.Written(first));
    EXPECT_FALSE(files.Written(second));
    EXPECT_EQ(read_file(first), "first");
    EXPECT_EQ(boxes(), (std::vector<std::string>{
                           "Save the file|File " + second + " could not be written: a folder has that name.",
                           "Save the file|Of the files of this conversion only " + first + " was written; " + second +
                               " kept its bytes."}));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
}

// The same file under two names in one run would hold only the second: the second is refused.
TEST_F(RunFilesKernelTest, OneFileStagedTwiceIsRefused)
{
    fs::create_directories(dir.file("out"));
    {
        Run_Files files(dir.file("source.txt"));
        ASSERT_TRUE(save(dir.file("out/T.glo"), "first"));
        EXPECT_FALSE(save(dir.file("out/./T.glo"), "second"));
    }
    EXPECT_EQ(boxes(), (std::vector<std::string>{"Save the file|File " + dir.file("out/./T.glo") +
                                                 " could not be written: this conversion writes it already as " +
                                                 dir.file("out/T.glo") + ". Nothing was written."}));
    EXPECT_TRUE(fs::is_empty(dir.file("out")));
}

}  // namespace
}  // namespace qxtest
