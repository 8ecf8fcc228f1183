/*
 * Builds the Qt window of the word-parts editor and keeps it in step with the editor object it is
 * given. The constructor creates the widgets, connects cell edits and row changes straight to the
 * editor, and has Add and Delete change the editor first and then rebuild the whole grid through
 * fill. fill raises filling_ so that the grid's own change signals during a rebuild do not echo
 * back into the editor. Widgets are placed by hand in lay_out, which runs on every resize instead
 * of through a Qt layout.
 */
#include "importer/workshop/qt/word_parts_dialog.h"

#include "platform/qt/ansi_text.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>

namespace qx::imp {

namespace {

constexpr int kLabelTop = 8;

int scroll_bar_width(const QWidget* widget)
{
    return widget->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, widget);
}

}  // namespace

WordPartsDialog::WordPartsDialog(WordPartsEditor& editor, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), editor_(editor)
{
    setWindowTitle(plat::to_qstring(WordPartsEditor::kCaption));
    label_ = new QLabel(plat::to_qstring(WordPartsEditor::kLabel), this);
    grid_ = new QTableWidget(this);
    grid_->setColumnCount(2);
    grid_->setHorizontalHeaderLabels(
        {plat::to_qstring(WordPartsEditor::kHeader[0]), plat::to_qstring(WordPartsEditor::kHeader[1])});
    grid_->verticalHeader()->hide();
    // Two halves of the visible width: both columns always in view.
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    add_ = new QPushButton(plat::to_qstring(WordPartsEditor::kAdd), this);
    add_->setToolTip(plat::to_qstring(WordPartsEditor::kAddHint));
    delete_ = new QPushButton(plat::to_qstring(WordPartsEditor::kDelete), this);
    delete_->setToolTip(plat::to_qstring(WordPartsEditor::kDeleteHint));
    close_ = new QPushButton(plat::to_qstring(WordPartsEditor::kClose), this);
    close_->setDefault(true);

    // Only the user's own edits reach the editor. Items created by fill would otherwise each be
    // written back as a Set_Cell call.
    connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!filling_)
            editor_.Set_Cell(static_cast<std::size_t>(item->row()), item->column(), plat::from_qstring(item->text()));
    });
    // Only the new row matters here; the column and the previous cell are ignored.
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (!filling_)
            editor_.Select(row);
    });
    // The editor decides the new rows and the new selection, and the grid is then rebuilt from it
    // rather than patched.
    connect(add_, &QPushButton::clicked, this, [this] {
        editor_.Add();
        fill();
    });
    connect(delete_, &QPushButton::clicked, this, [this] {
        editor_.Delete();
        fill();
    });
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);

    fill();
    // The minimum width fits the three buttons side by side plus four gaps. For example, buttons
    // 75 pixels wide give 225 + 32 = 257.
    const int buttons = add_->sizeHint().width() + delete_->sizeHint().width() + close_->sizeHint().width();
    setMinimumSize(buttons + 4 * kButtonGap, kMinimumHeight);
    // The starting width is the larger of that minimum and the grid's minimum plus two scroll-bar
    // widths and 40 pixels; the starting height is 300.
    resize(qMax(minimumWidth(), kMinimumGridWidth + 2 * scroll_bar_width(this) + 40), 300);
    // Centred on the main window.
    if (owner)
        move(owner->window()->frameGeometry().center() - QPoint(width() / 2, height() / 2));
}

void WordPartsDialog::fill()
{
    filling_ = true;
    const auto& rows = editor_.rows();
    grid_->setRowCount(static_cast<int>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 2; ++c)
            grid_->setItem(static_cast<int>(r), c, new QTableWidgetItem(plat::to_qstring(rows[r][static_cast<std::size_t>(c)])));
    // Puts the editor's selection back into the grid. This is still inside filling_, so the
    // currentCellChanged it fires is not sent back to Select.
    grid_->setCurrentCell(editor_.selected(), 0);
    filling_ = false;
}

void WordPartsDialog::lay_out()
{
    const int margin = scroll_bar_width(this);
    const int top = kLabelTop + label_->sizeHint().height() + 4;
    label_->move(margin, kLabelTop);
    label_->resize(label_->sizeHint());
    const int button_height = close_->sizeHint().height();
    // The grid takes the height left between the label and the buttons, keeping 16 pixels for the
    // gaps, but never less than its minimum. For example, a dialog 300 high with top 30 and
    // buttons 24 high gives 300 - 30 - 24 - 16 = 230.
    const int grid_height = qMax(kMinimumGridHeight, height() - top - button_height - 16);
    // A margin of one scroll-bar width is kept on each side.
    const int grid_width = qMax(kMinimumGridWidth, width() - 2 * margin);
    grid_->setGeometry(margin, top, grid_width, grid_height);

    const QList<QPushButton*> buttons{add_, delete_, close_};
    int total = 0;
    for (QPushButton* b : buttons)
        total += b->sizeHint().width();
    total += 2 * kButtonGap;
    // Buttons are centred under the grid. total is their widths plus the two gaps between them, so
    // x starts half of the spare grid width in from the grid's left edge.
    int x = margin + (grid_width - total) / 2;
    const int y = top + grid_height + kButtonGap;
    for (QPushButton* b : buttons) {
        b->setGeometry(x, y, b->sizeHint().width(), button_height);
        x += b->sizeHint().width() + kButtonGap;
    }
}

void WordPartsDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    lay_out();
}

}  // namespace qx::imp
