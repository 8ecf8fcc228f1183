// Word 97-2003 documents: the compound file, the piece table with its 8-bit and 16-bit pieces, fields, the
// fallback to the byte loop, and detection of every version from Word 97 on.
#include "glossary_tools/documents/compound_file.h"
#include "glossary_tools/documents/document_fixtures.h"
#include "glossary_tools/documents/document_format.h"
#include "glossary_tools/documents/documents_state.h"
#include "glossary_tools/documents/word_readers.h"
#include "support/word97_builder.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace qx;
using namespace qxtest;
namespace w97 = qxtest::word97;
using namespace std::string_literals;

namespace {

// In the default reading, the WinWord text starts with 16 spaces, so every expected text below
// begins with kSpaces.
const std::string kSpaces(16, ' ');

// Each test starts with the reader services installed and ends with the documents state reset, and
// it gets its own temporary folder.
class Word97Test : public ::testing::Test {
protected:
    void SetUp() override { install_reader_services(); }
    void TearDown() override { reset_documents_state(); }
    TempDir dir;
};

// The helper builds a Word 97 file whose piece table holds the given pieces, leaving every other
// builder setting at its default.
std::string doc(std::vector<w97::Piece> pieces)
{
    w97::Document d;
    d.pieces = std::move(pieces);
    return w97::document(d);
}

TEST_F(Word97Test, PiecesGiveTheTextWhateverTheirWidth)
{
    using w97::bytes_piece;
    using w97::units_piece;
    // The 8-bit pieces are taken byte for byte, while the 16-bit pieces are mapped to
    // Windows-1252. A character outside that code page gives one '?', and a surrogate pair counts
    // as one character. The pieces are read in text order, whatever their widths. A paragraph
    // mark, a page break and each cell or row mark write ".\r\n", and a tab and a line break each
    // write a space. Other control characters, including a zero unit, write nothing. The "s"
    // suffix keeps that zero unit inside the string.
    expect_texts(QX_READER(WinWord_V6_To_Text), {
        {"8-bit text", doc({bytes_piece("Caf\xE9 \x93quoted\x94\r")}), kSpaces + "Caf\xE9 \x93quoted\x94.\r\n"},
        {"16-bit text in Windows-1252", doc({units_piece(u"Caf\u00E9 \u201Cq\u201D \u20AC5 \u2013 end\r")}),
         kSpaces + "Caf\xE9 \x93q\x94 \x80" "5 \x96 end.\r\n"},
        {"characters outside Windows-1252 give one '?' each", doc({units_piece(u"a \u2265 b \u2192 \U0001F600 c")}),
         kSpaces + "a ? b ? ? c"},
        {"8-bit and 16-bit pieces in text order",
         doc({bytes_piece("one "), units_piece(u"tw\u00F6 "), bytes_piece("three\r")}),
         kSpaces + "one tw\xF6 three.\r\n"},
        {"table cells, tabs and breaks", doc({units_piece(u"L\u0007R\u0007\u0007a\tb\u000Bc\u000Cd\r")}),
         kSpaces + "L.\r\nR.\r\n.\r\na b c.\r\nd.\r\n"},
        {"other control characters write nothing", doc({units_piece(u"x\u0001\u0008y\u001Fz\u0000w"s)}),
         kSpaces + "xyzw"},
    });
}

TEST_F(Word97Test, FieldInstructionsAreDroppedAndResultsKept)
{
    using w97::bytes_piece;
    using w97::units_piece;
    // In this stream, 0x13 opens a field, 0x14 separates the instruction from the result, and 0x15
    // closes the field. The instruction is dropped and the result kept. Each field opened outside
    // an instruction writes one space, so "see " followed by a field gives two spaces. A field
    // nested inside an instruction writes nothing. The instruction state carries across a piece
    // boundary. A field that is never closed hides the rest of the text, and a separator or end
    // with no open field is ignored.
    expect_texts(QX_READER(WinWord_V6_To_Text), {
        {"hyperlink", doc({units_piece(u"see \u0013 HYPERLINK \"https://x.org/p\" \\l \"top\"\u0001\u0014the page\u0015.")}),
         kSpaces + "see  the page."},
        {"field without a result", doc({units_piece(u"a\u0013 TC \"entry\" \u0015b")}), kSpaces + "a b"},
        {"nested field in the instruction",
         doc({units_piece(u"x\u0013 IF \u0013 PAGE \u00141\u0015 = 1 \"one\" \u0014one\u0015y")}), kSpaces + "x oney"},
        {"nested field in the result", doc({units_piece(u"\u0013 TOC \u0014Intro \u0013 PAGEREF r \u00142\u0015\r\u0015")}),
         kSpaces + " Intro  2.\r\n"},
        {"instruction across pieces", doc({bytes_piece("a\x13 HYPER"), units_piece(u"LINK \"u\" \u0014link\u0015 b")}),
         kSpaces + "a link b"},
        {"unclosed field hides the rest", doc({units_piece(u"kept\u0013 PAGE lost")}), kSpaces + "kept"},
        {"separator and end without a field", doc({units_piece(u"a\u0014b\u0015c")}), kSpaces + "abc"},
    });
}

TEST_F(Word97Test, RealDocumentsFromAnOfficeSuite)
{
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        // Text kept as 16-bit characters, with a hyperlink field, a page field, a table and a text frame whose
        // story follows the main text.
        {"unicode_text.doc", kSpaces +
                                 "Introduction.\r\n"
                                 "The patient was seen in the clinic today..\r\n"
                                 "Caf\xE9 na\xEFve r\xE9sum\xE9 \x96 \x93quoted\x94 \x80" "5 ? 3 ? next..\r\n"
                                 "A split word and  a link here..\r\n"
                                 "See page  1..\r\n"
                                 "Left cell.\r\nRight cell.\r\n.\r\n"
                                 "Before the frame   after it..\r\n"
                                 "Final paragraph..\r\n"
                                 "Boxed words.\r\n.\r\n.\r\n.\r\n"},
        // So short that its Word stream lies in the compound file's small-stream area.
        {"small_text.doc", kSpaces + "The patient was seen today..\r\nCaf\xE9 na\xEFve..\r\n"},
    };
    // Both real files must be detected as WinWord and report version "6", then extract the
    // expected text. This includes the small file whose Word stream is read from the small-stream
    // area.
    for (const auto& c : cases) {
        std::string path = data_document(c.name);
        EXPECT_EQ(Detect_Document_Format(path), kFormatWinWord) << c.name;
        EXPECT_EQ(Document_Version(), "6") << c.name;
        std::string target = dir.file(std::string(c.name) + ".txt");
        ASSERT_TRUE(Extract_Document_Text(path, target, kFormatWinWord)) << c.name;
        EXPECT_EQ(read_file(target), c.text) << c.name;
    }
}

