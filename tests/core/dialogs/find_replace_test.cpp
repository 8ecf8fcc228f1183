/*
 * Tests text search and find/replace on a TextRichEdit driven by FindReplaceDialog settings, with
 * message boxes scripted and recorded. Find_Text is checked directly for start offset, case and
 * whole-word rules. Find_In_Rich_Edit and Replace_In_Rich_Edit are checked for how they move the
 * selection and when they show the "Cannot find" box. The dialogs module is checked for reaching
 * the editor only through its editor_rich_edit callback and for routing font and print dialogs
 * through the common dialog service.
 */
#include "core/dialogs/dialogs_module.h"

#include "platform/dialogs/message_box.h"

#include <gtest/gtest.h>

namespace {

using plat::scripted_message_boxes;
using qx::FindReplaceDialog;
using qx::TextRichEdit;

class FindReplace : public ::testing::Test {
protected:
    void SetUp() override { scripted_message_boxes().reset(); }
    void TearDown() override
    {
        scripted_message_boxes().reset();
        qx::Free_Dialogs_Module();
    }

    // The handle 42 becomes the owner of any box the search shows.
    static FindReplaceDialog dialog(const std::string& find, const std::string& replace = {}, bool all = false)
    {
        FindReplaceDialog d;
        d.handle = 42;
        d.find_text = find;
        d.replace_text = replace;
        d.replace_all = all;
        return d;
    }
    // The text between selection start and end, used to check which hit is selected.
    static std::string selected(const TextRichEdit& edit)
    {
        return edit.text().substr(static_cast<size_t>(edit.selection_start()),
                                  static_cast<size_t>(edit.selection_end() - edit.selection_start()));
    }
};

TEST_F(FindReplace, TheRichEditSearchHonoursCaseAndWholeWord)
{
    struct Case {
        const char* text;
        const char* pattern;
        bool match_case;
        bool whole_word;
        int from;
        int expected;
    };
    // Find_Text returns the start index of the first hit at or after from, or -1. In "x-cat, cat"
    // the hyphen and comma count as word boundaries, so whole-word matching finds index 2, while
    // "cats" and "scat" are skipped. "abc abc" searched from 1 finds 4, and an empty pattern finds
    // nothing.
    const Case cases[] = {
        {"The cat sat", "THE", false, false, 0, 0},
        {"The cat sat", "THE", true, false, 0, -1},
        {"\xC9t\xE9 \xE9t\xE9", "\xE9T\xC9", false, false, 1, 4},
        {"cats cat", "cat", false, true, 0, 5},
        {"scat cat", "cat", false, true, 0, 5},
        {"x-cat, cat", "cat", false, true, 0, 2},
        {"caf\xE9s caf\xE9", "caf", false, true, 0, -1},
        {"abc abc", "abc", false, false, 1, 4},
        {"abc", "", false, false, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.pattern);
        EXPECT_EQ(qx::Find_Text(c.text, c.pattern, c.from, -1, {c.match_case, c.whole_word}), c.expected);
    }
}

TEST_F(FindReplace, FindSelectsTheNextHitOrShowsTheCannotFindBox)
{
    TextRichEdit edit("one two one two");
    // With "one" (0–3) selected, the search starts at 3, so the next hit is the second "one" at 8.
    edit.set_selection(0, 3);  // searching starts after the selection
    ASSERT_TRUE(qx::Find_In_Rich_Edit(edit, dialog("one"), false));
    EXPECT_EQ(edit.selection_start(), 8);
    EXPECT_EQ(selected(edit), "one");
    EXPECT_TRUE(scripted_message_boxes().calls().empty());

    // No hit after 8: the call returns false and shows one information box, owned by the dialog's
    // handle.
    EXPECT_FALSE(qx::Find_In_Rich_Edit(edit, dialog("one"), false));
    ASSERT_EQ(scripted_message_boxes().calls().size(), 1u);
    const plat::MessageBoxCall& box = scripted_message_boxes().calls()[0];
    EXPECT_EQ(box.text, "Cannot find \"one\"");
    EXPECT_EQ(box.caption, "Quillex");
    EXPECT_EQ(box.owner, 42u);
    EXPECT_EQ(box.flags & plat::MB_ICONMASK, plat::MB_ICONINFORMATION);
    EXPECT_EQ(edit.selection_start(), 8);  // the selection stays

    // The third argument true suppresses the box, so the count stays at 1.
    EXPECT_FALSE(qx::Find_In_Rich_Edit(edit, dialog("one"), true));
    EXPECT_EQ(scripted_message_boxes().calls().size(), 1u);  // quiet: no box
}

TEST_F(FindReplace, ReplaceTakesTheSelectedHitAndSelectsTheNextQuietly)
{
    TextRichEdit edit("red fish red fish");
    edit.set_selection(0, 3);
    // The selected "red" (0–3) becomes "blue", shifting the text by one, so the next "red" is
    // found and selected at 10 instead of 9.
    qx::Replace_In_Rich_Edit(edit, dialog("red", "blue"));
    EXPECT_EQ(edit.text(), "blue fish red fish");
    EXPECT_EQ(selected(edit), "red");
    EXPECT_EQ(edit.selection_start(), 10);

    qx::Replace_In_Rich_Edit(edit, dialog("red", "blue"));
    EXPECT_EQ(edit.text(), "blue fish blue fish");
    EXPECT_TRUE(scripted_message_boxes().calls().empty());  // the next-hit search after it is quiet

    // A selection whose start holds no hit: the box, and the old selection back.
    edit.set_selection(5, 9);
    qx::Replace_In_Rich_Edit(edit, dialog("red", "blue"));
    EXPECT_EQ(edit.text(), "blue fish blue fish");
    EXPECT_EQ(edit.selection_start(), 5);
    EXPECT_EQ(edit.selection_end(), 9);
    EXPECT_EQ(scripted_message_boxes().calls().size(), 1u);
}

TEST_F(FindReplace, WithoutASelectionReplaceOnlySelectsTheFirstHit)
{
    TextRichEdit edit("red fish red fish");
    // An empty selection at 2 replaces nothing; the first hit at or after the caret is "red" at 9,
    // because the one at 0 lies before it.
    edit.set_selection(2, 2);
    qx::Replace_In_Rich_Edit(edit, dialog("red", "blue"));
    EXPECT_EQ(edit.text(), "red fish red fish");
    EXPECT_EQ(edit.selection_start(), 9);
    EXPECT_EQ(selected(edit), "red");
}

TEST_F(FindReplace, ReplaceAllReplacesEveryHitAfterTheCaretAndEnds)
{
    struct Case {
        const char* text;
        int caret;
        const char* find;
        const char* replace;
        const char* expected;
    };
    // Replace all starts at the caret, so in the first case the "a" at 0 stays. Searching resumes
    // after each inserted text: "aaa" becomes "aaaaaa" rather than growing without end. An empty
    // find text changes nothing.
    const Case cases[] = {
        {"a b a b a", 2, "a", "x", "a b x b x"},
        {"aaa", 0, "a", "aa", "aaaaaa"},
        {"banana", 0, "an", "", "ba"},
        {"no hits here", 0, "zz", "y", "no hits here"},
        {"empty find", 0, "", "y", "empty find"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextRichEdit edit(c.text);
        edit.set_selection(c.caret, c.caret);
        qx::Replace_In_Rich_Edit(edit, dialog(c.find, c.replace, true));
        EXPECT_EQ(edit.text(), c.expected);
    }
}

TEST_F(FindReplace, TheModuleSearchesTheEditorsRichEditWithTheDialogsSettings)
{
    qx::TQXDialogsModule& module = qx::Create_Dialogs_Module(1);
    module.ReplaceDialog = dialog("Cat", "dog");
    module.ReplaceDialog.handle = 77;
    module.ReplaceDialog.match_case = true;
    // editor_rich_edit is unset, so the call returns without searching or showing a box.
    module.FindDialogFind(true);  // no editor window: nothing happens
    EXPECT_TRUE(scripted_message_boxes().calls().empty());

    TextRichEdit edit("cat Cat cat");
    module.editor_rich_edit = [&edit] { return &edit; };
    // The find text is copied from ReplaceDialog into FindDialog, and match_case skips the
    // lowercase "cat" at 0, selecting "Cat" at 4.
    module.FindDialogFind(true);
    EXPECT_EQ(module.FindDialog.find_text, "Cat");
    EXPECT_EQ(edit.selection_start(), 4);
    // No further "Cat" after 7, so one box is shown, owned by ReplaceDialog's handle 77.
    module.FindDialogFind(true);
    ASSERT_EQ(scripted_message_boxes().calls().size(), 1u);
    EXPECT_EQ(scripted_message_boxes().calls()[0].owner, 77u);

    edit.set_selection(0, 0);
    module.ReplaceDialog.replace_all = true;
    // Starting from caret 0, match_case limits the replacement to the single "Cat".
    module.ReplaceDialogReplace();
    EXPECT_EQ(edit.text(), "cat dog cat");
}

TEST_F(FindReplace, FontAndPrintDialogsGoThroughTheDialogService)
{
    plat::scripted_common_dialogs().reset();
    qx::TQXDialogsModule& module = qx::Create_Dialogs_Module(5);
    EXPECT_EQ(module.FontDialogFont.face(), "MS Sans Serif");
    EXPECT_EQ(module.FontDialogFont.height, -13);
    plat::LogFont chosen;
    chosen.set_face("Courier New");
    chosen.height = -16;
    plat::scripted_common_dialogs().push_font(chosen);
    // A chosen font replaces the module's font; the next call has nothing scripted, acts as a
    // cancel, and returns false.
    EXPECT_TRUE(module.Execute_Font_Dialog());
    EXPECT_EQ(module.FontDialogFont.face(), "Courier New");
    EXPECT_FALSE(module.Execute_Font_Dialog());  // cancelled: the font stays
    EXPECT_EQ(module.FontDialogFont.face(), "Courier New");
    plat::scripted_common_dialogs().push_ok();
    EXPECT_TRUE(module.Execute_Print_Dialog());
    const auto& calls = plat::scripted_common_dialogs().calls();
    ASSERT_EQ(calls.size(), 3u);
    // The first font dialog was offered the module's font as it stood before the change.
    EXPECT_EQ(calls[0].font.font.face(), "MS Sans Serif");
    EXPECT_EQ(calls[2].kind, plat::DialogKind::print);
    EXPECT_EQ(calls[2].print.owner, 5u);
    plat::scripted_common_dialogs().reset();
}

}  // namespace
