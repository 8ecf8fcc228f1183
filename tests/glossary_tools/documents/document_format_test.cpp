// Format detection from a file's first bytes and name, and the dispatch to the readers; the real documents
// written by an office suite under tests/data/documents.
#include "glossary_tools/documents/document_fixtures.h"
#include "glossary_tools/documents/document_format.h"
#include "glossary_tools/documents/documents_state.h"
#include "glossary_tools/documents/docx_reader.h"
#include "glossary_tools/documents/html_reader.h"
#include "glossary_tools/documents/parser.h"
#include "platform/dialogs/message_box.h"

#include <gtest/gtest.h>

using namespace qx;
using namespace qxtest;
using namespace std::string_literals;

namespace {

class DocumentFormatTest : public ::testing::Test {
protected:
    void SetUp() override { install_reader_services(); }
    void TearDown() override { reset_documents_state(); }
    // The message boxes recorded so far, in the order they were shown.
    const std::vector<plat::MessageBoxCall>& boxes() { return plat::scripted_message_boxes().calls(); }
    TempDir dir;
};

std::string wp_header(unsigned char b10, unsigned char b11)
{
    // Bytes 10 and 11 are the version pair written by wordperfect_document. 0,1 reads as 5.1 and
    // 2,6 as 6, while 2,7 is not recognized.
    std::string h = wordperfect_document(5, std::string(40, 'x'));
    h[10] = static_cast<char>(b10);
    h[11] = static_cast<char>(b11);
    return h;
}

// A 1024-byte text with `others` control bytes among its first bytes.
std::string text_with_others(int others)
{
    // Control bytes go every 9 bytes from 0, so 102 of them reach offset 909, all within the 1024
    // bytes.
    std::string text(1024, 'a');
    for (int i = 0; i < others; ++i)
        text[static_cast<std::size_t>(i) * 9] = '\x01';
    return text;
}

TEST_F(DocumentFormatTest, DetectsEachFormatFromItsHeader)
{
    // The rows pin the thresholds: 101 control bytes in 1024 are still text but 102 are not, and a
    // tag after 490 blanks counts while one after 491 does not. The RTF signature and the ".docx"
    // name are both case-sensitive. A null version skips the version check.
    struct Case {
        const char* name;
        std::string file;
        std::string bytes;
        DocumentFormat format;
        const char* version;
    } cases[] = {
        {"Ami Pro", "a.sam", pad_to("[ver]\r\n\t4\r\n", 40, 'x'), kFormatAmiPro, "3.0"},
        {"Word 1", "a.doc", winword_document(1, "text"), kFormatWinWord, "1"},
        {"Word 2", "a.doc", winword_document(2, "text"), kFormatWinWord, "2"},
        {"Word 97", "a.doc", winword97_document("text"), kFormatWinWord, "6"},
        {"Works", "a.wps", works_document("text"), kFormatWorks, "6"},
        {"compound file without marks", "a.doc", pad_to("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\x00"s, 700, 'z'),
         kFormatUnknown, "6"},
        {"RTF", "a.rtf", pad_to("{\\rtf1\\ansi\\deff0 x}", 40, ' '), kFormatRtf, "1"},
        {"RTF without version", "a.rtf", pad_to("{\\rtf\\ansi x}", 40, ' '), kFormatRtf, "1"},
        {"RTF signature in capitals is text", "a.rtf", pad_to("{\\RTF1\\ANSI x}", 40, ' '), kFormatAnsiText, ""},
        {"WordPerfect 5.1", "a.wp", wp_header(0, 1), kFormatWordPerfect, "5"},
        {"WordPerfect 6", "a.wpd", wp_header(2, 6), kFormatWordPerfect, "6"},
        {"WordPerfect 6 with byte 11 = 7", "a.wpd", wp_header(2, 7), kFormatUnknown, ""},
        {"Word for DOS", "a.doc", word_dos_document("some text here"), kFormatWordDos, ""},
        {"Write 3.1", "a.wri", write_document("some text here"), kFormatWrite, "3.1"},
        {"Write OLE", "a.wri", "2" + write_document("some text here").substr(1), kFormatWrite, "OLE"},
        {"HTML after blanks", "a.htm", " \t\r\n<html>\r\n<body>x</body></html>", kFormatHtml, nullptr},
        {"HTML doctype any case", "a.htm", "<!doctype html><html><body>x</body></html>", kFormatHtml, nullptr},
        {"XML", "a.xml", "<?xml version=\"1.0\"?><a>text</a>", kFormatHtml, nullptr},
        {"comment opener", "a.htm", "<!-- This page --><p>text of it</p>", kFormatHtml, nullptr},
        {"text before the tag", "a.htm", "x<html><body>text</body></html>", kFormatAnsiText, ""},
        {"tag at 490", "a.htm", std::string(490, ' ') + "<html> and more", kFormatHtml, nullptr},
        {"tag at 491", "a.htm", std::string(491, ' ') + "<html> and more", kFormatAnsiText, ""},
        {"docx by its name", "a.docx", zip_file({{"word/document.xml", "<w:t>x</w:t>"}}, false), kFormatDocx, nullptr},
        {"DOCX in capitals goes by its bytes", "a.DOCX", zip_file({{"word/document.xml", "<w:t>x</w:t>"}}, false),
         kFormatUnknown, ""},
        {"101 other bytes in 1024 is text", "a.txt", text_with_others(101), kFormatAnsiText, ""},
        {"102 other bytes in 1024 is not", "a.txt", text_with_others(102), kFormatUnknown, ""},
        {"21-byte file", "a.txt", std::string(21, 'a'), kFormatAnsiText, ""},
        // A short note is a text, down to one character; all of its bytes are tested.
        {"20-byte note", "a.txt", std::string(20, 'a'), kFormatAnsiText, ""},
        {"19-byte note", "a.txt", "xray yankee zulu.\r\n", kFormatAnsiText, ""},
        {"UTF-8 note", "a.txt", "\xC3\xBC" "ber", kFormatAnsiText, ""},
        {"one character", "a.txt", "a", kFormatAnsiText, ""},
        {"short run of control bytes", "a.txt", std::string(12, '\x01'), kFormatUnknown, nullptr},
        {"one control byte among short text", "a.txt", "abc\x01" "def", kFormatUnknown, nullptr},
        {"empty file", "a.txt", "", kFormatUnknown, nullptr},
        {"short UTF-16 note", "a.txt", "\xFF\xFEh\0i\0"s, kFormatUnknown, nullptr},
    };
    for (const auto& c : cases) {
        // A fresh "?" for each case keeps a version left by an earlier case from passing.
        documents_state().version = "?";
        std::string path = dir.write(c.file, c.bytes);
        EXPECT_EQ(static_cast<int>(Detect_Document_Format(path)), static_cast<int>(c.format)) << c.name;
        if (c.version) {
            EXPECT_EQ(Document_Version(), c.version) << c.name;
        }
        // Detecting a readable file never shows a box.
        EXPECT_TRUE(boxes().empty()) << c.name;
    }
}

TEST_F(DocumentFormatTest, FilesThatCannotBeOpenedAreReportedUnlessTheCallerListsThem)
{
    // The owner set here travels with every box that follows.
    Set_Document_Message_Owner(77);
    std::string small = dir.write("small.txt", std::string(19, 'a'));
    EXPECT_EQ(Detect_Document_Format(small), kFormatAnsiText);
    std::string missing = dir.file("missing.txt");
    EXPECT_EQ(Detect_Document_Format(missing), kFormatUnknown);
    EXPECT_EQ(Detect_Document_Format(missing, FileBoxes::hidden), kFormatUnknown);
    EXPECT_FALSE(Is_Rtf_File(missing));
    // The default detection and Is_Rtf_File each show one box, and the hidden call shows none.
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_EQ(boxes()[0].text, missing + " cannot be opened.");
    EXPECT_EQ(boxes()[1].text, missing + " cannot be opened.");
    for (const auto& box : boxes()) {
        EXPECT_EQ(box.caption, "Error in files");
        EXPECT_EQ(box.owner, 77u);
        EXPECT_EQ(box.flags & plat::MB_ICONMASK, plat::MB_ICONEXCLAMATION);
    }
}

TEST_F(DocumentFormatTest, RtfFileTestNeedsTheSignatureAndAHundredBytes)
{
    // The signature alone is not enough: 99 bytes fail, and a \mac header fails even at 200 bytes.
    EXPECT_TRUE(Is_Rtf_File(dir.write("a.rtf", pad_to("{\\rtf1\\ansi x", 100, ' '))));
    EXPECT_FALSE(Is_Rtf_File(dir.write("b.rtf", pad_to("{\\rtf1\\ansi x", 99, ' '))));
    EXPECT_FALSE(Is_Rtf_File(dir.write("c.rtf", pad_to("{\\rtf1\\mac x", 200, ' '))));
}

TEST_F(DocumentFormatTest, NamesByCode)
{
    // Code 0 gives seven spaces, and code 12 gives "Not recognized".
    EXPECT_STREQ(Document_Format_Name(0), "       ");
    EXPECT_STREQ(Document_Format_Name(3), "Word 97-2003 Document");
    EXPECT_STREQ(Document_Format_Name(9), "Ascii Text");
    EXPECT_STREQ(Document_Format_Name(12), "Not recognized");
}

TEST_F(DocumentFormatTest, ExtractDispatchesByCodeAndVersion)
{
    std::string wp6 = dir.write("a.wpd", wordperfect_document(6, "Gru\x20" "e"));
    std::string word2 = dir.write("a.doc", winword_document(2, "Hello\r"));
    std::string text = dir.write("a.txt", "plain\r\n");
    struct Case {
        const char* name;
        std::function<bool(const std::string& target)> extract;
        std::optional<std::string> text;
    } cases[] = {
        {"WordPerfect 6 by its header", [&](auto& t) { return Extract_Document_Text(wp6, t, kFormatWordPerfect); },
         "Gru\xDF" "e"},
        {"Word 2 by its header", [&](auto& t) { return Extract_Document_Text(word2, t, kFormatWinWord); },
         std::string(16, ' ') + "Hello.\r\n"},
        {"header that fails its test", [&](auto& t) { return Extract_Document_Text(text, t, kFormatWinWord); },
         std::nullopt},
        {"ANSI copy", [&](auto& t) { return Extract_Document_Text(text, t, kFormatAnsiText); }, "plain\r\n"},
        {"not recognized", [&](auto& t) { return Extract_Document_Text(text, t, kFormatUnknown); }, std::nullopt},
        {"single: code taken modulo 128",
         [&](auto& t) { return Extract_Single_Document_Text(word2, t, kFormatWinWord + 128, '2'); },
         std::string(16, ' ') + "Hello.\r\n"},
        {"single: unknown version", [&](auto& t) { return Extract_Single_Document_Text(wp6, t, kFormatWordPerfect, '4'); },
         std::nullopt},
    };
    for (const auto& c : cases) {
        // Each case writes to its own target, named after the case, so no output from one case
        // carries over to the next.
        std::string target = dir.file(std::string("out_") + c.name);
        c.extract(target);
        std::optional<std::string> got;
        if (std::filesystem::exists(target))
            got = read_file(target);
        // A null text means the case must leave no target at all: a failed header test, an unknown
        // format or an unknown version writes nothing.
        EXPECT_EQ(got, c.text) << c.name;
    }
}

TEST_F(DocumentFormatTest, RealDocxFromAnOfficeSuite)
{
    // Real files are found through data_document, so the test needs QX_SOURCE_DIR or must be run
    // from the source root.
    std::string path = data_document("sample.docx");
    EXPECT_EQ(Detect_Document_Format(path), kFormatDocx);
    std::string target = dir.file("docx.txt");
    ASSERT_TRUE(Extract_Document_Text(path, target, kFormatDocx));
    std::string text = read_file(target);
    // Every paragraph and cell on a line of its own ending in a full stop; accents and quotes in ANSI.
    for (const char* line : {"The patient was seen in the clinic today..\r\n",
                             "Caf\xE9 na\xEFve r\xE9sum\xE9 \x96 \x93quoted\x94 \x80" "5 & more..\r\n",
                             "Left cell.\r\nRight cell.\r\n", "Final paragraph..\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in " << text;
}

TEST_F(DocumentFormatTest, RealHtmlFromAnOfficeSuite)
{
    std::string path = data_document("sample.html");
    EXPECT_EQ(Detect_Document_Format(path), kFormatHtml);
    std::string target = dir.file("html.txt");
    ASSERT_TRUE(Extract_Document_Text(path, target, kFormatHtml));
    std::string text = read_file(target);
    for (const char* part : {"The\r\npatient was seen in the clinic today.\r\n",
                             "Caf\xE9 na\xEFve r\xE9sum\xE9 \x96 \x93quoted\x94 \x80" "5 & more.\r\n",
                             "Left cell", "Right cell", "Final paragraph.\r\n"})
        EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
    // The word "background" appears only in the page's style sheet, so finding it would mean the
    // style sheet was copied as text.
    EXPECT_EQ(text.find("background"), std::string::npos) << "style sheet not skipped";
}

TEST_F(DocumentFormatTest, HtmlPageWithCommentsAndUtf8)
{
    std::string path = data_document("comments.html");
    EXPECT_EQ(Detect_Document_Format(path), kFormatHtml);
    std::string target = dir.file("comments.txt");
    ASSERT_TRUE(Extract_Document_Text(path, target, kFormatHtml));
    std::string text = read_file(target);
    // Characters with no single-byte form come out as '?', one for each character.
    for (const char* part : {"Discharge notes.\r\n", "Pressure ? 140 ? review; caf\xE9 \x96 \x93quoted\x94.\r\n",
                             "Box ??? drawn here.\r\n", "Last line.\r\n"})
        EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
    // Nothing of the licence header, the conditional comment or the commented-out section.
    for (const char* gone : {"Copyright", "copy", "Office", "Old", "Withdrawn", "remark", "-->"})
        EXPECT_EQ(text.find(gone), std::string::npos) << gone << " in " << text;
}

}  // namespace

namespace {

TEST_F(DocumentFormatTest, RtfGivesItsParagraphsAndALineHoldingASpace)
{
    // Each \par ends a line with CR LF, the hex escape gives the single byte E9, and the text
    // closes with a line holding a single space.
    auto run = run_reader(QX_READER(Rtf_File_To_Text), "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 One caf\\'e9\\par {\\b Two}\\par}");
    EXPECT_EQ(run.text, "One caf\xE9\r\nTwo\r\n \r\n");
    // A source name that does not exist gives no target.
    auto missing = run_reader([](const std::string& s, const std::string& t) { return Rtf_File_To_Text(s + "x", t); }, "");
    EXPECT_FALSE(missing.text);
}

TEST_F(DocumentFormatTest, RealRtfFromAnOfficeSuite)
{
    std::string path = data_document("sample.rtf");
    EXPECT_EQ(Detect_Document_Format(path), kFormatRtf);
    EXPECT_TRUE(Is_Rtf_File(path));
    std::string target = dir.file("rtf.txt");
    ASSERT_TRUE(Extract_Document_Text(path, target, kFormatRtf));
    // The table's cell break becomes a tab, and the file again ends with a line holding a single
    // space.
    EXPECT_EQ(read_file(target), "The patient was seen in the clinic today.\r\n"
                                 "Caf\xE9 na\xEFve r\xE9sum\xE9 \x96 \x93quoted\x94 \x80" "5 & more.\r\n"
                                 "Left cell\tRight cell\r\n"
                                 "Final paragraph.\r\n \r\n");
}

}  // namespace
