// The Importer's entry to the document readers and the making of formatted entries.
#include "glossary_tools/documents/document_fixtures.h"
#include "importer/documents/document_text.h"
#include "importer/importer_fixture.h"
#include "platform/files/files.h"
#include "platform/richtext/rtf_reader.h"

#include <filesystem>

namespace qxtest {
namespace {

using namespace qx::imp;
using namespace std::string_literals;

// Each call to extract removes the previous out.txt first. Otherwise a file left over from an
// earlier case would be read as this case's output.
class DocumentTextTest : public ImporterTest {
protected:
    // The text ExtractDocumentText writes for the bytes, or "<none>" when it writes no file.
    std::string extract(const std::string& bytes, int code, const std::string& name = "Doc.bin")
    {
        const std::string source = dir.write(name, bytes);
        const std::string target = dir.file("out.txt");
        std::filesystem::remove(target);
        const bool made = ExtractDocumentText(source, target, code);
        const auto text = plat::read_whole_file(target);
        // The return value of ExtractDocumentText must agree with whether a target file now
        // exists.
        EXPECT_EQ(made, text.has_value());
        return text.value_or("<none>");
    }
};

// Word paragraphs end with a full stop and CR LF. WordPerfect breaks become CR LF with nothing
// added. RTF \par gives CR LF. OEM text is turned into ANSI, while ANSI text passes unchanged.
TEST_F(DocumentTextTest, EachCodeRunsItsReaderInTheImportersVariant)
{
    const std::string word2 = winword_document(2, "Dear Sir\rYours\r");
    const std::string word1 = winword_document(1, "Hello\r");
    const std::string wp5 = wordperfect_document(5, "one\x0Atwo");
    const std::string wp6 = wordperfect_document(6, "Gru\x20" "e\xCCnext");
    const std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Bold {\\b text}\\par Second\\par}";
    const struct {
        const char* name;
        std::string bytes;
        int code;
        std::string text;
    } cases[] = {
        // No leading spaces; paragraph ends as the reader makes them.
        {"Word 2", word2, kDocumentWord, "Dear Sir.\r\nYours.\r\n"},
        {"Word 1", word1, kDocumentWord, "Hello.\r\n"},
        // Plain line breaks, no full stop.
        {"WordPerfect 5", wp5, kDocumentWordPerfect, "one\r\ntwo"},
        {"WordPerfect 6", wp6, kDocumentWordPerfect, "Gru\xDF" "e\r\nnext"},
        {"RTF", rtf, kDocumentRtf, "Bold text\r\nSecond\r\n \r\n"},
        {"ANSI text", "caf\xE9 au lait", kDocumentAnsiText, "caf\xE9 au lait"},
        {"OEM text", "caf\x82 au lait", kDocumentOemText, "caf\xE9 au lait"},
        // Codes of no reader, and documents that fail the format test of their code.
        {"code 5", word2, 5, "<none>"},
        {"code 9", "plain text of some length", 9, "<none>"},
        {"WordPerfect as Word", wp5 + std::string(20, ' '), kDocumentWord, "<none>"},
        {"Word as WordPerfect", word2, kDocumentWordPerfect, "<none>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(extract(c.bytes, c.code), c.text);
    }
    // None of these cases shows a message box, not even the refused codes and formats.
    EXPECT_TRUE(boxes().empty());
}

TEST_F(DocumentTextTest, WordParagraphsEndPlainForFormattedBlocks)
{
    const std::string source = dir.write("block.doc", winword_document(2, "Dear Sir,\rYours\r"));
    const std::string target = dir.file("out.txt");
    // With the last argument true, paragraphs end in a bare CR LF, and "Dear Sir," keeps its comma
    // with no full stop added.
    ASSERT_TRUE(ExtractDocumentText(source, target, kDocumentWord, true));
    EXPECT_EQ(plat::read_whole_file(target), "Dear Sir,\r\nYours\r\n");
}

TEST_F(DocumentTextTest, ShortDocumentsAreRefusedWithTheirName)
{
    unsigned char header[1024];
    const std::string tiny = dir.write("tiny.doc", "0123456789012345678");  // 19 bytes
    // The expected counts fit the file size minus 10, capped at 1014: 20 bytes give 10 and 5000
    // give 1014. Files under 20 bytes and missing files give 0.
    EXPECT_EQ(Load_Document_Header(tiny, header), 0);
    const std::string missing = dir.file("missing.doc");
    EXPECT_EQ(Load_Document_Header(missing, header), 0);
    const std::string enough = dir.write("enough.doc", std::string(20, 'x'));
    EXPECT_EQ(Load_Document_Header(enough, header), 10);
    const std::string large = dir.write("large.doc", std::string(5000, 'x'));
    EXPECT_EQ(Load_Document_Header(large, header), 1014);
    // The name as it is, then why: a file that opened is too short, one that did not says why not.
    EXPECT_EQ(boxes(), (std::vector<std::string>{
                           "Error in files|" + tiny + ": it holds 19 bytes, too few for a document",
                           "Error in files|" + missing + ": Opening File Fails: there is no such file"}));
    // The first box, the one for the short file, carries the exclamation icon.
    EXPECT_EQ(plat::scripted_message_boxes().calls()[0].flags & plat::MB_ICONEXCLAMATION, plat::MB_ICONEXCLAMATION);
    // A Word document needs 11 usable bytes: 20 bytes give 10.
    EXPECT_EQ(extract(std::string("\xDB\xA5\x2D\x00", 4) + std::string(16, 'a'), kDocumentWord), "<none>");
}

// The display form holds at most 78 characters of the plain text, between the 0xAB and 0xBB marks.
// CR LF, a lone CR and a lone LF each show as one pilcrow. A final " \par " is dropped only when a
// blank comes before it. Each CR and the character after it are removed from the RTF.
TEST_F(DocumentTextTest, FormattedEntryCarriesItsDisplayForm)
{
    const std::string hundred(100, 'x');
    const struct {
        const char* name;
        std::string plain, rich, entry;
    } cases[] = {
        {"78 characters shown", hundred, "{\\rtf1 x}", "\xAB" + std::string(78, 'x') + "\xBB{\\rtf1 x}"},
        {"line breaks shown as pilcrows", "one\r\ntwo\rthree\nfour", "{\\rtf1 y}",
         "\xAB" "one\xB6two\xB6three\xB6" "four\xBB{\\rtf1 y}"},
        {"the closing paragraph mark goes", "a", "{\\rtf1 a \\par }", "\xAB" "a\xBB{\\rtf1 a}"},
        {"a mark without its blank stays", "a", "{\\rtf1 a\\par }", "\xAB" "a\xBB{\\rtf1 a\\par }"},
        {"CR and the character after it go", "a", "{\\rtf1\r\n{\\fonttbl}\r\n a\rX}", "\xAB" "a\xBB{\\rtf1{\\fonttbl} a}"},
        {"a CR LF cut by the 78th character", std::string(77, 'x') + "\r\nrest", "{\\rtf1 z}",
         "\xAB" + std::string(77, 'x') + "\xB6\xBB{\\rtf1 z}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Build_Rtf_Entry(c.plain, c.rich), c.entry);
    }
}

// Only CR LF pairs become pilcrows; a lone CR or LF stays. Strip_Cr drops each CR together with
// the character after it, and a final CR with nothing after it simply goes.
TEST_F(DocumentTextTest, SmallTextRoutines)
{
    std::string text = "a\r\nb\rc\nd\r\n";
    Crlf_To_Pilcrow(text);
    EXPECT_EQ(text, "a\xB6" "b\rc\nd\xB6");
    text = "a\r\nb\rXc\r";
    Strip_Cr(text);
    EXPECT_EQ(text, "abc");
    Append_Char(text, '!');
    EXPECT_EQ(text, "abc!");
}

// The RTF from Read_Clipboard_Rtf must parse back into two paragraphs, with bold kept on the first
// run and the same plain text.
TEST_F(DocumentTextTest, RichTextSourceReadsBackAsTheText)
{
    plat::RichText text = plat::rich_text_from_plain("Line one\r\nLine two");
    text.paragraphs[0].runs[0].format.bold = true;
    const std::string rtf = Read_Clipboard_Rtf(text);
    const plat::RichText back = plat::read_rtf(rtf);
    ASSERT_EQ(back.paragraphs.size(), 2u);
    EXPECT_TRUE(back.paragraphs[0].runs[0].format.bold);
    EXPECT_EQ(plat::plain_text_of(back), "Line one\r\nLine two");
}

}  // namespace
}  // namespace qxtest
