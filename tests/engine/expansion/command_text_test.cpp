#include "engine/expansion/command_table.h"
#include "engine/expansion/command_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qx;

namespace {

// A unit written compactly: "12/0 3/0 18/0" for the pairs of a tag, "=argument" appended when it has one;
// a text run as "text:..." .
std::string describe(const CommandRecord& r)
{
    if (r.count == 1 && r.pairs[0].code == kCmdText)
        return "text:" + r.argument;
    std::string out;
    for (int i = 0; i < r.count; ++i) {
        if (i)
            out += ' ';
        out += std::to_string(r.pairs[i].code) + "/" + std::to_string(r.pairs[i].parameter);
    }
    if (r.has_argument)
        out += "=" + r.argument;
    return out;
}

std::vector<std::string> split(const std::string& text)
{
    std::vector<std::string> units;
    std::size_t pos = 0;
    CommandRecord record;
    while (Next_Command(text, pos, record))
        units.push_back(describe(record));
    EXPECT_EQ(pos, text.size()) << text;
    return units;
}

std::string names(int n)
{
    std::string tag = "{";
    for (int i = 0; i < n; ++i)
        tag += i ? " Tab" : "Shift";
    return tag + "}";
}

// The pairs of `n` Tab names after the first name.
std::string tabs(int n)
{
    std::string pairs;
    for (int i = 0; i < n; ++i)
        pairs += " 71/0";
    return pairs;
}

}  // namespace

