#include "importer/kernel/import_state.h"
#include "importer/kernel/streams.h"
#include "importer/kernel/word_stream.h"
#include "importer/importer_fixture.h"

#include <filesystem>

namespace qxtest {
namespace {

using namespace qx::imp;
namespace fs = std::filesystem;

class StreamsTest : public ImporterTest {
protected:
    std::string read_only_file(const std::string& name, const std::string& bytes)
    {
        const std::string path = dir.write(name, bytes);
        fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        return path;
    }
};

// The size runs ahead of the content in whole steps; a block larger than a step only extends it.
TEST_F(StreamsTest, WritesGrowTheSizeInSteps)
{
    QX_MemoryStream s;
    s.initial_size = 10;
    s.growth_step = 4;
    struct Step {
        std::size_t count;
        std::int64_t size;
    };
    const Step steps[] = {{3, 10}, {8, 11}, {2, 15}, {0, 15}, {1, 15}, {1, 19}};
    std::string written;
    for (const Step& step : steps) {
        const std::string bytes(step.count, static_cast<char>('a' + written.size() % 26));
        s.Write(bytes);
        written += bytes;
        EXPECT_EQ(s.Get_Size(), step.size) << "after " << written.size() << " bytes";
        EXPECT_EQ(s.Get_Pos(), static_cast<std::int64_t>(written.size()));
    }
    EXPECT_EQ(s.Content(), written);
    EXPECT_FALSE(s.At_End());
}

// A write lands at the position: at the end, over earlier bytes after a seek back, and after a gap of zeros; the
// size grows in steps for a piece within a step, to the piece's end for a larger one.
TEST_F(StreamsTest, WritesLandAtThePosition)
{
    struct Case {
        const char* what;
        std::int64_t position;  // set before the last piece (-1: left at the end)
        const char* piece;
        std::string bytes;
        std::int64_t size;
        std::int64_t end;
    };
    const Case cases[] = {
        {"at the end", -1, "xyz", "abcdxyz", 10, 7},
        {"nothing", -1, "", "abcd", 6, 4},
        {"over earlier bytes", 1, "XY", "aXYd", 6, 3},
        {"past the end", 9, "q", std::string("abcd\0\0\0\0\0q", 10), 14, 10},
        {"a piece larger than a step", -1, "0123456789", "abcd0123456789", 14, 14},
    };
    for (const Case& c : cases) {
        QX_MemoryStream s;
        s.initial_size = 6;
        s.growth_step = 4;
        s.Write("abcd");
        if (c.position >= 0)
            s.Set_Position(c.position);
        s.Write(c.piece);
        EXPECT_EQ(s.Bytes(), c.bytes) << c.what;
        EXPECT_EQ(s.Get_Size(), c.size) << c.what;
        EXPECT_EQ(s.Get_Pos(), c.end) << c.what;
    }
}

TEST_F(StreamsTest, SeekIsCheckedAgainstTheSize)
{
    QX_MemoryStream s;
    s.initial_size = 8;
    s.Write("abc");
    EXPECT_THROW(s.Seek_To(-1), QX_Stream_Exception);
    EXPECT_THROW(s.Seek_To(9), QX_Stream_Exception);
    s.Seek_To(8);
    EXPECT_TRUE(s.At_End());
    s.Seek_To(1);
    EXPECT_FALSE(s.At_End());
    unsigned char c = 0;
    ASSERT_TRUE(s.Read_Byte(c));
    EXPECT_EQ(c, 'b');
}

TEST_F(StreamsTest, ReadStreamLineTakesOneLineEndOfTwoCharacters)
{
    struct Case {
        const char* bytes;
        std::size_t max_chars;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"a\r\n\r\nb", 100, {"a", "", "b"}},   // CR LF: the empty line survives
        {"a\n\nb\n", 100, {"a", "b"}},         // LF LF is one line end
        {"a\r\rb", 100, {"a", "b"}},
        {"a\n\rb", 100, {"a", "b"}},
        {"a\n\r\nb", 100, {"a", "", "b"}},
        {"abcdef\r\ng", 4, {"abcd", "ef", "g"}},  // a longer line arrives in pieces
        {"", 100, {}},
    };
    for (const Case& c : cases) {
        QX_MemoryStream s;
        s.Write(c.bytes);
        s.Set_Size(s.Get_Pos());
        s.Seek_To(0);
        std::vector<std::string> lines;
        std::string line;
        while (Read_Stream_Line(s, line, c.max_chars))
            lines.push_back(line);
        EXPECT_EQ(lines, c.lines) << "bytes: " << c.bytes;
    }
}

// Modes that read load the file; modes that write put the content back when the stream closes.
TEST_F(StreamsTest, OpenModesLoadAndWriteBack)
{
    struct Case {
        std::int32_t mode;
        const char* loaded;
        const char* file_after;
    };
    const Case cases[] = {
        {kModeRead, "old text", "old text"},
        {kModeWrite, "", "new"},
        {kModeReadWrite, "old text", "new"},
        {kModeCreate, "", "new"},
    };
    for (const Case& c : cases) {
        const std::string path = dir.write("mode.txt", "old text");
        {
            TOBufStream s(path, c.mode);
            EXPECT_EQ(std::string(s.Bytes()), c.loaded) << std::hex << c.mode;
            s.Write("new");
        }
        EXPECT_EQ(read_file(path), c.file_after) << std::hex << c.mode;
    }
    TOBufStream unnamed;
    EXPECT_EQ(unnamed.Mode(), kModeRead);
    EXPECT_TRUE(unnamed.Close());
}

// A loaded file lies in room of its own size class (heap below a large array's size, a large array from it on):
// every byte comes back, and writing on past them (which moves the bytes to room that grows) keeps them.
TEST_F(StreamsTest, LoadedFilesOfEverySizeComeBackWholeAndGoOn)
{
    const std::size_t large = plat::kLargeArrayBytes;
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, large - 2, large - 1, large, 3 * large + 5}) {
        SCOPED_TRACE(size);
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>((i * 131 + i / 251) & 0xFF);
        const std::string path = dir.write("loaded.bin", bytes);
        TTextStream s;
        ASSERT_TRUE(s.Load_From_File(path));
        ASSERT_EQ(s.Get_Size(), static_cast<std::int64_t>(size));
        EXPECT_TRUE(s.Bytes() == bytes);
        s.Set_Position(s.Get_Size() + 2);
        s.Write("end");
        EXPECT_TRUE(s.Content() == bytes + std::string("\0\0end", 5));
    }
    TTextStream missing;
    EXPECT_FALSE(missing.Load_From_File(dir.file("missing.bin")));
    EXPECT_EQ(missing.Get_Size(), 0);
}

