#pragma once
// The Qt dialogs of the report wizard: "Save Report" and "Report Description", and the backend that shows them
// modally. The Reporter installs it at start (`Install_Report_Dialogs`); tests that drive the dialogs make
// them directly.
#include "reporter/report/report_dialogs.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace qx {

class ReportNameDialog : public QDialog {
    Q_OBJECT
public:
    ReportNameDialog(TForm_Report_Name& form, QWidget* owner);

    QLineEdit* name_edit() const { return name_; }
    QLineEdit* description_edit() const { return description_; }
    QCheckBox* widths_box() const { return widths_; }
    QPushButton* ok_button() const { return ok_; }
    QPushButton* cancel_button() const { return cancel_; }

private:
    TForm_Report_Name& form_;
    QLineEdit* name_;
    QLineEdit* description_;
    QCheckBox* widths_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

class DescriptionDialog : public QDialog {
    Q_OBJECT
public:
    DescriptionDialog(TForm_Description& form, QWidget* owner);

    QLineEdit* edit() const { return edit_; }
    QPushButton* ok_button() const { return ok_; }

private:
    TForm_Description& form_;
    QLineEdit* edit_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

void Install_Report_Dialogs();

}  // namespace qx
