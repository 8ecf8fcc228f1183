/*
 * Checks the rich text writer by writing texts to RTF and reading them back, comparing both sides
 * through a shape string that ignores where runs split between equal formats. The fmt and sample
 * helpers build the input, and shape flattens paragraphs and runs into that string. Other cases
 * look for exact fragments in the written RTF. They also check that pasted plain text gets one
 * \par per line end, and that the control-word counter finds only delimited words.
 */
#include "platform/richtext/rtf_control_words.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/rtf_writer.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Defaults give a plain run in font 0 at 24 half-points with colour index 0; font and colour are
// indexes into the text's fonts and colours.
plat::RichCharFormat fmt(bool b, bool i, bool u, int font = 0, int half = 24, int colour = 0)
{
    plat::RichCharFormat f;
    f.bold = b;
    f.italic = i;
    f.underline = u;
    f.font = font;
    f.half_points = half;
    f.colour = colour;
    return f;
}

// A text that uses every form the writer knows.
plat::RichText sample()
{
    plat::RichText t;
    t.fonts = {"Arial", "Courier New"};
    // This becomes colour index 1, so a default colour entry already sits at 0; the writer emits
    // that entry as the empty item before 200,10,20 in the colour table.
    t.colours.push_back(plat::RichColour{200, 10, 20, false});
    // A default RichText already holds one paragraph (the UTF-8 test writes into paragraphs[0]),
    // so it is cleared before the four below are set.
    t.paragraphs.clear();
    plat::RichParagraph p1;
    // Braces, a backslash, a byte above 0x7F and a tab all need escaping in RTF;
    // WritesTheRichEditForms checks each escape, and the \v in the last run must come out as
    // \line.
    p1.runs = {{"Plain {brace} back\\slash caf\xE9\t", fmt(false, false, false)},
               {"bold", fmt(true, false, false)},
               {"both", fmt(true, true, false)},
               {"under", fmt(false, false, true)},
               {"mono red", fmt(false, false, false, 1, 20, 1)},
               {"line\vbreak", fmt(false, false, false)}};
    plat::RichParagraph p2;
    p2.format.bullet = true;
    // A left indent with an equal negative first indent leaves the bullet hanging to the left of
    // the item text.
    p2.format.left_indent = 360;
    p2.format.first_indent = -360;
    p2.runs = {{"item", fmt(false, false, false)}};
    plat::RichParagraph p3;
    p3.format.align = plat::RichAlign::centre;
    p3.format.page_break_before = true;
    p3.runs = {{"centred", fmt(false, true, false)}};
    plat::RichParagraph p4;  // the text ends with a return
    t.paragraphs = {p1, p2, p3, p4};
    return t;
}

// Runs compared by text and format, adjacent equal formats merged (as a reader sees them).
std::string shape(const plat::RichText& t)
{
    std::string s;
    for (const auto& p : t.paragraphs) {
        s += "[";
        // The shape marks a bullet with '*' and a page break with '^', then writes the alignment
        // as an int and both indents.
        s += p.format.bullet ? "*" : "";
        s += p.format.page_break_before ? "^" : "";
        s += std::to_string(static_cast<int>(p.format.align)) + "," + std::to_string(p.format.left_indent) + "," +
             std::to_string(p.format.first_indent) + "]";
        const plat::RichRun* prev = nullptr;
        for (const auto& r : p.runs) {
            // Empty runs are skipped, so a reader that drops them still produces the same shape.
            if (r.text.empty())
                continue;
            // A run with the previous run's format only appends its text, so "ab" and "c" in one
            // format read the same as "abc"; a bold run in Arial at 24 starts a new tag such as
            // "<b Arial 24 cR>", where R is the red of its colour.
            if (prev && prev->format == r.format) {
                s += r.text;
            } else {
                const auto& f = r.format;
                s += "<" + std::string(f.bold ? "b" : "") + (f.italic ? "i" : "") + (f.underline ? "u" : "") + " " +
                     t.fonts.at(f.font) + " " + std::to_string(f.half_points) + " c" +
                     std::to_string(t.colours.at(f.colour).red) + ">" + r.text;
            }
            prev = &r;
        }
        s += "|";
    }
    return s;
}

TEST(RtfWriter, ReadBackKeepsTextRunsAndParagraphFormats)
{
    plat::RichText original = sample();
    std::string rtf = plat::write_rtf(original);
    plat::RichText back = plat::read_rtf(rtf);
    EXPECT_EQ(shape(back), shape(original)) << rtf;
    EXPECT_EQ(plat::rtf_to_plain_text(rtf), plat::plain_text_of(original));
}

