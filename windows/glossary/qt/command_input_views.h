#pragma once
// The command input dialogs on the screen: one modal Qt dialog per kind over its plain object
// (windows/glossary/command_inputs.h), in bold Arial 12-pixel type, centred on the screen, with "&OK" and Cancel.
//
// Contract:
// - `Install_Qt_Command_Inputs()` makes these the dialogs that the Show_ routines run.
// - `Make_Command_Input_View(dialog)` builds the view of a dialog without running it (tests show it, act on it
//   and take screenshots); the view writes what the user does into the dialog object, and OK closes it only
//   when the object accepts.
// - The record view consumes every key of the application through an event filter while it records, and
//   removes the filter once a combination is recorded or when it goes. The paste-rich-text view shows each
//   capture of its object.
#include "windows/glossary/command_inputs.h"

#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QTextEdit;

namespace qx {

void Install_Qt_Command_Inputs();
bool Run_Qt_Command_Input(CommandInputDialog& dialog);
std::unique_ptr<QDialog> Make_Command_Input_View(CommandInputDialog& dialog);

// The parts of the views that tests act on.
class CommandInputView : public QDialog {
public:
    QPushButton* ok_button() const { return ok_; }
    QPushButton* cancel_button() const { return cancel_; }

protected:
    CommandInputView(CommandInputDialog& dialog, const QString& caption, bool sizeable);
    // Places the buttons under the contents; OK runs `take` (the fields into the object), then closes when the
    // object accepts.
    void finish_layout(QWidget* contents, std::function<void()> take);
    void showEvent(QShowEvent* event) override;

    CommandInputDialog& dialog_;

private:
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

class PasteRichTextView : public CommandInputView {
public:
    explicit PasteRichTextView(PasteRichTextDialog& dialog);
    ~PasteRichTextView() override;
    QTextEdit* editor() const { return editor_; }

private:
    void show_instruction();
    PasteRichTextDialog& paste_;
    QTextEdit* editor_ = nullptr;
};

class RecordShortcutView : public CommandInputView {
public:
    explicit RecordShortcutView(RecordShortcutDialog& dialog);
    ~RecordShortcutView() override;
    QLabel* shortcut_label() const { return label_; }
    bool filtering() const { return filtering_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void stop_filtering();

    RecordShortcutDialog& record_;
    QLabel* label_ = nullptr;
    bool filtering_ = false;
};

}  // namespace qx