TEST_F(StreamsTest, BufferedTextCreatesOrGoesOnInsideTheFile)
{
    const std::string created = dir.file("created.txt");
    { Buffered_Text never_written(created, false, 0); }
    ASSERT_TRUE(fs::exists(created));
    EXPECT_EQ(read_file(created), "");

    const std::string appended = dir.write("appended.txt", "first line\r\nsecond");
    {
        Buffered_Text text(appended, true, 12);
        Write_Stream_Line(text, "replaced");
        EXPECT_EQ(text.Mode(), kModeWrite);
    }
    EXPECT_EQ(read_file(appended), "first line\r\nreplaced\r\n");
}

TEST_F(StreamsTest, WordStreamWritersKeepLongTextsWhole)
{
    QX_MemoryStream s;
    const std::string long_text(30000, 'x');
    Write_Text(s, long_text);
    Write_Text_Pair(s, "ab", long_text);
    Write_Formatted(s, "%6d", 42);
    Write_New_Line(s);
    EXPECT_EQ(s.Content(), long_text + "ab" + long_text + "    42\r\n");
}

TEST_F(StreamsTest, SavedStringsEndWithCrLf)
{
    const std::string path = dir.file("list.txt");
    ASSERT_TRUE(Save_Strings_To_File({"one", "", "three"}, path));
    EXPECT_EQ(read_file(path), "one\r\n\r\nthree\r\n");
    EXPECT_FALSE(Save_Strings_To_File({"x"}, ""));
}

