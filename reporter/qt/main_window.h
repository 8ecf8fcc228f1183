#pragma once
// The Reporter's main window ("Countbook") over the plain TMain_Form: the menu bar as tool buttons with the
// date panel beside it, the report box with the rows button and its chooser and favourite buttons 1-3 above
// the grid, the read-only grid, favourite buttons 4-6 and the command buttons below it, and a three-panel
// status bar.
//
// Contract:
// - The window redraws from the form's state whenever the form reports a change (once per turn of the event
//   loop). A title click sorts through the form, a double click edits the row under the cursor.
// - The rows chooser opens its popup at the lower-left corner of the rows button and sends the chosen id to
//   the form's handle (0x1973); a dismissed menu sends nothing. The popup runner can be replaced (tests).
// - The window is built after the form's creation: it opens with the size and frame position the form read
//   ([MAINFORM]), moved back onto a screen when that position is on none any more.
// - Closing asks the form (`FormCloseQuery`); when it agrees, FormClose runs and the other windows close.
#include "reporter/main_form.h"
#include "reporter/report/qt/wizard_widget.h"

#include <QAbstractTableModel>
#include <QMainWindow>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class QToolButton;

namespace qx {

class JournalGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit JournalGridModel(TMain_Form& form, QObject* parent = nullptr) : QAbstractTableModel(parent), form_(form) {}
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void Reset();
    // Until the window has first painted, the grid is given only as many rows as a screen can show: its row header
    // keeps an item for every row it is given, which for a year's journal (a million rows) takes longer to set up
    // than the rest of the window. The other rows join once the window is there.
    void Show_First_Rows(int rows) { first_rows_ = rows; }
    void Show_All_Rows();

private:
    TMain_Form& form_;
    int first_rows_ = -1;  // the rows given until the first paint; -1: all of them
};

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(TMain_Form& form, QWidget* parent = nullptr);

    void Set_Popup_Runner(PopupRunner runner) { popup_ = std::move(runner); }
    // Runs after the window agreed to close (the program closes its other windows there).
    void Set_Closed_Action(std::function<void()> action) { closed_ = std::move(action); }
    // Redraws once the event loop turns (the form's change action).
    void Schedule_Sync();
    void sync();

    QToolButton* menu_button(int index) const { return menu_buttons_[static_cast<std::size_t>(index)]; }
    QMenu* menu(int index) const { return menus_[static_cast<std::size_t>(index)]; }
    QComboBox* report_box() const { return report_box_; }
    QPushButton* rows_button() const { return rows_button_; }
    QToolButton* rows_chooser() const { return rows_chooser_; }
    QPushButton* favorite_button(int slot) const { return favorites_[static_cast<std::size_t>(slot - 1)]; }
    QTableView* grid() const { return grid_; }
    QLineEdit* date_memo() const { return date_memo_; }
    QLabel* status_panel(int index) const { return panels_[static_cast<std::size_t>(index)]; }
    QLabel* undated_notice() const { return undated_; }
    QPushButton* preview_button() const { return preview_; }
    QPushButton* print_button() const { return print_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Build_Menu();
    void Track_Geometry();
    int Current_Row() const;

    TMain_Form& form_;
    PopupRunner popup_;
    std::function<void()> closed_;
    bool sync_scheduled_ = false;
    bool syncing_ = false;
    JournalGridModel* model_;
    std::array<QToolButton*, 3> menu_buttons_{};
    std::array<QMenu*, 3> menus_{};
    QComboBox* report_box_;
    QPushButton* rows_button_;
    QToolButton* rows_chooser_;
    std::array<QPushButton*, 6> favorites_{};
    QTableView* grid_;
    QLineEdit* date_memo_;
    QPushButton* preview_;
    QPushButton* print_;
    QPushButton* close_;
    QPushButton* help_;
    QPushButton* define_;
    std::array<QLabel*, 3> panels_{};
    QLabel* undated_;
}; 

}  // namespace qx