TEST_F(Word97Test, ImporterReadingHasNoLeadingSpaces)
{
    // With leading_spaces off, the 16 spaces that the default reading writes before the text are
    // left out.
    ReaderVariant importer;
    importer.leading_spaces = false;
    importer.zero_skips_to_boundary = true;
    auto run = run_reader([&](auto& s, auto& t) { return WinWord_V6_To_Text(s, t, importer); },
                          doc({w97::units_piece(u"Imported \u00E9\r")}));
    EXPECT_EQ(run.text, "Imported \xE9.\r\n");
}

// Each document below has a piece table the reader cannot use; its 8-bit text lies where the block's text range
// says, so the byte loop still reads it.
TEST_F(Word97Test, UnreadablePieceTableFallsBackToTheByteLoop)
{
    // variant builds a one-piece document of 8-bit text after change has adjusted the builder
    // settings, so each case differs from the good document in one way only.
    auto variant = [](auto change) {
        w97::Document d;
        d.pieces = {w97::bytes_piece("Fallback text\r")};
        change(d);
        return w97::document(d);
    };
    std::string broken_table = variant([](auto&) {});
    // Point the first piece far beyond the stream.
    std::size_t descriptor = broken_table.find(std::string("\x02", 1) + w97::le32(16));
    ASSERT_NE(descriptor, std::string::npos);
    broken_table.replace(descriptor + 5 + 8 + 2, 4, w97::le32(0x40000000u | 0x3FFFFFF0u));
    struct Case {
        const char* name;
        std::string document;
    } cases[] = {
        {"table stream missing", variant([](auto& d) { d.table_name = "2Table"; })},
        {"table named by the other flag", variant([](auto& d) { d.table_name = "0Table"; })},
        {"no piece table entry", variant([](auto& d) { d.prefix = "\x07"; })},
        {"piece outside the stream", broken_table},
    };
    for (const auto& c : cases) {
        // Each case must still give the piece's text, with the leading spaces and the paragraph
        // end, by reading the bytes in the text range.
        auto run = run_reader(QX_READER(WinWord_V6_To_Text), c.document);
        EXPECT_EQ(run.text, kSpaces + "Fallback text.\r\n") << c.name;
    }
}

TEST_F(Word97Test, FormattingEntriesBeforeThePieceTableAreSkipped)
{
    w97::Document d;
    d.pieces = {w97::units_piece(u"after formatting\r")};
    // There are two formatting entries ahead of the piece table. The first is 0x01 with the 16-bit
    // length 3 and three bytes, and the second is 0x01 with length zero. The reader must step over
    // both by their lengths to reach the 0x02 piece table.
    d.prefix = std::string("\x01\x03\x00\xAA\xBB\xCC\x01\x00\x00", 9);
    auto run = run_reader(QX_READER(WinWord_V6_To_Text), w97::document(d));
    EXPECT_EQ(run.text, kSpaces + "after formatting.\r\n");
}

