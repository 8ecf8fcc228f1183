#pragma once
// The move dialog on the screen: the group's entries (short form and text) in a table filling the dialog, and
// below it OK, Cancel, Up, Down, Top, Bottom and Delete (Cancel is the default: Enter and Esc both change
// nothing). The rows and rules are the plain form's (glossary_tools/edits/move_pairs.h).
//
// Contract:
// - `Install_Qt_Move_Pairs()` makes this the dialog that `Show_Move_Glossary_Pairs` runs.
// - Page Up, Page Down, Home, End, Up and Down typed anywhere in the dialog move the table's highlight and focus
//   the table; each button gives the focus back to itself. F1 asks the program's help routine for its topic.
//   The dialog's rectangle is kept in the settings.
// - OK closes the dialog only when the file was written; after a failed write it stays open.
#include "glossary_tools/edits/move_pairs.h"

#include "windows/glossary/qt/kept_rect_dialog.h"

class QPushButton;
class QTableWidget;

namespace qx {

class TMoveGlossaryPairsView : public TKeptRectDialog {
public:
    TMoveGlossaryPairsView(TMoveGlossaryPairsForm& form, QWidget* parent);

    QTableWidget* table() const { return table_; }
    QPushButton* button(const char* name) const;
    void show_rows();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TMoveGlossaryPairsForm& form_;
    QTableWidget* table_ = nullptr;
};

void Install_Qt_Move_Pairs();

}  // namespace qx
