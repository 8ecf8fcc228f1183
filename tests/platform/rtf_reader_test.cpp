/*
 * Checks the RTF readers in two ways. rtf_to_plain_text gives the text a rich edit shows. read_rtf
 * builds RichText: paragraphs of formatted runs plus font and colour tables. Most tables run both
 * readers and require plain_text_of(read_rtf(x)) to match the plain reader exactly. The tables
 * cover control-word families, reading into UTF-8, LibreOffice documents loaded from
 * QX_SOURCE_DIR, and broken input. Separate tests check run, paragraph and bullet formats, the
 * final paragraph mark and the nesting limit.
 */
#include "platform/richtext/rtf_reader.h"

#include "support/temp_dir.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

// QX_SOURCE_DIR must be set for the run; an empty result is treated by the caller as a missing
// fixture.
std::string fixture(const std::string& name)
{
    return qxtest::read_file(std::string(std::getenv("QX_SOURCE_DIR")) + "/tests/data/rtf/" + name);
}

// name becomes part of the test name; plain is the expected text as Windows-1252 bytes with \r\n
// line breaks.
struct PlainCase {
    const char* name;
    std::string rtf;
    std::string plain;
};

// One row per control-word family: what a rich edit shows for it.
const PlainCase kPlainCases[] = {
    // paragraphs and breaks
    {"par_between", "{\\rtf1 one\\par two}", "one\r\ntwo"},
    {"final_par_is_document_end", "{\\rtf1 one\\par two\\par }", "one\r\ntwo"},
    {"final_empty_paragraph_kept", "{\\rtf1 one\\par two\\par \\par }", "one\r\ntwo\r\n"},
    {"lone_par", "{\\rtf1\\par}", ""},
    {"empty_document", "{\\rtf1}", ""},
    {"sect_ends_paragraph", "{\\rtf1 a\\sect b}", "a\r\nb"},
    {"escaped_newline_is_par", "{\\rtf1 a\\\nb}", "a\r\nb"},
    {"raw_line_ends_ignored", "{\\rtf1 a\r\nb\nc}", "abc"},
    {"line_inside_paragraph", "{\\rtf1 a\\line b}", "a\r\nb"},
    {"page_ends_text_paragraph", "{\\rtf1 a\\page b}", "a\r\nb"},
    {"page_after_par_adds_nothing", "{\\rtf1 a\\par \\page b\\par}", "a\r\nb"},
    {"tab_word_and_raw_tab", "{\\rtf1 a\\tab b\tc}", "a\tb\tc"},
    // characters
    {"hex_escape", "{\\rtf1 caf\\'e9 \\'80}", "caf\xE9 \x80"},
    {"control_bytes_dropped_escaped_cr_ends_paragraph", "{\\rtf1 a\\'00\\'01\x02\\'0db\\'0a}", "a\r\nb"},
    {"hex_escape_uppercase", "{\\rtf1 \\'B7}", "\xB7"},
    {"unicode_in_cp1252_skips_fallback", "{\\rtf1 \\u233\\'e9 x}", "\xE9 x"},
    {"unicode_negative", "{\\rtf1\\uc1 \\u-3913 ?}", "?"},
    {"unicode_outside_cp1252_keeps_fallback", "{\\rtf1 \\u257\\'3f}", "?"},
    {"unicode_uc2_fallback", "{\\rtf1\\uc2 \\u8364 EU!}", "\x80!"},
    {"unicode_uc0_outside", "{\\rtf1\\uc0 \\u20013 x}", "?x"},
    {"unicode_uc_is_group_local", "{\\rtf1 {\\uc2 \\u233 ab}\\u233 cd}", "\xE9\xE9" "d"},
    {"unicode_without_fallback_keeps_par", "{\\rtf1 \\u8364\\par b}", "\x80\r\nb"},
    {"unicode_fallback_ends_at_an_ignored_word", "{\\rtf1 \\u8364\\highlight1 x}", "\x80x"},
    {"symbols", "{\\rtf1 a\\~b\\-c\\_d\\{\\}\\\\}", "a\xA0" "b\xAD" "c-d{}\\"},
    {"named_characters",
     "{\\rtf1 \\lquote\\rquote\\ldblquote\\rdblquote\\bullet\\endash\\emdash\\enspace\\emspace|}",
     "\x91\x92\x93\x94\x95\x96\x97  |"},
    {"control_word_space_is_delimiter", "{\\rtf1\\b  two}", " two"},
    // hidden destinations
    {"ignorable_group", "{\\rtf1 a{\\*\\unknownthing hidden {nested}}b}", "ab"},
    {"tables_hidden",
     "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red1\\green2\\blue3;}"
     "{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}}text}",
     "text"},
    {"pict_hex_hidden", "{\\rtf1 a{\\pict\\pngblip 89504e47{}}b}", "ab"},
    {"bin_data_skipped", "{\\rtf1 a{\\pict\\bin4 }{\\}}b}", "ab"},
    {"header_footer_footnote_hidden",
     "{\\rtf1{\\header H}{\\footerr F}x{\\footnote\\chftn N}y{\\annotation A}}", "xy"},
    {"field_result_kept", "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"u\"}{\\fldrslt link}} end}", "link end"},
    {"field_instruction_without_star", "{\\rtf1{\\field{\\fldinst PAGE}{\\fldrslt 3}}}", "3"},
    {"object_result_kept", "{\\rtf1{\\object{\\objdata 0102}{\\result R}}}", "R"},
    {"list_number_hidden", "{\\rtf1{\\pntext\\f1\\'b7\\tab}item\\par{\\listtext 1.\\tab}next}", "item\r\nnext"},
    // tables flattened
    {"table_cells_and_rows",
     "{\\rtf1\\trowd\\cellx100\\cellx200\\intbl A1\\cell B1\\cell\\row\\trowd\\intbl A2\\cell B2\\cell\\row after}",
     "A1\tB1\r\nA2\tB2\r\nafter"},
    {"table_empty_cells", "{\\rtf1\\intbl\\cell\\cell x\\cell\\row}", "\t\tx"},
    // not RTF: taken as plain text
    {"plain_text_passes", "just text\nline two\r\n", "just text\r\nline two\r\n"},
    {"uppercase_header_is_not_rtf", "{\\RTF1 x}", "{\\RTF1 x}"},
};