TEST(CommandText, SplitsTextIntoUnits)
{
    struct Case {
        std::string text;
        std::vector<std::string> units;
    } cases[] = {
        {"{ctrl alt delete}", {"12/0 3/0 18/0"}},
        {"{F10}", {"25/10"}},
        {"{F1 0}", {"25/1 10/48"}},
        {"abc{Enter}def", {"text:abc", "22/0", "text:def"}},
        {"{Wait}500", {"text:{Wait}500"}},
        {"{Wait}500{/Wait}x", {"81/0=500", "text:x"}},
        // The closing tag must repeat the name as written, with the same kind of bracket.
        {"{wait}500{/Wait}", {"text:{wait}500{/Wait}"}},
        {"<pastetext>Dear Sir</pastetext>", {"52/0=Dear Sir"}},
        {"{PasteText}Dear Sir</PasteText>", {"text:{PasteText}Dear Sir</PasteText>"}},
        {"{PasteText}{/PasteText}", {"52/0="}},
        // An argument is raw text: tags inside it are not read.
        {"{PlayText}a{Enter}b{/PlayText}{Enter}", {"56/0=a{Enter}b", "22/0"}},
        // The first closing tag ends the argument.
        {"{Wait}1{/Wait}2{/Wait}", {"81/0=1", "text:2{/Wait}"}},
        {names(32), {"67/0" + tabs(31)}},
        {names(33), {"text:" + names(33)}},
        // Character keys: after a name, one character closed by the tag end; folded to lower case.
        {"{Ctrl c}", {"12/0 10/99"}},
        {"{Ctrl C}", {"12/0 10/99"}},
        {"{c}", {"text:{c}"}},
        {"{Ctrl cc}", {"text:{Ctrl cc}"}},
        {"{Ctrl }", {"text:{Ctrl }"}},
        // A row that takes an argument must lead its tag.
        {"{Ctrl Wait}1{/Wait}", {"text:{Ctrl Wait}1{/Wait}"}},
        // Either closing character ends either kind of tag.
        {"{Enter><Tab}", {"22/0", "71/0"}},
        {"{Long_Date}-1{/Long_Date}{LongDate}", {"16/0=-1", "16/0"}},
        {"{WinR}{Num5}{NumEnter}", {"83/1", "40/5", "43/0"}},
        // Braces that open no tag stay in the text.
        {"{\\rtf1 {\\b x}}", {"text:{\\rtf1 {\\b x}}"}},
        {"a { b < c {Enter", {"text:a { b < c {Enter"}},
        {"{Enter", {"text:{Enter"}},
        {"{ Enter}", {"text:{ Enter}"}},
        {"{Enterx}", {"text:{Enterx}"}},
        {"x{", {"text:x{"}},
        {"{{Tab}", {"text:{", "71/0"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(split(c.text), c.units) << c.text;
}

TEST(CommandText, EmptyTextHasNoUnits)
{
    std::size_t pos = 0;
    CommandRecord record;
    EXPECT_FALSE(Next_Command("", pos, record));
    pos = 3;
    EXPECT_FALSE(Next_Command("abc", pos, record));
}

TEST(CommandText, ARecordIsReusedWithoutLeftovers)
{
    std::string text = "{Wait}9{/Wait}{Ctrl Alt Delete}{Tab}";
    std::size_t pos = 0;
    CommandRecord record;
    ASSERT_TRUE(Next_Command(text, pos, record));
    ASSERT_TRUE(Next_Command(text, pos, record));
    ASSERT_TRUE(Next_Command(text, pos, record));
    EXPECT_EQ(record.count, 1);
    EXPECT_FALSE(record.has_argument);
    EXPECT_TRUE(record.argument.empty());
}

// Every name of the table, written the way the insertion dialogs write it, reads back as its own row.
TEST(CommandText, EveryTableNameReadsBackAsItsRow)
{
    const CommandRow* rows = Command_Table();
    for (std::size_t i = 0; i < kCommandRowCount; ++i) {
        const CommandRow& row = rows[i];
        std::string tag = row.takes_argument ? Format_Angle_Command(row.name, "1") : Format_Brace_Command(row.name);
        std::size_t pos = 0;
        CommandRecord record;
        ASSERT_TRUE(Next_Command(tag, pos, record)) << row.name;
        EXPECT_EQ(pos, tag.size()) << row.name;
        ASSERT_EQ(record.count, 1) << row.name;
        EXPECT_EQ(record.pairs[0].code, row.code) << row.name;
        EXPECT_EQ(record.pairs[0].parameter, row.parameter) << row.name;
        EXPECT_EQ(record.has_argument, row.takes_argument) << row.name;
        // Every key row has a virtual key and every operation row has none.
        EXPECT_EQ(Is_Key_Command(row.code), Command_To_Virtual_Key(row.code, row.parameter) != 0) << row.name;
    }
}

TEST(CommandText, KeyCodesMapToVirtualKeys)
{
    struct Case {
        int code, parameter, vk;
    } cases[] = {
        {kCmdFunctionKey, 10, 121}, {kCmdFunctionKey, 24, 135}, {kCmdFunctionKey, 25, 0},
        {kCmdNumDigit, 9, 105},     {kCmdNumEnter, 0, 13},      {kCmdEnter, 0, 13},
        {kCmdWindowsKey, 0, 91},    {kCmdWindowsKey, 1, 92},    {kCmdWindowsKey, 2, 0},
        {kCmdApplication, 0, 93},   {kCmdPrintScreen, 0, 44},   {kCmdWait, 0, 0},
        {kCmdCharacterKey, 'a', 0}, {kCmdText, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Command_To_Virtual_Key(c.code, c.parameter), c.vk) << c.code << "/" << c.parameter;
    EXPECT_TRUE(Is_Key_Command(kCmdCharacterKey));
    EXPECT_FALSE(Is_Key_Command(kCmdText));
}

TEST(CommandText, FormattersWriteTags)
{
    EXPECT_EQ(Format_Brace_Command("Enter"), "{Enter}");
    EXPECT_EQ(Format_Brace_Command("PasteText", "Dear Sir"), "{PasteText}Dear Sir{/PasteText}");
    EXPECT_EQ(Format_Brace_Command("ActivateWindow", ""), "{ActivateWindow}{/ActivateWindow}");
    EXPECT_EQ(Format_Angle_Command("ShortDate"), "<ShortDate>");
    EXPECT_EQ(Format_Angle_Command("Short_Date", "-1"), "<Short_Date>-1</Short_Date>");

    struct Case {
        bool ctrl, alt, win, shift;
        const char* text;
    } cases[] = {
        {true, true, true, true, "{Ctrl Alt WinL Shift F5}"},
        {true, false, false, true, "{Ctrl Shift F5}"},
        {false, true, true, false, "{Alt WinL F5}"},
        {false, false, false, true, "{Shift F5}"},
        {false, false, false, false, "{F5}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Format_Shortcut_Command(c.ctrl, c.alt, c.win, "F5", c.shift), c.text);
    // What the shortcut dialog writes is read back as the same combination.
    EXPECT_EQ(split(Format_Shortcut_Command(true, true, true, "F5", true)),
              std::vector<std::string>{"12/0 3/0 83/0 67/0 25/5"});
}
