// The document name the counting command takes from a client's title, and what the two input dialogs refuse.
#include "glossary_tools/counting/count_commands.h"

#include <gtest/gtest.h>

namespace {

// Each case gives a title, the program's label and the expected name: the label comes off with its
// " - " at either end without regard to case, a path is cut at its last backslash, and a title
// that is only the label gives an empty name.
TEST(CountCommands, TheDocumentNameIsTheTitleWithoutTheProgramsAffixes)
{
    struct Case {
        const char* title;
        const char* label;
        const char* name;
    };
    const Case cases[] = {
        {"Minutes - Editor", "Editor", "Minutes"},
        {"EDITOR - Minutes", "editor", "Minutes"},
        {"Letter.doc [unmodified]", "", "Letter.doc ["},
        {"[Letter.doc] (unmodified)", "", "Letter.doc] "},
        {"C:\\Users\\me\\Notes\\Report 12.rtf - Writer", "Writer", "Report 12.rtf"},
        {"Editor", "Editor", ""},
        {"", "", ""},
        {"x", "unmodified", "x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qx::Count_Name_From_Title(c.title, c.label), c.name) << c.title;
}

// refused_at is the index of the first refused character, or -1 when the entry is accepted; an
// empty entry is refused at 0.
TEST(CountCommands, TheInputDialogsRefuseTheirCharactersAtTheirPlace)
{
    struct Case {
        bool name_dialog;
        const char* entry;
        int refused_at;
    };
    // The line-count dialog takes digits only, so a sign or blank is refused where it stands. The
    // name dialog refuses a leading period or blank, "?", "*" and the byte 0x81, but takes 0xE9.
    const Case cases[] = {
        {false, "120", -1}, {false, "12a", 2}, {false, "", 0}, {false, "-5", 0},  {false, "1 2", 1},
        {true, "Minutes", -1}, {true, "Minutes of March.doc", -1}, {true, ".hidden", 0}, {true, " Minutes", 0},
        {true, "Why?", 3},     {true, "a*b", 1},  {true, "a\x81", 1}, {true, "caf\xE9", -1}, {true, "", 0},
    };
    for (const Case& c : cases) {
        const qx::DetailSetup setup = c.name_dialog ? qx::Document_Name_Setup(false) : qx::Gross_Lines_Setup(false);
        EXPECT_EQ(qx::Validate_Detail_Entry(c.entry, setup), c.refused_at) << c.entry;
    }
    // The flag passed to each setup picks its note, 962 or 963, and sets owner_centre on the name
    // dialog.
    EXPECT_EQ(qx::Gross_Lines_Setup(true).note, 962u);
    EXPECT_EQ(qx::Gross_Lines_Setup(false).note, 963u);
    EXPECT_TRUE(qx::Document_Name_Setup(true).owner_centre);
}

}  // namespace
