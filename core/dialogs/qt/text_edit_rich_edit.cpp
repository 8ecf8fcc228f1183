#include "core/dialogs/qt/text_edit_rich_edit.h"

#include "platform/qt/ansi_text.h"
#include "platform/text/codepage.h"

#include <QTextCursor>
#include <QTextEdit>
#include <algorithm>

namespace qx {

std::string TextEditRichEdit::text() const
{
    // One byte per document position, as the positions count: a character Windows-1252 cannot hold is '?', and
    // one beyond the 16-bit range (which takes two positions) is two of them, so that what follows it is found
    // where it stands.
    const QString text = edit_->toPlainText();
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar c : text) {
        unsigned char byte = 0;
        out += !c.isSurrogate() && plat::unicode_to_cp1252(c.unicode(), byte) ? static_cast<char>(byte) : '?';
    }
    return out;
}

int TextEditRichEdit::selection_start() const { return edit_->textCursor().selectionStart(); }

int TextEditRichEdit::selection_end() const { return edit_->textCursor().selectionEnd(); }

void TextEditRichEdit::set_selection(int start, int end)
{
    QTextCursor cursor(edit_->document());
    const int last = std::max(edit_->document()->characterCount() - 1, 0);
    start = std::clamp(start, 0, last);
    end = std::clamp(end, start, last);
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    edit_->setTextCursor(cursor);
}

void TextEditRichEdit::replace_selection(const std::string& text)
{
    QTextCursor cursor = edit_->textCursor();
    cursor.insertText(plat::to_qstring(text));
    edit_->setTextCursor(cursor);
}

QTextDocument* TextEditRichEdit::document() { return edit_->document(); }

}  // namespace qx
