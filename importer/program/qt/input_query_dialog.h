#pragma once
// The Qt dialog of Input_Query_Box: a fixed-size dialog laid out in dialog units of its owner's font.
#include "importer/program/input_query_box.h"

#include <QDialog>
#include <QSize>

class QFont;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qx::imp {

// The average width of the 52 letters A-Z and a-z, and the height, of the font.
QSize Average_Char_Size(const QFont& font);

class InputQueryDialog : public QDialog {
    Q_OBJECT
public:
    // The query is confirmed or cancelled when the dialog closes with OK or Cancel.
    InputQueryDialog(InputQuery& query, QWidget* owner);

    QLineEdit* edit() const { return edit_; }
    QPushButton* ok_button() const { return ok_; }
    QPushButton* cancel_button() const { return cancel_; }

private:
    InputQuery& query_;
    QLabel* label_;
    QLineEdit* edit_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

// Makes Input_Query_Box show this dialog, modal, over the active window.
void Install_Input_Query_Dialog();

}  // namespace qx::imp
