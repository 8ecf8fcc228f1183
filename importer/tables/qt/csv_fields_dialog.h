#pragma once
// The dialog "Field Mappings" on the screen: a fixed-size dialog over its plain object (importer/tables/csv_fields.h):
// the note (string 2000) on its coloured panel, one row per role with its caption and an editable combo box of
// the file's columns, and "&OK". There is no Cancel button: closing the window cancels.
//
// Contract: picking an item chooses that column (by position); typing chooses the first item equal to the text.
// OK closes only when the object accepts. `Install_Csv_Fields_Dialog()` makes this the dialog that
// Map_CSV_Fields runs.
#include "importer/tables/csv_fields.h"

#include <QDialog>

#include <array>

class QComboBox;
class QLabel;
class QPushButton;

namespace qx::imp {

class CsvFieldsDialog : public QDialog {
public:
    CsvFieldsDialog(TCSVFields_Form& form, QWidget* owner);

    QComboBox* combo(MappingRole role) const { return combos_[static_cast<std::size_t>(role)]; }
    QPushButton* ok_button() const { return ok_; }
    QLabel* note() const { return note_; }

private:
    TCSVFields_Form& form_;
    std::array<QComboBox*, kMappingRoles> combos_{};
    QPushButton* ok_ = nullptr;
    QLabel* note_ = nullptr;
};

void Install_Csv_Fields_Dialog();

}  // namespace qx::imp
