/*
 * Shows a TMain_Form in a Qt main window. A table model reads rows and columns straight from the
 * form's journal view. The constructor lays out the menu buttons, date panel, report row, grid,
 * favourites and status bar, and wires each click to a form command. `sync` copies the form's
 * whole state back into the widgets. The grid first holds about a screenful of rows and takes the
 * rest after its first paint. Moves and sizes go to the form as they happen, and closing asks the
 * form first.
 */
#include "reporter/qt/main_window.h"

#include "platform/qt/ansi_text.h"
#include "platform/qt/screen_placement.h"
#include "platform/window/message_queue.h"
#include "platform/window/window.h"
#include "reporter/reporter_messages.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QResizeEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace qx {

using plat::to_qstring;

namespace {

// What a person typically enters in a field of names: a column without a saved width is wide enough for it.
const char* typical_text(JournalField field)
{
    // Any field not listed gets an empty text, so its width comes from its caption or the header's
    // default alone.
    switch (field) {
    case JournalField::Doc:
        return "Cardiology letter 2026-06-14.rtf";
    case JournalField::Client:
    case JournalField::Typist:
    case JournalField::Company:
        return "Margaret Hutchinson-Clarke";
    default:
        return "";
    }
}

// The width of a column without a saved width: its caption whole (beside the sort mark) and a typical text of
// its field whole, never less than the grid's own.
int fitted_column_width(const QTableView& grid, const GridColumn& column)
{
    const QStyle* style = grid.style();
    const QHeaderView* header = grid.horizontalHeader();
    // Caption width is the caption's advance, plus the header margin on both sides, the sort mark
    // and 8 spare; with a 60 px caption, margins of 4 and a mark of 10 that is 60+8+10+8 = 86.
    const int caption = header->fontMetrics().horizontalAdvance(to_qstring(column.caption)) +
                        2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) +
                        style->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) + 8;
    // The sample text's advance, plus the focus frame margin and one pixel on each side, plus 8
    // spare.
    const int text = grid.fontMetrics().horizontalAdvance(QString::fromLatin1(typical_text(column.field))) +
                     2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1) + 8;
    // The widest of the three wins, so a column with an empty sample and a short caption keeps the
    // header's default size.
    return std::max({header->defaultSectionSize(), caption, text});
}

// A status panel that shows as much of its text as it has room for, the whole text being its tool tip: the
// journal's path with its middle left out (so that the file name stays in view), and the notices cut at their
// end, but only when the window is too narrow for them beside the totals and a part of the path.
class ElidedLabel : public QLabel {
public:
    // The mode decides where the text is cut: ElideMiddle for the journal's path, ElideRight for
    // the notices.
    ElidedLabel(Qt::TextElideMode mode, QWidget* parent) : QLabel(parent), mode_(mode) {}
    void set_whole_text(const QString& text)
    {
        whole_ = text;
        setToolTip(text);
        refit();
        // A notice's size hint depends on its text, so the layout must ask for it again.
        updateGeometry();
    }
    const QString& whole_text() const { return whole_; }

    // A notice asks for room for all of it, and gives it up down to a few words.
    QSize sizeHint() const override
    {
        // Only the notices size themselves to their whole text; the path panel keeps QLabel's own
        // hints.
        if (mode_ != Qt::ElideRight)
            return QLabel::sizeHint();
        const QMargins m = contentsMargins();
        return {fontMetrics().horizontalAdvance(whole_) + m.left() + m.right() + 2 * margin() + 2,
                QLabel::sizeHint().height()};
    }
    QSize minimumSizeHint() const override
    {
        if (mode_ != Qt::ElideRight)
            return QLabel::minimumSizeHint();
        // A notice may shrink to 120 px at most; one whose whole text is 80 px wide never shrinks.
        return {std::min(sizeHint().width(), 120), QLabel::minimumSizeHint().height()};
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        // The cut depends on the width just given, so the shown text is redone after every resize.
        refit();
    }

private:
    // Cuts the whole text to the current contents width; a text that fits is shown unchanged.
    void refit() { setText(fontMetrics().elidedText(whole_, mode_, contentsRect().width())); }
    Qt::TextElideMode mode_;
    QString whole_;
};

