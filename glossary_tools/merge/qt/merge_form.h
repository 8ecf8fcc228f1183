#pragma once
// The merge window on the screen (`TMergeForm`): the input list, the merge list, Add and Back between them, Up
// and Down beside the merge list, the note panel, the folder button, Save, Close and Help, and the two-panel
// status bar. It holds controls only: every click goes to its controller, which also places the controls
// (on show and on every resize). What the window says and which optional controls it has come from its
// `MergeLook`.
//
// Contract:
// - Main thread; a QApplication exists. Link the controller before the window is shown.
// - Ctrl+I focuses the input list, Ctrl+M the merge list; F1 and the Help button ask the help callback for the
//   look's topic. Close ends the dialog with Accepted, the close box and Esc with Rejected.
// - The window registers a handle of the class "TMergeForm": the merge's boxes and dialogs are owned by it.
#include "glossary_tools/merge/merge_dialog.h"

#include <QDialog>
#include <functional>
#include <memory>

class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

namespace qx {

// A list widget seen as a merge list (rows keep their file in Qt::UserRole).
class ListWidgetMergeList : public MergeListModel {
public:
    ListWidgetMergeList(QListWidget* list, bool sorted) : MergeListModel(sorted), list_(list) {}

    int count() const override;
    std::string caption(int row) const override;
    std::string path(int row) const override;
    bool selected(int row) const override;
    void set_selected(int row, bool selected) override;
    int current() const override;
    void set_current(int row) override;
    void remove(int row) override;
    void clear() override;

protected:
    void insert(int row, const std::string& caption, const std::string& path) override;
    void set_row(int row, const std::string& caption, const std::string& path) override;

private:
    QListWidget* list_;
};

class TMergeForm : public QDialog, public MergeForm {
    Q_OBJECT
public:
    using HelpCallback = std::function<void(int topic)>;

    TMergeForm(QWidget* owner, MergeLook look, HelpCallback help);
    ~TMergeForm() override;

    // The controller that the clicks go to; the window's minimum size follows from its rules.
    void Link(Base_Merge_dialog* controller);

    // MergeForm
    MergeListModel& Input_List() override { return *input_model_; }
    MergeListModel& Merge_List() override { return *merge_model_; }
    void Set_Status(int panel, const plat::ScreenText& text) override;
    void Set_Note(const std::string& text) override;
    MergeGeometry Geometry() const override;
    void Apply_Geometry(const MergeGeometry& geometry) override;
    plat::Hwnd Handle() const override { return handle_; }

    const MergeLook& look() const { return look_; }
    QListWidget* input_list() const { return input_; }
    QListWidget* merge_list() const { return merge_; }
    QPushButton* folder_button() const { return folder_button_; }
    QToolButton* add_button() const { return add_; }
    QToolButton* back_button() const { return back_; }
    QToolButton* up_button() const { return up_; }
    QToolButton* down_button() const { return down_; }
    QPushButton* save_button() const { return save_; }
    QPushButton* close_button() const { return close_; }
    QPushButton* help_button() const { return help_; }
    QLabel* note_label() const { return note_; }
    QLabel* status_panel(int panel) const { return panel == 0 ? status_left_ : status_right_; }
    // What a status panel names, whole (the panel shows a long path without its middle).
    QString status_text(int panel) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* control(MergeControl c) const;
    void call(void (Base_Merge_dialog::*action)());

    MergeLook look_;
    HelpCallback help_callback_;
    Base_Merge_dialog* controller_ = nullptr;
    plat::Hwnd handle_ = 0;
    QPushButton* folder_button_ = nullptr;
    QLabel* hints_label_ = nullptr;
    QFrame* note_panel_ = nullptr;
    QLabel* note_ = nullptr;
    QLabel* input_label_ = nullptr;
    QLabel* merge_label_ = nullptr;
    QListWidget* input_ = nullptr;
    QListWidget* merge_ = nullptr;
    QToolButton* add_ = nullptr;
    QToolButton* back_ = nullptr;
    QToolButton* up_ = nullptr;
    QToolButton* down_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* close_ = nullptr;
    QPushButton* help_ = nullptr;
    QFrame* status_bar_ = nullptr;
    QLabel* status_left_ = nullptr;
    QLabel* status_right_ = nullptr;
    std::unique_ptr<ListWidgetMergeList> input_model_;
    std::unique_ptr<ListWidgetMergeList> merge_model_;
};

}  // namespace qx
