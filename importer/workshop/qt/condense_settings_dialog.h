#pragma once
// The Qt dialog of Ask_Condense_Mode ("How to Condense"): a hint panel with its label, the group "Condense
// Options" with three radio buttons, and OK. Closing it any other way than OK answers no.
#include "importer/workshop/condense_settings.h"

#include <QDialog>
#include <array>
#include <string>

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace qx::imp {

// No signals or slots of its own (its connections are lambdas), so it needs no meta-object.
class CondenseSettingsDialog : public QDialog {
public:
    CondenseSettingsDialog(CondenseSettings& settings, QWidget* owner);
    ~CondenseSettingsDialog() override;

    QLabel* hint_label() const { return label_; }
    QRadioButton* button(int i) const { return buttons_[static_cast<std::size_t>(i)]; }
    QPushButton* ok_button() const { return ok_; }

protected:
    // Every hint the application shows while the dialog exists is written into the label too.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show_hint(const std::string& hint);

    CondenseSettings& settings_;
    QFrame* panel_;
    QLabel* label_;
    QGroupBox* group_;
    std::array<QRadioButton*, 3> buttons_{};
    QPushButton* ok_;
};

// Makes Ask_Condense_Mode show this dialog, modal, over the active window.
void Install_Condense_Settings_Dialog();

}  // namespace qx::imp
