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

// Each test starts with the reader services installed and ends with the documents state reset.
class TextReaderTest : public ::testing::Test {
protected:
    void SetUp() override { install_reader_services(); }
    void TearDown() override { reset_documents_state(); }
};

// The body is wrapped in a minimal Ami Pro source: a [ver] section and then [edoc], after which
// the reader takes the lines as document text.
std::string ami(const std::string& body)
{
    return "[ver]\r\n\t4\r\n[edoc]\r\n" + body;
}

TEST_F(TextReaderTest, AmiPro)
{
    // A line that does not end in a space is joined to the next line with no space between, so a
    // word wrapped across lines comes out whole. A blank line after text ending in a letter adds
    // '.' to close the paragraph. '>' ends the section, and anything after it is dropped. "<<"
    // gives '<', and codes such as "<[>" give the character they hold. Other tags are dropped
    // along with any tags nested inside them. A style name between '@' signs at the start of a
    // line is replaced by ". ". An [embedded] section stops the whole conversion. In a [data]
    // section, the numbers on the first line decide whether frame text follows or three lines are
    // skipped.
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
    // The target lies inside a folder that does not exist, so creating it fails. The reader
    // returns false after showing one message box, which the scripted message boxes record so the
    // test can read its text and caption.
    EXPECT_FALSE(Ami_Pro_To_Text(source, dir.file("no/folder/out.txt")));
    ASSERT_EQ(plat::scripted_message_boxes().calls().size(), 1u);
    EXPECT_EQ(plat::scripted_message_boxes().calls()[0].text, "Internal Error in glossary compilation");
    EXPECT_EQ(plat::scripted_message_boxes().calls()[0].caption, "Processing an AmiPro File");
}

TEST_F(TextReaderTest, Html)
{
    // A paragraph tag writes ".\r\n", but not right after another break, which is why "<p><p>"
    // gives a single break and the closing </p> adds none. Inline tags write nothing, and script
    // and style elements are skipped with everything inside them. Named references are looked up
    // with case mattering, and an unknown name becomes a space. Numeric references, decimal or
    // hex, map into Windows-1252, and any that fail give a space. An '&' that starts no reference
    // is kept as it is. UTF-8 becomes Windows-1252, with one '?' for each character outside it,
    // and the byte-order mark and soft hyphen write nothing. A lone LF becomes CR LF. XML-style
    // and very long tag names each break the line.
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
        {"UTF-8 beyond Windows-1252 gives one '?' each",
         "\xE2\x89\xA5 \xE2\x86\x92 \xE2\x94\x8C\xE2\x94\x80 \xE4\xB8\xAD \xF0\x9F\x98\x80 \xC2\x96", "? ? ?? ? ? ?"},
        {"byte-order mark and soft hyphen write nothing", "\xEF\xBB\xBFhy\xC2\xADphen", "hyphen"},
        {"Windows-1252 bytes that open no sequence are kept", "caf\xE9 na\xEFve \xC3<b>", "caf\xE9 na\xEFve \xC3"},
        {"line ends", "a\r\nb\nc", "a\r\nb\r\nc"},
        {"XML runs each on their own line", "<?xml version=\"1.0\"?><w:p><w:r><w:t>Hello</w:t></w:r><w:r><w:t>there</w:t></w:r></w:p>",
         ".\r\nHello.\r\nthere.\r\n"},
        {"long tag name", "a<verylongtagnameabcdefg x=1>b", "a.\r\nb"},
    });
}

TEST_F(TextReaderTest, HtmlCommentsWriteNothing)
{
    // A comment ends only at the first "-->", so '>', "--" and "->" inside it do not close it. A
    // comment that is never closed hides the rest of the file. Tags inside a comment write
    // nothing, not even breaks.
    expect_texts(QX_READER(Html_To_Text), {
        {"tags inside a comment", "a<!-- <h3>Old</h3> -->b", "ab"},
        {"over several lines", "one <!--\r\n<p>gone</p>\r\n--> two", "one  two"},
        {"conditional comment", "x<!--[if gte mso 9]><xml><o:A>Office</o:A></xml><![endif]-->y", "xy"},
        {"dashes and '>' inside", "p<!-- a -> b -- c > d --->q", "pq"},
        {"ends at the first closing", "<!--a-->kept<!--b-->", "kept"},
        {"empty comment", "m<!---->n", "mn"},
        {"not closed: the rest is comment", "text<!-- to the end <p>lost", "text"},
    });
}

