/*
 * Shows the glossary difference in a Qt dialog that places its widgets by hand.
 * DifferenceGridModel reads the Difference object's grid on every query, taking row 0 as the
 * column headers and the later rows as data, and Refresh resets the model so the view reads the
 * grid again after it changes. Edits and buttons forward to Difference: typed paths set its paths,
 * the browse buttons refresh the edits and grid once a choice is made, Words and Phrases switch
 * what the grid holds, and the produce list and its button pass on the item and run Produce.
 * lay_out recomputes every geometry on each resize.
 */
#include "importer/workshop/qt/difference_window.h"

#include "platform/qt/ansi_text.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyle>
#include <QTableView>

namespace qx::imp {

// --- DifferenceGridModel -----------------------------------------------------------------------------------

int DifferenceGridModel::rowCount(const QModelIndex& parent) const
{
    // The header row is not counted, so a grid of 3 rows shows 2.
    return parent.isValid() ? 0 : static_cast<int>(window_.grid().size()) - 1;
}

int DifferenceGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant DifferenceGridModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return QVariant();
    // View row 0 is grid row 1, just past the header; rows beyond the grid's end give an empty
    // value.
    const auto row = static_cast<std::size_t>(index.row()) + 1;
    // columnCount is 2, so every grid row must hold at least two cells.
    return row < window_.grid().size() ? plat::to_qstring(window_.grid()[row][static_cast<std::size_t>(index.column())])
                                       : QVariant();
}

QVariant DifferenceGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || window_.grid().empty())
        return QVariant();
    // Header section n is the nth cell of grid row 0.
    return plat::to_qstring(window_.grid()[0][static_cast<std::size_t>(section)]);
}

void DifferenceGridModel::Refresh()
{
    // The empty reset pair makes attached views drop everything cached and read the grid afresh,
    // whatever changed in it.
    beginResetModel();
    endResetModel();
}

// --- DifferenceWindow --------------------------------------------------------------------------------------

DifferenceWindow::DifferenceWindow(Difference& window, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      window_(window)
{
    setWindowTitle(plat::to_qstring(Difference::kCaption));
    // Hints 0 to 5 go, in order, to the left edit, left browse, right edit, right browse, Words
    // and Phrases; the produce list and its button get none.
    const std::array<std::string, 6> hints = Difference::Hints();
    auto hint = [&hints](QWidget* widget, std::size_t i) { widget->setToolTip(plat::to_qstring(hints[i])); };

    note_ = new QLabel(plat::to_qstring(Difference::Note()), this);
    note_->setFrameShape(QFrame::StyledPanel);
    note_->setMargin(4);
    left_label_ = new QLabel(plat::to_qstring(Difference::kLeftLabel), this);
    left_ = new QLineEdit(this);
    hint(left_, 0);
    left_browse_ = new QPushButton(plat::to_qstring(Difference::kBrowse), this);
    hint(left_browse_, 1);
    right_label_ = new QLabel(plat::to_qstring(Difference::kRightLabel), this);
    right_ = new QLineEdit(this);
    hint(right_, 2);
    right_browse_ = new QPushButton(plat::to_qstring(Difference::kBrowse), this);
    hint(right_browse_, 3);
    produce_ = new QComboBox(this);
    for (const char* item : Difference::kProduceItems)
        produce_->addItem(plat::to_qstring(item));
    produce_button_ = new QPushButton(plat::to_qstring(Difference::kBrowse), this);
    grid_ = new QTableView(this);
    model_ = new DifferenceGridModel(window_, grid_);
    grid_->setModel(model_);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    words_ = new QPushButton(plat::to_qstring(Difference::kWords), this);
    hint(words_, 4);
    phrases_ = new QPushButton(plat::to_qstring(Difference::kPhrases), this);
    hint(phrases_, 5);
    close_ = new QPushButton(plat::to_qstring(Difference::kClose), this);

    // textEdited fires only on typing, not on the setText calls in refresh, so refreshing does not
    // feed back into Set_Left_Path or Set_Right_Path.
    connect(left_, &QLineEdit::textEdited, this, [this](const QString& text) {
        window_.Set_Left_Path(plat::path_from_qstring(text));
    });
    connect(right_, &QLineEdit::textEdited, this, [this](const QString& text) {
        window_.Set_Right_Path(plat::path_from_qstring(text));
    });
    connect(left_browse_, &QPushButton::clicked, this, [this] {
        if (window_.Choose_Left())
            refresh();
    });
    connect(right_browse_, &QPushButton::clicked, this, [this] {
        if (window_.Choose_Right())
            refresh();
    });
    connect(words_, &QPushButton::clicked, this, [this] {
        window_.Show_Words();
        refresh();
    });
    connect(phrases_, &QPushButton::clicked, this, [this] {
        window_.Show_Phrases();
        refresh();
    });
    // The connection is made after the items are added, so the initial selection of item 0 is not
    // passed to Set_Produce_Item.
    connect(produce_, &QComboBox::currentIndexChanged, this, [this](int item) { window_.Set_Produce_Item(item); });
    connect(produce_button_, &QPushButton::clicked, this, [this] {
        window_.Produce();
        // Produce is followed by a repaint, not refresh, so the path edits and the model are left
        // as they are.
        repaint();
    });
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);

    // The edits and the grid are filled before any sizing takes place.
    refresh();
    const int caption = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    // The minimum width fits the minimum grid plus both margins; with a 16-pixel scroll bar extent
    // that is 480 + 32 = 512.
    setMinimumSize(kMinimumGridWidth + 2 * margin(),
                   grid_top() + 210 + close_->sizeHint().height() + kGap + caption);
    // The opening size is 80 pixels wider than the minimum and leaves 320 pixels below grid_top
    // for the grid, before the buttons.
    resize(minimumWidth() + 80, grid_top() + 320 + close_->sizeHint().height() + kGap);
    if (owner)
        move(owner->window()->frameGeometry().center() - QPoint(width() / 2, height() / 2));
}

