/*
 * Tests the single-line glossary grammar without any file. Parse_Glossary_Line sorts a line into a
 * kind and splits an entry into prefix, short form, display form and expansion.
 * Format_Glossary_Line writes those parts back as a line. The round-trip test ties the two
 * together, so a change to either the reader or the writer has to keep the other in step. Each
 * table reports the line that failed.
 */
#include "core/glossary/glossary_line.h"

#include "core/text/letters.h"

#include <gtest/gtest.h>

using namespace qx;

namespace {

TEST(GlossaryLine, ClassifiesEveryLineKind)
{
    // Bracket keywords match in any case and may carry trailing text, but "[Glossary]" needs a
    // name and blanks before a bracket make the line invalid. A one-letter short form makes a word
    // entry even with rich text. "{command}" or "{\rtf1" in any case chooses the command or rich
    // kind. An apostrophe or question mark, a short form of quotes alone, a missing tab or a blank
    // expansion makes the line invalid.
    struct Case { std::string line; int kind; } cases[] = {
        {"[Glossary Medical]", kHeaderLine},
        {"[glossary x]", kHeaderLine},
        {"[Glossary]", kOtherLine},
        {"[Include /a/b.glo]", kIncludeLine},
        {"[Words]", kWordsLine},
        {"[FULLWORDS]", kWordsLine},
        {"[Phrases]", kPhrasesLine},
        {"[Tuples] trailing", kPhrasesLine},
        {"[end]", kEndLine},
        {"[END] more text", kEndLine},
        {"[something]", kOtherLine},
        {"[", kOtherLine},
        {"", kBlankLine},
        {" \t \t", kBlankLine},
        {"  [end]", kInvalidLine},
        {"tq\tThank you", kPlainEntry},
        {"t\tThe", kWordEntry},
        {"t\t{\\rtf1 x}", kWordEntry},
        {"ab\t{command}{Enter}", kCommandEntry},
        {"ab\t{COMMAND}{Enter}", kCommandEntry},
        {"ab\t{\\RTF1 x}", kRichEntry},
        {"ab\t{\\rtf1 x}", kRichEntry},
        {"ab", kInvalidLine},
        {"ab\t", kInvalidLine},
        {"ab\t   ", kInvalidLine},
        {"\tab", kInvalidLine},
        {"don't\tdo not", kInvalidLine},
        {"?\tquestion", kInvalidLine},
        {"\"\"\tx", kInvalidLine},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Parse_Glossary_Line(c.line).kind, c.kind) << "line: " << c.line;
}

TEST(GlossaryLine, ShortFormRules)
{
    // Short forms fold to lower case, quotes are dropped, and accented Latin-1 letters fold to
    // plain ones, so "\xC9t\xE9" becomes "ete". Hyphen, underscore and digits stay. The limit is
    // 63 characters, and quotes do not count toward it: 30 + 2 quotes + 33 is 65 bytes but 63
    // letters, so that line is valid, while 64 letters is not.
    struct Case { std::string line; bool valid; std::string short_form; } cases[] = {
        {"tq\tThank you", true, "tq"},
        {"TQ\tThank you", true, "tq"},
        {"dont\tdo not", true, "dont"},
        {"do\"nt\tdo not", true, "dont"},
        {"\"dont\tdo not", true, "dont"},
        {"\xC9t\xE9\tsummer", true, "ete"},
        {"a-b_c9\tx", true, "a-b_c9"},
        {std::string(63, 'a') + "\tx", true, std::string(63, 'a')},
        {std::string(64, 'a') + "\tx", false, ""},
        {std::string(30, 'a') + "\"\"" + std::string(33, 'b') + "\tx", true,
         std::string(30, 'a') + std::string(33, 'b')},
        {"  \t ab  \t x", true, "ab"},
    };
    for (const auto& c : cases) {
        const ParsedLine p = Parse_Glossary_Line(c.line);
        EXPECT_EQ(is_entry_kind(p.kind), c.valid) << c.line;
        EXPECT_EQ(p.short_form, c.short_form) << c.line;
    }
}

TEST(GlossaryLine, PrefixAndExpansionLimits)
{
    // A brace group directly before the short form is taken as the prefix, not as part of the
    // short form.
    const ParsedLine p = Parse_Glossary_Line("{Q3 x}abc\tsome text");
    EXPECT_EQ(p.kind, kPlainEntry);
    EXPECT_EQ(p.prefix, "{Q3 x}");
    EXPECT_EQ(p.short_form, "abc");
    EXPECT_EQ(p.expansion, "some text");

    // A prefix followed by a tab may be 63 characters with its braces, {+61+}, but not 64; an
    // unclosed brace invalidates the line.
    const std::string prefix63 = "{" + std::string(61, 'p') + "}";
    EXPECT_EQ(Parse_Glossary_Line(prefix63 + "\tab\tx").prefix, prefix63);
    const std::string prefix64 = "{" + std::string(62, 'p') + "}";
    EXPECT_EQ(Parse_Glossary_Line(prefix64 + "\tab\tx").kind, kInvalidLine);
    EXPECT_EQ(Parse_Glossary_Line("{never closed ab\tx").kind, kInvalidLine);

    // An expansion may hold 16000 characters and not 16001, and a display form with no expansion
    // after it leaves the line invalid.
    EXPECT_EQ(Parse_Glossary_Line("ab\t" + std::string(16000, 'x')).kind, kPlainEntry);
    EXPECT_EQ(Parse_Glossary_Line("ab\t" + std::string(16001, 'x')).kind, kInvalidLine);
    EXPECT_EQ(Parse_Glossary_Line("ab\t<displayform>d</displayform>").kind, kInvalidLine);
}

TEST(GlossaryLine, DisplayForms)
{
    const std::string rtf = "{\\rtf1 body}";
    // The chevron form counts as a display form only when lower-case "{\rtf1" follows it directly;
    // otherwise the whole text is a plain expansion. A chevron display of 255 bytes («+254) is
    // accepted, while 256 falls back to plain. The opening display-form tag matches in any case,
    // but the closing tag must be lower case. A tagged display form may hold 255 characters, and
    // 256 invalidates the line. Blanks after the closing tag stay in the expansion, and a tag that
    // is not at the start is plain text.
    struct Case { std::string rest; int kind; std::string display; std::string expansion; } cases[] = {
        {"\xAB" "Letter\xBB" + rtf, kRichEntry, "\xAB" "Letter\xBB", rtf},
        {"\xAB" "Letter\xBB{\\RTF1 body}", kPlainEntry, "", "\xAB" "Letter\xBB{\\RTF1 body}"},
        {"\xAB" + std::string(254, 'd') + rtf, kRichEntry, "\xAB" + std::string(254, 'd'), rtf},
        {"\xAB" + std::string(255, 'd') + rtf, kPlainEntry, "", "\xAB" + std::string(255, 'd') + rtf},
        {"<displayform>Short</displayform>Long text", kPlainEntry, "Short", "Long text"},
        {"<DisplayForm>Short</displayform>Long text", kPlainEntry, "Short", "Long text"},
        {"<displayform></displayform>  text", kPlainEntry, "", "  text"},
        {"<displayform>S</displayform>  text", kPlainEntry, "S", "  text"},
        {"<displayform>" + std::string(255, 'd') + "</displayform>x", kPlainEntry, std::string(255, 'd'), "x"},
        {"<displayform>" + std::string(256, 'd') + "</displayform>x", kInvalidLine, "", ""},
        {"<displayform>never closed", kInvalidLine, "", ""},
        {"<displayform>a</DISPLAYFORM>b", kInvalidLine, "", ""},
        {"plain <displayform>x</displayform>", kPlainEntry, "", "plain <displayform>x</displayform>"},
    };
    for (const auto& c : cases) {
        const ParsedLine p = Parse_Glossary_Line("ab\t" + c.rest);
        EXPECT_EQ(p.kind, c.kind) << c.rest;
        EXPECT_EQ(p.display_form, c.display) << c.rest;
        EXPECT_EQ(p.expansion, c.expansion) << c.rest;
    }
}

TEST(GlossaryLine, WriterForms)
{
    const std::string rtf = "{\\rtf1 body}";
    // A prefix is written before its own tab. An expansion that begins with a blank or a tab gets
    // an empty tag pair, so the reader keeps that leading whitespace instead of trimming it. A
    // display form is written as bare chevrons only when it is itself «…» and the expansion starts
    // with lower-case "{\rtf1"; every other display form uses the tag pair.
    struct Case { std::string prefix, short_form, display, expansion, line; } cases[] = {
        {"", "tq", "", "Thank you", "tq\tThank you"},
        {"{p}", "tq", "", "Thank you", "{p}\ttq\tThank you"},
        {"", "tq", "", " leading", "tq\t<displayform></displayform> leading"},
        {"", "tq", "", "\tleading", "tq\t<displayform></displayform>\tleading"},
        // The chevron form only before rich text, and only in the exact case the reader accepts.
        {"", "lt", "\xAB" "L\xBB", rtf, "lt\t\xAB" "L\xBB" + rtf},
        {"", "lt", "\xAB" "L\xBB", "plain", "lt\t<displayform>\xAB" "L\xBB</displayform>plain"},
        {"", "lt", "\xAB" "L\xBB", "{\\RTF1 x}", "lt\t<displayform>\xAB" "L\xBB</displayform>{\\RTF1 x}"},
        {"", "lt", "D", rtf, "lt\t<displayform>D</displayform>" + rtf},
        // Expansions the reader would take for a display form get the empty tag pair.
        {"", "lt", "", "\xAB" "x" + rtf, "lt\t<displayform></displayform>\xAB" "x" + rtf},
        {"", "lt", "", "<DISPLAYFORM>x", "lt\t<displayform></displayform><DISPLAYFORM>x"},
        {"", "lt", "", "\xAB" "x{\\RTF1}", "lt\t\xAB" "x{\\RTF1}"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Format_Glossary_Line(c.prefix, c.short_form, c.display, c.expansion), c.line) << c.expansion;
}

// Every kind of entry, written and read again, is the same entry.
TEST(GlossaryLine, EntriesRoundTrip)
{
    const std::string rtf = "{\\rtf1 body}";
    struct Case { std::string prefix, short_form, display, expansion; } cases[] = {
        {"", "t", "", "The"},
        {"", "tq", "", "Thank you \xB6 again"},
        {"{Q}", "cmd", "", "{command}{Enter}"},
        {"", "lt", "\xAB" "Letter\xBB", rtf},
        {"", "lt", "Letter", rtf},
        {"", "lt", "\xAB" "L\xBB", "{\\RTF1 x}"},
        {"", "lt", "\xAB" "L\xBB", "plain"},
        {"", "lt", "\xAB" "a{\\rtf b\xBB", rtf},
        {"", "sp", "", "  two blanks"},
        {"", "sp", "Shown", "  two blanks"},
        {"", "ch", "", "\xAB" "chevron text " + rtf},
        {"", "tg", "", "<displayform>x</displayform>y"},
        {"", "tg", "", "<DisplayForm>never closed"},
        {"", "tg", "D", "<displayform>x</displayform>y"},
    };
    for (const auto& c : cases) {
        // The parsed kind is checked against Entry_Kind of the short form and expansion alone, so
        // the writer's choice of chevron, tag pair or empty tags must never change an entry's
        // kind.
        const std::string line = Format_Glossary_Line(c.prefix, c.short_form, c.display, c.expansion);
        const ParsedLine p = Parse_Glossary_Line(line);
        EXPECT_EQ(p.kind, Entry_Kind(c.short_form, c.expansion)) << line;
        EXPECT_EQ(p.prefix, c.prefix) << line;
        EXPECT_EQ(p.short_form, c.short_form) << line;
        EXPECT_EQ(p.display_form, c.display) << line;
        EXPECT_EQ(p.expansion, c.expansion) << line;
    }
}

TEST(GlossaryLine, BlankTexts)
{
    // Only spaces and tabs count as blank, and the empty string is blank; a CR is text, so "\r" is
    // not.
    EXPECT_TRUE(Is_Blank_Text(""));
    EXPECT_TRUE(Is_Blank_Text(" \t "));
    EXPECT_FALSE(Is_Blank_Text(" x "));
    EXPECT_FALSE(Is_Blank_Text("\r"));
}

}  // namespace
