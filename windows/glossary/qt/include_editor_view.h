#pragma once
// The include editor on the screen ("Edit Includes"): the include rows and the marker row in a list filling the
// dialog, and below it Up, Down, Add Include, Delete Include, OK and Cancel (Cancel is the default: Enter and
// Esc both leave the file alone). The rows and rules are the plain form's (glossary_tools/edits/include_editor.h).
//
// Contract:
// - `Install_Qt_Include_Editor()` makes this the dialog that `Show_Edit_Includes` runs.
// - Page Up, Page Down, Home, End, Up and Down typed anywhere in the dialog move the list's highlight and focus
//   the list. F1 asks the program's help routine for its topic. The dialog's rectangle is kept in the settings.
// - OK closes the dialog only when the file was written; after a failed write it stays open.
#include "glossary_tools/edits/include_editor.h"

#include "windows/glossary/qt/kept_rect_dialog.h"

class QListWidget;
class QPushButton;

namespace qx {

class TEditIncludesView : public TKeptRectDialog {
public:
    TEditIncludesView(TEditIncludesForm& form, QWidget* parent);

    QListWidget* list() const { return list_; }
    QPushButton* button(const char* name) const;
    // The form's rows and highlight onto the list.
    void show_rows();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TEditIncludesForm& form_;
    QListWidget* list_ = nullptr;
};

void Install_Qt_Include_Editor();

}  // namespace qx
