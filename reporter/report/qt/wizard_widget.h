#pragma once
// The report wizard's window ("Define Reports") over the plain TForm_Wizard: the report box and favourite
// button at the top, the three page buttons with their summary memos at the left, the page area with its hint
// line at the right, the command buttons and a two-panel status bar at the bottom.
//
// Contract:
// - The window redraws from the wizard's state whenever the wizard reports a change (once per turn of the
//   event loop) and shows or hides itself as the wizard's `visible()` says; closing it runs FormClose.
// - A chooser opens its popup menu at the lower-left corner of the button it belongs to and sends the chosen
//   item's id (1 to n) to the wizard's handle (0x1970, 0x1971, 0x1974); a dismissed menu sends nothing. The
//   popup runner can be replaced (tests answer the menu themselves).
#include "reporter/report/report_wizard.h"

#include <QPoint>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QStatusBar;
class QToolButton;

namespace qx {

class PageWidget;
class SelectPageWidget;
class HeaderPageWidget;
class TitlePageWidget;
class PeriodPageWidget;
class FavoritePageWidget;

// Shows a popup menu of `items` at `at` (screen coordinates) and answers the chosen item's id (1 to n), or 0.
using PopupRunner = std::function<int(const std::vector<std::string>& items, QPoint at)>;

class WizardWidget : public QWidget {
    Q_OBJECT
public:
    explicit WizardWidget(TForm_Wizard& wizard, QWidget* parent = nullptr);

    void Set_Popup_Runner(PopupRunner runner) { popup_ = std::move(runner); }
    // Redraws everything from the wizard's state now.
    void sync();

    QComboBox* report_box() const { return report_box_; }
    QPushButton* selection_button() const { return selection_button_; }
    QToolButton* selection_chooser() const { return selection_chooser_; }
    QPushButton* column_button() const { return column_button_; }
    QToolButton* column_chooser() const { return column_chooser_; }
    QPushButton* period_button() const { return period_button_; }
    QPushButton* favorite_button() const { return favorite_button_; }
    QToolButton* favorite_chooser() const { return favorite_chooser_; }
    QPushButton* apply_button() const { return apply_; }
    QPushButton* save_button() const { return save_; }
    QPushButton* delete_button() const { return delete_; }
    QPushButton* close_button() const { return close_; }
    QPlainTextEdit* names_memo() const { return names_memo_; }
    QPlainTextEdit* columns_memo() const { return columns_memo_; }
    QPlainTextEdit* period_memo() const { return period_memo_; }
    QLabel* hint_line() const { return hint_line_; }
    QStatusBar* status_bar() const { return status_bar_; }
    QLabel* status_description() const { return status_description_; }
    QLabel* status_favorite() const { return status_favorite_; }
    QStackedWidget* page_area() const { return pages_; }
    // The page widget the wizard's page kind is shown on.
    PageWidget* page_widget(WizardPage page) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Schedule_Sync();
    void Run_Chooser(QWidget* anchor, const std::vector<std::string>& items, plat::MessageId message);
    void Track_Geometry();

    TForm_Wizard& wizard_;
    PopupRunner popup_;
    bool sync_scheduled_ = false;

    QComboBox* report_box_;
    QPushButton* favorite_button_;
    QToolButton* favorite_chooser_;
    QPushButton* selection_button_;
    QToolButton* selection_chooser_;
    QPushButton* column_button_;
    QToolButton* column_chooser_;
    QPushButton* period_button_;
    QPlainTextEdit* names_memo_;
    QPlainTextEdit* columns_memo_;
    QPlainTextEdit* period_memo_;
    QLabel* hint_line_;
    QStackedWidget* pages_;
    std::vector<std::pair<WizardPage, PageWidget*>> page_widgets_;
    QPushButton* apply_;
    QPushButton* save_;
    QPushButton* delete_;
    QPushButton* close_;
    QPushButton* help_;
    QStatusBar* status_bar_;
    QLabel* status_description_;
    QLabel* status_favorite_;
};

}  // namespace qx