TEST_F(TextReaderTest, HtmlEntityTableHasTheLatinNamesExceptTimes)
{
    // The table is searched by exact name: "yuml" and "mdash" are found, but "times" is not in it,
    // and "Nbsp" fails because its case does not match.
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
    // An empty source path fails at once. A missing source also fails, and no target file is
    // created.
    EXPECT_FALSE(Html_To_Text("", "x"));
    qxtest::TempDir dir;
    EXPECT_FALSE(Html_To_Text(dir.file("missing.html"), dir.file("out.txt")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.txt")));
}

// kDocumentXml is the smallest main part here, with one paragraph, one run and one text element.
// kDocumentText is what it must give: the run's text in Windows-1252 followed by the paragraph end
// ".\r\n".
const std::string kDocumentXml =
    "<?xml version=\"1.0\"?><w:document><w:body><w:p><w:r><w:t>Caf\xC3\xA9</w:t></w:r></w:p></w:body></w:document>";
const std::string kDocumentText = "Caf\xE9.\r\n";

TEST_F(TextReaderTest, DocxMainPartFoundWithOrWithoutDataDescriptors)
{
    std::vector<ZipEntry> entries = {{"[Content_Types].xml", "<Types/>"}, {"word/document.xml", kDocumentXml},
                                     {"word/styles.xml", "<w:styles/>"}};
    std::vector<ZipEntry> capitals = {{"word/Document.XML", kDocumentXml}};
    // The second argument of zip_file puts the sizes in data descriptors after each part's data
    // rather than in the local header, and the third stores the parts without compression. In
    // every case the main part must be found, even when its name differs in letter case.
    expect_texts(QX_READER(Read_Docx_Text), {
        {"sizes in the local headers", zip_file(entries, false), kDocumentText},
        {"sizes in data descriptors", zip_file(entries, true), kDocumentText},
        {"name in other letter case", zip_file(capitals, false), kDocumentText},
        {"parts stored as they are", zip_file(entries, false, true), kDocumentText},
        {"parts stored, sizes in data descriptors", zip_file(entries, true, true), kDocumentText},
    });
}

std::string word_xml(const std::string& body)
{
    // The expected texts below show that the XML declaration, the CR LF after it and the document
    // and body tags write nothing.
    return "<?xml version=\"1.0\"?>\r\n<w:document xmlns:w=\"w\"><w:body>" + body + "</w:body></w:document>";
}

TEST_F(TextReaderTest, WordXml)
{
    // Only text inside w:t counts, so deleted text, field instructions and numbers inside drawing
    // markup are dropped. Runs are joined with no space, and proofing marks or bookmarks between
    // them do not split a word. Each paragraph end, table cell and break of any type writes
    // ".\r\n". A w:tab inside a run is a space, while tab stops in paragraph properties write
    // nothing. The text box inside mc:Fallback is skipped, so it appears once. References are
    // decoded, and a character outside Windows-1252 gives '?'.
    expect_texts(QX_READER(Word_Xml_To_Text), {
        {"word split over runs stays whole",
         word_xml("<w:p><w:r><w:t>spl</w:t></w:r><w:proofErr w:type=\"spellStart\"/><w:r><w:rPr><w:b/></w:rPr>"
                  "<w:t>it</w:t></w:r><w:bookmarkStart w:id=\"0\" w:name=\"m\"/><w:r><w:t xml:space=\"preserve\"> word"
                  "</w:t></w:r><w:bookmarkEnd w:id=\"0\"/></w:p>"),
         "split word.\r\n"},
        {"field instruction dropped, result kept",
         word_xml("<w:p><w:r><w:t xml:space=\"preserve\">see </w:t></w:r><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>"
                  "<w:r><w:instrText xml:space=\"preserve\"> HYPERLINK &quot;https://x.org&quot; \\l &quot;a&quot;"
                  "</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>the page</w:t></w:r>"
                  "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>"),
         "see the page.\r\n"},
        {"deleted text dropped, inserted kept",
         word_xml("<w:p><w:del w:id=\"1\"><w:r><w:delText>old</w:delText></w:r></w:del><w:ins w:id=\"2\"><w:r>"
                  "<w:t>new</w:t></w:r></w:ins></w:p>"),
         "new.\r\n"},
        {"table rows and cells end lines",
         word_xml("<w:tbl><w:tr><w:tc><w:p><w:r><w:t>L</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>R</w:t></w:r></w:p>"
                  "</w:tc></w:tr></w:tbl><w:p><w:r><w:t>after</w:t></w:r></w:p>"),
         "L.\r\nR.\r\nafter.\r\n"},
        {"tab in a run is a space, tab stops are not",
         word_xml("<w:p><w:pPr><w:tabs><w:tab w:val=\"left\" w:pos=\"720\"/></w:tabs></w:pPr><w:r><w:t>a</w:t>"
                  "<w:tab/><w:t>b</w:t></w:r></w:p>"),
         "a b.\r\n"},
        {"line and page breaks end lines",
         word_xml("<w:p><w:r><w:t>one</w:t><w:br/><w:t>two</w:t><w:br w:type=\"page\"/><w:t>three</w:t></w:r></w:p>"),
         "one.\r\ntwo.\r\nthree.\r\n"},
        {"text outside text elements is markup",
         word_xml("<w:p><w:r><w:t>Hello</w:t></w:r><w:r><w:drawing><wp:anchor><wp:positionH><wp:posOffset>1905000"
                  "</wp:posOffset></wp:positionH></wp:anchor></w:drawing></w:r><w:r><w:t>world</w:t></w:r></w:p>\r\n"),
         "Helloworld.\r\n"},
        {"a shape's fallback copy is not read again",
         word_xml("<w:p><w:r><mc:AlternateContent><mc:Choice Requires=\"wps\"><w:txbxContent><w:p><w:r><w:t>Boxed"
                  "</w:t></w:r></w:p></w:txbxContent></mc:Choice><mc:Fallback><w:txbxContent><w:p><w:r><w:t>Boxed</w:t>"
                  "</w:r></w:p></w:txbxContent></mc:Fallback></mc:AlternateContent></w:r></w:p>"),
         "Boxed.\r\n"},
        {"references and UTF-8", word_xml("<w:p><w:r><w:t>it&apos;s &lt;caf\xC3\xA9&gt; \xE2\x89\xA5 1</w:t></w:r></w:p>"),
         "it's <caf\xE9> ? 1.\r\n"},
        {"empty text element", word_xml("<w:p><w:r><w:t/></w:r><w:r><w:t>x</w:t></w:r></w:p>"), "x.\r\n"},
    });
}

TEST_F(TextReaderTest, RealDocxWithFieldsRunsAndATable)
{
    // A hyperlink and a page field, a word whose second half is bold, a table and a text frame (whose text the
    // document holds twice, once for older readers).
    std::string path = data_document("fields_runs_table.docx");
    qxtest::TempDir dir;
    std::string target = dir.file("docx.txt");
    ASSERT_TRUE(Read_Docx_Text(path, target));
    // Because each paragraph end writes ".\r\n" whatever the text ended with, a paragraph that
    // already ends in '.' comes out with two. The text frame's words follow the line of the
    // paragraph that anchors them, and they appear only once.
    EXPECT_EQ(read_file(target), "Introduction.\r\n"
                                 "The patient was seen in the clinic today..\r\n"
                                 "Caf\xE9 na\xEFve r\xE9sum\xE9 \x96 \x93quoted\x94 \x80" "5 ? 3 ? next..\r\n"
                                 "A split word and a link here..\r\n"
                                 "See page 1..\r\n"
                                 "Left cell.\r\nRight cell.\r\n"
                                 "Before the frame  after it..\r\nBoxed words.\r\n"
                                 "Final paragraph..\r\n");
}

TEST_F(TextReaderTest, DocxFailuresWriteNoTarget)
{
    // The local header is 30 bytes and the name "word/document.xml" is 17, so the part's data
    // starts at 30+17. The loop garbles everything from 4 bytes into that data up to 60 bytes
    // before the end of the file. The extra 2000 'x' make the data long enough for this.
    std::string good = zip_file({{"word/document.xml", kDocumentXml + std::string(2000, 'x')}}, false);
    std::string damaged = good;
    // Garble the deflate data after its first bytes.
    for (std::size_t i = 30 + 17 + 4; i < damaged.size() - 60; ++i)
        damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);
    std::string damaged_descriptor = zip_file({{"word/document.xml", kDocumentXml}}, true);
    // Here 20 bytes of the data written before its data descriptor are garbled, starting one byte
    // in.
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
        // For each failure the reader returns false and leaves no target text behind: a missing
        // main part, garbled data, bytes that are not a zip at all, or a file cut off after 60
        // bytes.
        EXPECT_FALSE(run.text) << c.name;
    }
}

TEST_F(TextReaderTest, DocxLeavesTheInflatedXmlBesideTheTarget)
{
    qxtest::TempDir dir;
    std::string source = dir.write("d.docx", zip_file({{"word/document.xml", kDocumentXml}}, true));
    ASSERT_TRUE(Read_Docx_Text(source, dir.file("out.txt")));
    // The inflated main part is written to a file named as the target plus "___", and it holds the
    // part's XML byte for byte.
    EXPECT_EQ(read_file(dir.file("out.txt___")), kDocumentXml);
}

}  // namespace