// Answers the chosen item's 1-based position, or 0 when the menu is dismissed; for the rows
// chooser, 1 and 2 are the choices "Current Rows" and "All Rows".
int run_menu(const std::vector<std::string>& items, QPoint at)
{
    QMenu menu;
    for (std::size_t i = 0; i < items.size(); ++i)
        menu.addAction(to_qstring(items[i]))->setData(static_cast<int>(i) + 1);
    const QAction* chosen = menu.exec(at);
    return chosen ? chosen->data().toInt() : 0;
}

QPushButton* button(const char* caption, unsigned hint, QWidget* parent)
{
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    // A hint number of 0 leaves the button without a tool tip.
    if (hint != 0)
        b->setToolTip(to_qstring(TMain_Form::Hint(hint)));
    return b;
}

QToolButton* tool(const char* caption, unsigned hint, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setText(QString::fromLatin1(caption));
    b->setToolTip(to_qstring(TMain_Form::Hint(hint)));
    b->setAutoRaise(true);
    return b;
}

}  // namespace

int JournalGridModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    const int rows = static_cast<int>(form_.journal().View_Count());
    // While a first-rows limit is set (zero or more), the count is capped: a view of 1,000,000
    // records with a limit of 51 shows 51 rows; -1 shows them all.
    return first_rows_ >= 0 ? std::min(rows, first_rows_) : rows;
}

int JournalGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(form_.grid_columns().size());
}

QVariant JournalGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= form_.journal().View_Count() ||
        static_cast<std::size_t>(index.column()) >= form_.grid_columns().size())
        return {};
    const GridColumn& column = form_.grid_columns()[static_cast<std::size_t>(index.column())];
    // Integer and Money columns are right-aligned, every other kind left-aligned, all of them
    // centred vertically.
    if (role == Qt::TextAlignmentRole) {
        const JournalFieldKind kind = journal_field_kind(column.field);
        const bool numeric = kind == JournalFieldKind::Integer || kind == JournalFieldKind::Money;
        return QVariant::fromValue(Qt::AlignVCenter | (numeric ? Qt::AlignRight : Qt::AlignLeft));
    }
    if (role != Qt::DisplayRole)
        return {};
    return to_qstring(display_text(form_.journal().View_Record(static_cast<std::size_t>(index.row())), column.field));
}

QVariant JournalGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display captions come from the form; every other request goes to the base
    // class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        static_cast<std::size_t>(section) >= form_.grid_columns().size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return to_qstring(form_.grid_columns()[static_cast<std::size_t>(section)].caption);
}

void JournalGridModel::Reset()
{
    // Tells the view that rows, columns and captions may all have changed; `sync` calls it before
    // setting the widths.
    beginResetModel();
    endResetModel();
}

// Lifts the first-rows limit once, as an insertion of the missing rows so that the view keeps its
// place instead of resetting.
void JournalGridModel::Show_All_Rows()
{
    if (first_rows_ < 0)
        return;
    const int shown = rowCount();
    const int rows = static_cast<int>(form_.journal().View_Count());
    if (rows > shown) {
        beginInsertRows(QModelIndex(), shown, rows - 1);
        // The limit is lifted between begin and end so that rowCount already answers the full
        // count when the insertion ends; with 51 shown and 1,000 in the view, rows 51 to 999 are
        // inserted.
        first_rows_ = -1;
        endInsertRows();
    }
    // Also cleared when no rows were missing, so later counts are never capped.
    first_rows_ = -1;
}

