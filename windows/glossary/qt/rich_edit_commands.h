#pragma once
// The entry editor's long form (a QTextEdit) as the keystroke recorder's target, and the colouring of the
// command text it holds.
#include "windows/glossary/keystroke_recorder.h"

#include <QPointer>

class QTextEdit;

namespace qx {

// Typed-in text replaces the edit's selection at its caret, which is then scrolled into view. An edit that is
// gone takes nothing.
class RichEditRecordTarget : public RecordTarget {
public:
    explicit RichEditRecordTarget(QTextEdit& edit) : edit_(&edit) {}
    void replace_selection(const std::string& text) override;
    void scroll_caret_into_view() override;

private:
    QPointer<QTextEdit> edit_;
};

// Paints the command text of the edit (the whole text, or only the part that is visible): see
// windows/glossary/command_colouring.h. Nothing else changes: the caret stays (its selection collapses to its start),
// the document does not become modified, and no change or selection signal reaches the edit's listeners. Text
// typed afterwards takes the default format. Nothing happens when the edit is empty.
void Colour_Entry_Commands(QTextEdit& edit, bool whole_text);

}  // namespace qx
