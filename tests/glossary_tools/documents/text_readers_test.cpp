// Ami Pro, HTML and Word 2007 documents.
#include "glossary_tools/documents/amipro_reader.h"
#include "glossary_tools/documents/document_fixtures.h"
#include "glossary_tools/documents/docx_reader.h"
#include "glossary_tools/documents/documents_state.h"
#include "glossary_tools/documents/html_reader.h"
#include "platform/dialogs/message_box.h"

#include <gtest/gtest.h>

using namespace qx;
using namespace qxtest;

namespace {

class TextReaderTest : public ::testing::Test {
protected:
    void SetUp() override { install_reader_services(); }
    void TearDown() override { reset_documents_state(); }
};

std::string ami(const std::string& body)
{
    return "[ver]\r\n\t4\r\n[edoc]\r\n" + body;
}

TEST_F(TextReaderTest, AmiPro)
{
    expect_texts(QX_READER(Ami_Pro_To_Text), {
        {"word wrapped over two lines is joined", ami("The pati\r\nent is well.>\r\n"), "The patient is well.\r\n"},
        {"a blank line ends a paragraph that ended in a letter", ami("end of para\r\n\r\nNext\r\n>\r\n"),
         "end of para.\r\nNext\r\n\r\n"},
        {"doubled < and bracket codes", ami("a <<b <[> c <;>>\r\n"), "a <b [ c ;\r\n"},
        {"tags are dropped, nested", ami("x<+!<inner>>y>\r\n"), "xy\r\n"},
        {"character codes", ami("caf<\\i> and <*a> and <\\!>>\r\n"), "caf\xE9 and A and . \r\n"},
        {"style name at the line start", ami("@Body Text@Hello @ you>\r\n"), ". Hello @ you\r\n"},
        {"text after the section end is not read", ami("kept>\r\nlost\r\n"), "kept\r\n"},
        {"embedded ends the conversion", "[embedded]\r\n[edoc]\r\nlost\r\n>\r\n", ""},
        {"frame text in a data section", "[data]\r\n1 2 3 4 5 6 7 1 \r\nFrame words>\r\n", "Frame words\r\n"},
        {"data section skips three lines after bit 6", "[data]\r\n1 2 64 4 5 6 7 0 \r\na\r\nb\r\nc\r\n\r\n", ".\r\n"},
    });
}

TEST_F(TextReaderTest, AmiProCodesStopAtTheLineEnd)
{
    // A code cut short by the end of the line writes nothing and never reads past the line.
    expect_texts(QX_READER(Ami_Pro_To_Text), {
        {"cut after the marker", ami("ab<*\r\ncd>\r\n"), "ab\r\ncd\r\n"},
        {"cut after the introducer", ami("ab<\\\r\n>\r\n"), "ab\r\n\r\n"},
        {"bracket not closed is a tag", ami("ab<[ cd> ef>\r\n"), "ab ef\r\n"},
    });
}

TEST_F(TextReaderTest, AmiProTargetThatCannotBeCreatedShowsTheMessage)
{
    qxtest::TempDir dir;
    std::string source = dir.write("a.sam", ami("x\r\n>\r\n"));
    EXPECT_FALSE(Ami_Pro_To_Text(source, dir.file("no/folder/out.txt")));
    ASSERT_EQ(plat::scripted_message_boxes().calls().size(), 1u);
    EXPECT_EQ(plat::scripted_message_boxes().calls()[0].text, "Internal Error in glossary compilation");
    EXPECT_EQ(plat::scripted_message_boxes().calls()[0].caption, "Processing an AmiPro File");
}

TEST_F(TextReaderTest, Html)
{
    expect_texts(QX_READER(Html_To_Text), {
        {"paragraphs: no break right after a break", "one<p>two<p><p>three", "one.\r\ntwo.\r\nthree"},
        {"inline tags write nothing", "<b>bold</B> <i>it</i><span class=x>s</span>", "bold its"},
        {"closing P does nothing", "<html><body><p>one</p><p>two</p></body></html>", ".\r\none.\r\ntwo"},
        {"script and style skipped", "a<script>x<b>y</SCRIPT>b<style type=t>p{}</style>c", "abc"},
        {"named references", "caf&eacute; &Eacute;t&eacute; &EACUTE; &lt;&amp;&gt; &times;", "caf\xE9 \xC9t\xE9   <&>  "},
        {"numeric references", "&#233;&#x20AC;&#8212;&#150;&#20013;&#0;&#xyz;", "\xE9\x80\x97\x96   "},
        {"bare ampersand kept", "Fish & chips; AT&T <b>x</b> R&D&amp;", "Fish & chips; AT&T x R&D&"},
        {"ampersand with a long name kept", "&abcdefghijklmnop; z", "&abcdefghijklmnop; z"},
        {"ampersand at the end", "tail &", "tail &"},
        {"UTF-8 of Windows-1252 characters", "caf\xC3\xA9 \xE2\x80\x9Cq\xE2\x80\x9D \xE2\x82\xAC \xC5\x93 \xC2\xA0",
         "caf\xE9 \x93q\x94 \x80 \x9C \xA0"},
        {"other UTF-8 copied byte for byte", "\xE4\xB8\xAD\xC3<b>", "\xE4\xB8\xAD\xC3"},
        {"line ends", "a\r\nb\nc", "a\r\nb\r\nc"},
        {"XML runs each on their own line", "<?xml version=\"1.0\"?><w:p><w:r><w:t>Hello</w:t></w:r><w:r><w:t>there</w:t></w:r></w:p>",
         ".\r\nHello.\r\nthere.\r\n"},
        {"long tag name", "a<verylongtagnameabcdefg x=1>b", "a.\r\nb"},
    });
}

TEST_F(TextReaderTest, HtmlEntityTableHasTheLatinNamesExceptTimes)
{
    unsigned char value = 0;
    EXPECT_TRUE(Html_Entity_Value("yuml", value));
    EXPECT_EQ(value, 255);
    EXPECT_TRUE(Html_Entity_Value("mdash", value));
    EXPECT_EQ(value, 151);
    EXPECT_FALSE(Html_Entity_Value("times", value));
    EXPECT_FALSE(Html_Entity_Value("Nbsp", value));
}

TEST_F(TextReaderTest, HtmlWithAnEmptyPathDoesNothing)
{
    EXPECT_FALSE(Html_To_Text("", "x"));
    qxtest::TempDir dir;
    EXPECT_FALSE(Html_To_Text(dir.file("missing.html"), dir.file("out.txt")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.txt")));
}

const std::string kDocumentXml =
    "<?xml version=\"1.0\"?><w:document><w:body><w:p><w:r><w:t>Caf\xC3\xA9</w:t></w:r></w:p></w:body></w:document>";
const std::string kDocumentText = ".\r\nCaf\xE9.\r\n";

TEST_F(TextReaderTest, DocxMainPartFoundWithOrWithoutDataDescriptors)
{
    std::vector<ZipEntry> entries = {{"[Content_Types].xml", "<Types/>"}, {"word/document.xml", kDocumentXml},
                                     {"word/styles.xml", "<w:styles/>"}};
    std::vector<ZipEntry> capitals = {{"word/Document.XML", kDocumentXml}};
    expect_texts(QX_READER(Read_Docx_Text), {
        {"sizes in the local headers", zip_file(entries, false), kDocumentText},
        {"sizes in data descriptors", zip_file(entries, true), kDocumentText},
        {"name in other letter case", zip_file(capitals, false), kDocumentText},
    });
}

TEST_F(TextReaderTest, DocxFailuresWriteNoTarget)
{
    std::string good = zip_file({{"word/document.xml", kDocumentXml + std::string(2000, 'x')}}, false);
    std::string damaged = good;
    // Garble the deflate data after its first bytes.
    for (std::size_t i = 30 + 17 + 4; i < damaged.size() - 60; ++i)
        damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);
    std::string damaged_descriptor = zip_file({{"word/document.xml", kDocumentXml}}, true);
    for (std::size_t i = 30 + 17 + 1; i < 30 + 17 + 21; ++i)
        damaged_descriptor[i] = static_cast<char>(damaged_descriptor[i] ^ 0x5A);
    struct Failure {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"no main part", zip_file({{"word/styles.xml", "<x/>"}}, false)},
        {"damaged deflate data", damaged},
        {"damaged data with descriptors", damaged_descriptor},
        {"not a zip", std::string(100, 'q')},
        {"truncated", good.substr(0, 60)},
    };
    for (const auto& c : cases) {
        auto run = run_reader(QX_READER(Read_Docx_Text), c.bytes, "doc.docx");
        EXPECT_FALSE(run.result) << c.name;
        EXPECT_FALSE(run.text) << c.name;
    }
}

TEST_F(TextReaderTest, DocxLeavesTheInflatedXmlBesideTheTarget)
{
    qxtest::TempDir dir;
    std::string source = dir.write("d.docx", zip_file({{"word/document.xml", kDocumentXml}}, true));
    ASSERT_TRUE(Read_Docx_Text(source, dir.file("out.txt")));
    EXPECT_EQ(read_file(dir.file("out.txt___")), kDocumentXml);
}

}  // namespace
