#pragma once
// The "Edit Current Entry" dialog on the screen (`TEditEntryForm`): the label of the list, the name editor,
// the note, New, Delete and Cancel. `Show_Edit_Entry` runs it modally, centred on its owner, over one combo box
// of the statistics window; the caller reads the combo box afterwards.
//
// Contract: main thread. One dialog at a time: while one is open, or for a kind outside 0 to 4 or without a
// combo box, `Show_Edit_Entry` does nothing. New and Delete close the dialog only when they succeed; a refused
// name keeps it open with the editor focused on the selected character. Cancel and Esc close it and change
// nothing. Long hint pauses are set while it is open.
#include "glossary_tools/counting/edit_entry.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qx {

// A QComboBox as the dialog's combo box. With `sorted` an added entry goes to its place among entries sorted
// by their letters without regard to case, as the statistics window keeps its lists.
class QComboBoxEntries : public EntryCombo {
public:
    QComboBoxEntries(QComboBox* combo, bool sorted) : combo_(combo), sorted_(sorted) {}
    int count() const override;
    std::string item(int index) const override;
    std::string text() const override;
    int find(const std::string& name) const override;
    int add(const std::string& name) override;
    void remove(int index) override;
    void select(int index) override;

private:
    QComboBox* combo_;
    bool sorted_;
};

class TEditEntryForm : public QDialog {
    Q_OBJECT
public:
    TEditEntryForm(QWidget* owner, EntryCombo& combo, NamesList kind);
    ~TEditEntryForm() override;

    const Edit_Entry& entry() const { return *entry_; }
    QLabel* entry_label() const { return label_; }
    QLineEdit* editor() const { return editor_; }
    QLabel* note_label() const { return note_; }
    QPushButton* new_button() const { return new_; }
    QPushButton* delete_button() const { return delete_; }
    QPushButton* cancel_button() const { return cancel_; }

private:
    // Runs New or Delete on the editor's text; closes on success, otherwise shows the editor again.
    void act(bool (Edit_Entry::*action)());

    std::unique_ptr<Edit_Entry> entry_;
    QLabel* label_ = nullptr;
    QLineEdit* editor_ = nullptr;
    QLabel* note_ = nullptr;
    QPushButton* new_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

void Show_Edit_Entry(QWidget* owner, EntryCombo* combo, int kind);
// The open dialog, or null.
TEditEntryForm* Edit_Entry_Form();

}  // namespace qx
