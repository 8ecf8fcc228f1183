#pragma once
// The report preview's window ("Report Preview") over the plain TBrowser_form: "Characters:" with Apply and
// Default, Print and Close, the font and four size combos, the browser, and a three-panel status bar.
//
// Contract:
// - The window is the plain form's view: it shows a written file by navigating the browser to it (the page fits
//   its table by Page_Fit_Script), and prints the shown page once it has loaded, after telling the page the
//   paper's width. A PDF target (the print dialog's file) is written by the browser's own PDF
//   printer, so the text stays text; any other target goes through the program's printer. `printed` tells
//   when a print has finished (its success is not reported to the user).
// - It redraws from the form's state whenever the form reports a change, shows itself on `FormShow` and runs
//   `FormClose` when it is closed (which only hides it). Shown without a saved position it is centred on its
//   owner's screen; its frame is kept on a screen.
#include "reporter/report/qt/preview_browser.h"
#include "reporter/report/report_preview.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace qx {

// The font families installed on this system, for the preview's font combo (TBrowser_form::Form_Create).
std::vector<std::string> Installed_Font_Families();

class PreviewWidget : public QWidget, public PreviewView {
    Q_OBJECT
public:
    explicit PreviewWidget(TBrowser_form& form, QWidget* parent = nullptr);

    void navigate(const std::string& path, const LongColumns& long_columns) override;
    void print(const std::string& target) override;
    // Shows the window as the main window's Preview does (FormShow, then the window itself).
    void Show_Preview();
    void sync();
    // The window whose screen a first preview is centred on (the main window).
    void Set_Owner(QWidget* owner) { owner_ = owner; }

    // The browser's widget (a QWebEngineView), made when first needed: the web engine takes a good part of a second
    // to start, which the Reporter's start does not wait for. Null when its library could not be loaded (a box
    // said so once).
    QWidget* browser();
    QLineEdit* characters_edit() const { return characters_; }
    QPushButton* apply_button() const { return apply_; }
    QPushButton* default_button() const { return default_; }
    QPushButton* print_button() const { return print_; }
    QPushButton* close_button() const { return close_; }
    QComboBox* font_box() const { return font_; }
    QComboBox* size_box(PreviewSize which) const { return sizes_[static_cast<std::size_t>(which)]; }
    QLabel* status_panel(int index) const { return panels_[static_cast<std::size_t>(index)]; }
    bool loading() const { return loading_; }

Q_SIGNALS:
    void loaded(bool ok);
    void printed(bool ok);

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    PreviewBrowser* engine();
    void Print_Now(const std::string& target);
    void Track_Geometry();

    TBrowser_form& form_;
    QPointer<QWidget> owner_;
    std::unique_ptr<PreviewBrowser> browser_;
    bool browser_failed_ = false;
    QWidget* browser_place_;  // holds the browser's place until it is made
    QLineEdit* characters_;
    QPushButton* apply_;
    QPushButton* default_;
    QPushButton* print_;
    QPushButton* close_;
    QComboBox* font_;
    std::array<QComboBox*, 4> sizes_{};
    QStatusBar* status_bar_;
    std::array<QLabel*, 3> panels_{};
    bool loading_ = false;
    bool syncing_ = false;
    std::optional<std::string> pending_print_;
};

}  // namespace qx
