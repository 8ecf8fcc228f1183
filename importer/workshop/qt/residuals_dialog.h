#pragma once
// The Qt dialog of Ask_Residuals_Mode ("How to Handle Residual Duplicates"): a label, three radio buttons and
// "&OK". Closing it any other way than OK answers no.
#include "importer/workshop/residuals.h"

#include <QDialog>
#include <array>

class QPushButton;
class QRadioButton;

namespace qx::imp {

// No signals or slots of its own (its connections are lambdas), so it needs no meta-object.
class ResidualsDialog : public QDialog {
public:
    ResidualsDialog(ResidualsChoice& choice, QWidget* owner);

    QRadioButton* button(int i) const { return buttons_[static_cast<std::size_t>(i)]; }
    QPushButton* ok_button() const { return ok_; }

private:
    ResidualsChoice& choice_;
    std::array<QRadioButton*, 3> buttons_{};
    QPushButton* ok_;
};

}  // namespace qx::imp
