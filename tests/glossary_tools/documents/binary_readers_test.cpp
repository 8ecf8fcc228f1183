// Word for DOS, Word for Windows, WordPerfect, Write and Works documents built byte by byte.
#include "glossary_tools/documents/document_fixtures.h"
#include "glossary_tools/documents/word_readers.h"
#include "glossary_tools/documents/wordperfect_reader.h"
#include "glossary_tools/documents/write_works_readers.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace qx;
using namespace qxtest;
using namespace std::string_literals;

namespace {

// The sixteen spaces that the Word for Windows and Works readers write ahead of the text, unless a
// variant turns leading spaces off.
const std::string kSpaces(16, ' ');

class BinaryReaderTest : public ::testing::Test {
protected:
    // Every reader starts from reset module state and an empty list of recorded boxes.
    void SetUp() override { install_reader_services(); }
    void TearDown() override { reset_documents_state(); }
};

TEST_F(BinaryReaderTest, WordForDos)
{
    // Tab becomes a space, and CR LF or form feed end a paragraph with a full stop. Control byte 1
    // becomes a full stop while the bare line feed vanishes. Cutting "abc" to 130 bytes puts its
    // text end, at 131, past the file, and the expected output is then empty.
    expect_texts(QX_READER(Word_Dos_To_Text), {
        {"paragraphs and tabs", word_dos_document("Dear\tSir\r\nThanks\x0Cnext"), "Dear Sir.\r\nThanks.\r\nnext"},
        {"control bytes become full stops", word_dos_document("a\x01" "b\nc"), "a.bc"},
        {"text end beyond the file gives what is there", word_dos_document("abc").substr(0, 130), ""},
    });
}

TEST_F(BinaryReaderTest, WordForWindows)
{
    // Bytes 13, 14 and 15 open a field, separate its instruction from its result, and close it.
    // Only the result "3" survives, after a space.
    std::string field = std::string("Page \x13 PAGE \x14") + "3\x15 end\r";
    // Without a separator the whole field, instruction included, is replaced by a single space.
    std::string hidden_field = std::string("a\x13 INCLUDE x\x15" "b");
    expect_texts(QX_READER(WinWord_V1_To_Text), {
        {"version 1 paragraph", winword_document(1, "Hello\rWorld\r"), kSpaces + "Hello.\r\nWorld.\r\n"},
    });
    expect_texts(QX_READER(WinWord_V2_To_Text), {
        {"table cells end with a full stop", winword_document(2, "one\x07two\x07\x07"),
         kSpaces + "one.\r\ntwo.\r\n.\r\n"},
        {"tab and line break become spaces", winword_document(2, "a\tb\x0B" "c"), kSpaces + "a b c"},
        {"field result kept, instruction dropped", winword_document(2, field), kSpaces + "Page  3 end.\r\n"},
        {"field without separator", winword_document(2, hidden_field), kSpaces + "a b"},
        {"field cut by the text end", winword_document(2, "ab\x13xyz"), kSpaces + "ab"},
    });
    expect_texts(QX_READER(WinWord_V6_To_Text), {
        {"Word 97 block found at 512", winword97_document("Text\r"), kSpaces + "Text.\r\n"},
        {"no block mark: nothing read", std::string("\xD0\xCF\x11\xE0", 4) + std::string(300, 'z'), kSpaces},
    });
}

TEST_F(BinaryReaderTest, WordZeroBytesSkipToTheNextCleanBlock)
{
    // Text "ab", a zero, padding to the boundary, a block of zeros and 255s, then the rest of the text.
    std::string text = "ab";
    text += '\0';
    std::string doc = winword_document(2, text);
    doc = pad_to(doc, 512, '\0');
    // The block at 512 mixes 255s with zeros, so the first clean block is the one of 'c' bytes at
    // 768.
    doc += std::string(128, '\xFF') + std::string(128, '\0');
    doc += std::string(256, 'c');
    // The text range said 3 bytes; the skip extends it by the two blocks it read (end 771), so 3 bytes are left
    // from the clean block at 768, less the zero byte that started the skip.
    auto run = run_reader(QX_READER(WinWord_V2_To_Text), doc);
    EXPECT_EQ(run.text, kSpaces + "abcc");
}

TEST_F(BinaryReaderTest, WordImporterVariantHasNoSpacesAndSkipsZeroBoundaries)
{
    ReaderVariant importer;
    importer.leading_spaces = false;
    importer.zero_skips_to_boundary = true;
    std::string text = "ab";
    text += '\0';
    // The text is "ab", a zero and 600 x, so its end is 256 + 603 = 859.
    std::string doc = pad_to(winword_document(2, text + std::string(600, 'x')), 512, '\0');
    doc.replace(256 + 3, 253, std::string(253, '\0'));  // zeros up to the boundary at 512
    // The text end (859) stays; 347 bytes are left from the boundary, less the zero byte that started the skip.
    auto run = run_reader([&](auto& s, auto& t) { return WinWord_V2_To_Text(s, t, importer); }, doc);
    EXPECT_EQ(run.text, "ab" + std::string(346, 'x'));
}

// A source held in memory, as the Importer loads its documents whole.
class MemorySource : public SourceStream {
public:
    explicit MemorySource(std::string bytes) : bytes_(std::move(bytes)) {}
    bool read(void* dest, std::size_t count) override
    {
        if (pos_ + static_cast<std::int64_t>(count) > static_cast<std::int64_t>(bytes_.size())) {
            std::memset(dest, 0, count);
            failed_ = true;
            return false;
        }
        std::memcpy(dest, bytes_.data() + pos_, count);
        pos_ += static_cast<std::int64_t>(count);
        return true;
    }
    bool seek(std::int64_t position) override
    {
        pos_ = position;
        return position >= 0;
    }
    std::int64_t position() override { return pos_; }
    std::int64_t size() override { return static_cast<std::int64_t>(bytes_.size()); }
    int status() const override { return failed_ ? kStreamReadError : kStreamOk; }

private:
    std::string bytes_;
    std::int64_t pos_ = 0;
    bool failed_ = false;
};

TEST_F(BinaryReaderTest, ReadersOpenTheirSourceThroughTheVariant)
{
    std::vector<std::string> opened;
    ReaderVariant importer;
    importer.leading_spaces = false;
    // Records each path asked for and serves bytes by name: a Word 2 document for w.doc, a UTF-8
    // text with a byte-order mark for t.txt, and a WordPerfect 5.1 document for any other name.
    importer.open_source = [&](const std::string& path) -> std::unique_ptr<SourceStream> {
        opened.push_back(path);
        return std::make_unique<MemorySource>(path == "w.doc"   ? winword_document(2, "Mem\r")
                                              : path == "t.txt" ? std::string("\xEF\xBB\xBFr\xC3\xA9sum\xC3\xA9 \xE2\x86\x92")
                                                                : wordperfect_document(5, "Perfect\x0A"));
    };
    qxtest::TempDir dir;
    // Only the sources come from memory; the targets are real files in the scratch folder.
    ASSERT_TRUE(WinWord_V2_To_Text("w.doc", dir.file("w.txt"), importer));
    ASSERT_TRUE(WordPerfect_51_To_Text("p.wp", dir.file("p.txt"), importer));
    ASSERT_TRUE(Ansi_Text_To_Text("t.txt", dir.file("t.out"), importer));
    EXPECT_EQ(read_file(dir.file("w.txt")), "Mem.\r\n");
    EXPECT_EQ(read_file(dir.file("p.txt")), "Perfect.\r\n");
    // The byte-order mark is dropped, accented letters become single bytes, and a character with
    // no single-byte form becomes '?'.
    EXPECT_EQ(read_file(dir.file("t.out")), "r\xE9sum\xE9 ?");
    // Each reader opens its source once, in the order of the calls.
    EXPECT_EQ(opened, (std::vector<std::string>{"w.doc", "p.wp", "t.txt"}));
}

TEST_F(BinaryReaderTest, WordSourceThatCannotBeOpenedLeavesTheSpaces)
{
    qxtest::TempDir dir;
    std::string target = dir.file("t.txt");
    // The Word 97 reader still succeeds and writes the leading spaces when its source cannot be
    // opened. The DOS reader fails and creates no target.
    EXPECT_TRUE(WinWord_V6_To_Text(dir.file("missing.doc"), target));
    EXPECT_EQ(read_file(target), kSpaces);
    EXPECT_FALSE(Word_Dos_To_Text(dir.file("missing.doc"), target + "2"));
    EXPECT_FALSE(std::filesystem::exists(target + "2"));
}

TEST_F(BinaryReaderTest, WordPerfect51)
{
    std::string ext = "\xC0\x17\x01\xC0";        // set 1, number 23: sharp s
    std::string symbol = "\xC0\x05\x04\xC0";     // set 4: a typographic symbol
    std::string fixed = "\xC3\x01\xC3";          // fixed function 195, length 3
    std::string variable = "\xD0\x01" + le16(3) + "xy\xD0";  // variable function, length 3
    // Byte 10 and byte 12 end a paragraph with a full stop, and byte 13 becomes a space. An
    // extended character from set 1 becomes one byte, and a set-4 symbol becomes a full stop. The
    // fixed function leaves nothing, this variable one a space, byte 169 a hyphen and byte 141 a
    // space.
    expect_texts(QX_READER(WordPerfect_51_To_Text), {
        {"text, hard return and soft return",
         wordperfect_document(5, "Hello\x0A" "big\x0Dworld\x0C"), "Hello.\r\nbig world.\r\n"},
        {"extended characters", wordperfect_document(5, "Stra" + ext + "e " + symbol), "Stra\xDF" "e ."},
        {"functions are skipped", wordperfect_document(5, "a" + fixed + "b" + variable + "c"), "ab c"},
        {"hyphens and spaces", wordperfect_document(5, "x\xA9y\x8Dz"), "x-y z"},
        {"truncated variable function ends the text", wordperfect_document(5, "kept\xD0\x01\x40\x00ab"s), "kept"},
        {"wrong closing byte ends the text", wordperfect_document(5, "kept\xC3\x01\xC4 lost"), "kept"},
    });
}

TEST_F(BinaryReaderTest, WordPerfect6)
{
    // The text between the two F1 groups is dropped together with the groups.
    std::string hidden = "\xF1\x00xx\xF1" "deleted\xF1\x01xx\xF1"s;
    expect_texts(QX_READER(WordPerfect_60_To_Text), {
        {"byte 32 is sharp s, 128 a space", wordperfect_document(6, "Gru\x20" "e\x80" "x"), "Gru\xDF" "e x"},
        {"letters 1 to 31", wordperfect_document(6, "\x01\x0F\x1F"), "\xE5\xE9\xF9"},
        {"undo group hides its text", wordperfect_document(6, "a" + hidden + "b"), "ab"},
        {"hard return group", wordperfect_document(6, "one\xCCtwo"), "one.\r\ntwo"},
        {"end-of-line function", wordperfect_document(6, "a\xD0\x04" + le16(5) + "\xD0" "b\xD0\x14" + le16(5) + "\xD0" "c"),
         "a.\r\nb c"},
        {"byte 255 ends the text", wordperfect_document(6, "kept\xFFlost"), "kept"},
        {"fixed function", wordperfect_document(6, "a\xF2\x00\xF2" "b"s), "ab"},
    });
}

TEST_F(BinaryReaderTest, WordPerfect6ShortVariableFunctionEndsTheText)
{
    // Lengths below 5 would point the reader back into the function's own head; each is broken.
    for (unsigned length = 0; length < 5; ++length) {
        // The length field sits between two D0 bytes at the head of the function, followed by more
        // D0 bytes and text that must not appear.
        std::string doc = wordperfect_document(6, "kept\xD0\xD0" + le16(length) + "\xD0\xD0\xD0 lost");
        auto run = run_reader(QX_READER(WordPerfect_60_To_Text), doc);
        EXPECT_EQ(run.text.value_or("<no target>"), "kept") << "length " << length;
    }
}

TEST_F(BinaryReaderTest, WordPerfectImporterVariantBreaksLinesWithoutFullStop)
{
    ReaderVariant importer;
    // Plain line breaks give CR LF without the full stop the default variant adds.
    importer.line_breaks = LineBreakStyle::Plain;
    importer.stop_at_source_end = true;
    auto run = run_reader([&](auto& s, auto& t) { return WordPerfect_51_To_Text(s, t, importer); },
                          wordperfect_document(5, "one\x0Atwo"));
    EXPECT_EQ(run.text, "one\r\ntwo");
}

TEST_F(BinaryReaderTest, WordPerfectUnreadableHeaderWritesNoTarget)
{
    // A three-byte file is too short for the 16-byte header, so the reader fails and leaves no
    // target behind.
    auto run = run_reader(QX_READER(WordPerfect_60_To_Text), "\xFFWP");
    EXPECT_FALSE(run.result);
    EXPECT_FALSE(run.text);
}

TEST_F(BinaryReaderTest, WriteSkipsPictures)
{
    // After CR LF a paragraph whose second byte is 0 is a picture: header size at +30, data size at +32.
    std::string picture = pad_to("\x01", 30) + le16(40) + le24(10);
    picture = pad_to(picture, 40 + 10, 'P');
    // The OLE object starts with byte E4, with a data size of 6 at +16 and a header size of 34 at
    // +30, 40 bytes in all.
    std::string ole = pad_to("\xE4", 16) + le24(6);
    ole = pad_to(ole, 30) + le16(34);
    ole = pad_to(ole, 34 + 6, 'O');
    expect_texts(QX_READER(Write_31_To_Text), {
        {"paragraphs and page break", write_document("One\r\nTwo\x0CThree"), "One.\r\nTwo.\r\nThree"},
        {"picture skipped", write_document("Before\r\n" + picture + "After"), "Before.\r\nAfter"},
        {"OLE object skipped", write_document("Before\r\n" + ole + "After"), "Before.\r\nAfter"},
    });
}

TEST_F(BinaryReaderTest, Works)
{
    // The range is copied as it stands, without added full stops. Cut to 258 bytes, the 256-byte
    // header leaves only "ab", and "tiny" has no range at all, so only the spaces are written.
    expect_texts(QX_READER(Works_To_Text), {
        {"text range copied", works_document("Works text\r\n"), kSpaces + "Works text\r\n"},
        {"range past the end gives what is there", works_document("abc").substr(0, 258), kSpaces + "ab"},
        {"no header range", std::string("tiny"), kSpaces},
    });
}

}  // namespace
