/*
 * Shows the plain move form's entries in a two-column modal table and maps each button to a form
 * action. Up, Down, Top, Bottom and Delete call the form, redraw every row from it with
 * show_rows(), and give the focus back to the pressed button. The table's own current-row changes
 * go back to the form through Select. Key presses from every child pass through eventFilter, and
 * the rectangle from the settings is applied before placed() turns on writing it back.
 */
#include "windows/glossary/qt/move_pairs_view.h"

#include "core/hints/qt/hint_from_res.h"
#include "platform/qt/ansi_text.h"
#include "platform/window/qt/widget_window.h"
#include "windows/layouts/layouts.h"
#include "windows/glossary/qt/dialog_table_keys.h"
#include "windows/program/window_services.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qx {

namespace {

constexpr unsigned kHintUp = 5121;
constexpr unsigned kHintDown = 5122;
constexpr unsigned kHintTop = 5133;
constexpr unsigned kHintBottom = 5134;
constexpr unsigned kHintDelete = 5135;
constexpr int kShortColumnWidth = 90;

// One line of a long form in the table: its line breaks as spaces.
QString one_line(const std::string& text)
{
    // At most the first 1000 bytes are shown, and each CR and LF becomes a space, so a multi-line
    // text stays on one table row.
    QString shown = plat::to_qstring(text.substr(0, 1000));
    shown.replace('\r', ' ').replace('\n', ' ');
    return shown;
}

}  // namespace

TMoveGlossaryPairsView::TMoveGlossaryPairsView(TMoveGlossaryPairsForm& form, QWidget* parent)
    : TKeptRectDialog(parent, kHelpMovePairs, Write_Edit_Move_Rect), form_(form)
{
    setObjectName("TMoveGlossaryPairsForm");
    setWindowTitle(plat::title_to_qstring(form.caption()));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    QFont bold("Helv");
    bold.setPixelSize(13);
    bold.setBold(true);
    setFont(bold);

    table_ = new QTableWidget(0, 2);
    table_->setObjectName("pairTablePanel");
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->horizontalHeader()->hide();
    table_->verticalHeader()->hide();
    table_->setColumnWidth(0, kShortColumnWidth);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setWordWrap(false);
    table_->verticalHeader()->setDefaultSectionSize(20);

    struct Spec {
        const char* name;
        const char* caption;
        unsigned hint;
    };
    // A hint of 0 means the button gets no hint.
    const Spec specs[] = {{"okButton", "&OK", 0},          {"cancelButton", "Cancel", 0},
                          {"upButton", "&Up", kHintUp},     {"downButton", "&Down", kHintDown},
                          {"topButton", "&Top", kHintTop},  {"bottomButton", "&Bottom", kHintBottom},
                          {"deleteButton", "D&elete", kHintDelete}};
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // The same minimum as the include editor: the 4-pixel margins on both sides, a fixed 50, and
    // every button's preferred width, added up in the loop.
    int minimum = 2 * 4 + 50;
    for (const Spec& spec : specs) {
        // Each button is parented to the dialog at once, so button() can find it by object name
        // before the layout adopts it.
        auto* b = new QPushButton(QString::fromUtf8(spec.caption), this);
        b->setObjectName(spec.name);
        b->setAutoDefault(false);
        if (spec.hint)
            Set_Hint_From_Res(b, spec.hint);
        buttons->addWidget(b);
        minimum += b->sizeHint().width();
    }
    buttons->addStretch(1);
    // Enter and Esc both cancel: nothing changes unless OK is pressed.
    button("cancelButton")->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(table_, 1);
    layout->addLayout(buttons);

    // Only the new current row is taken from the signal. show_rows blocks this signal, so only the
    // user's moves reach the form.
    connect(table_, &QTableWidget::currentCellChanged, this, [this](int row) { form_.Select(row); });
    const std::pair<const char*, void (TMoveGlossaryPairsForm::*)()> moves[] = {
        {"upButton", &TMoveGlossaryPairsForm::Up},         {"downButton", &TMoveGlossaryPairsForm::Down},
        {"topButton", &TMoveGlossaryPairsForm::Top},       {"bottomButton", &TMoveGlossaryPairsForm::Bottom},
        {"deleteButton", &TMoveGlossaryPairsForm::Delete}};
    for (const auto& [name, action] : moves) {
        QPushButton* b = button(name);
        // The structured binding is copied into the capture under its own name, because a binding
        // cannot be captured directly before C++20.
        connect(b, &QPushButton::clicked, this, [this, b, action = action] {
            (form_.*action)();
            show_rows();
            b->setFocus();
        });
    }
    connect(button("okButton"), &QPushButton::clicked, this, [this] {
        if (form_.ok_pressed())
            accept();
    });
    connect(button("cancelButton"), &QPushButton::clicked, this, &QDialog::reject);

    setMinimumSize(minimum, kMovePairsMinHeight);
    int x = 0, y = 0, w = 0, h = 0;
    Read_Edit_Move_Rect(minimum, kMovePairsMinHeight, kMovePairsDefaultWidth, kMovePairsDefaultHeight, x, y, w, h);
    setGeometry(x, y, w, h);
    show_rows();
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    // The focus starts on OK while Cancel stays the default, and OK is not auto-default, so Enter
    // still cancels.
    button("okButton")->setFocus();
    placed();
}

QPushButton* TMoveGlossaryPairsView::button(const char* name) const { return findChild<QPushButton*>(name); }

void TMoveGlossaryPairsView::show_rows()
{
    // Blocking the table's signals keeps the rebuilt rows and selectRow from calling the form's
    // Select.
    const QSignalBlocker blocker(table_);
    const std::vector<MoveRow>& rows = form_.rows();
    // setRowCount trims the rows left over after a delete; each cell then gets a fresh item.
    table_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        table_->setItem(r, 0, new QTableWidgetItem(plat::to_qstring(rows[static_cast<size_t>(r)].short_form)));
        table_->setItem(r, 1, new QTableWidgetItem(one_line(rows[static_cast<size_t>(r)].text)));
    }
    if (form_.current() >= 0)
        table_->selectRow(form_.current());
}

bool TMoveGlossaryPairsView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        // As in the include editor, rows per page is the viewport height divided by the first
        // row's height. The floor of 1 guards against a zero or missing row height.
        const int page = table_->viewport()->height() / std::max(1, table_->rowHeight(0));
        const int row = Dialog_List_Key_Row(static_cast<QKeyEvent*>(event)->key(), table_->currentRow(),
                                            table_->rowCount(), page);
        // A negative row leaves the key to the focused control. A handled key moves the table's
        // highlight, focuses the table and is consumed.
        if (row >= 0) {
            table_->selectRow(row);
            table_->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Install_Qt_Move_Pairs()
{
    Set_Move_Pairs_Runner([](TMoveGlossaryPairsForm& form) {
        QWidget* owner = plat::widget_of(form.owner());
        // The dialog is modal over the owner's top-level window, or else over the active window.
        // The runner returns true only when OK closed it.
        TMoveGlossaryPairsView view(form, owner ? owner->window() : QApplication::activeWindow());
        return view.exec() == QDialog::Accepted;
    });
}

}  // namespace qx