MainWindow::MainWindow(TMain_Form& form, QWidget* parent) : QMainWindow(parent), form_(form), popup_(run_menu)
{
    setWindowTitle(QString::fromLatin1(kMainFormCaption));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->setSpacing(4);

    // The menu bar's buttons, then the date panel.
    auto* top = new QHBoxLayout;
    top->setSpacing(2);
    // Fills menu_buttons_ and menus_, which the loop below and `sync` rely on.
    Build_Menu();
    for (QToolButton* b : menu_buttons_)
        top->addWidget(b);
    top->addStretch(1);
    // The numbers are the string numbers of the controls' hints, read through TMain_Form::Hint.
    auto* prior = tool("<<", 2909, central);
    auto* start = tool("Start", 2911, central);
    date_memo_ = new QLineEdit(central);
    // Read-only: its text comes only from the form's date text in `sync`.
    date_memo_->setReadOnly(true);
    date_memo_->setMinimumWidth(240);
    date_memo_->setAlignment(Qt::AlignCenter);
    auto* end = tool("End", 2912, central);
    auto* next = tool(">>", 2910, central);
    for (QWidget* w : std::initializer_list<QWidget*>{prior, start, date_memo_, end, next})
        top->addWidget(w);
    top->addStretch(1);
    layout->addLayout(top);

    // The report row and the first three favourites.
    auto* reports = new QHBoxLayout;
    report_box_ = new QComboBox(central);
    report_box_->setToolTip(to_qstring(TMain_Form::Hint(2901)));
    report_box_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    report_box_->setMinimumContentsLength(18);
    rows_button_ = button(kCurrentRows, 2902, central);
    rows_chooser_ = tool("", 2908, central);
    rows_chooser_->setArrowType(Qt::DownArrow);
    reports->addWidget(report_box_);
    reports->addWidget(rows_button_);
    reports->addWidget(rows_chooser_);
    reports->addStretch(1);
    // All six favourites start hidden until `sync` shows the ones the form marks visible; the
    // 1-based slot goes to Favorite_Click. Slots 1 to 3 sit in the report row and slots 4 to 6 in
    // the lower row.
    for (int slot = 1; slot <= 6; ++slot) {
        auto* b = new QPushButton(central);
        b->setVisible(false);
        favorites_[static_cast<std::size_t>(slot - 1)] = b;
        connect(b, &QPushButton::clicked, this, [this, slot] { form_.Favorite_Click(slot); });
    }
    for (int slot = 1; slot <= 3; ++slot)
        reports->addWidget(favorites_[static_cast<std::size_t>(slot - 1)]);
    layout->addLayout(reports);

    grid_ = new QTableView(central);
    grid_->setObjectName(QStringLiteral("Data_Grid"));
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A fixed row height lets the first-rows count below be worked out from the screen height.
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setSectionsClickable(true);
    grid_->horizontalHeader()->setHighlightSections(false);
    // The rows' header is set up before the model comes: each setting goes over every row there is, and a
    // year's journal has a million.
    model_ = new JournalGridModel(form_, this);
    int screen_height = 0;
    for (const QScreen* s : QGuiApplication::screens())
        screen_height = std::max(screen_height, s->geometry().height());
    // Enough rows to fill the tallest screen, plus two: at 1080 px with 22 px rows, 1080/22 = 49,
    // plus 2 gives 51.
    model_->Show_First_Rows(screen_height / grid_->verticalHeader()->defaultSectionSize() + 2);
    // Installed before the model is set, so the viewport's first paint is caught and the remaining
    // rows follow it.
    grid_->viewport()->installEventFilter(this);
    grid_->setModel(model_);
    layout->addWidget(grid_, 1);

    auto* lower = new QHBoxLayout;
    for (int slot = 4; slot <= 6; ++slot)
        lower->addWidget(favorites_[static_cast<std::size_t>(slot - 1)]);
    lower->addStretch(1);
    preview_ = button("Preview", 2903, central);
    print_ = button("Print", 2904, central);
    close_ = button("Close", 2905, central);
    help_ = button("Help", 2906, central);
    define_ = button("Define Reports", 2907, central);
    for (QPushButton* b : {preview_, print_, close_, help_, define_})
        lower->addWidget(b);
    layout->addLayout(lower);
    setCentralWidget(central);

    const std::array<int, 3> widths{100, 100, 200};
    const std::array<const char*, 3> names{"LinesTotal", "CostTotal", "JournalPath"};
    for (std::size_t i = 0; i < panels_.size(); ++i) {
        // The first two panels are plain labels for the totals; the last is cut in its middle so
        // that the file name of the path stays visible.
        panels_[i] = i + 1 < panels_.size() ? new QLabel(this) : new ElidedLabel(Qt::ElideMiddle, this);
        panels_[i]->setObjectName(QString::fromLatin1(names[i]));
        panels_[i]->setMinimumWidth(widths[i]);
    }
    // The notices of records without a date and of fields that could not be read stand before the journal's
    // path, which is the panel a narrow window cuts.
    undated_ = new ElidedLabel(Qt::ElideRight, this);
    undated_->setVisible(false);
    statusBar()->addWidget(panels_[0]);
    statusBar()->addWidget(panels_[1]);
    statusBar()->addWidget(undated_);
    // Stretch 1 gives the path panel whatever room the others leave.
    statusBar()->addWidget(panels_[2], 1);

    connect(prior, &QToolButton::clicked, this, [this] { form_.Prior_Range(); });
    connect(next, &QToolButton::clicked, this, [this] { form_.Next_Range(); });
    connect(start, &QToolButton::clicked, this, [this] { form_.Start_Date_Click(); });
    connect(end, &QToolButton::clicked, this, [this] { form_.End_Date_Click(); });
    connect(report_box_, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { form_.Report_comboboxChange(index); });
    connect(rows_button_, &QPushButton::clicked, this, [this] {
        // Sends the current choice again (2 while all rows are shown, else 1) through the form's
        // handle, the same path the popup's choice takes.
        plat::send_message(form_.handle(), kMsgRowsChoice, 0, form_.rows_caption() == kAllRows ? 2 : 1);
    });
    connect(rows_chooser_, &QToolButton::clicked, this, [this] {
        const int id = popup_(TMain_Form::Rows_Chooser_Items(),
                              rows_button_->mapToGlobal(rows_button_->rect().bottomLeft()));
        // A dismissed popup answers 0 and sends nothing.
        if (id > 0)
            plat::send_message(form_.handle(), kMsgRowsChoice, 0, id);
    });
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (section >= 0 && static_cast<std::size_t>(section) < form_.grid_columns().size())
            form_.Title_Click(form_.grid_columns()[static_cast<std::size_t>(section)].field);
    });
    connect(grid_->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        // Widths that `sync` sets itself are not reported back here; `sync` reports the fitted
        // ones on its own.
        if (!syncing_)
            form_.Set_Column_Width(static_cast<std::size_t>(section), size);
    });
    connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        form_.Edit_Record_Command(index.row());
    });
    connect(preview_, &QPushButton::clicked, this, [this] { form_.Preview_Command(); });
    connect(print_, &QPushButton::clicked, this, [this] { form_.Print_Command(); });
    // Close, like Exit in the menu, goes through close(), so closeEvent asks the form before the
    // window goes.
    connect(close_, &QPushButton::clicked, this, [this] { close(); });
    connect(help_, &QPushButton::clicked, this, [this] { form_.Help_Command(); });
    connect(define_, &QPushButton::clicked, this, [this] { form_.Define_Reports_Command(); });

    // Where the window was closed: its frame's corner and its inner size ([MAINFORM], read by the form).
    const plat::Rect g = form_.geometry();
    // A stored size counts only when both its width and its height are positive.
    const bool sized = g.right - g.left > 0 && g.bottom - g.top > 0;
    // Runs before sizing, so the status panels already hold their texts when a first start
    // measures them.
    sync();
    if (form_.geometry_stored() && sized) {
        resize(g.right - g.left, g.bottom - g.top);
        move(g.left, g.top);
    } else {
        // A first start: wide enough for the whole status bar (totals, the undated notice and the journal's
        // path), in the middle of the screen.
        int status_width = 48;  // the size grip and the bar's margins, with room to spare
        for (QLabel* panel : {panels_[0], panels_[1], undated_, panels_[2]})
            if (!panel->text().isEmpty())
                status_width += std::max(panel->minimumWidth(), panel->sizeHint().width()) + 16;
        // At least 600 by 400; the status bar only ever widens the window.
        const QSize wanted = QSize(status_width, 0).expandedTo(QSize(600, 400));
        // Without a screen, the wanted size itself is the limit.
        const QRect area = screen() ? screen()->availableGeometry() : QRect(0, 0, wanted.width(), wanted.height());
        resize(std::min(wanted.width(), area.width()), std::min(wanted.height(), area.height()));
        plat::centre_frame_on(this, screen());
    }
    // Applied in both cases, so a stored corner from a screen that is no longer attached is
    // brought back into view.
    plat::keep_frame_on_screen(this);
}

