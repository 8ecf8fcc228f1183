/*
 * Keeps one preview form in a function-local QPointer and shows glossary entries in its read-only
 * rich edit. Create_Preview_Form makes and shows the form only when none exists. Every other entry
 * point reads the same pointer and does nothing, or returns false or 0, when it is null, which
 * also covers the owner having deleted the form. Preview_Show_Pair loads an entry as RTF or as
 * plain text, and the search and selection functions act on whatever the edit then holds.
 */
#include "windows/glossary/qt/entry_preview_view.h"

#include "core/dialogs/qt/text_edit_rich_edit.h"
#include "core/text/text_routines.h"
#include "platform/qt/ansi_text.h"
#include "platform/richtext/qt/rtf_document.h"
#include "windows/glossary/entry_preview.h"
#include "windows/glossary/qt/entry_editor_view.h"
#include "windows/glossary/qt/rich_edit_commands.h"

#include <QMouseEvent>
#include <QSignalBlocker>

namespace qx {

namespace {

// A function-local static built on first use; QPointer turns null when its owner deletes the form,
// so every caller sees the form's end.
QPointer<TPreviewForm>& preview()
{
    static QPointer<TPreviewForm> form;
    return form;
}

// Plain long forms are cut to this many bytes after line endings are normalised; RTF long forms
// are not cut.
constexpr int kPreviewMaxChars = 40000;
constexpr int kPreviewSideMargin = 10;

}  // namespace

TPreviewRichedit::TPreviewRichedit(QWidget* parent) : QTextEdit(parent)
{
    setReadOnly(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setFocusPolicy(Qt::ClickFocus);
    setAcceptRichText(true);
    viewport()->setCursor(Qt::ArrowCursor);
    // Its own font: 10 points (13 pixels on the screens the program was laid out for), weight 500, which the
    // rich edit shows bold.
    QFont font("MS Sans Serif");
    font.setPixelSize(13);
    font.setBold(true);
    setFont(font);
    document()->setDefaultFont(font);
    // The selection stays visible while the viewer's table holds the focus.
    QPalette p = palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
    // The side margins are the edit's own background, as the page around the text.
    p.setColor(QPalette::Window, p.color(QPalette::Base));
    setPalette(p);
    // Without auto fill, the strips left by the viewport margins would not be painted in the Base
    // colour set above.
    setAutoFillBackground(true);
    setViewportMargins(kPreviewSideMargin, 0, kPreviewSideMargin, 0);
}

void TPreviewRichedit::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        // The right press never reaches QTextEdit, so it neither moves the cursor nor clears the
        // selection; the popup opens one pixel below and right of the pointer.
        Show_Edit_Popup_Menu(*this, event->globalPosition().toPoint() + QPoint(1, 1), 0);
        return;
    }
    QTextEdit::mousePressEvent(event);
}

TPreviewForm::TPreviewForm(QWidget* owner) : QWidget(owner)
{
    // With an owner the form is a plain child widget inside it; without one it is a top-level
    // window with no frame.
    setWindowFlags(owner ? Qt::Widget : Qt::FramelessWindowHint);
    QFont font("MS Sans Serif");
    font.setPixelSize(13);
    setFont(font);
    resize(407, 510);
    edit_ = new TPreviewRichedit(this);
    edit_->setGeometry(rect());
}

void TPreviewForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    edit_->setGeometry(rect());
}

TPreviewForm* Create_Preview_Form(QWidget* owner)
{
    if (!preview()) {
        // A second call while the form lives returns it and ignores the new owner.
        preview() = new TPreviewForm(owner);
        preview()->show();
    }
    return preview();
}

TPreviewForm* Preview_Form() { return preview(); }

void Free_Preview_Form()
{
    // Deleting null does nothing, so this also works after the owner has already freed the form.
    delete preview().data();
    preview() = nullptr;
}

void Preview_Show_Pair(const pairT& pair)
{
    TPreviewForm* form = preview();
    if (!form)
        return;
    QTextEdit& edit = *form->rich_edit();
    // Signals are blocked so the clear and the reload are not reported as edits.
    const QSignalBlocker blocker(&edit);
    edit.clear();
    edit.setCurrentCharFormat(QTextCharFormat());
    if (starts_with_nocase(pair.long_form, kRtfPrefix)) {
        plat::read_rtf_into_document(pair.long_form, *edit.document());
    } else {
        // The CR characters left by Pilcrow_To_CrLf are then dropped, so each CR LF pair becomes
        // one LF line break in the edit.
        std::string text = Pilcrow_To_CrLf(pair.long_form, false);
        std::string lines;
        lines.reserve(text.size());
        for (char c : text)
            if (c != '\r')
                lines += c;
        if (lines.size() > static_cast<std::size_t>(kPreviewMaxChars))
            lines.resize(kPreviewMaxChars);
        edit.setPlainText(plat::to_qstring(lines));
        // The prefix test reads the original long form; colouring runs after setPlainText because
        // it works on the edit's contents.
        if (starts_with_nocase(pair.long_form, kCommandPrefix))
            Colour_Entry_Commands(edit, true);
    }
    // The cursor returns to the start, so the top of the entry shows and no selection remains.
    QTextCursor start(edit.document());
    edit.setTextCursor(start);
}

bool Preview_Search(std::string_view text, bool forward, bool whole_words, bool ignore_case)
{
    TPreviewForm* form = preview();
    if (!form)
        return false;
    TextEditRichEdit rich(form->rich_edit());
    return Preview_Search_In(rich, text, forward, whole_words, ignore_case);
}

void Preview_Clear()
{
    if (TPreviewForm* form = preview())
        form->rich_edit()->clear();
}

int Preview_Selection_Start()
{
    TPreviewForm* form = preview();
    return form ? form->rich_edit()->textCursor().selectionStart() : 0;
}

int Preview_Selection_Length()
{
    TPreviewForm* form = preview();
    if (!form)
        return 0;
    const QTextCursor c = form->rich_edit()->textCursor();
    return c.selectionEnd() - c.selectionStart();
}

void Preview_Set_Selection(int start, int length)
{
    if (TPreviewForm* form = preview()) {
        TextEditRichEdit rich(form->rich_edit());
        // Start and length become the start and end that set_selection takes; e.g. start 5, length
        // 3 selects 5 to 8.
        rich.set_selection(start, start + length);
    }
}

}  // namespace qx
