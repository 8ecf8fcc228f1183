/*
 * Shows TOutlookImport_Form as a resizable Qt dialog. The constructor fills a report list from the
 * form's rows, wires the buttons to the form, and sets the size and position. resizeEvent places
 * every widget by the form's Layout_For, so the layout rule lives in one place.
 * Install_Outlook_Import_Dialog registers a runner that builds this dialog and runs it modally
 * each time Show_Outlook_Import is called.
 */
#include "importer/documents/qt/outlook_import_dialog.h"

#include "platform/qt/ansi_text.h"
#include "platform/window/qt/widget_window.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QTreeWidget>

#include <vector>

namespace qx::imp {

namespace {

QString q(const std::string& text)
{
    return plat::to_qstring(text);
}

void place(QWidget* widget, const FormRect& r)
{
    // FormRect's left, top, width and height map straight onto setGeometry.
    widget->setGeometry(r.left, r.top, r.width, r.height);
}

}  // namespace

OutlookImportDialog::OutlookImportDialog(TOutlookImport_Form& form, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), form_(form)
{
    setWindowTitle(q(kOutlookImportTitle));
    title_ = new QLabel(q(kOutlookImportPrompt), this);
    title_->setGeometry(TOutlookImport_Form::kMargin, TOutlookImport_Form::kMargin, 400, 18);

    list_ = new QTreeWidget(this);
    list_->setRootIsDecorated(false);
    // Extended selection of whole rows lets the user pick several folders with Shift and Ctrl.
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The layout rule's columns fill the list's whole width; the frame's two pixels are no reason to scroll.
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Entries"), QStringLiteral("Path"),
                            QStringLiteral("Description")});
    for (const ContactFolder& row : form_.Rows()) {
        // A contact folder goes by its name and the names of the folders above it, as they are written.
        auto* item = new QTreeWidgetItem(list_, {plat::path_to_qstring(row.name), QString::number(row.entries),
                                                 plat::path_to_qstring(row.path), q(row.description)});
        // Column 1 is the entry count, aligned right like a number.
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }

    import_ = new QPushButton(QStringLiteral("Import to &Glossary"), this);
    import_->setToolTip(q(TOutlookImport_Form::Import_Hint()));
    import_->setDefault(true);
    close_ = new QPushButton(QStringLiteral("&Close"), this);

    connect(import_, &QPushButton::clicked, this, [this] {
        // Indices are collected in list order. They match form_.Rows() because items were added in
        // that order and sorting is not turned on.
        std::vector<int> selected;
        for (int i = 0; i < list_->topLevelItemCount(); ++i)
            if (list_->topLevelItem(i)->isSelected())
                selected.push_back(i);
        // The dialog stays open after an import, whatever the outcome.
        form_.Import_Click(selected);
    });
    connect(close_, &QPushButton::clicked, this, [this] {
        form_.Close();
        reject();
    });
    // This covers Esc and the title-bar close, which reject without going through the Close
    // button.
    connect(this, &QDialog::rejected, this, [this] { form_.Close(); });

    // Layout_For(0, 0) gives the clamped minimum: a list 420 by 150 with the buttons at top 188.
    // The smallest dialog is therefore 436 by 222.
    const OutlookLayout least = TOutlookImport_Form::Layout_For(0, 0);
    setMinimumSize(least.list.width + 2 * TOutlookImport_Form::kMargin,
                   least.close_button.top + least.close_button.height + TOutlookImport_Form::kMargin);
    // The widgets are placed by resizeEvent, not here. A 560 by 300 client gets a 544 by 228 list.
    resize(TOutlookImport_Form::kClientWidth, TOutlookImport_Form::kClientHeight);
    // The dialog is centred on the owner's top-level frame. Without an owner it uses the screen's
    // available area, and without a screen an 800 by 600 rectangle.
    const QRect around = owner ? owner->window()->frameGeometry()
                               : (screen() ? screen()->availableGeometry() : QRect(0, 0, 800, 600));
    move(around.center() - QPoint(width() / 2, height() / 2));
}

void OutlookImportDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const OutlookLayout layout = TOutlookImport_Form::Layout_For(width(), height());
    place(list_, layout.list);
    // The four column widths come from the same layout, so Name and Entries keep 120 and 72 while
    // Path and Description share the rest.
    for (int i = 0; i < 4; ++i)
        list_->setColumnWidth(i, layout.columns[static_cast<std::size_t>(i)]);
    place(import_, layout.import_button);
    place(close_, layout.close_button);
}

void Install_Outlook_Import_Dialog()
{
    Set_Outlook_Import_Runner([](TOutlookImport_Form& form) {
        QWidget* owner = plat::widget_of(form.Owner());
        OutlookImportDialog dialog(form, owner ? owner : QApplication::activeWindow());
        dialog.exec();
    });
}

}  // namespace qx::imp