void MainWindow::Build_Menu()
{
    struct Item {
        const char* caption;  // nullptr: a separator
        const char* name;
        std::function<void()> run;
    };
    // Each menu is a text-only tool button that opens its menu at once; a null caption makes a
    // separator that still carries its name.
    auto add = [this](int index, const char* caption, const char* name, const std::vector<Item>& items) {
        auto* b = new QToolButton(this);
        b->setText(QString::fromLatin1(caption));
        b->setObjectName(QString::fromLatin1(name));
        b->setPopupMode(QToolButton::InstantPopup);
        b->setAutoRaise(true);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        auto* menu = new QMenu(b);
        for (const Item& item : items) {
            if (!item.caption) {
                menu->addSeparator()->setObjectName(QString::fromLatin1(item.name));
                continue;
            }
            QAction* action = menu->addAction(QString::fromLatin1(item.caption));
            action->setObjectName(QString::fromLatin1(item.name));
            // Actions are found by their object names; `sync` looks up "MergeJournals_menuitem" in
            // menus_[0] to enable it.
            connect(action, &QAction::triggered, this, item.run);
        }
        b->setMenu(menu);
        menu_buttons_[static_cast<std::size_t>(index)] = b;
        menus_[static_cast<std::size_t>(index)] = menu;
    };
    TMain_Form& f = form_;
    add(0, "&File", "File_menu",
        {{"&Open journal...", "FileOpen_menuitem", [&f] { f.Open_Journal_Command(); }},
         {"&Save", "FileSave_menuitem", [&f] { f.Save_Command(); }},
         {"Save journal &as...", "FileSaveAs_menuitem", [&f] { f.Save_As_Command(); }},
         {nullptr, "FileSeparator_N1", {}},
         {"Archive by Date...", "FileArchive_menuitem", [&f] { f.Archive_Command(); }},
         {"Start &new journal...", "StartNewJournal_menuitem", [&f] { f.Start_New_Journal_Command(); }},
         {"&Merge journals...", "MergeJournals_menuitem", [&f] { f.Merge_Command(); }},
         {nullptr, "FileSeparator_N2", {}},
         {"&Delete log files...", "DeleteLogFiles_menuitem", [&f] { f.Delete_Log_Files_Command(); }},
         {nullptr, "FileSeparator_N3", {}},
         {"&About...", "About_menuitem", [&f] { f.About_Command(); }},
         {nullptr, "FileSeparator_N4", {}},
         {"E&xit", "FileExit_menuitem", [this] { close(); }}});
    add(1, "&Edit", "Edit_menu",
        {{"Edit &Record...", "EditRecord_menuitem", [this] { form_.Edit_Record_Command(Current_Row()); }},
         {"&Add", "AddRecord_menuitem", [&f] { f.Add_Record_Command(); }},
         {"&Delete record", "DeleteRecord_menuitem", [this] { form_.Delete_Record_Command(Current_Row()); }}});
    add(2, "&Report", "Report_menu",
        {{"&Define Reports...", "DefineReports_menuitem", [&f] { f.Define_Reports_Command(); }},
         {nullptr, "ReportSeparator_N1", {}},
         {"Pre&view", "ReportPreview_menuitem", [&f] { f.Preview_Command(); }},
         {"&Print", "ReportPrint_menuitem", [&f] { f.Print_Command(); }},
         {nullptr, "ReportSeparator_N2", {}},
         {"Create Html &3 report...", "ReportHTML3_menuitem", [&f] { f.Html_Export_Command(HtmlStyle::Attributes); }},
         {"Create Html &4 report...", "ReportHTML4_menuitem",
          [&f] { f.Html_Export_Command(HtmlStyle::StyleSheet); }}});
}

