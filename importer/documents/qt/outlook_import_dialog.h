#pragma once
// The Qt dialog "Import Outlook Addresses" over its plain part (importer/documents/outlook_import.h): the contact
// folders in report view with whole-row, multiple selection, laid out again by the plain part's rule when resized.
#include "importer/documents/outlook_import.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace qx::imp {

class OutlookImportDialog : public QDialog {
public:
    OutlookImportDialog(TOutlookImport_Form& form, QWidget* owner);

    QTreeWidget* list() const { return list_; }
    QPushButton* import_button() const { return import_; }
    QPushButton* close_button() const { return close_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TOutlookImport_Form& form_;
    QLabel* title_;
    QTreeWidget* list_;
    QPushButton* import_;
    QPushButton* close_;
};

// Makes Show_Outlook_Import show this dialog, modal, over its owner's widget (or the active window).
void Install_Outlook_Import_Dialog();

}  // namespace qx::imp
