/*
 * Builds the Qt dialogs behind the journal dialog backend and installs them. Each `Make_` routine
 * creates a parentless QDialog, fills it from a plain form object and wires OK through `buttons`.
 * The OK check copies the widgets back into the form and calls its Ok, and a false answer keeps
 * the dialog open. QtJournalDialogs runs each built dialog modally, deletes it afterwards and
 * calls the form's Cancel on any result other than Accepted. Install_Journal_Dialogs registers one
 * function-local static instance, so the backend pointer it hands over stays valid for the rest of
 * the program.
 */
#include "reporter/journal/qt/journal_dialogs_qt.h"

#include "core/strings/string_table.h"
#include "platform/qt/ansi_text.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <array>
#include <memory>
#include <stdexcept>

namespace qx {

using plat::from_qstring;
using plat::to_qstring;

namespace {

constexpr const char* kHeadingStyle = "background-color: rgb(223, 223, 223); padding: 4px; font-weight: bold;";

// Keeps only the local calendar date; the time of day in `when` is dropped.
QDate to_qdate(DateTime when)
{
    const plat::LocalDateTime t = to_local(when);
    return QDate(t.year, t.month, t.day);
}

// Only year, month and day are set; every other LocalDateTime field keeps its default before
// conversion.
DateTime from_qdate(const QDate& date)
{
    plat::LocalDateTime t;
    t.year = date.year();
    t.month = date.month();
    t.day = date.day();
    return to_date_time(t);
}

QLabel* heading(const char* text, QWidget* parent)
{
    // fromLatin1 maps each byte to one code point, so the text is never read as UTF-8.
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QString::fromLatin1(kHeadingStyle));
    return label;
}

QDateEdit* date_picker(DateTime when, QWidget* parent)
{
    auto* picker = new QDateEdit(to_qdate(when), parent);
    // Opens a drop-down calendar, so a date can be picked as well as typed.
    picker->setCalendarPopup(true);
    return picker;
}

// OK and Cancel under a dialog; OK asks `accept_if` before the dialog closes.
QDialogButtonBox* buttons(QDialog* dialog, const QString& ok_caption, std::function<bool()> accept_if)
{
    auto* box = new QDialogButtonBox(dialog);
    QPushButton* ok = box->addButton(ok_caption, QDialogButtonBox::AcceptRole);
    // As the default button, OK is pressed by Enter in any field, which runs the same check.
    ok->setDefault(true);
    box->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    // The check runs inside the accepted handler and `accept` follows only on true, so a refusing
    // form leaves the dialog open with the user's entries intact.
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, [dialog, accept_if = std::move(accept_if)] {
        if (accept_if())
            dialog->accept();
    });
    // Cancel skips the check entirely and closes with Rejected.
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return box;
}

class QtJournalDialogs : public JournalDialogBackend {
public:
    void run(TArchive_form& form) override
    {
        // The dialog is deleted when this returns; exec blocks until the user closes it, and
        // closing by any means other than OK counts as cancel.
        std::unique_ptr<QDialog> dialog(Make_Archive_Dialog(form));
        if (dialog->exec() != QDialog::Accepted)
            form.Cancel();
    }
    void run(TLine_Editor& editor) override
    {
        std::unique_ptr<QDialog> dialog(Make_Record_Editor(editor));
        if (dialog->exec() != QDialog::Accepted)
            editor.Cancel();
    }
    void run(TRTF_Date_form& form) override
    {
        std::unique_ptr<QDialog> dialog(Make_Log_Range_Dialog(form));
        if (dialog->exec() != QDialog::Accepted)
            form.Cancel();
    }
    // Returns the chosen date, or nullopt when cancelled. Activating a day by double-click or
    // Enter accepts the dialog just as OK does.
    std::optional<DateTime> calendar(const CalendarRequest& request) override
    {
        // Lives on the stack; the layout, calendar and buttons are its children and are freed with
        // it.
        QDialog dialog;
        dialog.setWindowTitle(QStringLiteral("Calendar"));
        auto* layout = new QVBoxLayout(&dialog);
        auto* calendar = new QCalendarWidget(&dialog);
        calendar->setSelectedDate(to_qdate(request.shown));
        layout->addWidget(calendar);
        layout->addWidget(buttons(&dialog, QStringLiteral("OK"), [] { return true; }));
        QObject::connect(calendar, &QCalendarWidget::activated, &dialog, &QDialog::accept);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        // Read after exec returns, while the calendar still exists as a child of the stack dialog.
        return from_qdate(calendar->selectedDate());
    }
    void about() override
    {
        // The result is ignored because the box offers only OK.
        std::unique_ptr<QDialog> dialog(Make_About_Box());
        dialog->exec();
    }
};

}  // namespace