int DifferenceWindow::margin() const
{
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

int DifferenceWindow::grid_top() const
{
    const int row = qMax(left_->sizeHint().height(), left_browse_->sizeHint().height());
    // The same top offset lay_out reaches before the grid: 8, the note, 6, then three rows each
    // with a 6-pixel gap; a 30-pixel note and 24-pixel rows give 8 + 30 + 6 + 90 = 134.
    return 8 + note_->sizeHint().height() + 6 + 3 * (row + 6);
}

void DifferenceWindow::refresh()
{
    left_->setText(plat::path_to_qstring(window_.left_path()));
    right_->setText(plat::path_to_qstring(window_.right_path()));
    model_->Refresh();
}

void DifferenceWindow::lay_out()
{
    const int m = margin();
    const int grid_width = qMax(kMinimumGridWidth, width() - 2 * m);
    const int row = qMax(left_->sizeHint().height(), left_browse_->sizeHint().height());
    // The "..." button is at least its own height plus 8 wide, or the width of "..." plus 20 if
    // that is more.
    const int browse = qMax(left_browse_->sizeHint().height() + 8, fontMetrics().horizontalAdvance("...") + 20);
    const int label = qMax(left_label_->sizeHint().width(), right_label_->sizeHint().width()) + 6;

    int y = 8;
    note_->setGeometry(m, y, grid_width, note_->sizeHint().height());
    y += note_->height() + 6;
    // A path edit, or the produce list, fills the width up to its "..." button.
    auto path_row = [&](QLabel* caption, QWidget* field, QPushButton* button) {
        int x = m;
        if (caption) {
            caption->setGeometry(x, y, label, row);
            x += label;
        }
        // The field runs from x to 4 pixels short of the button at the right end of the grid's
        // width.
        field->setGeometry(x, y, m + grid_width - browse - 4 - x, row);
        button->setGeometry(m + grid_width - browse, y, browse, row);
        y += row + 6;
    };
    path_row(left_label_, left_, left_browse_);
    path_row(right_label_, right_, right_browse_);
    path_row(nullptr, produce_, produce_button_);

    const int buttons_height = close_->sizeHint().height();
    // 20 pixels stay free below the buttons, but the grid never gets shorter than
    // kMinimumGridHeight.
    const int grid_height = qMax(kMinimumGridHeight, height() - y - buttons_height - 20);
    grid_->setGeometry(m, y, grid_width, grid_height);
    y += grid_height + kGap;
    const QList<QPushButton*> buttons{words_, phrases_, close_};
    const int width_each = qMax(qMax(words_->sizeHint().width(), phrases_->sizeHint().width()), close_->sizeHint().width());
    // The three buttons, all as wide as the widest, are centred under the grid; a 480-pixel grid
    // with 100-pixel buttons gives x = m + (480 − 300 − 20) / 2 = m + 80.
    int x = m + (grid_width - 3 * width_each - 2 * kGap) / 2;
    for (QPushButton* b : buttons) {
        b->setGeometry(x, y, width_each, buttons_height);
        x += width_each + kGap;
    }
}

void DifferenceWindow::resizeEvent(QResizeEvent* event)
{
    // The base handler runs first, so width() and height() already hold the new size when lay_out
    // reads them.
    QDialog::resizeEvent(event);
    lay_out();
}

}  // namespace qx::imp
