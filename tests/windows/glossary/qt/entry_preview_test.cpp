// The entry preview: each kind of entry shown as the user gets it, and the search the viewer runs in it.
#include "windows/glossary/qt/entry_preview_view.h"

#include "core/text/letters.h"
#include "core/dialogs/rich_edit.h"
#include "windows/glossary/command_colouring.h"
#include "windows/glossary/entry_preview.h"
#include "windows/glossary/qt/entry_editor_view.h"

#include <QAction>
#include <QMenu>
#include <QTextBlock>

#include <gtest/gtest.h>

namespace {

TEST(PreviewSearch, WholeWordsHyphensCaseAndDirection)
{
    // Built before any search; the cases below show "(", "." and "_" counting as word edges for
    // whole-word matching.
    qx::Build_Letter_Tables();
    struct Case {
        const char* name;
        std::string text;
        int sel_start, sel_end;
        std::string pattern;
        bool forward, whole, ignore_case;
        int found;  // -1: not found (the selection stays)
    };
    // "port" stands whole at 17, 24 and 30, and inside "report" at 2 and "ports" at 7.
    const std::string ports = "report ports the port. (port) port_a";
    // Forward search starts after the selection's end: with 17..21 chosen, the next whole "port"
    // is at 24. An empty selection restarts from the text's start, so a caret at 10 still finds 2.
    const Case cases[] = {
        {"whole word skips report and ports", ports, 0, 0, "port", true, true, true, 17},
        {"then the one in brackets", ports, 17, 21, "port", true, true, true, 24},
        {"then before an underscore", ports, 24, 28, "port", true, true, true, 30},
        {"nothing after the last", ports, 30, 34, "port", true, true, true, -1},
        {"without whole words, inside report", ports, 0, 0, "port", true, false, true, 2},
        {"forward with a caret starts at the text's start", ports, 10, 10, "port", true, false, true, 2},
        {"case kept", ports, 0, 0, "PORT", true, false, false, -1},
        {"case ignored", ports, 0, 0, "PORT", true, false, true, 2},
        {"hyphen at the start of the text", "-port a-port b -port", 0, 0, "-port", true, true, true, 0},
        {"hyphen after a letter", "-port a-port b -port", 0, 5, "-port", true, true, true, 7},
        {"not after a space", "-port a-port b -port", 7, 12, "-port", true, true, true, -1},
        {"backward from 0 finds the last", ports, 0, 0, "port", false, false, true, 30},
        {"backward before the selection", ports, 30, 34, "port", false, true, true, 24},
        {"backward whole words", ports, 17, 21, "port", false, true, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qx::TextRichEdit edit(c.text);
        edit.set_selection(c.sel_start, c.sel_end);
        const bool found = qx::Preview_Search_In(edit, c.pattern, c.forward, c.whole, c.ignore_case);
        // On a hit the selection covers exactly the pattern; on a miss it stays as it was.
        EXPECT_EQ(found, c.found >= 0);
        if (c.found >= 0) {
            EXPECT_EQ(edit.selection_start(), c.found);
            EXPECT_EQ(edit.selection_end(), c.found + static_cast<int>(c.pattern.size()));
        } else {
            EXPECT_EQ(edit.selection_start(), c.sel_start);
            EXPECT_EQ(edit.selection_end(), c.sel_end);
        }
    }
}

class PreviewForm : public ::testing::Test {
protected:
    // The destructor's body runs before owner_ is destroyed, so the preview form is freed while
    // its owner still exists.
    PreviewForm() { qx::Create_Preview_Form(&owner_); }
    ~PreviewForm() override { qx::Free_Preview_Form(); }
    QTextEdit& edit() { return *qx::Preview_Form()->rich_edit(); }
    QWidget owner_;
};

TEST_F(PreviewForm, ShowsEachKindOfEntryAsItExpands)
{
    qx::Preview_Show_Pair(qx::pairT("bd", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 plain \\b bold\\b0}", "", 0));
    EXPECT_EQ(edit().toPlainText(), "plain bold");
    bool bold_seen = false;
    for (auto it = edit().document()->begin().begin(); !it.atEnd(); ++it)
        if (it.fragment().text() == "bold")
            bold_seen = it.fragment().charFormat().fontWeight() >= QFont::Bold;
    EXPECT_TRUE(bold_seen);

    qx::Preview_Show_Pair(qx::pairT("ln", "one\xB6two\xB6three", "", 0));
    EXPECT_EQ(edit().document()->blockCount(), 3);
    // After showing an entry the caret sits at the start, position 0.
    EXPECT_EQ(edit().textCursor().position(), 0);

    qx::Preview_Show_Pair(qx::pairT("cm", "{command}Hi{Enter}", "", 0));
    const QTextCharFormat marker = edit().document()->begin().begin().fragment().charFormat();
    EXPECT_EQ(edit().document()->begin().begin().fragment().text(), "{command}");
    // The leading "{command}" marker is its own fragment, coloured dark red (0x80, 0, 0).
    EXPECT_EQ(marker.foreground().color(), QColor(0x80, 0, 0));

    // The longest long form made of line breaks shows whole.
    qx::Preview_Show_Pair(qx::pairT("pp", std::string(16000, '\xB6'), "", 0));
    // 16000 breaks make 16000 + 1 = 16001 blocks.
    EXPECT_EQ(edit().document()->blockCount(), 16001);

    // Before "ab" is shown, "x" cannot be found.
    ASSERT_TRUE(qx::Preview_Search("x", true, false, true) == false);
    qx::Preview_Show_Pair(qx::pairT("ab", "about the port", "", 0));
    EXPECT_TRUE(qx::Preview_Search("port", true, true, true));
    // In "about the port", "port" starts at 10 and runs 4 characters.
    EXPECT_EQ(qx::Preview_Selection_Start(), 10);
    EXPECT_EQ(qx::Preview_Selection_Length(), 4);
    qx::Preview_Clear();
    EXPECT_TRUE(edit().document()->isEmpty());
}

TEST_F(PreviewForm, ItsPopupOffersCopyAndSelectAllOnly)
{
    qx::Preview_Show_Pair(qx::pairT("ab", "about", "", 0));
    auto menu = qx::Make_Edit_Popup_Menu(edit(), 0);
    QStringList captions;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            captions << a->text();
    EXPECT_EQ(captions, (QStringList{"&Copy", "Select &All"}));
    // With nothing selected, Copy, the first action, is disabled.
    EXPECT_FALSE(menu->actions().front()->isEnabled());  // nothing selected: nothing to copy
}

TEST(PreviewFormless, DoesNothingWithoutThePreview)
{
    // With the preview freed, showing, searching and the selection length do nothing and report
    // nothing: a miss and length 0.
    qx::Free_Preview_Form();
    qx::Preview_Show_Pair(qx::pairT("ab", "about", "", 0));
    EXPECT_FALSE(qx::Preview_Search("about", true, false, true));
    EXPECT_EQ(qx::Preview_Selection_Length(), 0);
}

}  // namespace