// A UTF-8 text keeps every character through the writer: what Windows-1252 holds as it would be there, the rest
// as \uN with '?' for readers that know no Unicode (which is what a Windows-1252 reading then gives).
TEST(RtfWriter, AUtf8TextKeepsEveryCharacter)
{
    plat::RichText text;
    text.encoding = plat::RichEncoding::utf8;
    text.fonts = {"Noto Sans \xE6\x97\xA5\xE6\x9C\xAC"};
    text.paragraphs[0].runs = {{"caf\xC3\xA9 \xE2\x82\xAC \xCE\xA9\xE2\x86\x92 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80", fmt(false, false, false)},
                               {"\tbold\v", fmt(true, false, false)}};
    const std::string rtf = plat::write_rtf(text);
    EXPECT_NE(rtf.find("caf\\'e9 \\'80 \\u937?\\u8594? \\u26085?\\u26412? \\u-10179?\\u-8704?"), std::string::npos)
        << rtf;
    const plat::RichText back = plat::read_rtf(rtf, plat::RichEncoding::utf8);
    EXPECT_EQ(shape(back), shape(text)) << rtf;
    EXPECT_EQ(plat::rtf_to_plain_text(rtf), "caf\xE9 \x80 ?? ?? ??\tbold\r\n");
}

TEST(RtfWriter, WritesTheRichEditForms)
{
    std::string rtf = plat::write_rtf(sample());
    // rfind with start 0 only matches at the start, so this is a starts-with test.
    EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi", 0), 0u);
    // The text's fonts keep their order with fcharset0, and a Symbol font is added as the next
    // index for bullet text.
    EXPECT_NE(rtf.find("{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}{\\f1\\fnil\\fcharset0 Courier New;}"
                       "{\\f2\\fnil\\fcharset2 Symbol;}}"),
              std::string::npos);
    EXPECT_NE(rtf.find("{\\colortbl ;\\red200\\green10\\blue20;}"), std::string::npos);
    EXPECT_NE(rtf.find("Plain \\{brace\\} back\\\\slash caf\\'e9\\tab "), std::string::npos);
    EXPECT_NE(rtf.find("{\\pntext\\f2\\'b7\\tab}item"), std::string::npos);
    EXPECT_NE(rtf.find("\\page "), std::string::npos);
    EXPECT_NE(rtf.find("line\\line break"), std::string::npos);
    EXPECT_EQ(rtf.substr(rtf.size() - 3), "}\r\n");
}

TEST(RtfWriter, EmptyTextIsOneEmptyParagraph)
{
    plat::RichText empty;
    empty.paragraphs.clear();
    std::string rtf = plat::write_rtf(empty);
    // count_control_word tells "par" from "pard", so an empty text still writes exactly one of
    // each.
    EXPECT_EQ(plat::count_control_word("par", rtf), 1);
    EXPECT_EQ(plat::count_control_word("pard", rtf), 1);
    EXPECT_EQ(plat::rtf_to_plain_text(rtf), "");
}

// The rich edit's RTF of a pasted plain text has one \par per line end plus the final one.
struct PlainToRtfCase {
    const char* name;
    std::string plain;
    int pars;
    std::string read_back;
};

const PlainToRtfCase kPlainToRtf[] = {
    {"two_lines_with_final_return", "one\r\ntwo\r\n", 3, "one\r\ntwo\r\n"},
    {"no_final_return", "one\r\ntwo", 2, "one\r\ntwo"},
    {"lone_cr_and_lf", "a\rb\nc", 3, "a\r\nb\r\nc"},
    {"empty", "", 1, ""},
    {"tab_and_specials", "x\ty{z}\\\xE9", 1, "x\ty{z}\\\xE9"},
};

class PlainToRtf : public ::testing::TestWithParam<PlainToRtfCase> {};

TEST_P(PlainToRtf, OneParPerParagraph)
{
    std::string rtf = plat::plain_text_to_rtf(GetParam().plain);
    EXPECT_EQ(plat::count_control_word("par", rtf), GetParam().pars) << rtf;
    // One \pard and one \plain however many lines the text has: formats are reset once, not per
    // paragraph.
    EXPECT_EQ(plat::count_control_word("pard", rtf), 1);
    EXPECT_EQ(plat::count_control_word("plain", rtf), 1);
    EXPECT_EQ(plat::rtf_to_plain_text(rtf), GetParam().read_back);
}

INSTANTIATE_TEST_SUITE_P(Texts, PlainToRtf, ::testing::ValuesIn(kPlainToRtf),
                         [](const auto& info) { return std::string(info.param.name); });

struct WordCase {
    const char* word;
    std::string rtf;
    int count;
};

const WordCase kWords[] = {
    {"b", "\\b x\\b\\i y\\b{z}\\b}", 4},
    {"b", "\\b0 \\bullet \\box", 0},
    {"par", "\\pard \\par\\par{\\par}", 3},
    {"par", "ends with \\par", 0},
    {"tab", "{\\pntext\\f1\\'b7\\tab}\\tab x", 2},
    {"ul", "\\ul x\\ulnone y", 1},
    {"", "\\ ", 0},
};

TEST(RtfControlWords, CountsOnlyDelimitedWords)
{
    for (const WordCase& c : kWords)
        EXPECT_EQ(plat::count_control_word(c.word, c.rtf), c.count) << c.word << " in " << c.rtf;
    EXPECT_EQ(plat::count_sequence("'b7\\tab", "{\\pntext\\f1\\'b7\\tab}a{\\pntext\\f1\\'b7\\tab}b"), 2);
    // The sequence is matched literally, so a space between its parts stops the match.
    EXPECT_EQ(plat::count_sequence("'b7\\tab", "\\'b7 \\tab"), 0);
}

}  // namespace