TEST_F(Word97Test, EveryVersionFromWord97OnIsWordAndNeverWorks)
{
    // Works' mark among the bytes of a stream stored ahead of the Word stream.
    std::string stray(4096, 'x');
    // The Works mark is put 64 bytes into a 4096-byte stream stored ahead of the Word stream.
    // Detection must not take it for a Works file.
    stray.replace(64, 2, w97::le16(0xFE06));
    struct Case {
        const char* name;
        unsigned version;
        std::vector<w97::Stream> before;
    } cases[] = {
        {"Word 97", 0xC1, {}},          {"Word 2000", 0xD9, {}}, {"Word 2002", 0x101, {}},
        {"Word 2003", 0x10C, {}},       {"stray Works mark ahead", 0x10C, {{"Data", stray}}},
    };
    for (const auto& c : cases) {
        w97::Document d;
        d.version = c.version;
        d.before = c.before;
        d.pieces = {w97::units_piece(u"Versioned\r")};
        std::string path = dir.write(std::string(c.name) + ".doc", w97::document(d));
        EXPECT_EQ(Detect_Document_Format(path), kFormatWinWord) << c.name;
        std::string target = dir.file(std::string(c.name) + ".txt");
        ASSERT_TRUE(Extract_Document_Text(path, target, kFormatWinWord)) << c.name;
        EXPECT_EQ(read_file(target), kSpaces + "Versioned.\r\n") << c.name;
    }
}

TEST_F(Word97Test, VersionBelowWord97WithItsMarkIsNotWord)
{
    // A5EC with a version number below Word 97's is no file-information block; nothing else marks the file.
    w97::Document d;
    d.version = 0xC0;
    d.pieces = {w97::bytes_piece("text")};
    std::string path = dir.write("old.doc", w97::document(d));
    // The result is kFormatUnknown rather than an older Word format.
    EXPECT_EQ(Detect_Document_Format(path), kFormatUnknown);
}

// A source held in memory that counts its reads past the end.
class CountingSource : public SourceStream {
public:
    explicit CountingSource(std::string bytes) : bytes_(std::move(bytes)) {}
    bool read(void* dest, std::size_t count) override
    {
        // A read that would pass the end zero-fills the destination, counts the attempt in
        // past_end, returns false and leaves the position where it was.
        if (pos_ + count > bytes_.size()) {
            std::memset(dest, 0, count);
            ++past_end;
            return false;
        }
        std::memcpy(dest, bytes_.data() + pos_, count);
        pos_ += count;
        return true;
    }
    bool seek(std::int64_t position) override
    {
        // seek accepts any position and returns false only for a negative one. status is always
        // kStreamOk, so a failed read shows only in past_end.
        pos_ = static_cast<std::size_t>(position);
        return position >= 0;
    }
    std::int64_t position() override { return static_cast<std::int64_t>(pos_); }
    std::int64_t size() override { return static_cast<std::int64_t>(bytes_.size()); }
    int status() const override { return kStreamOk; }
    int past_end = 0;

private:
    std::string bytes_;
    std::size_t pos_ = 0;
};

TEST_F(Word97Test, CompoundFileFindsRootStreamsAndRefusesDamage)
{
    // The builder writes two streams at the root, the first 5000 bytes long and the second 5 bytes
    // long.
    std::string file = w97::compound_file({{"First", std::string(5000, 'a')}, {"Second", "short"}});
    {
        CountingSource source(file);
        CompoundFile cf;
        ASSERT_TRUE(cf.open(source));
        std::string bytes;
        // Reading "Second" gives 4096 bytes, with its 5 bytes of data first, while "First" comes
        // back at exactly 5000 bytes.
        ASSERT_TRUE(cf.read_stream("second", bytes));  // names compare without case
        EXPECT_EQ(bytes.substr(0, 5), "short");
        EXPECT_EQ(bytes.size(), 4096u);
        ASSERT_TRUE(cf.read_stream("First", bytes));
        EXPECT_EQ(bytes, std::string(5000, 'a'));
        EXPECT_FALSE(cf.read_stream("Third", bytes));
    }
    // The first stream's chain turned back on itself; and a file cut off inside the sector table.
    std::string circular = file;
    // The sector table fills the sector at offset 512, right after the 512-byte header, and each
    // 4-byte entry gives the next sector in a chain. Writing 2 into the entry for sector 3, at 512
    // + 3*4, sends First's chain from sector 3 back to sector 2, its first data sector.
    std::size_t table = 512;
    std::uint32_t first_data = 2;  // after the table and the directory
    circular.replace(table + (first_data + 1) * 4, 4, w97::le32(first_data));
    struct Case {
        const char* name;
        std::string bytes;
    } damaged[] = {{"circular chain", circular}, {"cut short", file.substr(0, 700)}};
    for (const auto& c : damaged) {
        CountingSource source(c.bytes);
        CompoundFile cf;
        std::string bytes;
        // Either open or the read of "First" must fail. past_end must stay at zero, so the
        // compound file never asks its source for bytes past the end, not even for the file cut
        // off after 700 bytes.
        EXPECT_FALSE(cf.open(source) && cf.read_stream("First", bytes)) << c.name;
        EXPECT_EQ(source.past_end, 0) << c.name << ": the reader's own stream keeps its first error";
    }
}

}  // namespace
