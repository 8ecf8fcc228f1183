#pragma once
// The Qt dialog "Import Word AutoText Entries" over its plain part (importer/documents/word_import.h): the template
// list in report view with whole-row, multiple selection, and the three buttons.
#include "importer/documents/word_import.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace qx::imp {

class WordImportDialog : public QDialog {
public:
    WordImportDialog(TWordImport_Form& form, QWidget* owner);

    QTreeWidget* list() const { return list_; }
    QPushButton* import_button() const { return import_; }
    QPushButton* close_button() const { return close_; }
    QPushButton* add_button() const { return add_; }
    // The form's rows shown again (after a template was added).
    void refill();

private:
    TWordImport_Form& form_;
    QLabel* title_;
    QTreeWidget* list_;
    QPushButton* import_;
    QPushButton* close_;
    QPushButton* add_;
};

// Makes Show_Word_Import show this dialog, modal, over its owner's widget (or the active window).
void Install_Word_Import_Dialog();

}  // namespace qx::imp