int MainWindow::Current_Row() const
{
    const QModelIndex index = grid_->currentIndex();
    if (index.isValid())
        return index.row();
    // With no current index, the first row stands in; an empty view gives -1.
    return form_.journal().View_Count() > 0 ? 0 : -1;
}

void MainWindow::Schedule_Sync()
{
    // Many change calls before the next turn of the event loop lead to one `sync`.
    if (sync_scheduled_)
        return;
    sync_scheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before `sync` runs, so a change made during `sync` schedules another.
        sync_scheduled_ = false;
        sync();
    });
}

void MainWindow::sync()
{
    // Marks the widths set below as the window's own, so sectionResized does not pass them to the
    // form.
    syncing_ = true;
    // Kept before the reset, which loses the current index, and restored below only while the row
    // still exists.
    const int row = grid_->currentIndex().row();
    model_->Reset();
    const auto& columns = form_.grid_columns();
    std::vector<std::pair<std::size_t, int>> shown;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].width) {
            grid_->setColumnWidth(static_cast<int>(i), *columns[i].width);
        } else {
            const int width = fitted_column_width(*grid_, columns[i]);
            grid_->setColumnWidth(static_cast<int>(i), width);
            shown.emplace_back(i, width);
        }
    }
    // A column without a stored width is fitted here: that is the width "Save Column Widths" keeps.
    for (const auto& [column, width] : shown)
        form_.Set_Column_Width(column, width);
    if (row >= 0 && row < model_->rowCount())
        grid_->setCurrentIndex(model_->index(row, 0));

    const auto& names = form_.report_names();
    // The box is refilled only when the count or any name differs; activated fires only on a
    // user's choice, so refilling never runs Report_comboboxChange.
    if (report_box_->count() != static_cast<int>(names.size()) ||
        [&] {
            for (std::size_t i = 0; i < names.size(); ++i)
                if (report_box_->itemText(static_cast<int>(i)) != to_qstring(names[i]))
                    return true;
            return false;
        }()) {
        report_box_->clear();
        for (const std::string& name : names)
            report_box_->addItem(to_qstring(name));
    }
    // A report index of -1 leaves the box's current item as it is.
    if (form_.report_index() >= 0)
        report_box_->setCurrentIndex(form_.report_index());
    rows_button_->setText(to_qstring(form_.rows_caption()));
    for (std::size_t i = 0; i < favorites_.size(); ++i) {
        const FavoriteButton& f = form_.favorites()[i];
        favorites_[i]->setText(to_qstring(f.caption));
        favorites_[i]->setToolTip(to_qstring(f.hint));
        favorites_[i]->setVisible(f.visible);
    }
    date_memo_->setText(to_qstring(form_.date_text()));
    for (std::size_t i = 0; i + 1 < panels_.size(); ++i)
        panels_[i]->setText(to_qstring(form_.status()[i]));
    // The constructor made the last panel an ElidedLabel, so the path gets its tool tip and its
    // middle cut.
    static_cast<ElidedLabel*>(panels_.back())->set_whole_text(to_qstring(form_.status().back()));
    std::string notice = form_.undated_notice();
    if (!form_.unread_notice().empty())
        notice += (notice.empty() ? "" : "; ") + form_.unread_notice();
    static_cast<ElidedLabel*>(undated_)->set_whole_text(to_qstring(notice));
    // An empty notice hides its panel, so the path moves next to the totals.
    undated_->setVisible(!notice.empty());
    // The totals are never cut: at least their panel's width, more when their text needs it. The notices and
    // the journal's path, last, share what is left.
    const std::array<int, 2> widths{100, 100};
    for (std::size_t i = 0; i < widths.size(); ++i)
        panels_[i]->setMinimumWidth(std::max(widths[i], panels_[i]->sizeHint().width()));
    if (QAction* merge = menus_[0]->findChild<QAction*>(QStringLiteral("MergeJournals_menuitem")))
        merge->setEnabled(form_.merge_available());
    preview_->setEnabled(form_.preview_enabled());
    print_->setEnabled(form_.preview_enabled());
    // Taking the flag clears it, so the focus moves to Preview once for each applied report.
    if (form_.Take_Preview_Focus())
        preview_->setFocus();
    syncing_ = false;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Only the first paint counts: the filter is removed at once, so later paints schedule
    // nothing.
    if (watched == grid_->viewport() && event->type() == QEvent::Paint) {
        // The rest of the rows join on the next turn of the event loop, once this paint has reached the screen.
        grid_->viewport()->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] { model_->Show_All_Rows(); });
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // A refusal, such as a failed save the user will not give up, keeps the window open.
    if (!form_.FormCloseQuery()) {
        event->ignore();
        return;
    }
    // The size is captured before FormClose, which writes it to [MAINFORM].
    Track_Geometry();
    form_.FormClose();
    event->accept();
    // Called only after the form has closed and the event is accepted.
    if (closed_)
        closed_();
}

void MainWindow::Track_Geometry()
{
    const QRect frame = frameGeometry();
    const QRect inner = geometry();
    // Frame corner plus inner size: a frame at (100, 80) around an 800 by 600 inside gives {100,
    // 80, 900, 680}.
    form_.Set_Geometry(plat::Rect{frame.left(), frame.top(), frame.left() + inner.width(), frame.top() + inner.height()});
}

void MainWindow::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    // Each move and each resize is passed on, so the form holds the last geometry when the window
    // closes.
    Track_Geometry();
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    Track_Geometry();
}

}  // namespace qx
