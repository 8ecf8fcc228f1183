#pragma once
// The wizard "Import Properties" on the screen, over its plain object (importer/tables/csv_import.h): the note panel,
// the two field lists with their labels, the speed buttons Add, Back, Up and Down, "&Close" and "&Import", and a
// status bar of two panels. Sizeable down to the object's minimum; every resize lays it out again.
//
// Contract: what the user does in the lists (selections, a click in All Fields, a double-click in the used list)
// and with the buttons goes to the object, and the object's lists, step, note and status are shown again after
// each action. The wizard closes when the object is closed (Close, an import) or by its window (Cancel).
// `Install_Import_Wizard_Dialog()` makes this the wizard the CSV and dBASE imports run.
#include "importer/tables/csv_import.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;
class QFrame;

namespace qx::imp {

class CsvImportDialog : public QDialog {
public:
    CsvImportDialog(TCSVImport_Form& form, QWidget* owner);

    QListWidget* all_fields() const { return all_; }
    QListWidget* used_fields() const { return used_; }
    QToolButton* add_button() const { return add_; }
    QToolButton* back_button() const { return back_; }
    QToolButton* up_button() const { return up_; }
    QToolButton* down_button() const { return down_; }
    QPushButton* close_button() const { return close_; }
    QPushButton* import_button() const { return import_; }
    QLabel* note() const { return note_; }
    QLabel* status_panel(int i) const { return status_[i]; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The object's state onto the widgets, and the layout for the current size.
    void show_form();
    void arrange();
    // The widgets' selections into the object.
    void take_selection(QListWidget* list, FieldList& into);
    void act(void (TCSVImport_Form::*action)());

    TCSVImport_Form& form_;
    ImportFormMetrics metrics_;
    bool showing_ = false;
    QFrame* note_panel_ = nullptr;
    QLabel* note_ = nullptr;
    QLabel* all_label_ = nullptr;
    QLabel* used_label_ = nullptr;
    QListWidget* all_ = nullptr;
    QListWidget* used_ = nullptr;
    QToolButton* add_ = nullptr;
    QToolButton* back_ = nullptr;
    QToolButton* up_ = nullptr;
    QToolButton* down_ = nullptr;
    QPushButton* close_ = nullptr;
    QPushButton* import_ = nullptr;
    QFrame* status_bar_ = nullptr;
    QLabel* status_[2] = {nullptr, nullptr};
};

void Install_Import_Wizard_Dialog();

}  // namespace qx::imp