// One test instance per row of kPlainCases.
class RtfPlainText : public ::testing::TestWithParam<PlainCase> {};

TEST_P(RtfPlainText, GivesTheRichEditText)
{
    const PlainCase& c = GetParam();
    // Paragraphs are joined by \r\n, and a \par that ends the document adds nothing. For example,
    // "one\par two\par " gives "one\r\ntwo", while one more \par keeps a trailing \r\n.
    EXPECT_EQ(plat::rtf_to_plain_text(c.rtf), c.plain);
    // The formatted reader must agree with the plain one on the text.
    EXPECT_EQ(plat::plain_text_of(plat::read_rtf(c.rtf)), c.plain);
}

// gtest accepts only letters, digits and underscores in these names, and each must be unique
// within the suite.
INSTANTIATE_TEST_SUITE_P(Families, RtfPlainText, ::testing::ValuesIn(kPlainCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Read as UTF-8 (the editor's documents), every \uN is its character whatever form its fallback takes, and a
// Windows-1252 byte is its character.
struct Utf8Case {
    // rtf and the expected text are byte strings; text holds the UTF-8 bytes.
    const char* name;
    const char* rtf;
    const char* text;
};

const Utf8Case kUtf8Cases[] = {
    {"question_mark_fallback", "{\\rtf1\\ansi\\uc1 \\u937?\\u8594?}", "\xCE\xA9\xE2\x86\x92"},
    {"negative_number", "{\\rtf1 \\u-25896?}", "\xE9\xAB\x98"},
    {"two_byte_fallback", "{\\rtf1\\uc2 \\u26085\\'93\\'fa x}", "\xE6\x97\xA5 x"},
    {"no_fallback", "{\\rtf1\\uc0 \\u26085\\u26412 ok}", "\xE6\x97\xA5\xE6\x9C\xAC" "ok"},
    {"fallback_count_of_a_group", "{\\rtf1 {\\uc0 \\u937}x\\u937y}", "\xCE\xA9x\xCE\xA9"},
    {"surrogate_pair", "{\\rtf1 \\u-10179?\\u-8704?!}", "\xF0\x9F\x98\x80!"},
    {"lone_second_half", "{\\rtf1 \\u-8704?!}", "?!"},
    {"number_beyond_16_bits", "{\\rtf1 \\u8368364?!}", "?!"},
    {"windows_1252_bytes", "{\\rtf1 caf\\'e9 \\'80 \\emdash}", "caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x94"},
    {"plain_text", "caf\xE9", "caf\xC3\xA9"},
};

class RtfUtf8 : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(RtfUtf8, EveryCharacterIsKept)
{
    // Asking for UTF-8 makes the result say so, and plain_text_of then gives UTF-8 bytes.
    const plat::RichText text = plat::read_rtf(GetParam().rtf, plat::RichEncoding::utf8);
    EXPECT_EQ(text.encoding, plat::RichEncoding::utf8);
    EXPECT_EQ(plat::plain_text_of(text), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Forms, RtfUtf8, ::testing::ValuesIn(kUtf8Cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Documents written by LibreOffice, converted from the sources beside them in tests/data/rtf/sources.
struct FixtureCase {
    // A file under tests/data/rtf and the plain text expected from it, in Windows-1252 with \r\n.
    const char* file;
    std::string plain;
};

const FixtureCase kFixtures[] = {
    {"notes.rtf", "First line\twith a tab\r\nSecond line caf\xE9 \x97 done\r\n\r\nFourth after a blank"},
    {"letter.rtf",
     "Dear Ms. M\xFCller,\r\n"
     "Thank you for the quick reply \x96 the revised figures are correct.\r\n"
     "First point \r\n"
     "Second point costs 20\xA0\x80 \r\n"
     "Red code and a link.\r\n"
     "A1\tB1\r\n"
     "A2\tB2\r\n"
     "\x93Quoted\x94 \x97 ? and \x80."},
    {"pages.rtf",
     "Report\tone\r\nnext line with bold and a footnote.\r\n"
     "Picture here: end, soft\xADhyphen.\r\n"
     "Second page starts."},
};

class RtfFixture : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(RtfFixture, ReadsToThePlainText)
{
    // An empty read means the file was not found; the ASSERT stops before that is compared as if
    // it were a document.
    std::string rtf = fixture(GetParam().file);
    ASSERT_FALSE(rtf.empty()) << "missing fixture " << GetParam().file;
    EXPECT_EQ(plat::rtf_to_plain_text(rtf), GetParam().plain);
    EXPECT_EQ(plat::plain_text_of(plat::read_rtf(rtf)), GetParam().plain);
}

// Without a name generator, the instances are numbered in table order.
INSTANTIATE_TEST_SUITE_P(LibreOffice, RtfFixture, ::testing::ValuesIn(kFixtures));

// The formatted text of a LibreOffice letter: emphasis runs, bullets, font and colour.
TEST(RtfReader, LetterKeepsRunsBulletsFontsAndColours)
{
    // Read with the default encoding, as in the fixture table above.
    plat::RichText text = plat::read_rtf(fixture("letter.rtf"));
    ASSERT_GE(text.paragraphs.size(), 5u);
    // Finds the first run whose text equals word exactly. It returns null when the word is absent
    // or split across runs, hence the ASSERT below.
    auto format_of = [&](const std::string& word) -> const plat::RichCharFormat* {
        for (const auto& p : text.paragraphs)
            for (const auto& r : p.runs)
                if (r.text == word)
                    return &r.format;
        return nullptr;
    };
    const plat::RichCharFormat* quick = format_of("quick");
    const plat::RichCharFormat* revised = format_of("revised");
    const plat::RichCharFormat* correct = format_of("correct");
    const plat::RichCharFormat* red = format_of("Red code");
    ASSERT_TRUE(quick && revised && correct && red);
    EXPECT_TRUE(quick->bold && !quick->italic && !quick->underline);
    EXPECT_TRUE(revised->italic && !revised->bold);
    EXPECT_TRUE(correct->underline && !correct->bold);
    // A run's font and colour are indexes into the document's tables; at() throws on a bad index,
    // which fails the test.
    EXPECT_EQ(text.fonts.at(red->font), "Courier New");
    const plat::RichColour& colour = text.colours.at(red->colour);
    // The whole colour entry is compared, including its last field.
    EXPECT_EQ(colour, (plat::RichColour{192, 0, 0, false}));
    // Following the fixture text, paragraphs 2 and 3 are the two "point" lines, and only they
    // carry bullets.
    EXPECT_FALSE(text.paragraphs[1].format.bullet);
    EXPECT_TRUE(text.paragraphs[2].format.bullet);
    EXPECT_TRUE(text.paragraphs[3].format.bullet);
    EXPECT_FALSE(text.paragraphs[4].format.bullet);
}

TEST(RtfReader, PageBreakBeforeMarksTheParagraph)
{
    plat::RichText text = plat::read_rtf(fixture("pages.rtf"));
    // The third paragraph, "Second page starts.", is the one after the page break and carries the
    // mark.
    ASSERT_EQ(text.paragraphs.size(), 3u);
    EXPECT_FALSE(text.paragraphs[1].format.page_break_before);
    EXPECT_TRUE(text.paragraphs[2].format.page_break_before);
}

TEST(RtfReader, ParagraphFormatAppliesToTheParagraphItEnds)
{
    // \qr comes after "right" yet still applies, because a paragraph takes the format in force at
    // its \par. \pard clears \li720, so the second paragraph's indent is 0.
    plat::RichText text = plat::read_rtf("{\\rtf1\\pard\\qc\\li720 mid\\par\\pard right\\qr\\par}");
    ASSERT_EQ(text.paragraphs.size(), 2u);
    EXPECT_EQ(text.paragraphs[0].format.align, plat::RichAlign::centre);
    EXPECT_EQ(text.paragraphs[0].format.left_indent, 720);
    EXPECT_EQ(text.paragraphs[1].format.align, plat::RichAlign::right);
    EXPECT_EQ(text.paragraphs[1].format.left_indent, 0);
}

TEST(RtfReader, GroupsRestoreCharacterFormat)
{
    // Closing a group restores the format from before it, and runs with equal formats merge. g
    // after \b0 and h after \plain are both unformatted, so they form one run, "gh".
    plat::RichText text = plat::read_rtf("{\\rtf1 a{\\b\\i b}c\\ul d\\ulnone e\\b f\\b0 g\\plain h}");
    ASSERT_EQ(text.paragraphs.size(), 1u);
    std::string shape;
    for (const auto& r : text.paragraphs[0].runs)
        shape += r.text + ":" + (r.format.bold ? "B" : "") + (r.format.italic ? "I" : "") +
                 (r.format.underline ? "U" : "") + " ";
    EXPECT_EQ(shape, "a: b:BI c: d:U e: f:B gh: ");
}

// Whether the closing \par is the hidden end of the document, the one a rich edit shows no line break for.
TEST(RtfReader, TellsWhetherTheLastParagraphMarkEndsTheDocument)
{
    // A final \par still ends the document when only whitespace, closing braces, \pard\plain or an
    // ignorable destination group follow it. Text that is not RTF gives false.
    const std::pair<std::string, bool> cases[] = {
        {"{\\rtf1 a\\par}", true},
        {"{\\rtf1 a\\par\r\n}", true},
        {"{\\rtf1 {\\b a\\par}\\pard\\plain }", true},
        {"{\\rtf1 a}", false},
        {"{\\rtf1 a\\par b}", false},
        {"{\\rtf1 a\\line}", false},
        {"{\\rtf1 a\\par{\\*\\bkmkstart x}}", true},
        {"a\r\n", false},
    };
    for (const auto& [rtf, ends] : cases)
        EXPECT_EQ(plat::rtf_ends_with_paragraph_mark(rtf), ends) << rtf;
}

// Broken RTF: whatever was read comes back, without a crash or a hang.
struct BrokenCase {
    const char* name;
    std::string rtf;
    std::string plain;
};

const BrokenCase kBroken[] = {
    {"unclosed_groups", "{\\rtf1 abc{\\b def", "abcdef"},
    {"text_after_document_end", "{\\rtf1 a}b}c", "a"},
    {"stray_closing_braces", "{\\rtf1 a{}}}}", "a"},
    {"truncated_bin", "{\\rtf1 a{\\pict\\bin999999 xyz", "a"},
    {"negative_bin", "{\\rtf1 a\\bin-5 b}", "ab"},
    {"huge_parameter", "{\\rtf1\\fs99999999999999999999 a\\u99999999999999999 b}", "ab"},
    {"huge_uc", "{\\rtf1\\uc2147483647 \\u233 abc\\par d}", "\xE9\r\nd"},
    {"truncated_hex", "{\\rtf1 a\\'", "a"},
    {"half_hex", "{\\rtf1 a\\'4", "a"},
    {"trailing_backslash", "{\\rtf1 a\\", "a"},
    {"overlong_word", "{\\rtf1 a\\" + std::string(5000, 'x') + " b}", "ab"},
};

class RtfBroken : public ::testing::TestWithParam<BrokenCase> {};

// Each broken row must give the same text from both readers.
TEST_P(RtfBroken, KeepsWhatWasRead)
{
    EXPECT_EQ(plat::rtf_to_plain_text(GetParam().rtf), GetParam().plain);
    EXPECT_EQ(plat::plain_text_of(plat::read_rtf(GetParam().rtf)), GetParam().plain);
}

INSTANTIATE_TEST_SUITE_P(Inputs, RtfBroken, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RtfReader, AbsurdNestingStaysBounded)
{
    // Beyond the nesting limit a group is hidden; the text around it is kept and nothing grows with the depth.
    std::string rtf = "{\\rtf1 a" + std::string(200000, '{') + "hidden" + std::string(200000, '}') + "b}";
    // 200000 nested groups exceed the limit and are hidden, while 100 levels stay under it and are
    // shown. So the limit lies between these two depths.
    EXPECT_EQ(plat::rtf_to_plain_text(rtf), "ab");
    std::string shallow = "{\\rtf1 a" + std::string(100, '{') + "shown" + std::string(100, '}') + "b}";
    EXPECT_EQ(plat::rtf_to_plain_text(shallow), "ashownb");
}

}  // namespace
