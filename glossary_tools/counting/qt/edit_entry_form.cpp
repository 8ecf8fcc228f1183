/*
 * Provides the Qt dialog for editing one entry of a names list, and QComboBoxEntries, which
 * presents a QComboBox as a list of entries with case-insensitive lookup and optional sorted
 * insertion. The dialog only holds controls, and Edit_Entry does the work. act copies the editor's
 * text into it and runs New or Delete, then either closes the dialog or shows the text and
 * selection that Edit_Entry left. Show_Edit_Entry runs at most one dialog at a time and records it
 * in open_form for Edit_Entry_Form.
 */
#include "glossary_tools/counting/qt/edit_entry_form.h"

#include "core/hints/hint_pauses.h"
#include "core/hints/note_label.h"
#include "core/text/letters.h"
#include "core/hints/qt/note_panel.h"
#include "platform/qt/ansi_text.h"
#include "platform/window/qt/widget_window.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qx {

namespace {

TEditEntryForm*& open_form()
{
    static TEditEntryForm* form = nullptr;
    return form;
}

}  // namespace

int QComboBoxEntries::count() const { return combo_->count(); }

std::string QComboBoxEntries::item(int index) const { return plat::from_qstring(combo_->itemText(index)); }

std::string QComboBoxEntries::text() const { return plat::from_qstring(combo_->currentText()); }

// Returns the first case-insensitive match, or -1 when there is none.
int QComboBoxEntries::find(const std::string& name) const
{
    for (int i = 0; i < combo_->count(); ++i)
        if (same_text_no_case(item(i), name))
            return i;
    return -1;
}

// When sorted, the scan stops at the first item the name sorts before, so an equal name goes after
// its equals. For example, adding "charlie" to "alpha", "Delta" gives index 1. When unsorted, the
// name is appended.
int QComboBoxEntries::add(const std::string& name)
{
    int index = combo_->count();
    if (sorted_) {
        index = 0;
        while (index < combo_->count() && !less_text_no_case(name, item(index)))
            ++index;
    }
    combo_->insertItem(index, plat::to_qstring(name));
    return index;
}

void QComboBoxEntries::remove(int index) { combo_->removeItem(index); }

void QComboBoxEntries::select(int index) { combo_->setCurrentIndex(index); }

TEditEntryForm::TEditEntryForm(QWidget* owner, EntryCombo& combo, NamesList kind) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("Edit Current Entry"));
    // A dialog border without border icons: the buttons are the way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Registers the dialog with the platform window layer under a handle whose message procedure
    // returns 0 for every message. Edit_Entry receives that handle.
    const plat::Hwnd handle = plat::register_widget(
        this, "TEditEntryForm",
        [](plat::Hwnd, plat::MessageId, plat::WParam, plat::LParam) -> plat::LResult { return 0; });
    entry_ = std::make_unique<Edit_Entry>(combo, kind, handle);

    label_ = new QLabel(plat::to_qstring(entry_->label()));
    editor_ = new QLineEdit(plat::to_qstring(entry_->text()));
    editor_->setMaxLength(static_cast<int>(kEntryNameLimit));
    // A mnemonic in the label moves focus to the editor.
    label_->setBuddy(editor_);

    note_ = new QLabel(plat::to_qstring(Note_Text(kStrEntryNote)));
    QFrame* note_panel = Make_Note_Panel(note_, QMargins(10, 6, 10, 6));

    new_ = new QPushButton(QStringLiteral("&New"));
    delete_ = new QPushButton(QStringLiteral("&Delete"));
    cancel_ = new QPushButton(QStringLiteral("Cancel"));
    // No button is auto-default and only New is the default, so Enter runs New and never Delete.
    for (QPushButton* b : {new_, delete_, cancel_})
        b->setAutoDefault(false);
    new_->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(new_);
    buttons->addWidget(delete_);
    buttons->addWidget(cancel_);
    auto* whole = new QVBoxLayout(this);
    whole->setContentsMargins(12, 12, 12, 12);
    whole->addWidget(note_panel);
    whole->addSpacing(8);
    whole->addWidget(label_);
    whole->addWidget(editor_);
    whole->addSpacing(8);
    whole->addLayout(buttons);

    connect(new_, &QPushButton::clicked, this, [this] { act(&Edit_Entry::New); });
    connect(delete_, &QPushButton::clicked, this, [this] { act(&Edit_Entry::Delete); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    editor_->selectAll();
    editor_->setFocus(Qt::OtherFocusReason);
    // The size is fixed at least 340 pixels wide, then the dialog is centred on the owner's centre
    // in global coordinates.
    setFixedSize(sizeHint().expandedTo(QSize(340, 0)));
    if (owner)
        move(owner->mapToGlobal(owner->rect().center()) - rect().center());
}

TEditEntryForm::~TEditEntryForm() = default;

void TEditEntryForm::act(bool (Edit_Entry::*action)())
{
    entry_->Set_Text(plat::from_qstring(editor_->text()));
    // Calls the chosen Edit_Entry member through the pointer. A true result means the action is
    // done, and the dialog closes.
    if (((*entry_).*action)()) {
        accept();
        return;
    }
    // A refused name stays in front of the user, its first bad character selected.
    editor_->setText(plat::to_qstring(entry_->text()));
    editor_->setSelection(entry_->selection_start(), entry_->selection_length());
    raise();
    activateWindow();
    editor_->setFocus(Qt::OtherFocusReason);
}

TEditEntryForm* Edit_Entry_Form() { return open_form(); }

void Show_Edit_Entry(QWidget* owner, EntryCombo* combo, int kind)
{
    // Returns without showing anything when a dialog is already open, combo is null, or kind lies
    // outside 0 to kNamesListKinds - 1.
    if (open_form() || !combo || kind < 0 || kind >= kNamesListKinds)
        return;
    TEditEntryForm form(owner, *combo, static_cast<NamesList>(kind));
    open_form() = &form;
    Set_Long_Hint_Pauses();
    form.exec();
    Restore_Hint_Pauses();
    open_form() = nullptr;
}

}  // namespace qx
