// The buffered stream, the line reader, the text writer and the plain-text readers.
#include "glossary_tools/documents/buffered_stream.h"
#include "glossary_tools/documents/document_fixtures.h"
#include "glossary_tools/documents/document_format.h"
#include "glossary_tools/documents/line_reader.h"
#include "glossary_tools/documents/parser.h"

#include <gtest/gtest.h>

using namespace qx;
using namespace qxtest;

namespace {

// Each test starts with the reader services installed and ends with the documents state reset; dir
// gives the test its own temporary folder for the files it writes and reads back.
class StreamTest : public ::testing::Test {
protected:
    void SetUp() override { install_reader_services(); }
    void TearDown() override { reset_documents_state(); }
    TempDir dir;
};

// The file holds 3 bytes and the stream buffer 2. The first read takes 2 bytes, and the next asks
// for 4 when only 1 is left. That read fails, and the whole destination comes back zero-filled
// rather than partly filled, which is why all four 'x' bytes turn into zeros.
TEST_F(StreamTest, ReadPastTheEndSticksZeroFillsAndCallsTheHook)
{
    std::vector<int> hooked;
    // The hook pushes the stream's status on each call, so the final comparison counts both how
    // many calls there were and what status each saw.
    set_stream_error_hook([&](Buffered_Stream_Object& s) { hooked.push_back(s.status()); });
    Buffered_Stream_Object in(dir.write("a.bin", "abc"), kStreamOpenRead, 2);
    char two[2];
    ASSERT_TRUE(in.read(two, 2));
    char four[4] = {'x', 'x', 'x', 'x'};
    EXPECT_FALSE(in.read(four, 4));
    EXPECT_EQ(std::string(four, 4), std::string(4, '\0'));
    EXPECT_EQ(in.status(), kStreamReadError);
    // Sticky: even a read that would fit fails now, and the hook heard only the first error.
    char one = 'x';
    // 'x' is overwritten with zero even though a single byte is still left in the file, showing
    // that the failure comes from the kept error state and not from the position.
    EXPECT_FALSE(in.read(&one, 1));
    EXPECT_EQ(one, '\0');
    EXPECT_EQ(hooked, std::vector<int>{kStreamReadError});
}

// The cases cover three ways to fail opening: a missing file opened for reading, a create inside
// folders that do not exist, and a buffer size of zero on a file that does exist. Each must report
// kStreamInitError rather than a read or write error.
TEST_F(StreamTest, OpenFailuresGiveTheInitialisationError)
{
    struct Case {
        std::string path;
        unsigned mode;
        std::uint16_t buffer;
    } cases[] = {
        {dir.file("missing.bin"), kStreamOpenRead, 1024},
        {dir.file("no/such/folder/x.bin"), kStreamCreate, 1024},
        {dir.write("present.bin", "x"), kStreamOpenRead, 0},
    };
    for (const auto& c : cases) {
        Buffered_Stream_Object s(c.path, c.mode, c.buffer);
        EXPECT_EQ(s.status(), kStreamInitError) << c.path;
    }
}

// The test writes 10 bytes through a 4-byte buffer, so the buffer is flushed more than once before
// the seek back to position 2 overwrites two bytes. Each text is written as a 2-byte little-endian
// length and then its bytes. "hello" takes 2+5 bytes, and a null text writes only a zero length,
// so the size is 10+2+5+2=19.
TEST_F(StreamTest, WritesSeeksAndLengthPrefixedTextsRoundTrip)
{
    std::string path = dir.file("w.bin");
    std::string hello = "hello";
    {
        Buffered_Stream_Object out(path, kStreamCreate, 4);
        out.write("0123456789", 10);
        EXPECT_EQ(out.position(), 10);
        out.seek(2);
        out.write("ab", 2);
        out.seek(10);
        out.write_text(&hello);
        out.write_text(nullptr);
        EXPECT_EQ(out.size(), 10 + 2 + 5 + 2);
    }
    // The file is read only after the writer's scope has closed, so the expected 19 bytes include
    // whatever the writer still held in its buffer at that point.
    EXPECT_EQ(read_file(path), std::string("01ab456789\x05\x00hello\x00\x00", 19));
    Buffered_Stream_Object in(path, kStreamOpenRead, 4);
    in.seek(10);
    std::string text;
    // read_text takes the 2-byte length and then that many bytes. The second call meets the zero
    // length written for the null text, gives an empty string and still returns true.
    EXPECT_TRUE(in.read_text(text));
    EXPECT_EQ(text, "hello");
    EXPECT_TRUE(in.read_text(text));
    EXPECT_EQ(text, "");
}

struct LineCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

TEST_F(StreamTest, LineReaderSplitsAndStops)
{
    std::string long_line(20000, 'x');
    // Only CR LF ends a line, and a lone LF is dropped, which joins "a" and "b". A Ctrl-Z byte
    // ends the file in the middle of a line, and the text before it is kept. The 20000-character
    // line comes back as 19999 characters and reading stops there, so "next" is never returned. An
    // empty file gives no lines at all.
    LineCase cases[] = {
        {"crlf", "one\r\ntwo\r\n", {"one", "two"}},
        {"last line without a line end is read", "one\r\ntwo", {"one", "two"}},
        {"lf alone does not end a line", "a\nb\r\n", {"ab"}},
        {"ctrl-z ends the file", "one\r\ntw\x1Ao\r\nthree\r\n", {"one", "tw"}},
        {"a line of 19999 ends the file", long_line + "\r\nnext\r\n", {std::string(19999, 'x')}},
        {"empty file", "", {}},
    };
    for (const auto& c : cases) {
        // The same file name is written again for each case, so every reader sees only that case's
        // bytes.
        Line_Reader reader(dir.write("lines.txt", c.bytes), 1024);
        std::vector<std::string> got;
        while (reader.Read_Line())
            got.push_back(reader.Line_Text());
        EXPECT_EQ(got, c.lines) << c.name;
    }
}

TEST_F(StreamTest, LineReaderMarksBlankLines)
{
    // A line holding only a space and a tab counts as blank, while "x" does not.
    Line_Reader reader(dir.write("blank.txt", " \t\r\nx\r\n"), 1024);
    ASSERT_TRUE(reader.Read_Line());
    EXPECT_TRUE(reader.Line_Is_Blank());
    ASSERT_TRUE(reader.Read_Line());
    EXPECT_FALSE(reader.Line_Is_Blank());
}

TEST_F(StreamTest, TextWriterCreatesOrAppends)
{
    std::string path = dir.write("out.txt", "old\r\n");
    {
        // The third argument true appends after the existing "old\r\n", and false replaces the
        // file's contents. Write_Formatted takes a printf-style format and its arguments.
        Text_Writer w(path, 1024, true);
        w.Write_Two_Texts("a", "b");
        w.Write_Formatted(" %d", 42);
        w.Write_Line_End();
    }
    EXPECT_EQ(read_file(path), "old\r\nab 42\r\n");
    {
        Text_Writer w(path, 1024, false);
        w.Write_Text("new");
    }
    EXPECT_EQ(read_file(path), "new");
}

TEST_F(StreamTest, AnsiCopyKeepsEveryByteAndMissingSourceWritesNothing)
{
    std::string all;
    // Since 7 shares no factor with 256, i*7 cut to a char runs through all 256 byte values, so
    // the copy must carry every byte unchanged, including zero, CR, LF and Ctrl-Z.
    for (int i = 0; i < 3000; ++i)
        all += static_cast<char>(i * 7);
    auto run = run_reader([](auto& s, auto& t) { return Ansi_Text_To_Text(s, t); }, all);
    EXPECT_EQ(run.text, all);
    auto empty = run_reader([](auto& s, auto& t) { return Ansi_Text_To_Text(s, t); }, "");
    EXPECT_EQ(empty.text, "");

    std::string target = dir.file("none.txt");
    // When the source is missing, the reader returns false and must not leave an empty target
    // behind.
    EXPECT_FALSE(Ansi_Text_To_Text(dir.file("missing.txt"), target));
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(StreamTest, Utf8TextComesOutInAnsi)
{
    const std::string mark = "\xEF\xBB\xBF";
    // Valid UTF-8, with or without the byte-order mark, becomes Windows-1252, and a character
    // outside that code page gives '?'. Without the mark, a single byte that is not valid UTF-8
    // makes the reader copy the whole text unchanged. After the mark, each invalid byte gives '?'
    // instead. The split cases put a multi-byte sequence across the 1024-byte read boundary, and
    // it must still decode as one character.
    const std::string split(1023, 'a');  // a sequence that the 1024-byte chunks cut in two follows it
    expect_texts(QX_READER(Ansi_Text_To_Text), {
        {"with the mark", mark + "Caf\xC3\xA9 \xE2\x89\xA5 \xE2\x82\xAC\r\n", "Caf\xE9 ? \x80\r\n"},
        {"without the mark", "Caf\xC3\xA9 \xE2\x89\xA5 \xE2\x82\xAC\r\n", "Caf\xE9 ? \x80\r\n"},
        {"the mark alone", mark, ""},
        {"a mark inside the text", "a" + mark + "b\xC3\xA9", "ab\xE9"},
        {"ASCII only", "plain\r\n", "plain\r\n"},
        {"Windows-1252 text is copied", "caf\xE9 na\xEFve \x93q\x94", "caf\xE9 na\xEFve \x93q\x94"},
        {"one byte that is not UTF-8 keeps the whole text as it is", "caf\xC3\xA9 and \xE9", "caf\xC3\xA9 and \xE9"},
        {"cut sequence at the end is not UTF-8", "caf\xC3\xA9\xE2\x89", "caf\xC3\xA9\xE2\x89"},
        {"stray bytes after the mark give '?'", mark + "a\xE9" "b\xC3", "a?b?"},
        {"sequence across chunks", split + "\xE2\x89\xA5\xC3\xA9", split + "?\xE9"},
        {"sequence across chunks after the mark", mark + split + "\xC3\xA9z", split + "\xE9z"},
    });
}

// Both data files, one with the byte-order mark and one without, are detected as ANSI text and
// give the same output. Their LF line ends come through as LF, unlike the CR LF pairs the other
// readers write.
TEST_F(StreamTest, RealUtf8TextsFromAnOfficeSuite)
{
    const std::string text = "Introduction\n"
                             "The patient was seen in the clinic today.\n"
                             "Caf\xE9 na\xEFve r\xE9sum\xE9 \x96 \x93quoted\x94 \x80" "5 ? 3 ? next.\n"
                             "A split word and a link here.\n"
                             "See page 0.\n"
                             "Left cell\nRight cell\n"
                             "Before the frame  after it.\n"
                             "Final paragraph.\n";
    for (const char* name : {"utf8_bom.txt", "utf8.txt"}) {
        std::string path = data_document(name);
        EXPECT_EQ(Detect_Document_Format(path), kFormatAnsiText) << name;
        std::string target = dir.file(std::string(name) + ".out");
        ASSERT_TRUE(Extract_Document_Text(path, target, kFormatAnsiText)) << name;
        EXPECT_EQ(read_file(target), text) << name;
    }
}

TEST_F(StreamTest, OemTextComesOutInAnsi)
{
    // Code page 437: e acute, u umlaut, a horizontal line, a box corner.
    auto run = run_reader(QX_READER(Oem_Text_To_Text), "caf\x82 \x81 \xC4\xDA\r\n");
    EXPECT_EQ(run.text, "caf\xE9 \xFC -+\r\n");
}

TEST_F(StreamTest, FieldReadersGiveLittleEndianValuesOrMinusOne)
{
    // Probe is the smallest TParser that can be built here: Convert is never called, and open
    // gives the test access to open_source.
    class Probe : public TParser {
    public:
        bool Convert(const std::string&, const std::string&) override { return false; }
        bool open(const std::string& p) { return open_source(p); }
    } probe;
    ASSERT_TRUE(probe.open(dir.write("f.bin", "\x01\x02\x03\x04")));
    // The file holds the bytes 01 02 03 04. The word at offset 1 takes bytes 02 and 03 low byte
    // first, giving 0x0302, and the triple takes one more byte, giving 0x040302.
    EXPECT_EQ(Read_Word_At(probe, 1), 0x0302);
    EXPECT_EQ(Read_Triple_At(probe, 1), 0x040302);
    EXPECT_FALSE(probe.error_flag);
    std::int32_t low = 0, triple = 0;
    // At offset 2 only two bytes are left, which is too few for the pair. Both outputs become -1
    // and error_flag is set, while the reads above had left the flag clear.
    Read_Triple_Pair_At(probe, 2, low, triple);
    EXPECT_EQ(triple, -1);
    EXPECT_EQ(low, -1);
    EXPECT_TRUE(probe.error_flag);
}

}  // namespace
