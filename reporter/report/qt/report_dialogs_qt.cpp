/*
 * Builds two modal Qt dialogs over plain form objects. Each dialog copies the form's values into
 * its widgets when it is built, and pushes the edited text back into the form only when OK is
 * clicked. The name dialog closes only if the form's Ok() returns true, while the description
 * dialog closes whatever Ok() does. Every rejection, whether from the Cancel button, the title-bar
 * close or Escape, reaches the form's Cancel through the rejected signal. A backend class runs
 * each dialog with exec() over the active window, and Install_Report_Dialogs registers one
 * instance of it.
 */
#include "reporter/report/qt/report_dialogs_qt.h"

#include "core/strings/string_table.h"
#include "platform/qt/ansi_text.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qx {

namespace {

using plat::from_qstring;
using plat::to_qstring;

// Hands both buttons back through the reference parameters so callers can connect them directly;
// OK is made the default so Enter in a line edit presses it.
QDialogButtonBox* make_buttons(QWidget* parent, QPushButton*& ok, QPushButton*& cancel)
{
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, parent);
    ok = box->button(QDialogButtonBox::Ok);
    cancel = box->button(QDialogButtonBox::Cancel);
    ok->setDefault(true);
    return box;
}

}  // namespace

ReportNameDialog::ReportNameDialog(TForm_Report_Name& form, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), form_(form)
{
    setWindowTitle(QStringLiteral("Save Report"));
    name_ = new QLineEdit(to_qstring(form.name()), this);
    name_->setToolTip(to_qstring(res_string(2301)));
    description_ = new QLineEdit(to_qstring(form.description()), this);
    description_->setToolTip(to_qstring(res_string(2302)));
    description_->setMinimumWidth(280);
    widths_ = new QCheckBox(QStringLiteral("Save Column Widths"), this);
    widths_->setToolTip(to_qstring(res_string(2303)));
    // The box starts from the form's stored column-widths flag.
    widths_->setChecked(form.save_widths());

    auto* grid = new QGridLayout;
    auto* name_label = new QLabel(QStringLiteral("Report Name:"), this);
    name_label->setBuddy(name_);
    auto* description_label = new QLabel(QStringLiteral("Description:"), this);
    description_label->setBuddy(description_);
    grid->addWidget(name_label, 0, 0);
    grid->addWidget(name_, 0, 1);
    grid->addWidget(description_label, 1, 0);
    grid->addWidget(description_, 1, 1);
    grid->addWidget(widths_, 2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(make_buttons(this, ok_, cancel_));

    // The column page's widths follow the box at once, as the click happens.
    connect(widths_, &QCheckBox::clicked, this, [this] { form_.Click_Save_Widths(); });
    // Name and description are copied into the form before Ok() so its check sees the edited text;
    // if Ok() answers false the dialog stays open with the edits kept.
    connect(ok_, &QPushButton::clicked, this, [this] {
        form_.Set_Name(from_qstring(name_->text()));
        form_.Set_Description(from_qstring(description_->text()));
        if (form_.Ok())
            accept();
    });
    // Cancel goes through reject rather than calling the form directly, so the single rejected
    // handler below covers the button, the close button and Escape alike.
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(this, &QDialog::rejected, this, [this] { form_.Cancel(); });
    // Selecting the existing name lets the first keystroke replace it.
    name_->selectAll();
    name_->setFocus();
}

DescriptionDialog::DescriptionDialog(TForm_Description& form, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), form_(form)
{
    setWindowTitle(QStringLiteral("Report Description"));
    edit_ = new QLineEdit(to_qstring(form.text()), this);
    edit_->setToolTip(to_qstring(res_string(3001)));
    edit_->setMinimumWidth(320);
    auto* label = new QLabel(QStringLiteral("Report Description:"), this);
    label->setBuddy(edit_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(edit_);
    layout->addWidget(make_buttons(this, ok_, cancel_));
    connect(ok_, &QPushButton::clicked, this, [this] {
        form_.Set_Text(from_qstring(edit_->text()));
        // Ok()'s result is not checked here; the dialog accepts in every case.
        form_.Ok();
        accept();
    });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(this, &QDialog::rejected, this, [this] { form_.Cancel(); });
    edit_->selectAll();
    edit_->setFocus();
}

namespace {

class QtReportDialogs : public ReportDialogBackend {
public:
    void run(TForm_Report_Name& form) override
    {
        // The dialog lives on the stack and exec() blocks until it closes, so the form reference
        // it holds stays valid for its whole life.
        ReportNameDialog dialog(form, QApplication::activeWindow());
        dialog.exec();
    }
    void run(TForm_Description& form) override
    {
        DescriptionDialog dialog(form, QApplication::activeWindow());
        dialog.exec();
    }
};

}  // namespace

void Install_Report_Dialogs()
{
    // A function-local static outlives every call, so the pointer registered stays valid; calling
    // this again registers the same object.
    static QtReportDialogs backend;
    set_report_dialog_backend(&backend);
}

}  // namespace qx
