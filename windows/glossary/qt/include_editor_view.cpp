/*
 * Shows the plain include form's rows in a modal list dialog and turns its buttons into the form's
 * actions. Each button calls the form first, and then show_rows() redraws the whole list from the
 * form, so the rows and the highlight live only in the form. The list's own highlight changes flow
 * back to the form through Select. Key presses from every child widget pass through eventFilter,
 * so the list keys work wherever the focus is. The rectangle read from the settings is applied
 * before placed() turns on writing it back.
 */
#include "windows/glossary/qt/include_editor_view.h"

#include "core/hints/qt/hint_from_res.h"
#include "core/strings/string_table.h"
#include "platform/qt/ansi_text.h"
#include "platform/window/qt/widget_window.h"
#include "windows/layouts/layouts.h"
#include "windows/glossary/qt/dialog_table_keys.h"
#include "windows/program/window_services.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace qx {

namespace {

constexpr unsigned kHintUp = 5121;
constexpr unsigned kHintDown = 5122;
constexpr unsigned kHintAdd = 5123;
constexpr unsigned kHintDelete = 5124;
// The marked row's colours of the dialog tables.
const QColor kMarkedRow(0xFF, 0xE0, 0xE0);

// The width that fits every button side by side: the layout's 4-pixel margin on both sides, a
// fixed 50 more, and each button's preferred width. With six buttons of 80 pixels the minimum is 8
// + 50 + 480 = 538.
int min_width(const QDialog& dialog)
{
    int width = 2 * 4 + 50;
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
        width += b->sizeHint().width();
    return width;
}

}  // namespace

TEditIncludesView::TEditIncludesView(TEditIncludesForm& form, QWidget* parent)
    : TKeptRectDialog(parent, kHelpEditIncludes, Write_Edit_Includes_Rect), form_(form)
{
    setObjectName("TEditIncludesForm");
    setWindowTitle(plat::to_qstring(res_string(kStrEditIncludesCaption)));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    QFont bold("Helv");
    bold.setPixelSize(13);
    bold.setBold(true);
    setFont(bold);

    list_ = new QListWidget;
    list_->setObjectName("includesTablePanel");
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* up = new QPushButton("&Up");
    auto* down = new QPushButton("&Down");
    auto* add = new QPushButton("&Add Include");
    auto* del = new QPushButton("D&elete Include");
    auto* ok = new QPushButton("&OK");
    auto* cancel = new QPushButton("Cancel");
    up->setObjectName("upButton");
    down->setObjectName("downButton");
    add->setObjectName("addButton");
    del->setObjectName("deleteButton");
    ok->setObjectName("okButton");
    cancel->setObjectName("cancelButton");
    Set_Hint_From_Res(up, kHintUp);
    Set_Hint_From_Res(down, kHintDown);
    Set_Hint_From_Res(add, kHintAdd);
    Set_Hint_From_Res(del, kHintDelete);
    // Enter and Esc both cancel: nothing is written unless OK is pressed.
    cancel->setDefault(true);
    // OK and the move buttons must not become the default when they get the focus, or Enter on
    // them would press them instead of Cancel.
    ok->setAutoDefault(false);
    for (QPushButton* b : {up, down, add, del})
        b->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {up, down, add, del, ok, cancel})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);

    // A highlight the user moves is handed to the form's rows; show_rows blocks this signal, so
    // redrawing does not echo back into the form.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) { form_.rows().Select(row); });
    connect(up, &QPushButton::clicked, this, [this] {
        form_.up_pressed();
        show_rows();
    });
    connect(down, &QPushButton::clicked, this, [this] {
        form_.down_pressed();
        show_rows();
    });
    connect(add, &QPushButton::clicked, this, [this, add] {
        form_.add_pressed();
        show_rows();
        add->setFocus();
    });
    connect(del, &QPushButton::clicked, this, [this] {
        form_.delete_pressed();
        show_rows();
    });
    connect(ok, &QPushButton::clicked, this, [this] {
        if (form_.ok_pressed())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    const int minimum = min_width(*this);
    setMinimumSize(minimum, kEditIncludesMinHeight);
    int x = 0, y = 0, w = 0, h = 0;
    // The stored rectangle is held to the minimum size, with the default width and height as the
    // fallback, and becomes the geometry. placed() comes last, so neither this nor the layout's
    // earlier sizing is written back.
    Read_Edit_Includes_Rect(minimum, kEditIncludesMinHeight, kEditIncludesDefaultWidth, kEditIncludesDefaultHeight,
                            x, y, w, h);
    setGeometry(x, y, w, h);
    show_rows();
    // The filters go on after every child exists, so keys typed into any button or the list reach
    // eventFilter.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    placed();
}

QPushButton* TEditIncludesView::button(const char* name) const { return findChild<QPushButton*>(name); }

void TEditIncludesView::show_rows()
{
    // Without the blocker, clear() and setCurrentRow() would fire currentRowChanged and push a
    // passing row, such as -1 after clearing, into the form's selection.
    const QSignalBlocker blocker(list_);
    list_->clear();
    for (const IncludeRow& row : form_.rows().rows()) {
        auto* item = new QListWidgetItem(plat::path_to_qstring(row.text), list_);  // glossaries' file names
        if (row.marker)
            item->setBackground(kMarkedRow);
    }
    list_->setCurrentRow(form_.rows().current());
}

bool TEditIncludesView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        // Rows per page is the visible height divided by one row's height, with a floor of 1 for
        // an empty list. A 200-pixel viewport of 20-pixel rows gives 10.
        const int page = list_->viewport()->height() / std::max(1, list_->sizeHintForRow(0));
        const int row = Dialog_List_Key_Row(static_cast<QKeyEvent*>(event)->key(), list_->currentRow(),
                                            list_->count(), page);
        // A negative row means the key is not a list key, so it goes on to the focused control;
        // otherwise the key is consumed here.
        if (row >= 0) {
            list_->setCurrentRow(row);
            list_->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Install_Qt_Include_Editor()
{
    Set_Edit_Includes_Runner([](TEditIncludesForm& form) {
        // The dialog is modal over the owner's top-level window, or over the active window when
        // the owner has no widget. The runner reports true only when OK closed it.
        TEditIncludesView view(form, plat::widget_of(form.owner()) ? plat::widget_of(form.owner())->window()
                                                                   : QApplication::activeWindow());
        return view.exec() == QDialog::Accepted;
    });
}

}  // namespace qx
