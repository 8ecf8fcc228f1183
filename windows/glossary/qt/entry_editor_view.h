#pragma once
// The entry editor on the screen: a modal Qt dialog over its plain object (windows/glossary/entry_editor.h), with the
// menu bar of windows/glossary/entry_menus.h, and the edit popup menu that the editor, the entry preview and the main
// editor window show on a right click.
//
// Contract:
// - `Install_Qt_Entry_Editor()` makes this the dialog that `Show_Maintain_Glossary_Form` runs.
// - `Make_Entry_Editor_View(form)` attaches the long form to the form and lets it fill its fields, without
//   running the dialog (tests act on it and take screenshots).
// - The long form's rich edit reads and writes rich text through the platform's RTF reader and writer, and its
//   pastes, cuts and copies go through the platform's clipboard (rich text and text). Changes the program
//   makes send no change signal; the user's edits run the form's change handling.
// - Characters a glossary cannot keep (windows/glossary/qt/unheld_characters.h) stay in the boxes as typed, a
//   note under the boxes names them, and OK refuses them in add and edit. The form hears of a short or display
//   form only while it holds none of them; a change the form makes itself (a proposed short form) replaces them.
// - `Make_Edit_Popup_Menu(edit, paste_mode)` builds the popup for a rich edit in its present state;
//   `Show_Edit_Popup_Menu` runs it at a screen point. Paste mode -1 pastes plain text only.
// - `Fill_Entry_Editor_Window_Services()` lets the main window's add-entry command and the main editor's right
//   click reach the dialog and the popup.
#include "core/dialogs/qt/text_edit_rich_edit.h"
#include "windows/glossary/entry_editor.h"
#include "windows/glossary/qt/rich_edit_commands.h"

#include <QDialog>
#include <QTextEdit>

#include <memory>

class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;

namespace qx {

class QtEntryLongForm : public EntryLongForm {
public:
    explicit QtEntryLongForm(QTextEdit& edit) : edit_(edit), rich_(&edit), target_(edit) {}

    std::string text() const override { return rich_.text(); }
    int selection_start() const override { return rich_.selection_start(); }
    int selection_end() const override { return rich_.selection_end(); }
    void set_selection(int start, int end) override { rich_.set_selection(start, end); }
    void replace_selection(const std::string& text) override;
    QTextDocument* document() override { return edit_.document(); }

    void load_rtf(const std::string& rtf) override;
    void set_plain_text(const std::string& text) override;
    std::string rtf() const override;
    void paste(const std::string& rich_text, const std::string& plain_text, bool plain_only) override;
    void reset_formatting() override;
    void colour_commands(bool whole_text) override;
    void set_read_only(bool read_only) override { edit_.setReadOnly(read_only); }
    bool read_only() const override { return edit_.isReadOnly(); }
    void scroll_to_line_of(int position) override;
    void scroll_caret_into_view() override { edit_.ensureCursorVisible(); }
    void focus() override { edit_.setFocus(); }
    bool modified() const override { return edit_.document()->isModified(); }
    void set_modified(bool modified) override { edit_.document()->setModified(modified); }
    RecordTarget* record_target() override { return &target_; }

private:
    QTextEdit& edit_;
    TextEditRichEdit rich_;
    RichEditRecordTarget target_;
};

class EntryEditorView : public QDialog {
public:
    EntryEditorView(TMaintainGlossaryForm& form, QWidget* parent);
    ~EntryEditorView() override;

    TMaintainGlossaryForm& form() { return form_; }
    QTextEdit* long_edit() const { return long_edit_; }
    QLineEdit* short_edit() const { return short_edit_; }
    QLineEdit* display_edit() const { return display_edit_; }
    QLabel* glossary_entry_label() const { return glossary_label_; }
    QLabel* entry_type_label() const { return entry_type_label_; }
    // The note that names what a glossary cannot keep of the boxes' text; hidden while they hold none.
    QLabel* unheld_note() const { return unheld_note_; }
    QPushButton* ok_button() const { return ok_; }
    QPushButton* cancel_button() const { return cancel_; }
    QPushButton* help_button() const { return help_; }
    QMenuBar* menu_bar() const { return menu_bar_; }
    // The drop-down of a top menu item by its component name ("commandMenuItem"), or null.
    QMenu* drop_down(const std::string& name) const;

    // The form's fields onto the widgets.
    void sync();
    // OK as the button does it.
    void press_ok();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void build_menu();
    void sync_menu();
    void show_unheld_note();
    void place_buttons();
    void write_rect();

    TMaintainGlossaryForm& form_;
    QTextEdit* long_edit_ = nullptr;
    std::unique_ptr<QtEntryLongForm> long_form_;
    QLineEdit* short_edit_ = nullptr;
    QLineEdit* display_edit_ = nullptr;
    QLabel* glossary_label_ = nullptr;
    QLabel* entry_type_label_ = nullptr;
    QLabel* unheld_note_ = nullptr;
    // The form's short and display forms as the view last showed them.
    std::string shown_short_;
    std::string shown_display_;
    QWidget* buttons_panel_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* help_ = nullptr;
    QMenuBar* menu_bar_ = nullptr;
    bool on_top_ = false;
    bool placed_ = false;
};

void Install_Qt_Entry_Editor();
bool Run_Qt_Entry_Editor(TMaintainGlossaryForm& form);
std::unique_ptr<EntryEditorView> Make_Entry_Editor_View(TMaintainGlossaryForm& form, QWidget* parent = nullptr);

// The clipboard operations of the popup and the editor's keys, on the platform's clipboard.
void Copy_Rich_Edit_Selection(QTextEdit& edit);
void Paste_Into_Rich_Edit(QTextEdit& edit, bool plain_only);

std::unique_ptr<QMenu> Make_Edit_Popup_Menu(QTextEdit& edit, int paste_mode);
void Show_Edit_Popup_Menu(QTextEdit& edit, const QPoint& screen_point, int paste_mode);
// The popup for a rich edit known by its window (the main editor's): its commands are sent to the window as
// its messages. Null when the window has no text edit.
std::unique_ptr<QMenu> Make_Edit_Popup_Menu(plat::Hwnd edit, int paste_mode);
void Show_Edit_Popup_Menu(plat::Hwnd edit, const QPoint& screen_point, int paste_mode);

// Fills the main window's entries that open this dialog (`maintain_entry_add`) and show the edit popup on a
// window (`show_edit_popup_menu`); an entry already set is kept.
void Fill_Entry_Editor_Window_Services();

}  // namespace qx
