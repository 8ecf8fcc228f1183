// The Word template reader: AutoText entries out of .dotx packages written here with libzip.
#include "importer/importer_fixture.h"
#include "importer/documents/word_template.h"
#include "platform/files/files.h"
#include "support/dotx_builder.h"

namespace qxtest {
namespace {

using namespace qx::imp;
using namespace std::string_literals;

class WordTemplateTest : public ImporterTest {
protected:
    // The write is only an EXPECT, so the read still runs and its status shows what went wrong.
    WordTemplate read(const TemplateSpec& spec, const std::string& name = "Normal.dotx")
    {
        const std::string path = dir.file(name);
        EXPECT_TRUE(write_dotx(path, spec));
        return Read_Word_Template(path);
    }
};

// Bold runs are wrapped in '*' and every run ends in '|'. "Dr. |*Smith*|" therefore shows both
// where the runs split and which run is bold.
std::string run_texts(const plat::RichParagraph& paragraph)
{
    std::string text;
    for (const auto& run : paragraph.runs)
        text += (run.format.bold ? "*" : "") + run.text + (run.format.bold ? "*" : "") + "|";
    return text;
}

TEST_F(WordTemplateTest, AutoTextEntriesWithTheirValueAndFormats)
{
    TemplateSpec spec;
    // Only the three parts outside the "docParts" gallery are AutoText entries. They come back in
    // the order they were written.
    spec.parts = {
        {"Sig", dotx_paragraph({{"Yours truly", true}}) + dotx_paragraph({{"Dr. ", false}, {"Smith", true}})},
        {"addr", dotx_paragraph({{"12 Elm St\vSpringfield\tMA", false}})},
        {"Quick", dotx_paragraph({{"a quick part", false}}), "docParts"},  // not an AutoText entry
        {"caf\xC3\xA9", dotx_paragraph({{"cr\xC3\xA8me \xE2\x86\x92 br\xC3\xBBl\xC3\xA9", false}})},
    };
    const WordTemplate read_back = read(spec);
    ASSERT_EQ(read_back.status, TemplateStatus::Read);
    ASSERT_EQ(read_back.entries.size(), 3u);
    const AutoTextEntry& sig = read_back.entries[0];
    EXPECT_EQ(sig.name, "Sig");
    // The two paragraphs join with a single CR in the plain value.
    EXPECT_EQ(sig.value, "Yours truly\rDr. Smith");
    ASSERT_EQ(sig.text.paragraphs.size(), 2u);
    EXPECT_EQ(run_texts(sig.text.paragraphs[0]), "*Yours truly*|");
    EXPECT_EQ(run_texts(sig.text.paragraphs[1]), "Dr. |*Smith*|");
    // A line break inside a paragraph is a CR in the value, a line break in the text; a tab stays a tab.
    const AutoTextEntry& address = read_back.entries[1];
    EXPECT_EQ(address.value, "12 Elm St\rSpringfield\tMA");
    EXPECT_EQ(plat::plain_text_of(address.text), "12 Elm St\r\nSpringfield\tMA");
    // UTF-8 comes out in Windows-1252, '?' for what it lacks.
    EXPECT_EQ(read_back.entries[2].name, "caf\xE9");
    // The arrow has no Windows-1252 byte, so it becomes '?', while the accented letters map to
    // single bytes.
    EXPECT_EQ(read_back.entries[2].value, "cr\xE8me ? br\xFBl\xE9");
}

// The reader matches elements by namespace, not by the literal "w:" prefix. An explicit val="0"
// turns bold off and val="none" turns underline off. A field keeps its result "7" but drops its
// instruction PAGE, and deleted text is dropped. Hyperlink text is kept, and the table cell
// becomes a second paragraph, giving "styled 7link\rcell".
TEST_F(WordTemplateTest, RunsFieldsAndDeletedText)
{
    TemplateSpec spec;
    spec.prefix = "wp";  // any prefix of the namespace
    const std::string body =
        "<wp:p><wp:r><wp:rPr><wp:b wp:val=\"0\"/><wp:i/><wp:u wp:val=\"single\"/></wp:rPr><wp:t>styled</wp:t></wp:r>"
        "<wp:r><wp:rPr><wp:u wp:val=\"none\"/></wp:rPr><wp:t xml:space=\"preserve\"> </wp:t></wp:r>"
        "<wp:r><wp:fldChar wp:fldCharType=\"begin\"/></wp:r><wp:r><wp:instrText>PAGE</wp:instrText></wp:r>"
        "<wp:r><wp:fldChar wp:fldCharType=\"separate\"/></wp:r><wp:r><wp:t>7</wp:t></wp:r>"
        "<wp:r><wp:fldChar wp:fldCharType=\"end\"/></wp:r>"
        "<wp:del><wp:r><wp:delText>gone</wp:delText></wp:r></wp:del>"
        "<wp:hyperlink><wp:r><wp:t>link</wp:t></wp:r></wp:hyperlink></wp:p>"
        "<wp:tbl><wp:tr><wp:tc><wp:p><wp:r><wp:t>cell</wp:t></wp:r></wp:p></wp:tc></wp:tr></wp:tbl>";
    spec.parts = {{"styled", body}};
    const WordTemplate read_back = read(spec);
    ASSERT_EQ(read_back.entries.size(), 1u);
    const AutoTextEntry& entry = read_back.entries[0];
    EXPECT_EQ(entry.value, "styled 7link\rcell");
    ASSERT_EQ(entry.text.paragraphs.size(), 2u);
    const plat::RichCharFormat styled = entry.text.paragraphs[0].runs[0].format;
    EXPECT_FALSE(styled.bold);
    EXPECT_TRUE(styled.italic);
    EXPECT_TRUE(styled.underline);
    // The run holding only a space is kept because of xml:space="preserve", and its underline is
    // off.
    EXPECT_FALSE(entry.text.paragraphs[0].runs[1].format.underline);
}

// The glossary part is found through the package relationships, not by a fixed path. A target that
// differs from the part's name only in letter case, and reaches it through "..", still resolves to
// it.
TEST_F(WordTemplateTest, TheGlossaryDocumentIsFoundThroughTheRelationships)
{
    TemplateSpec moved;
    moved.parts = {{"one", dotx_paragraph({{"first", false}})}};
    moved.glossary_target = "../custom/GLOSSARY.xml";  // a relative target, in other case
    moved.glossary_part = "custom/glossary.xml";
    EXPECT_EQ(read(moved).entries.size(), 1u);

    TemplateSpec none;
    none.glossary = false;
    const WordTemplate without = read(none);
    // A template without a glossary document is read successfully with no entries; it is not
    // reported as damaged.
    EXPECT_EQ(without.status, TemplateStatus::Read);
    EXPECT_TRUE(without.entries.empty());
}

TEST_F(WordTemplateTest, DamagedAndBinaryTemplates)
{
    TemplateSpec good;
    good.parts = {{"Sig", dotx_paragraph({{"Yours", false}})}};
    ASSERT_TRUE(write_dotx(dir.file("good.dotx"), good));
    const std::string bytes = plat::read_whole_file(dir.file("good.dotx")).value();
    TemplateSpec bad_xml = good;
    // The glossary XML is cut off mid-element, so parsing it fails.
    bad_xml.glossary_xml = "<w:glossaryDocument><w:docParts><w:docPart>";
    TemplateSpec missing_part = good;
    // The relationship points at a part that is not in the package. Unlike a template with no
    // glossary at all, this counts as damage.
    missing_part.glossary_part = "word/elsewhere.xml";
    const struct {
        const char* name;
        std::string bytes;
        TemplateStatus status;
    } cases[] = {
        {"the package read", bytes, TemplateStatus::Read},
        {"a Word 97-2003 template", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + std::string(600, '\0'),
         TemplateStatus::Binary_Template},
        {"cut in half", bytes.substr(0, bytes.size() / 2), TemplateStatus::Damaged},
        {"not a package", "plain text, not a template", TemplateStatus::Damaged},
        {"empty", "", TemplateStatus::Damaged},
        {"glossary document that is not XML", [&] {
             write_dotx(dir.file("bad.dotx"), bad_xml);
             return plat::read_whole_file(dir.file("bad.dotx")).value();
         }(), TemplateStatus::Damaged},
        {"glossary document missing", [&] {
             write_dotx(dir.file("missing.dotx"), missing_part);
             return plat::read_whole_file(dir.file("missing.dotx")).value();
         }(), TemplateStatus::Damaged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<AutoTextEntry> entries;
        EXPECT_EQ(Read_Template_Bytes(c.bytes, entries), c.status);
        // Entries are filled only when the status is Read; every failure leaves the vector empty.
        EXPECT_EQ(entries.size(), c.status == TemplateStatus::Read ? 1u : 0u);
    }
    // A file that does not exist is Unreadable, which is kept apart from Damaged bytes.
    EXPECT_EQ(Read_Word_Template(dir.file("nothing.dotx")).status, TemplateStatus::Unreadable);
}

}  // namespace
}  // namespace qxtest
