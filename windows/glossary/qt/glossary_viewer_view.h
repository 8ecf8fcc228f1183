#pragma once
// The glossary viewer on the screen: a top-level window of its own (its own taskbar entry) around the viewer's
// plain object (windows/glossary/glossary_viewer.h). Left: Open, Close, Help, Search with its history arrow and the
// search edit, then Includes above the include list. Right: the viewer table above the entry preview, split by
// a bar the user drags (the preview's height is kept in the settings). Below: Group with its edit, Add, Delete,
// Edit and Move centred under the table, and the five status panels.
//
// Contract:
// - `Install_Qt_Glossary_Viewer()` makes this the program's viewer window, installs the include editor and the
//   move dialog on the screen, and fills the viewer's service entries.
// - The window watches every key its controls receive: the search and navigation keys act wherever the focus
//   is, Enter runs the search or the group in their edits, Ctrl+X, Ctrl+C and Ctrl+V are pair actions only
//   while the table has the focus (elsewhere they stay edit keys). The wheel anywhere over it moves the table.
// - Closing the window ends the viewer (Close_View_Glossary_Form).
#include "windows/glossary/glossary_viewer.h"
#include "windows/layouts/panes.h"
#include "windows/layouts/stations.h"
#include "windows/glossary/viewer_services.h"

#include <QWidget>

#include <array>
#include <memory>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace qx {

class TPreviewForm;
class Include_SimpleTable;

// The two panes of the viewer's station: the table (pane 1) above the preview (pane 2).
class TViewerGridOnPanel : public TWindowOnPanel {
public:
    explicit TViewerGridOnPanel(viewerTableT& table);
    void Fit() override;

private:
    viewerTableT& table_;
};

class TPreviewOnPanel : public TWindowOnPanel {
public:
    explicit TPreviewOnPanel(plat::Hwnd preview);
    void Fit() override;
    void Size_Changed() override;
};

class GlossaryViewerWidget : public QWidget {
public:
    GlossaryViewerWidget();
    ~GlossaryViewerWidget() override;

    TViewGlossaryForm& form() { return *form_; }
    QPushButton* button(const char* name) const;
    QLineEdit* search_edit() const { return search_edit_; }
    QLineEdit* group_edit() const { return group_edit_; }
    QToolButton* history_button() const { return history_button_; }
    QWidget* viewer_panel() const { return viewer_panel_; }
    // The viewer table's own widget (the one that takes the keys).
    QWidget* table_widget() const;
    TVerStationForm* station() const { return station_.get(); }
    TPreviewForm* preview() const { return preview_; }
    QWidget* status_bar() const { return status_bar_; }
    QLabel* status_panel(int i) const { return status_[static_cast<size_t>(i)]; }
    Include_SimpleTable* include_table() const { return includes_.get(); }
    // The context menu for the current entry, as the table's right click shows it (tests look inside).
    std::unique_ptr<QMenu> make_context_menu();
    // The search history drop-down (F5), built without running it.
    std::unique_ptr<QMenu> make_history_menu();
    // Shows the form's state.
    void sync();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool route_key(QWidget* target, QKeyEvent* key);
    void place_controls();
    void fit_includes();
    void fit_status();
    void show_panes();
    void show_history();
    void show_context_menu();
    void apply_focus(ViewerFocus where);
    void focus_table();
    void write_rect();

    plat::Hwnd handle_ = 0;
    plat::Hwnd table_owner_ = 0;
    plat::Hwnd include_handle_ = 0;
    std::unique_ptr<TViewGlossaryForm> form_;
    QWidget* left_panel_ = nullptr;
    QWidget* lower_left_ = nullptr;
    QWidget* viewer_panel_ = nullptr;
    std::unique_ptr<TViewerGridOnPanel> grid_pane_;
    std::unique_ptr<TPreviewOnPanel> preview_pane_;
    std::unique_ptr<TVerStationForm> station_;
    bool panes_with_preview_ = false;
    TPreviewForm* preview_ = nullptr;
    QWidget* include_panel_ = nullptr;
    std::unique_ptr<Include_SimpleTable> includes_;
    QLineEdit* search_edit_ = nullptr;
    QLineEdit* group_edit_ = nullptr;
    QToolButton* history_button_ = nullptr;
    QWidget* status_bar_ = nullptr;
    std::array<QLabel*, 5> status_{};
    int status_press_x_ = -1;
    bool placed_ = false;
};

void Install_Qt_Glossary_Viewer();
// The open viewer's widget, or null.
GlossaryViewerWidget* Glossary_Viewer_Widget();

}  // namespace qx