// Each answer to the read-only question in window mode: OK over-writes, Cancel takes the "2" name (and asks
// again when that one is read-only too).
TEST_F(StreamsTest, ReadOnlyTargetAsksWhatToDo)
{
    struct Case {
        std::vector<int> answers;
        std::vector<std::string> read_only;
        std::string written;
    };
    const Case cases[] = {
        {{plat::ID_OK}, {"X.glo"}, "X.glo"},
        {{plat::ID_CANCEL}, {"X.glo"}, "X2.glo"},
        {{plat::ID_CANCEL, plat::ID_CANCEL}, {"X.glo", "X2.glo"}, "X22.glo"},
        {{plat::ID_CANCEL, plat::ID_OK}, {"X.glo", "X2.glo"}, "X2.glo"},
    };
    for (const Case& c : cases) {
        TempDir folder;
        for (const auto& name : c.read_only) {
            const std::string path = folder.write(name, "old");
            fs::permissions(path, fs::perms::owner_read);
        }
        plat::scripted_message_boxes().reset();
        for (int answer : c.answers)
            answer_next_box(answer);
        QX_MemoryStream s;
        s.Write("new");
        EXPECT_TRUE(Save_Stream_To_File(s, folder.file("X.glo")));
        EXPECT_EQ(read_file(folder.file(c.written)), "new") << c.written;
        for (const auto& name : c.read_only) {
            if (name != c.written)
                EXPECT_EQ(read_file(folder.file(name)), "old") << name;
        }
        const auto& calls = plat::scripted_message_boxes().calls();
        ASSERT_EQ(calls.size(), c.answers.size());
        EXPECT_EQ(calls[0].caption, "Save the file");
        EXPECT_EQ(calls[0].text, "File " + folder.file("X.glo") +
                                     " is read-only.\r\n\r\nClick OK to over-write it. Click Cancel to\r\n"
                                     "save the file under another name");
        EXPECT_EQ(calls[0].flags & plat::MB_TYPEMASK, plat::MB_OKCANCEL);
    }
}

// Nobody answers in command-line mode: the target stays, the run is told, nothing else is written.
TEST_F(StreamsTest, ReadOnlyTargetFailsAtOnceInCommandLineMode)
{
    state().Quiet_Mode = true;
    const std::string path = read_only_file("X.glo", "old");
    QX_MemoryStream s;
    s.Write("new");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Save_Stream_To_File(s, path));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "Save the file: File " + path + " is read-only. Nothing was written.\n");
    EXPECT_EQ(read_file(path), "old");
    EXPECT_FALSE(fs::exists(dir.file("X2.glo")));
    EXPECT_TRUE(plat::scripted_message_boxes().calls().empty());
}

TEST_F(StreamsTest, FailedWriteIsFalseWithABox)
{
    QX_MemoryStream s;
    s.Write("new");
    const std::string path = dir.file("missing folder/X.glo");
    EXPECT_FALSE(Save_Stream_To_File(s, path));
    EXPECT_EQ(boxes(), std::vector<std::string>{"Save the file|File " + path + " could not be written: its folder does not exist."});
}

// A name beyond ASCII: the box (Windows-1252 text) shows it converted, the command line says it as it is written.
TEST_F(StreamsTest, AFailedWriteNamesAFileBeyondAsciiAsItIsWritten)
{
    QX_MemoryStream s;
    s.Write("new");
    const std::string path = dir.file("missing \xC3\xA4/X.glo");
    const std::string after = " could not be written: its folder does not exist.";
    EXPECT_FALSE(Save_Stream_To_File(s, path));
    EXPECT_EQ(boxes(), std::vector<std::string>{"Save the file|File " + dir.file("missing \xE4/X.glo") + after});

    state().Quiet_Mode = true;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Save_Stream_To_File(s, path));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Save the file: File " + path + after + "\n");
}

}  // namespace
}  // namespace qxtest
