/*
 * Finds and selects the characters that plat::unheld_characters and plat::first_unheld_character
 * report in a dialog's text boxes, and refuses with a message when there are any. text_of reads
 * the plain text of the three supported box kinds and select marks a run of UTF-16 units in
 * whichever kind it is given. Unheld_Characters_Of checks all the boxes' text joined together.
 * Select_First_Unheld_Character goes box by box and stops at the first hit, and
 * Refuse_Unheld_Characters adds the message box on top of it.
 */
#include "windows/glossary/qt/unheld_characters.h"

#include "core/minidos/message_boxes.h"
#include "platform/dialogs/message_box.h"
#include "platform/qt/ansi_text.h"
#include "windows/glossary/command_inputs.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>

namespace qx {

namespace {

// Any other kind of widget gives an empty string, so it adds nothing to the joined text and never
// yields a position.
QString text_of(QWidget* box)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        return line->text();
    if (auto* rich = qobject_cast<QTextEdit*>(box))
        return rich->toPlainText();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
        return plain->toPlainText();
    return {};
}

// Selects `length` UTF-16 units from `at` (a paragraph break counts one, as in the plain text).
void select(QWidget* box, int at, int length)
{
    // A QLineEdit takes its selection directly by index and needs no document cursor.
    if (auto* line = qobject_cast<QLineEdit*>(box)) {
        line->setSelection(at, length);
        return;
    }
    QTextDocument* document = nullptr;
    if (auto* rich = qobject_cast<QTextEdit*>(box))
        document = rich->document();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
        document = plain->document();
    if (!document)
        return;
    // The anchor stays at `at` and KeepAnchor moves only the other end, so positions at through at
    // + length - 1 are selected; for example, at 5 with length 2 selects 5 and 6.
    QTextCursor cursor(document);
    cursor.setPosition(at);
    cursor.setPosition(at + length, QTextCursor::KeepAnchor);
    if (auto* rich = qobject_cast<QTextEdit*>(box)) {
        // setTextCursor alone can leave the selection off screen, so the view is scrolled to it.
        rich->setTextCursor(cursor);
        rich->ensureCursorVisible();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) {
        plain->setTextCursor(cursor);
        plain->ensureCursorVisible();
    }
}

}  // namespace

// Null boxes are skipped. With no boxes, or only empty ones, an empty string is handed on.
QString Unheld_Characters_Of(const QList<QWidget*>& boxes)
{
    QString all;
    for (QWidget* box : boxes)
        if (box)
            all += text_of(box);
    return plat::unheld_characters(all);
}

// Only the first box holding a reported character is focused and selected, and later boxes are not
// examined.
bool Select_First_Unheld_Character(const QList<QWidget*>& boxes)
{
    for (QWidget* box : boxes) {
        if (!box)
            continue;
        const QString text = text_of(box);
        const qsizetype at = plat::first_unheld_character(text);
        // A negative position means this box has nothing to report.
        if (at < 0)
            continue;
        box->setFocus(Qt::OtherFocusReason);
        // A character beyond the Basic Multilingual Plane takes two UTF-16 units, with the high
        // surrogate first, so both are selected to keep the pair whole. For example, such a
        // character at 4 selects 4 and 5.
        select(box, static_cast<int>(at), text.at(at).isHighSurrogate() ? 2 : 1);
        return true;
    }
    return false;
}

bool Refuse_Unheld_Characters(plat::Hwnd owner, const QList<QWidget*>& boxes)
{
    // When nothing was selected, no message is shown and false comes back.
    if (!Select_First_Unheld_Character(boxes))
        return false;
    Res_Message_Box(owner, kStrUnheldCharacters, kStrGlossaryViewerCaption, plat::MB_OK | plat::MB_ICONEXCLAMATION);
    return true;
}

}  // namespace qx
