/*
 * Tests the string helpers of text_routines: swapping CR and the pilcrow byte 0xB6, stripping LF
 * or both CR and LF, expanding breaks to CR LF pairs, and inserting plain text into RTF. Each case
 * table pairs an input with its expected output. For the RTF insert it also gives whether the
 * insert happened, and a refused insert must leave the RTF unchanged.
 */
#include "core/text/text_routines.h"

#include <gtest/gtest.h>

namespace {

TEST(TextRoutines, LineBreakConversions)
{
    std::string t = "a\rb\r";
    qx::Cr_To_Pilcrow(t);
    EXPECT_EQ(t, "a\xB6" "b\xB6");
    qx::Pilcrow_To_Cr(t);
    EXPECT_EQ(t, "a\rb\r");
    t = "a\r\nb\nc";
    // Strip_Lf drops every LF, even inside a CR LF pair, and keeps the CR. Strip_Cr_Lf drops both.
    qx::Strip_Lf(t);
    EXPECT_EQ(t, "a\rbc");
    t = "a\r\nb\nc\r";
    qx::Strip_Cr_Lf(t);
    EXPECT_EQ(t, "abc");
    // Str_Set_Char replaces the whole string with one character, so "abc" becomes "x" before 'y'
    // is appended.
    qx::Str_Set_Char(t, 'x');
    qx::Str_Append_Char(t, 'y');
    EXPECT_EQ(t, "xy");
}

TEST(TextRoutines, PilcrowToCrLf)
{
    // Both CR and the pilcrow become CR LF. The flag adds a second pair only when the break is the
    // source's last character, so two pilcrows give three pairs.
    struct Case {
        const char* source;
        bool extra;
        const char* expected;
    } cases[] = {
        {"a\xB6" "b", false, "a\r\nb"},
        {"a\rb", true, "a\r\nb"},               // not last: no second pair
        {"ab\xB6", false, "ab\r\n"},
        {"ab\xB6", true, "ab\r\n\r\n"},         // last with the flag: two pairs
        {"ab\r", true, "ab\r\n\r\n"},
        {"", true, ""},
        {"\xB6\xB6", true, "\r\n\r\n\r\n"},
        {"a\nb", true, "a\nb"},                 // LF alone is not a break here
    };
    for (const auto& c : cases)
        EXPECT_EQ(qx::Pilcrow_To_CrLf(c.source, c.extra), c.expected) << c.source;
}

TEST(InsertTextIntoRtf, Cases)
{
    // Text goes before the first backslash or closing brace after the last space or apostrophe.
    // Without a brace, a space or apostrophe, or such a point, nothing is inserted. Backslash and
    // braces are escaped, and tab and CR become \tab and \par, followed by a space only before a
    // letter or a space. A 257-character tail from the insert point, or escaped text over 255
    // characters, is refused.
    struct Case {
        const char* what;
        std::string rtf;
        std::string plain;
        bool inserted;
        std::string expected;
    } cases[] = {
        {"space before the final brace", "{\\rtf1 \\b hello world}", " ", true, "{\\rtf1 \\b hello world }"},
        {"at a backslash before the brace", "{\\rtf1 one two\\b0}", "X", true, "{\\rtf1 one twoX\\b0}"},
        {"the last space may follow a control word", "{\\rtf1 one two\\par }", "X", true, "{\\rtf1 one two\\par X}"},
        {"brace before backslash", "{\\rtf1 {\\b one two}\\par}", "X", true, "{\\rtf1 {\\b one twoX}\\par}"},
        {"apostrophe later than space", "{\\rtf1 a caf\\'e9}", "s", true, "{\\rtf1 a caf\\'e9s}"},
        {"escapes", "{\\rtf1 a b}", "x\\y{z}", true, "{\\rtf1 a bx\\\\y\\{z\\}}"},
        {"tab and CR before symbols", "{\\rtf1 a b}", "\t.\r.", true, "{\\rtf1 a b\\tab.\\par.}"},
        {"tab before a letter keeps it apart", "{\\rtf1 a b}", "\tx", true, "{\\rtf1 a b\\tab x}"},
        {"CR before a space keeps the space", "{\\rtf1 a b}", "\r y", true, "{\\rtf1 a b\\par  y}"},
        {"high characters as they are", "{\\rtf1 a b}", "\xE9", true, "{\\rtf1 a b\xE9}"},
        {"no brace", "plain text here", "x", false, "plain text here"},
        {"no space nor apostrophe", "{\\rtf1\\b}", "x", false, "{\\rtf1\\b}"},
        {"no brace after the space", "{\\rtf1} tail", "x", false, "{\\rtf1} tail"},
        {"tail of 256", "{\\rtf1 a b" + std::string(255, 'c') + "}", "x", true, ""},
        {"tail of 257", "{\\rtf1 a b\\" + std::string(255, 'c') + "}", "x", false, ""},
        {"escaped text of 255", "{\\rtf1 a b}", std::string(255, 'q'), true, "{\\rtf1 a b" + std::string(255, 'q') + "}"},
        {"escaped text of 256", "{\\rtf1 a b}", std::string(254, 'q') + "{", false, "{\\rtf1 a b}"},
    };
    // Each case is copied, so every insert works on its own string. An empty expected value skips
    // the text comparison, as in the long-tail case.
    for (auto c : cases) {
        std::string before = c.rtf;
        EXPECT_EQ(qx::Insert_Text_Into_Rtf(c.rtf, c.plain), c.inserted) << c.what;
        if (!c.expected.empty()) {
            EXPECT_EQ(c.rtf, c.expected) << c.what;
        }
        if (!c.inserted) {
            EXPECT_EQ(c.rtf, before) << c.what;
        }
    }
}

}  // namespace
