#pragma once
// The entry preview: a borderless form holding a read-only rich edit that shows one entry's expansion as the
// user will get it (a formatted entry formatted, a plain entry with its line breaks, a command entry with its
// commands coloured). The glossary viewer hosts its window and searches inside it.
//
// Contract:
// - One preview at a time: `Create_Preview_Form(owner)` makes it a child of the owner and shows it (a second
//   call keeps the first); `Preview_Form()` reaches it (null before creation and after `Free_Preview_Form` or
//   the owner's end).
// - `Preview_Show_Pair`, `Preview_Search` and `Preview_Clear` do nothing (false) without the preview.
//   Long forms are shown whole: the edit holds up to 40000 characters, more than the longest long form with
//   every pilcrow made a line break.
// - A right click opens the edit popup (windows/glossary/qt/entry_editor_view.h): Copy and Select All only.
#include "core/collections/glossary_entry.h"

#include <QPointer>
#include <QTextEdit>
#include <QWidget>

#include <string_view>

namespace qx {

class TPreviewRichedit : public QTextEdit {
public:
    explicit TPreviewRichedit(QWidget* parent);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

class TPreviewForm : public QWidget {
public:
    explicit TPreviewForm(QWidget* owner);
    TPreviewRichedit* rich_edit() const { return edit_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TPreviewRichedit* edit_ = nullptr;
};

TPreviewForm* Create_Preview_Form(QWidget* owner);
TPreviewForm* Preview_Form();
void Free_Preview_Form();

void Preview_Show_Pair(const pairT& pair);
bool Preview_Search(std::string_view text, bool forward, bool whole_words, bool ignore_case);
void Preview_Clear();
int Preview_Selection_Start();
int Preview_Selection_Length();
void Preview_Set_Selection(int start, int length);

}  // namespace qx
