#pragma once
// The dialog "Build the Short Form" on the screen: a fixed-size dialog laid out by its plain object
// (importer/kernel/build_short_form.h), in bold Arial, centred on its owner, with the hints of its controls.
//
// Contract: the radios and check boxes write into the object as they are clicked; "&Import" leaves it closed
// with OK, any other close with Cancel. `Install_Build_Short_Form_Dialog()` makes this the dialog that
// Show_Build_Short_Form runs.
#include "importer/kernel/build_short_form.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

namespace qx::imp {

class BuildShortFormDialog : public QDialog {
public:
    BuildShortFormDialog(TBuildShort_Form& form, QWidget* owner);

    QRadioButton* radio(ShortFormChoice choice) const { return radios_[static_cast<std::size_t>(choice)]; }
    QCheckBox* trailing_box() const { return trailing_; }
    QCheckBox* titles_box() const { return titles_; }
    QPushButton* import_button() const { return import_; }
    QLabel* short_form_label() const { return short_form_; }
    QFrame* example_panel() const { return example_panel_; }
    QFrame* options_panel() const { return options_panel_; }

private:
    // The object's state onto the widgets.
    void show_form();

    TBuildShort_Form& form_;
    std::array<QRadioButton*, kShortFormChoices> radios_{};
    QCheckBox* trailing_ = nullptr;
    QCheckBox* titles_ = nullptr;
    QPushButton* import_ = nullptr;
    QLabel* address_ = nullptr;
    QLabel* short_form_ = nullptr;
    QFrame* example_panel_ = nullptr;
    QFrame* options_panel_ = nullptr;
};

void Install_Build_Short_Form_Dialog();

}  // namespace qx::imp
