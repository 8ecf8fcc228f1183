#pragma once
// The statistics window on the screen (`TCount_Form`) and the small input dialog (`TDetail_Form`) of the
// counting commands. They hold controls only: every change goes to the window's rules (count_form.h), which
// the widgets read back.
//
// Contract:
// - Main thread; a QApplication exists. `Install_Count_Windows(help)` makes these the counting command's input
//   dialog and window; the window runs modally over the program's main window.
// - Changing the page runs the page-leave check: a page whose options do not pass stays.
// - Close, the close box and Esc ask the rules first (Esc is Cancel, which asks nothing).
// - F1 and Help ask the help callback for topic 2160.
// - The window opens in the screen's centre; the input dialog too when the command asks, over the window when
//   the window asks.
#include "glossary_tools/counting/count_form.h"

#include <QComboBox>
#include <QDialog>
#include <array>
#include <functional>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTextEdit;

namespace qx {

// A combo box that tells when its list drops down.
class DropDownCombo : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override;
Q_SIGNALS:
    void droppedDown();
};

class TDetail_Form : public QDialog {
    Q_OBJECT
public:
    TDetail_Form(QWidget* owner, const DetailSetup& setup, const std::string& entry);
    std::string entry_text() const;
    QLineEdit* entry = nullptr;
    QPushButton* ok_button = nullptr;
    QPushButton* cancel_button = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OK_buttonClick();
    DetailSetup setup_;
};

class TCount_Form : public QDialog {
    Q_OBJECT
public:
    TCount_Form(QWidget* owner, CountForm& form, std::function<void(int topic)> help);

    QTabWidget* pages = nullptr;
    QTextEdit* report_editor = nullptr;
    std::array<QLineEdit*, kDetailCount> details{};
    QLineEdit* line_count = nullptr;
    QLineEdit* document_name = nullptr;
    QPushButton* gross_button = nullptr;
    QPushButton* name_button = nullptr;
    std::array<QCheckBox*, kCountFlagTotal> count_boxes{};  // the flags with a check box of their own
    std::array<QRadioButton*, 3> method_buttons{};
    QLineEdit* line_length = nullptr;
    std::array<QRadioButton*, 2> footer_buttons{};
    std::array<QCheckBox*, kReportFlagTotal> report_boxes{};
    std::array<QRadioButton*, kCostKindTotal> cost_buttons{};
    std::array<QLineEdit*, kCostKindTotal> prices{};
    std::array<QComboBox*, 4> name_lists{};
    DropDownCombo* config_combo = nullptr;
    DropDownCombo* mirror_combo = nullptr;
    std::array<QPushButton*, 5> edit_buttons{};  // client, company, typist, template, configuration
    QPushButton* save_button = nullptr;
    QPushButton* close_button = nullptr;
    QPushButton* cancel_button = nullptr;
    QPushButton* help_button = nullptr;
    QPushButton* log_button = nullptr;
    QPushButton* print_button = nullptr;

    // The rules' values onto the controls, and the controls' values into the rules.
    void show_form();
    void take_form();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void done(int result) override;
    void turn_page(int to);
    void print();
    QWidget* report_page();
    QWidget* detail_page();
    QWidget* count_options_page();
    QWidget* report_options_page();

    CountForm& form_;
    std::function<void(int topic)> help_;
    bool showing_ = false;
};

void Install_Count_Windows(const std::function<void(int topic)>& help);
// The window while it is open (tests), else nullptr.
TCount_Form* Count_Form_Window();

}  // namespace qx
