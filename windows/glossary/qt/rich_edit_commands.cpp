/*
 * Writes recorded text into a rich edit and colours the commands found in an entry's text.
 * replace_selection and scroll_caret_into_view do nothing when there is no edit.
 * Colour_Entry_Commands finds the coloured runs in a copy of the text that holds one byte per
 * position and recolours them in one edit block. It then restores the caret, the typing colour and
 * the modified flag, so the recolouring does not look like a user's edit.
 */
#include "windows/glossary/qt/rich_edit_commands.h"

#include "platform/qt/ansi_text.h"
#include "windows/glossary/command_colouring.h"

#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <string>

namespace qx {

namespace {

QColor colour_of(int tcolor)
{
    // The colour packs red in the low byte, green in the next byte and blue in the third, so
    // 0x0000FF is pure red and 0xFF0000 is pure blue.
    return QColor(tcolor & 0xFF, (tcolor >> 8) & 0xFF, (tcolor >> 16) & 0xFF);
}

// The document's characters as bytes, one byte per position (a paragraph break is one, as the edit counts it),
// so that the runs' offsets are the cursor's positions.
std::string text_by_position(const QString& text)
{
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            out += static_cast<char>(c.unicode());
        else {
            const std::string ansi = plat::from_qstring(QString(c));
            // A character that does not convert to exactly one byte becomes '?', which keeps the
            // copy at one byte per position.
            out += ansi.size() == 1 ? ansi[0] : '?';
        }
    }
    return out;
}

}  // namespace

void RichEditRecordTarget::replace_selection(const std::string& text)
{
    if (!edit_)
        return;
    QTextCursor cursor = edit_->textCursor();
    cursor.insertText(plat::to_qstring(text));
    edit_->setTextCursor(cursor);
}

void RichEditRecordTarget::scroll_caret_into_view()
{
    if (edit_)
        edit_->ensureCursorVisible();
}

void Colour_Entry_Commands(QTextEdit& edit, bool whole_text)
{
    QTextDocument* document = edit.document();
    if (document->isEmpty())
        return;
    const bool was_modified = document->isModified();
    const int caret = edit.textCursor().selectionStart();
    const bool updates = edit.updatesEnabled();
    edit.setUpdatesEnabled(false);
    {
        // The edit's own listeners (change and selection handlers) must not take this for a user's edit.
        const QSignalBlocker blocker(&edit);
        int from = 0;
        // characterCount() includes the closing paragraph separator, so subtracting one gives the
        // text's length.
        int to = document->characterCount() - 1;
        // Otherwise only the visible span is scanned, from the position at the top-left corner to
        // the position at the bottom-right corner.
        if (!whole_text) {
            const QRect view = edit.viewport()->rect();
            from = edit.cursorForPosition(view.topLeft()).position();
            to = edit.cursorForPosition(view.bottomRight()).position();
        }
        const std::string text = text_by_position(document->toPlainText());
        QTextCursor cursor(document);
        cursor.beginEditBlock();
        for (const ColourRun& run : Command_Colour_Runs(text, static_cast<size_t>(from), static_cast<size_t>(to))) {
            cursor.setPosition(static_cast<int>(run.start));
            cursor.setPosition(static_cast<int>(run.start + run.length), QTextCursor::KeepAnchor);
            QTextCharFormat format;
            format.setForeground(colour_of(run.colour));
            cursor.mergeCharFormat(format);
        }
        cursor.endEditBlock();

        // The caret goes back to the old selection's start, so any selection is collapsed.
        QTextCursor restored(document);
        restored.setPosition(caret);
        edit.setTextCursor(restored);
        QTextCharFormat typing = restored.charFormat();
        // Clearing the foreground stops new typing from taking on a command's colour.
        typing.clearForeground();
        edit.setCurrentCharFormat(typing);
        document->setModified(was_modified);
    }
    edit.setUpdatesEnabled(updates);
    edit.viewport()->update();
}

}  // namespace qx
