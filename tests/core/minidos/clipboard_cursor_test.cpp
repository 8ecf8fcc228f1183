/*
 * Tests the clipboard, cursor and hint-pause helpers against the platform layer's recorded state.
 * Clipboard writes must replace all earlier contents in one open-and-close session, and a busy
 * clipboard is left untouched. Long hint pauses hold until they are restored.
 */
#include "core/hints/hint_pauses.h"
#include "core/minidos/clipboard_cursor.h"
#include "platform/clipboard/clipboard.h"
#include "platform/dialogs/cursor.h"
#include "platform/dialogs/hint_pauses.h"

#include <gtest/gtest.h>

namespace {

struct ClipboardTest : ::testing::Test {
    // Registering the same name again, in any case, must give this id back.
    unsigned rtf = plat::register_clipboard_format("Rich Text Format");
    // Seeding two formats shows whether a write replaces everything or only its own format.
    void SetUp() override { plat::set_clipboard_snapshot({{plat::CF_TEXT, "old"}, {77, "other"}}); }
    void TearDown() override
    {
        // Busy is cleared so the next test can open the clipboard.
        plat::set_clipboard_busy(false);
        plat::set_clipboard_snapshot({});
    }
};

TEST_F(ClipboardTest, TextReplacesEverything)
{
    EXPECT_TRUE(qx::Set_Clipboard_Text(0, "new\r\ntext", plat::CF_TEXT));
    EXPECT_EQ(plat::clipboard_snapshot(), (plat::ClipboardContents{{plat::CF_TEXT, "new\r\ntext"}}));
    // The helper closes the clipboard after writing.
    EXPECT_FALSE(plat::clipboard_is_open());
}

TEST_F(ClipboardTest, RichTextPlacesBothForms)
{
    EXPECT_EQ(plat::register_clipboard_format("rich text format"), rtf);
    EXPECT_TRUE(qx::Set_Clipboard_Rich_Text(0, "{\\rtf1 x}", "x"));
    // The plain text goes under CF_TEXT and the RTF under the registered format.
    EXPECT_EQ(plat::clipboard_snapshot(), (plat::ClipboardContents{{plat::CF_TEXT, "x"}, {rtf, "{\\rtf1 x}"}}));
}

TEST_F(ClipboardTest, ClearEmpties)
{
    qx::Clear_Clipboard();
    EXPECT_TRUE(plat::clipboard_snapshot().empty());
}

TEST_F(ClipboardTest, BusyClipboardIsLeftAlone)
{
    plat::set_clipboard_busy(true);
    EXPECT_FALSE(qx::Set_Clipboard_Text(0, "new", plat::CF_TEXT));
    EXPECT_FALSE(qx::Set_Clipboard_Rich_Text(0, "{}", "x"));
    qx::Clear_Clipboard();
    // Neither the writes nor the clear got in, so "old" is still there.
    EXPECT_EQ(plat::clipboard_snapshot().at(plat::CF_TEXT), "old");
    EXPECT_FALSE(plat::clipboard_is_open());
}

TEST_F(ClipboardTest, SessionRules)
{
    // Data can be set only inside an open session.
    EXPECT_FALSE(plat::set_clipboard_data(plat::CF_TEXT, "x"));  // not open
    ASSERT_TRUE(plat::open_clipboard(0));
    EXPECT_FALSE(plat::open_clipboard(0));  // already open
    EXPECT_EQ(plat::get_clipboard_data(plat::CF_TEXT), "old");
    EXPECT_EQ(plat::get_clipboard_data(rtf), std::nullopt);
    plat::close_clipboard();
    // Once the clipboard is closed, reading returns nothing even for a format that is present.
    EXPECT_EQ(plat::get_clipboard_data(plat::CF_TEXT), std::nullopt);
}

TEST(Cursor, HourglassAndArrow)
{
    qx::Show_Hourglass();
    EXPECT_EQ(plat::current_cursor(), plat::CursorShape::Wait);
    qx::Show_Arrow();
    EXPECT_EQ(plat::current_cursor(), plat::CursorShape::Arrow);
}

TEST(HintPauses, LongWhileADialogIsOpen)
{
    plat::set_hint_pauses({300, 4000});
    // The long pauses are fixed values, 500 and 20000 ms, not scaled from the current 300 and
    // 4000.
    qx::Set_Long_Hint_Pauses();
    EXPECT_EQ(plat::hint_pauses().pause_ms, 500);
    EXPECT_EQ(plat::hint_pauses().hide_pause_ms, 20000);
    // Restore brings back the values saved by the long call.
    qx::Restore_Hint_Pauses();
    EXPECT_EQ(plat::hint_pauses().pause_ms, 300);
    EXPECT_EQ(plat::hint_pauses().hide_pause_ms, 4000);
    // Resetting to defaults lets other tests start from them.
    plat::set_hint_pauses({});
}

}  // namespace
