#pragma once
// The options dialog on the screen: a modal Qt dialog of thirteen tab pages over its plain object
// (windows/options/options_dialog.h). The view shows what the object holds, writes the user's changes into it and
// asks it before a tab is left or the dialog closes; the marker grid and the sample tables are the table
// control's own widgets, placed on the view's place-holders.
//
// Contract:
// - `Install_Qt_Options_Dialog()` makes this the view `Show_Options_Page` runs, and the colour and font
//   choosers the Qt ones (the program calls it at start).
// - `OptionsView` can be built without running it, for tests that act on it and take screenshots.
// - Main thread only.
#include "windows/options/option_samples.h"
#include "windows/options/options_dialog.h"
#include "windows/options/qt/advisory_font_dialog.h"

#include <QDialog>

#include <array>
#include <functional>
#include <map>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabBar;
class QTabWidget;
class QWidget;

namespace qx {

void Install_Qt_Options_Dialog();

class OptionsView : public QDialog {
public:
    explicit OptionsView(TOptionDlg& dialog);
    ~OptionsView() override;
    TOptionDlg& dialog() { return dialog_; }

    QTabWidget* tabs() const { return tabs_; }
    // The tab of a page in the two rows of tabs above the pages.
    QAbstractButton* tab_button(int page) const;
    // The tab index of a page number and back.
    static int tab_of(int page);
    static int page_of(int tab);
    // The user clicking a tab: the page left decides; false keeps it.
    bool click_tab(int page);
    QPushButton* ok_button() const { return ok_; }
    QPushButton* cancel_button() const { return cancel_; }
    QPushButton* help_button() const { return help_; }

    // Controls by their design names, for tests.
    QWidget* control(const std::string& name) const;
    template <typename T>
    T* find(const std::string& name) const
    {
        return dynamic_cast<T*>(control(name));
    }
    // The caption label of a bordered panel, by the panel's name.
    QLabel* panel_label(const std::string& panel) const;
    static bool highlighted(const QLabel* label);

    // Shows what the object holds on a page.
    void refresh(int page);
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* build_page(int page);
    QWidget* page_elements();
    QWidget* page_layout();
    QWidget* page_advisories();
    QWidget* page_usage();
    QWidget* page_markers();
    QWidget* page_automatic();
    QWidget* page_compilation();
    QWidget* page_singles();
    QWidget* page_colors();
    QWidget* page_fonts();
    QWidget* page_details();
    QWidget* page_keys();
    QWidget* page_continuations();

    QWidget* panel(QWidget* page, const std::string& name, const char* caption, unsigned hint = 0);
    QCheckBox* check_box(QWidget* parent, const std::string& name, const char* caption, OptionCheck& state,
                         unsigned hint = 0);
    QLineEdit* edit(QWidget* parent, const std::string& name, std::string& text, int max_length, unsigned hint = 0);
    // A label and its number edit on one row of a group's grid.
    void labelled_edit(QWidget* frame, QGridLayout* g, int row, const char* label, const std::string& n,
                       std::string& text, unsigned hint);
    QWidget* place_holder(QWidget* parent, const std::string& name, OptionPlace place, int width, int height);
    void name(QWidget* widget, const std::string& name);
    void focus_moved(QWidget* now);
    void show_current_tab();
    void refresh_color_labels();
    void refresh_font_labels();
    void on_refresh(std::function<void()> f) { refreshers_[building_].push_back(std::move(f)); }

    TOptionDlg& dialog_;
    QTabWidget* tabs_ = nullptr;
    std::array<QAbstractButton*, kOptionPageCount> tab_buttons_{};
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* help_ = nullptr;
    std::map<std::string, QWidget*> controls_;
    std::vector<std::pair<QWidget*, QLabel*>> panels_;
    std::map<OptionPlace, plat::Hwnd> places_;
    std::vector<plat::Hwnd> own_windows_;
    QLabel* highlighted_ = nullptr;
    // What shows the object's state on each page's controls.
    std::map<int, std::vector<std::function<void()>>> refreshers_;
    int building_ = 0;
    bool refreshing_ = false;
};

}  // namespace qx
