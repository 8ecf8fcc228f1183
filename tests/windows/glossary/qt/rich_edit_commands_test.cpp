// Command text in the entry editor's rich edit: painted by token class without disturbing the user's edit, and
// recorded keys typed in at the caret.
#include "windows/glossary/qt/rich_edit_commands.h"

#include "platform/qt/ansi_text.h"
#include "windows/glossary/command_colouring.h"

#include <QSignalSpy>
#include <QTextBlock>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <string>

namespace {

// The colour of every character as a TColor value (-1 for none set), position by position.
std::vector<int> colours(const QTextEdit& edit)
{
    std::vector<int> out;
    for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            int colour = -1;
            if (format.hasProperty(QTextFormat::ForegroundBrush)) {
                const QColor c = format.foreground().color();
                colour = c.red() | (c.green() << 8) | (c.blue() << 16);
            }
            out.insert(out.end(), static_cast<size_t>(fragment.length()), colour);
        }
        if (block.next().isValid())
            out.push_back(out.empty() ? -1 : out.back());  // the paragraph break
    }
    return out;
}

std::vector<int> repeat(int colour, size_t n)
{
    return std::vector<int>(n, colour);
}

std::vector<int> join(std::initializer_list<std::vector<int>> parts)
{
    std::vector<int> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(ColourEntryCommands, TheMarkerAloneIsPaintedAndNothingElse)
{
    QTextEdit edit;
    edit.setPlainText("{command}");
    qx::Colour_Entry_Commands(edit, true);
    EXPECT_EQ(colours(edit), repeat(qx::kColourCommandMarker, 9));

    QTextEdit empty;
    qx::Colour_Entry_Commands(empty, true);
    EXPECT_TRUE(empty.document()->isEmpty());
}

TEST(ColourEntryCommands, EachKindOfUnitGetsItsColourAndTheEditIsLeftAsItWas)
{
    QTextEdit edit;
    edit.resize(400, 200);
    const std::string text = "{command}Dear {Ctrl C}{Enter}<ShortDate>";
    edit.setPlainText(plat::to_qstring(text));
    edit.document()->setModified(false);
    QTextCursor caret = edit.textCursor();
    caret.setPosition(12);
    caret.setPosition(15, QTextCursor::KeepAnchor);
    edit.setTextCursor(caret);
    QSignalSpy changed(&edit, &QTextEdit::textChanged);
    QSignalSpy moved(&edit, &QTextEdit::cursorPositionChanged);

    qx::Colour_Entry_Commands(edit, true);

    EXPECT_EQ(colours(edit), join({repeat(qx::kColourCommandMarker, 9), repeat(qx::kColourPlainText, 5),
                                   repeat(qx::kColourKeyCombination, 8), repeat(qx::kColourKey, 7),
                                   repeat(qx::kColourOperation, 11)}));
    EXPECT_EQ(plat::from_qstring(edit.toPlainText()), text);
    EXPECT_EQ(edit.textCursor().position(), 12);
    EXPECT_FALSE(edit.textCursor().hasSelection());
    EXPECT_FALSE(edit.document()->isModified());
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(moved.count(), 0);

    // Text typed at the caret afterwards has the default colour, not the colour of the unit it stands in.
    edit.insertPlainText("x");
    EXPECT_EQ(colours(edit)[12], -1);
}

// On later changes only what shows is painted: lines scrolled out of view keep their colour.
TEST(ColourEntryCommands, VisiblePartOnly)
{
    QTextEdit edit;
    edit.resize(300, 80);
    std::string text = "{command}";
    for (int i = 0; i < 40; ++i)
        text += "{Enter}\n";
    edit.setPlainText(plat::to_qstring(text));
    edit.show();
    qx::Colour_Entry_Commands(edit, false);
    const std::vector<int> painted = colours(edit);
    EXPECT_EQ(painted[0], qx::kColourCommandMarker);
    EXPECT_EQ(painted[9], qx::kColourKey);
    EXPECT_EQ(painted[painted.size() - 3], -1) << "the last line is out of view";
}

// A range from the middle of the text has no marker.
TEST(ColourEntryCommands, RunsOfARangeAfterTheMarker)
{
    const std::string text = "{command}ab{Tab}cd";
    EXPECT_EQ(qx::Command_Colour_Runs(text, 11, text.size()),
              (std::vector<qx::ColourRun>{{11, 5, qx::kColourKey}, {16, 2, qx::kColourPlainText}}));
    EXPECT_EQ(qx::Command_Colour_Runs(text, 3, 11),
              (std::vector<qx::ColourRun>{{0, 9, qx::kColourCommandMarker}, {9, 2, qx::kColourPlainText}}));
}

TEST(RichEditRecordTarget, RecordedTextReplacesTheSelection)
{
    QTextEdit edit;
    edit.setPlainText("{command}one two");
    QTextCursor c = edit.textCursor();
    c.setPosition(13);
    c.setPosition(16, QTextCursor::KeepAnchor);
    edit.setTextCursor(c);
    qx::RichEditRecordTarget target(edit);
    target.replace_selection("{Ctrl \xC9}");
    target.scroll_caret_into_view();
    EXPECT_EQ(plat::from_qstring(edit.toPlainText()), "{command}one {Ctrl \xC9}");
    EXPECT_EQ(edit.textCursor().position(), 21);
}

}  // namespace