// The caller owns the returned dialog, and `form` must outlive it. On a refused OK, focus moves to
// the name field, and when selected_char() is 0 or more that single character is selected. For
// example, 4 selects the fifth character.
QDialog* Make_Archive_Dialog(TArchive_form& form)
{
    auto* dialog = new QDialog;
    dialog->setWindowTitle(QStringLiteral("Archive by Date"));
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(heading("Archive Records from the Current Journal:", dialog));
    auto* fields = new QFormLayout;
    auto* start = date_picker(form.start(), dialog);
    start->setToolTip(to_qstring(res_string(2401)));
    auto* end = date_picker(form.end(), dialog);
    end->setToolTip(to_qstring(res_string(2402)));
    auto* name = new QLineEdit(plat::path_to_qstring(form.file_name()), dialog);
    name->setToolTip(to_qstring(res_string(2403)));
    name->setMinimumWidth(220);
    fields->addRow(QStringLiteral("Start Date:"), start);
    fields->addRow(QStringLiteral("End Date:"), end);
    fields->addRow(QStringLiteral("File Name:"), name);
    layout->addLayout(fields);
    // The captured widgets are children of `dialog`, as is the button box that holds this lambda,
    // so they stay valid whenever it runs.
    layout->addWidget(buttons(dialog, QStringLiteral("OK"), [&form, start, end, name] {
        form.Set_Start(from_qdate(start->date()));
        form.Set_End(from_qdate(end->date()));
        form.Set_File_Name(plat::path_from_qstring(name->text()));
        if (form.Ok())
            return true;
        name->setFocus();
        if (form.selected_char() >= 0)
            name->setSelection(form.selected_char(), 1);
        return false;
    }));
    return dialog;
}

