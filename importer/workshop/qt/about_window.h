#pragma once
// The Qt window of the Importer's About: its caption, a panel of centred lines and OK; centred on the screen.
#include "importer/workshop/about.h"

#include <QDialog>
#include <array>

class QLabel;
class QPushButton;

namespace qx::imp {

class AboutWindow : public QDialog {
public:
    explicit AboutWindow(const ImporterAboutTexts& texts, QWidget* owner = nullptr);

    QLabel* line(int i) const { return lines_[static_cast<std::size_t>(i)]; }
    QPushButton* ok_button() const { return ok_; }

private:
    std::array<QLabel*, 5> lines_{};
    QPushButton* ok_;
};

}  // namespace qx::imp
