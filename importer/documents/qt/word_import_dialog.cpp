/*
 * Shows TWordImport_Form as a fixed-size Qt dialog: a template list over three buttons that call
 * into the form. After Add Template the list is rebuilt from the form's rows. After Import the
 * dialog closes only when the form has set its modal result to ID_OK. Install_Word_Import_Dialog
 * registers the runner that shows this dialog modally.
 */
#include "importer/documents/qt/word_import_dialog.h"

#include "platform/qt/ansi_text.h"
#include "platform/window/qt/widget_window.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>

#include <vector>

namespace qx::imp {

namespace {

constexpr int kMargin = 8;
constexpr int kButtonWidth = 96;
constexpr int kButtonHeight = 26;

QString q(const std::string& text)
{
    return plat::to_qstring(text);
}

}  // namespace

WordImportDialog::WordImportDialog(TWordImport_Form& form, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      form_(form)
{
    setWindowTitle(q(kWordImportTitle));
    // The size is fixed, so every geometry below computed from width() and height() holds for the
    // dialog's whole life.
    setFixedSize(TWordImport_Form::kClientWidth, TWordImport_Form::kClientHeight);

    title_ = new QLabel(q(kWordImportPrompt), this);
    title_->setGeometry(kMargin, kMargin, width() - 2 * kMargin, 18);

    // The buttons sit 8 pixels above the bottom edge. The list fills the space from y 30 down to 8
    // pixels above them.
    const int buttons_top = height() - kMargin - kButtonHeight;
    list_ = new QTreeWidget(this);
    list_->setGeometry(kMargin, 30, width() - 2 * kMargin, buttons_top - kMargin - 30);
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Entries"), QStringLiteral("Path")});
    // Name is 140 wide and Entries 60. Path stretches to take whatever width is left.
    list_->setColumnWidth(0, 140);
    list_->setColumnWidth(1, 60);
    list_->header()->setStretchLastSection(true);

    import_ = new QPushButton(QStringLiteral("&Import"), this);
    add_ = new QPushButton(QStringLiteral("&Add Template"), this);
    close_ = new QPushButton(QStringLiteral("&Close"), this);
    import_->setToolTip(q(TWordImport_Form::Import_Hint()));
    add_->setToolTip(q(TWordImport_Form::Add_Template_Hint()));
    const int gap = 12;
    // Three 96-wide buttons and two 12-pixel gaps take 312 pixels, centred in the client width.
    const int left = (width() - 3 * kButtonWidth - 2 * gap) / 2;
    // From left to right the buttons are Import, Close, Add Template, which differs from the order
    // they were created in.
    import_->setGeometry(left, buttons_top, kButtonWidth, kButtonHeight);
    close_->setGeometry(left + kButtonWidth + gap, buttons_top, kButtonWidth, kButtonHeight);
    add_->setGeometry(left + 2 * (kButtonWidth + gap), buttons_top, kButtonWidth, kButtonHeight);
    import_->setDefault(true);

    connect(import_, &QPushButton::clicked, this, [this] {
        std::vector<int> selected;
        for (int i = 0; i < list_->topLevelItemCount(); ++i)
            if (list_->topLevelItem(i)->isSelected())
                selected.push_back(i);
        form_.Import_Click(selected);
        // The dialog stays open unless Import_Click left the modal result at ID_OK.
        if (form_.Modal_Result() == plat::ID_OK)
            accept();
    });
    connect(close_, &QPushButton::clicked, this, [this] {
        form_.Close();
        reject();
    });
    connect(add_, &QPushButton::clicked, this, [this] {
        form_.Add_Template_Click();
        // The list is rebuilt so a newly added template appears. The clear inside refill also
        // drops the current selection.
        refill();
    });
    // This covers Esc and the title-bar close, which bypass the Close button's handler.
    connect(this, &QDialog::rejected, this, [this] { form_.Close(); });

    // The list must be filled before the dialog is shown. Later refills come only from Add
    // Template.
    refill();
    // Centred on its owner (or the screen when there is none).
    const QRect around = owner ? owner->window()->frameGeometry()
                               : (screen() ? screen()->availableGeometry() : QRect(0, 0, 800, 600));
    move(around.center() - QPoint(width() / 2, height() / 2));
}

void WordImportDialog::refill()
{
    // Clearing before rebuilding keeps each item's index equal to its position in the form's rows.
    list_->clear();
    for (const TemplateRow& row : form_.Rows()) {
        // The template's file and folder by their names, as they are written.
        auto* item = new QTreeWidgetItem(list_, {plat::path_to_qstring(row.name), QString::number(row.entries.size()),
                                                 plat::path_to_qstring(row.folder)});
        // Column 1 holds the count of the template's entries, aligned right.
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
}

void Install_Word_Import_Dialog()
{
    Set_Word_Import_Runner([](TWordImport_Form& form) {
        QWidget* owner = plat::widget_of(form.Owner());
        WordImportDialog dialog(form, owner ? owner : QApplication::activeWindow());
        // exec blocks until accept or reject. The dialog is destroyed when the lambda returns.
        dialog.exec();
    });
}

}  // namespace qx::imp