// One line edit is built per kEdits entry, plus date and time pickers. OK writes every text, the
// date and the time in seconds back into `editor` and then asks editor.Ok(). On refusal, focus
// goes to the field named by editor.focus().
QDialog* Make_Record_Editor(TLine_Editor& editor)
{
    auto* dialog = new QDialog;
    dialog->setWindowTitle(QStringLiteral("Record Editor"));
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(heading(editor.heading().c_str(), dialog));
    auto* panel = new QFormLayout;
    auto* date = date_picker(editor.date(), dialog);
    // editor.time() is taken as seconds after midnight: 3725 shows as 1:02:05 AM.
    auto* time = new QTimeEdit(QTime(0, 0).addSecs(editor.time()), dialog);
    time->setDisplayFormat(QStringLiteral("h:mm:ss AP"));
    panel->addRow(QStringLiteral("Date:"), date);
    panel->addRow(QStringLiteral("Time:"), time);
    // The order of this table sets both the row order and the index into `edits`, so the two stay
    // matched when entries are added or moved.
    static constexpr std::array<std::pair<EditorField, const char*>, kEditorFieldCount> kEdits{{
        {EditorField::Client, "Client:"},
        {EditorField::Company, "Company:"},
        {EditorField::Typist, "Typist:"},
        {EditorField::Doc, "Document:"},
        {EditorField::Report, "Log Report:"},
        {EditorField::Chars, "Characters:"},
        {EditorField::Words, "Words:"},
        {EditorField::Lines, "Lines:"},
        {EditorField::Unit, "Unit:"},
        {EditorField::Cost, "Cost:"},
    }};
    std::array<QLineEdit*, kEditorFieldCount> edits{};
    for (std::size_t i = 0; i < kEdits.size(); ++i) {
        auto* edit = new QLineEdit(to_qstring(editor.text(kEdits[i].first)), dialog);
        // The first five entries (Client through Log Report) get 250 pixels; the counts, unit and
        // cost get 182.
        edit->setFixedWidth(i < 5 ? 250 : 182);
        edit->setEnabled(editor.fields_enabled());
        panel->addRow(QString::fromLatin1(kEdits[i].second), edit);
        edits[i] = edit;
    }
    // The pickers follow the same fields_enabled flag as the line edits.
    date->setEnabled(editor.fields_enabled());
    time->setEnabled(editor.fields_enabled());
    // The edits first, then the two pickers.
    QWidget* previous = edits[0];
    for (std::size_t i = 1; i < edits.size(); ++i) {
        QWidget::setTabOrder(previous, edits[i]);
        previous = edits[i];
    }
    QWidget::setTabOrder(previous, date);
    QWidget::setTabOrder(date, time);
    layout->addLayout(panel);
    const QString first = to_qstring(editor.first_button());
    // `edits` is captured by value as an array of child pointers, which stay valid for the
    // dialog's life.
    layout->addWidget(buttons(dialog, first, [&editor, edits, date, time] {
        for (std::size_t i = 0; i < kEdits.size(); ++i)
            editor.Set_Text(kEdits[i].first, from_qstring(edits[i]->text()));
        editor.Set_Date(from_qdate(date->date()));
        // This inverts the seconds used when the picker was filled: 1:02:05 AM gives 3725.
        editor.Set_Time(QTime(0, 0).secsTo(time->time()));
        if (editor.Ok())
            return true;
        // Refused with no focus field named, the dialog stays open and focus stays where it was.
        if (editor.focus())
            for (std::size_t i = 0; i < kEdits.size(); ++i)
                if (kEdits[i].first == *editor.focus())
                    edits[i]->setFocus();
        return false;
    }));
    edits[0]->setFocus();
    return dialog;
}

// OK passes both dates, calls form.Ok() and then closes the dialog whatever that call returns.
QDialog* Make_Log_Range_Dialog(TRTF_Date_form& form)
{
    auto* dialog = new QDialog;
    dialog->setWindowTitle(QStringLiteral("Delete Log Files"));
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(heading("Delete Log files in the following date Range:", dialog));
    auto* fields = new QFormLayout;
    auto* start = date_picker(form.start(), dialog);
    auto* end = date_picker(form.end(), dialog);
    fields->addRow(QStringLiteral("Start Date:"), start);
    fields->addRow(QStringLiteral("End Date:"), end);
    layout->addLayout(fields);
    // The ampersand gives the button an Alt+O mnemonic.
    layout->addWidget(buttons(dialog, QStringLiteral("&OK"), [&form, start, end] {
        form.Set_Start(from_qdate(start->date()));
        form.Set_End(from_qdate(end->date()));
        form.Ok();
        return true;
    }));
    return dialog;
}

// The title label is made bold and four points larger than the default font. A single OK button
// accepts the box.
QDialog* Make_About_Box()
{
    auto* dialog = new QDialog;
    dialog->setWindowTitle(QStringLiteral("About the Countbook..."));
    auto* layout = new QVBoxLayout(dialog);
    auto* name = new QLabel(QStringLiteral("Countbook"), dialog);
    QFont font = name->font();
    font.setBold(true);
    font.setPointSize(font.pointSize() + 4);
    name->setFont(font);
    layout->addWidget(name, 0, Qt::AlignHCenter);
    layout->addWidget(new QLabel(QStringLiteral("Line-count reports from the journal of counts"), dialog), 0,
                      Qt::AlignHCenter);
    layout->addWidget(new QLabel(QStringLiteral("Version 3.0, part of Quillex"), dialog), 0, Qt::AlignHCenter);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok, dialog);
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    layout->addWidget(box);
    return dialog;
}

void Install_Journal_Dialogs()
{
    // The static instance outlives every call, so the registered pointer never dangles.
    static QtJournalDialogs dialogs;
    set_journal_dialog_backend(&dialogs);
}

}  // namespace qx
