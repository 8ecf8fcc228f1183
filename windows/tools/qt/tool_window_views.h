#pragma once
// The small windows of the Help and Tools commands on the screen: the productivity window, the tip of the
// day, the About box and the client configurator, each a modal Qt dialog over its plain object.
//
// Contract:
// - `Install_Qt_Tool_Windows()` makes these the views that the Show_ routines run (the program calls it at
//   start).
// - The `Make_` functions build a view without running it, for tests that act on it and take screenshots;
//   the view writes what the user does into its object and redraws when the object tells it.
// - Dialogs are centred on the screen when shown. Main thread only.
#include "windows/tools/about_box.h"
#include "windows/tools/client_configurator.h"
#include "windows/tools/productivity.h"
#include "windows/tools/tip_of_day.h"

#include <QDialog>
#include <QTextEdit>

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace qx {

void Install_Qt_Tool_Windows();

// A dialog that stands centred on the screen when shown.
class CentredDialog : public QDialog {
public:
    using QDialog::QDialog;

protected:
    void showEvent(QShowEvent* event) override;
};

class ProductivityView : public CentredDialog {
public:
    explicit ProductivityView(TProductivity_form& form);
    TProductivity_form& form() { return form_; }
    QLineEdit* session_edit(int row) const { return session_[row]; }
    QLineEdit* history_edit(int row) const { return history_[row]; }
    QPushButton* close_button() const { return close_; }
    QPushButton* print_button() const { return print_; }
    QPushButton* reset_button() const { return reset_; }
    // The hidden rich edit of the last Print (null before one).
    QTextEdit* print_edit() const { return print_edit_.get(); }

    void Print_ButtonClick();
    void Reset_ButtonClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void show_columns();

    TProductivity_form& form_;
    std::array<QLineEdit*, 7> session_{};
    std::array<QLineEdit*, 7> history_{};
    QPushButton* close_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* reset_ = nullptr;
    std::unique_ptr<QTextEdit> print_edit_;
};

class TipView : public CentredDialog {
public:
    explicit TipView(TTip_Form& form);
    TTip_Form& form() { return form_; }
    QTextEdit* editor() const { return editor_; }
    QLabel* number_label() const { return number_; }
    QPushButton* next_button() const { return next_; }
    QPushButton* close_button() const { return close_; }
    QCheckBox* show_tips_box() const { return show_tips_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show_tip();

    TTip_Form& form_;
    QTextEdit* editor_ = nullptr;
    QLabel* number_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* close_ = nullptr;
    QCheckBox* show_tips_ = nullptr;
};

class AboutView : public CentredDialog {
public:
    explicit AboutView(const AboutTexts& texts, QWidget* parent = nullptr);
    QLabel* build_date_label() const { return build_date_; }
    QLineEdit* configuration_edit() const { return configuration_; }
    QPushButton* ok_button() const { return ok_; }

private:
    QLabel* build_date_ = nullptr;
    QLineEdit* configuration_ = nullptr;
    QPushButton* ok_ = nullptr;
};

class ClientConfiguratorView : public CentredDialog {
public:
    explicit ClientConfiguratorView(TClientConfigForm& form);
    ~ClientConfiguratorView() override;
    TClientConfigForm& form() { return form_; }

    QCheckBox* use_quillex() const { return use_; }
    QCheckBox* follows() const { return follows_; }
    QCheckBox* docking() const { return docking_; }
    QComboBox* appearance(AppearanceCombo c) const { return appearance_[static_cast<int>(c)]; }
    QComboBox* technical(TechnicalCombo c) const { return technical_[static_cast<int>(c)]; }
    QCheckBox* suspend_linking() const { return suspend_; }
    QCheckBox* disable_caps() const { return caps_; }
    QCheckBox* disable_spacing() const { return spacing_; }
    QCheckBox* disable_ctrl_space() const { return ctrl_space_; }
    QWidget* positioning_panel() const { return positioning_; }
    QWidget* appearance_panel() const { return appearance_panel_; }
    QWidget* linking_panel() const { return linking_; }
    QWidget* focus_panel() const { return focus_panel_; }
    QTabWidget* pages() const { return pages_; }
    QLineEdit* application_edit() const { return application_edit_; }
    QLineEdit* title_edit() const { return title_edit_; }
    QLineEdit* focus_edit() const { return focus_edit_; }
    QPushButton* ok_button() const { return ok_; }
    QPushButton* cancel_button() const { return cancel_; }
    QPushButton* help_button() const { return help_; }

    // Shows what the object holds (after each fill).
    void refresh();
    // Esc and the window's close are Cancel.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    TClientConfigForm& form_;
    QLabel* application_icon_ = nullptr;
    QLineEdit* application_edit_ = nullptr;
    QCheckBox* use_ = nullptr;
    QWidget* positioning_ = nullptr;
    QCheckBox* follows_ = nullptr;
    QCheckBox* docking_ = nullptr;
    QLineEdit* title_edit_ = nullptr;
    QWidget* appearance_panel_ = nullptr;
    std::array<QComboBox*, kAppearanceCount> appearance_{};
    QWidget* linking_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QWidget* focus_panel_ = nullptr;
    QLineEdit* focus_edit_ = nullptr;
    QCheckBox* suspend_ = nullptr;
    QCheckBox* caps_ = nullptr;
    QCheckBox* spacing_ = nullptr;
    QCheckBox* ctrl_space_ = nullptr;
    QWidget* technical_page_ = nullptr;
    std::array<QComboBox*, kTechnicalCount> technical_{};
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* help_ = nullptr;
};

}  // namespace qx
