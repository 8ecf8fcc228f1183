#include "core/dialogs/qt/text_edit_rich_edit.h"

#include "platform/qt/ansi_text.h"

#include <QTextCursor>
#include <QTextEdit>
#include <algorithm>

namespace qx {

std::string TextEditRichEdit::text() const { return plat::from_qstring(edit_->toPlainText()); }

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
