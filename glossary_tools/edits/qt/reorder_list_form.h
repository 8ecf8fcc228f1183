#pragma once
// The "Reorder Active Glossary List" dialog on the screen (`TReorderListForm`): the note, the list of the
// active glossaries' paths, Up and Down at the right, OK, Cancel and Help below. `Show_Reorder_List` opens it
// modally over the main window; while it is open a second call does nothing.
//
// Contract: main thread. OK hands the rows to the active-glossary list and closes the dialog; Cancel, Esc and
// the close box change nothing. F1 and Help ask `help` for topic 2510; Ctrl+M focuses the list. Long hint
// pauses are set while it is open.
#include "glossary_tools/edits/reorder_list.h"

#include <QDialog>
#include <functional>

class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

namespace qx {

class TReorderListForm : public QDialog {
    Q_OBJECT
public:
    using HelpCallback = std::function<void(int topic)>;

    TReorderListForm(QWidget* owner, HelpCallback help);

    const Reorder_List& rows() const { return rows_; }
    QListWidget* list() const { return list_; }
    QLabel* note_label() const { return note_; }
    QToolButton* up_button() const { return up_; }
    QToolButton* down_button() const { return down_; }
    QPushButton* ok_button() const { return ok_; }
    QPushButton* cancel_button() const { return cancel_; }
    QPushButton* help_button() const { return help_; }

private:
    // Shows the rows and the highlight of the model.
    void show_rows();

    Reorder_List rows_;
    HelpCallback help_callback_;
    QLabel* note_ = nullptr;
    QListWidget* list_ = nullptr;
    QToolButton* up_ = nullptr;
    QToolButton* down_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* help_ = nullptr;
};

void Show_Reorder_List(const std::function<void(int topic)>& help);
// The open dialog, or null.
TReorderListForm* Reorder_List_Form();

}  // namespace qx
