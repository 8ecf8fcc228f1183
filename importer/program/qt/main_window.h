#pragma once
// The Importer's main window over the plain TMainForm: the pages "Importing" (the import buttons) and
// "Workshop" (seven inner pages chosen by two rows of tabs, and the status bar), and below them Open, View,
// Save, Save As, Close, Help and About. Fixed size, minimise box only, both outer pages painted teal.
//
// Contract:
// - Every control passes its click to the form's handler of the same name; the window redraws from the form's
//   state when the form reports a change (once per turn of the event loop) and at once through `sync`.
// - Closing asks the form (its close query); when it agrees, the closed action runs (the program quits there).
// - Controls carry object names (their captions without "&" and blanks, e.g. "Open", "RepairGlossary") so tests
//   find them.
#include "importer/program/main_form.h"

#include <QWidget>
#include <array>
#include <functional>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QScrollBar;
class QStackedWidget;
class QTabWidget;
class QTableWidget;

namespace qx::imp {

class ImporterMainWindow : public QWidget {
public:
    explicit ImporterMainWindow(TMainForm& form, QWidget* parent = nullptr);

    void Set_Closed_Action(std::function<void()> action) { closed_ = std::move(action); }
    void Schedule_Sync();
    void sync();

    QTabWidget* outer_pages() const { return outer_; }
    QStackedWidget* workshop_pages() const { return inner_; }
    // The tab button of a workshop page.
    QAbstractButton* workshop_tab(WorkshopPage page) const;
    QTableWidget* history_grid() const { return history_; }
    QLabel* status_panel() const { return status_; }
    QLabel* picker_cell(int row, int cell) const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* Make_Importing_Page();
    QWidget* Make_Workshop_Page();
    QWidget* Make_Transform_Page();
    QWidget* Make_Words_Page();
    QWidget* Make_Phrases_Page();
    QWidget* Make_History_Page();
    QWidget* Make_Export_Page();
    QWidget* Make_Utilities_Page();
    QWidget* Make_Completion_Page();
    QPushButton* Button(QWidget* parent, const char* caption, unsigned hint, std::function<void()> click);
    // A row of picker cells; `row` numbers them for tests (0 Words, 1 and 2 Phrases, 3 Completion).
    QWidget* Cell_Row(QWidget* parent, int row, int count, unsigned hint, std::function<void(int)> click);
    void Paint_Cells(int row, const std::vector<PickerCell>& cells);

    TMainForm& form_;
    std::function<void()> closed_;
    bool sync_scheduled_ = false;
    QTabWidget* outer_ = nullptr;
    QStackedWidget* inner_ = nullptr;
    QButtonGroup* tabs_ = nullptr;
    QLabel* status_ = nullptr;
    QTableWidget* history_ = nullptr;
    QPushButton* view_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* save_as_ = nullptr;
    QLabel* words_display_ = nullptr;
    QLabel* phrases_display_ = nullptr;
    std::array<QLabel*, 2> phrase_counts_{};
    QPlainTextEdit* completion_words_ = nullptr;
    QPlainTextEdit* completion_shorts_ = nullptr;
    QScrollArea* completion_box_ = nullptr;
    QScrollBar* completion_bar_ = nullptr;
    std::array<std::vector<QLabel*>, 4> cells_;
};

}  // namespace qx::imp
