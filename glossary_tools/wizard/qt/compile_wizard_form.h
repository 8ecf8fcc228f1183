#pragma once
// The compile wizard on the screen (`TThe_MultiFile_Form`): a column of step buttons (Select, Mark Files,
// Extract Text, Compilation, Save Glossary) and Close, the hint line, and its caption-less pages placed beside
// the column: the single-file page, the folder file table and the compilation page (the progress meter comes
// in as a page of its own while a compilation runs). It holds controls only: every click goes to the
// controller, which tells it what to show.
//
// Contract:
// - Main thread; a QApplication exists. `Run_Compile_Wizard(mode, help)` opens it modally over the main window
//   in mode 22 (single file) or 21 (multiple files) and returns when it closes; while it is open a second
//   call does nothing. In mode 21 the folder choice opens once the wizard is on the screen, beside its
//   buttons.
// - Close, the close box and Esc all ask the controller first (a compiled glossary not yet saved asks 35).
// - The file table is the table control's window on the page (the controller makes it there); a click on it,
//   or on the wizard, while the documents' texts are being extracted asks whether to interrupt the extraction.
// - F1 and the pages' Help buttons ask the help callback (2210 on the file table, 1370 elsewhere).
#include "glossary_tools/wizard/compile_wizard.h"
#include "glossary_tools/wizard/qt/capless_form.h"

#include <QDialog>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qx {

class TSingle_File_Form : public TCapless_Form {
    Q_OBJECT
public:
    explicit TSingle_File_Form(QWidget* owner);
    QLabel* source_label = nullptr;
    QLabel* format_field = nullptr;
    QLabel* size_field = nullptr;
};

class TFileTable_Form : public TCapless_Form {
    Q_OBJECT
public:
    explicit TFileTable_Form(QWidget* owner);
    QComboBox* type_combo = nullptr;
    QPushButton* all_button = nullptr;
    QPushButton* none_button = nullptr;
    QPushButton* help_button = nullptr;
    QLabel* caption_line = nullptr;
    // Where the table's panel goes (page coordinates): the table itself is the controller's.
    plat::Rect Table_Area() const;
};

class TCompilation_Form : public TCapless_Form {
    Q_OBJECT
public:
    explicit TCompilation_Form(QWidget* owner);
    QLabel* caption_line = nullptr;
    QLineEdit* min_frequency = nullptr;
    QLineEdit* max_phrase = nullptr;
    QCheckBox* all_words = nullptr;
    QPushButton* go_button = nullptr;
    QPushButton* cancel_button = nullptr;
    QPushButton* help_button = nullptr;
    QLineEdit* size_field = nullptr;
    QLineEdit* words_field = nullptr;
    QLineEdit* words_loaded_field = nullptr;
    QLineEdit* phrases_field = nullptr;
    QLineEdit* groups_field = nullptr;
    QLineEdit* average_field = nullptr;
};

class TThe_MultiFile_Form : public QDialog, public WizardView {
    Q_OBJECT
public:
    using HelpCallback = std::function<void(int topic)>;

    TThe_MultiFile_Form(QWidget* owner, HelpCallback help);
    ~TThe_MultiFile_Form() override;

    // Makes the controller and starts it in `mode`.
    void RunCompileWizard(int mode);
    Full_MultiFile_dialog* controller() const { return controller_.get(); }
    bool closed() const { return closing_; }

    // WizardView
    void Refresh() override;
    plat::Hwnd Handle() const override { return handle_; }
    void Close_Wizard() override;
    plat::Rect Button_Column() const override;
    plat::Rect Close_Button() const override;
    plat::Rect Select_Button() const override;
    plat::Hwnd Table_Page() const override { return table_page_handle_; }
    plat::Rect Table_Area() const override { return table_page->Table_Area(); }
    plat::Rect Hint_Line() const override;
    void When_Shown(std::function<void()> step) override;

    QPushButton* select_button = nullptr;
    QPushButton* mark_button = nullptr;
    QPushButton* extract_button = nullptr;
    QPushButton* compile_button = nullptr;
    QPushButton* save_button = nullptr;
    QPushButton* close_button = nullptr;
    QLabel* hint_line = nullptr;
    TSingle_File_Form* single_page = nullptr;
    TFileTable_Form* table_page = nullptr;
    TCompilation_Form* compile_page = nullptr;

public Q_SLOTS:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fill_table();
    void ask_help(int topic);

    HelpCallback help_;
    std::unique_ptr<Full_MultiFile_dialog> controller_;
    plat::Hwnd handle_ = 0;
    plat::Hwnd table_page_handle_ = 0;
    bool closing_ = false;
    std::function<void()> on_shown_;
};

void Run_Compile_Wizard(int mode, const std::function<void(int topic)>& help);
// The open wizard, or null.
TThe_MultiFile_Form* Compile_Wizard_Form();

}  // namespace qx
