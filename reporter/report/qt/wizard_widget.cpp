/*
 * Builds the report wizard window over a TForm_Wizard, which holds all the state; the widget
 * forwards clicks and chooser picks to the wizard and redraws from it. Every change reported by
 * the wizard, a page or the report box goes through Schedule_Sync, which folds all requests in one
 * event-loop turn into a single sync. sync rebuilds the report list only when its text differs,
 * then refreshes captions, tooltips, memos and status panels, redraws each page widget, switches
 * the stacked page, and shows or hides the window to match the wizard. Move, resize and close
 * events write the window's geometry back into the wizard.
 */
#include "reporter/report/qt/wizard_widget.h"

#include "core/strings/string_table.h"
#include "platform/qt/ansi_text.h"
#include "platform/qt/screen_placement.h"
#include "platform/window/message_queue.h"
#include "reporter/report/qt/page_widgets.h"
#include "reporter/reporter_messages.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace qx {

namespace {

using plat::to_qstring;

// One grey shared by the memos and the hint line so they read as panels rather than inputs.
const QColor kPanelColour(223, 223, 223);

void paint_panel(QWidget* widget)
{
    // A plain QLabel draws no background unless auto-fill is on; Base is set too because the memos
    // paint their text area with it.
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, kPanelColour);
    palette.setColor(QPalette::Base, kPanelColour);
    widget->setPalette(palette);
}

// The memos are display only: read-only, never focused, wrapped to their width with no horizontal
// scrolling.
QPlainTextEdit* make_memo(QWidget* parent)
{
    auto* memo = new QPlainTextEdit(parent);
    memo->setReadOnly(true);
    memo->setFocusPolicy(Qt::NoFocus);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    paint_panel(memo);
    return memo;
}

QToolButton* make_chooser(QWidget* parent)
{
    auto* chooser = new QToolButton(parent);
    chooser->setArrowType(Qt::DownArrow);
    // The choosers take no focus, so clicking one leaves keyboard focus where it was.
    chooser->setFocusPolicy(Qt::NoFocus);
    return chooser;
}

// The memos show a CR (the title page's separator) as a line break.
QString memo_text(const std::string& text)
{
    QString shown = to_qstring(text);
    // CRLF is replaced first so "a\r\nb" becomes one break, "a\nb", and not two.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

void set_memo(QPlainTextEdit* memo, const std::string& text)
{
    const QString shown = memo_text(text);
    // An unchanged memo is left alone, so its scroll position is not disturbed on every sync.
    if (memo->toPlainText() != shown)
        memo->setPlainText(shown);
}

// The default popup runner: each action carries its 1-based position, so for items {"A","B","C"}
// choosing "B" answers 2, while a dismissed menu leaves exec returning null and the answer 0.
int run_menu(const std::vector<std::string>& items, QPoint at)
{
    QMenu menu;
    for (std::size_t i = 0; i < items.size(); ++i)
        menu.addAction(to_qstring(items[i]))->setData(static_cast<int>(i) + 1);
    const QAction* chosen = menu.exec(at);
    return chosen ? chosen->data().toInt() : 0;
}

}  // namespace

WizardWidget::WizardWidget(TForm_Wizard& wizard, QWidget* parent)
    : QWidget(parent, Qt::Window), wizard_(wizard), popup_(run_menu)
{
    setWindowTitle(QStringLiteral("Define Reports"));

    // Top: the report box and the favourite button.
    auto* current = new QLabel(QStringLiteral("Current Report"), this);
    report_box_ = new QComboBox(this);
    report_box_->setToolTip(to_qstring(res_string(2203)));
    report_box_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Keeps the box at least 16 characters wide however short the report names are.
    report_box_->setMinimumContentsLength(16);
    favorite_button_ = new QPushButton(this);
    favorite_button_->setToolTip(to_qstring(res_string(2028)));
    favorite_chooser_ = make_chooser(this);
    auto* top = new QHBoxLayout;
    top->addWidget(current);
    top->addWidget(report_box_, 1);
    top->addWidget(favorite_button_);
    top->addWidget(favorite_chooser_);

    // Left: the three page buttons, each with its summary memo.
    selection_button_ = new QPushButton(this);
    selection_chooser_ = make_chooser(this);
    column_button_ = new QPushButton(this);
    column_chooser_ = make_chooser(this);
    period_button_ = new QPushButton(QStringLiteral("Time Period"), this);
    period_button_->setToolTip(to_qstring(res_string(2027)));
    names_memo_ = make_memo(this);
    columns_memo_ = make_memo(this);
    period_memo_ = make_memo(this);
    period_memo_->setToolTip(to_qstring(res_string(2211)));
    auto* left = new QVBoxLayout;
    // Adds one button row to the left column; the period row passes no chooser.
    auto button_row = [left](QPushButton* button, QToolButton* chooser) {
        auto* row = new QHBoxLayout;
        row->addWidget(button, 1);
        if (chooser)
            row->addWidget(chooser);
        left->addLayout(row);
    };
    button_row(selection_button_, selection_chooser_);
    left->addWidget(names_memo_, 2);
    button_row(column_button_, column_chooser_);
    left->addWidget(columns_memo_, 2);
    button_row(period_button_, nullptr);
    left->addWidget(period_memo_, 1);
    // A fixed width keeps the left column steady as the memo text changes.
    for (QPlainTextEdit* memo : {names_memo_, columns_memo_, period_memo_})
        memo->setFixedWidth(160);

    // Right: the hint line over the page area.
    hint_line_ = new QLabel(this);
    paint_panel(hint_line_);
    hint_line_->setMargin(3);
    hint_line_->setWordWrap(true);
    pages_ = new QStackedWidget(this);
    // Each page is recorded under its wizard page kind for page_widget, and its after-action hook
    // asks for a deferred redraw instead of redrawing inside its own click handler.
    auto add_page = [this](WizardPage kind, PageWidget* page) {
        page_widgets_.push_back({kind, page});
        pages_->addWidget(page);
        page->Set_After_Action([this] { Schedule_Sync(); });
    };
    add_page(WizardPage::Clients, new SelectPageWidget(wizard.clients(), pages_));
    add_page(WizardPage::Typists, new SelectPageWidget(wizard.typists(), pages_));
    add_page(WizardPage::Companies, new SelectPageWidget(wizard.companies(), pages_));
    add_page(WizardPage::Period, new PeriodPageWidget(wizard, pages_));
    add_page(WizardPage::Columns, new SelectPageWidget(wizard.columns(), pages_));
    add_page(WizardPage::Headers, new HeaderPageWidget(wizard.headers(), pages_));
    add_page(WizardPage::Totals, new SelectPageWidget(wizard.totals(), pages_));
    add_page(WizardPage::Titles, new TitlePageWidget(wizard.titles(), pages_));
    add_page(WizardPage::Favorite, new FavoritePageWidget(wizard, pages_));
    auto* right = new QVBoxLayout;
    right->addWidget(hint_line_);
    right->addWidget(pages_, 1);

    auto* middle = new QHBoxLayout;
    middle->addLayout(left);
    middle->addLayout(right, 1);

    // Bottom: the commands.
    apply_ = new QPushButton(QStringLiteral("&Apply"), this);
    save_ = new QPushButton(QStringLiteral("&Save"), this);
    delete_ = new QPushButton(QStringLiteral("&Delete"), this);
    close_ = new QPushButton(QStringLiteral("&Close"), this);
    help_ = new QPushButton(QStringLiteral("Help"), this);
    // Each command button is paired with the string-table id of its tooltip.
    const std::pair<QPushButton*, unsigned> hints[] = {
        {apply_, 2031}, {save_, 2032}, {delete_, 2033}, {close_, 2029}, {help_, 2030}};
    auto* commands = new QHBoxLayout;
    commands->addStretch();
    for (const auto& [button, hint] : hints) {
        button->setToolTip(to_qstring(res_string(hint)));
        commands->addWidget(button);
    }

    status_bar_ = new QStatusBar(this);
    status_bar_->setSizeGripEnabled(true);
    status_description_ = new QLabel(status_bar_);
    status_description_->setFixedWidth(300);
    status_favorite_ = new QLabel(status_bar_);
    status_favorite_->setMinimumWidth(50);
    status_bar_->addWidget(status_description_);
    status_bar_->addWidget(status_favorite_, 1);
    status_bar_->setToolTip(QStringLiteral("DoubleClick to edit description"));
    // The filter goes on the bar and on both labels, because a double-click over a label is
    // delivered to the label and not to the bar.
    status_bar_->installEventFilter(this);
    for (QLabel* panel : {status_description_, status_favorite_})
        panel->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 0);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(commands);
    layout->addWidget(status_bar_);

    // activated fires only on a user's choice, not on the setCurrentIndex in sync, so redrawing
    // does not feed back into the wizard.
    connect(report_box_, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        wizard_.Report_comboboxChange(index);
        Schedule_Sync();
    });
    connect(selection_button_, &QPushButton::clicked, this, [this] { wizard_.Button_Selected_Click(); });
    connect(column_button_, &QPushButton::clicked, this, [this] { wizard_.Button_ColumnsClick(); });
    connect(period_button_, &QPushButton::clicked, this, [this] { wizard_.Button_Dates_Click(); });
    connect(favorite_button_, &QPushButton::clicked, this, [this] { wizard_.Favorite_buttonClick(); });
    // Each chooser opens under its own button and sends its own message id with the chosen item.
    connect(selection_chooser_, &QToolButton::clicked, this, [this] {
        Run_Chooser(selection_button_, TForm_Wizard::Selection_Chooser_Items(), kMsgSelectionPage);
    });
    connect(column_chooser_, &QToolButton::clicked, this,
            [this] { Run_Chooser(column_button_, TForm_Wizard::Column_Chooser_Items(), kMsgColumnPage); });
    connect(favorite_chooser_, &QToolButton::clicked, this, [this] {
        Run_Chooser(favorite_button_, TForm_Wizard::Favorite_Chooser_Items(), kMsgFavoriteSlot);
    });
    connect(apply_, &QPushButton::clicked, this, [this] { wizard_.Button_Apply_Click(); });
    connect(save_, &QPushButton::clicked, this, [this] { wizard_.Button_SaveClick(); });
    connect(delete_, &QPushButton::clicked, this, [this] { wizard_.Button_DeleteClick(); });
    connect(close_, &QPushButton::clicked, this, [this] { wizard_.Close_buttonClick(); });
    connect(help_, &QPushButton::clicked, this, [this] { wizard_.Help_buttonClick(); });

    // From here on, any change on the wizard's side requests a deferred redraw.
    wizard_.Set_Change_Action([this] { Schedule_Sync(); });
    const plat::Rect& rect = wizard_.geometry();
    // The window is still hidden here, so Track_Geometry ignores these calls and the saved
    // geometry is not rewritten.
    resize(rect.width(), rect.height());
    move(rect.left, rect.top);
    // sync runs last so the first paint already shows the wizard's state, and it shows the window
    // if the wizard says it is visible.
    sync();
}

PageWidget* WizardWidget::page_widget(WizardPage page) const
{
    // A linear search over the nine registered pages; a kind never added answers nullptr.
    for (const auto& [kind, widget] : page_widgets_)
        if (kind == page)
            return widget;
    return nullptr;
}

void WizardWidget::Schedule_Sync()
{
    // Clicks inside a list or an edit must not see it rebuilt under them: the redraw waits for the event loop.
    if (sync_scheduled_)
        return;
    // The flag is cleared before sync runs, so a change made during sync schedules one more pass
    // instead of being lost.
    sync_scheduled_ = true;
    // A zero timeout defers the call to the next turn of the event loop; with this widget as
    // context the call is dropped if the widget is destroyed first.
    QTimer::singleShot(0, this, [this] {
        sync_scheduled_ = false;
        sync();
    });
}

void WizardWidget::Run_Chooser(QWidget* anchor, const std::vector<std::string>& items, plat::MessageId message)
{
    // The popup opens at the anchor's lower-left corner, mapped to screen coordinates.
    const int id = popup_(items, anchor->mapToGlobal(anchor->rect().bottomLeft()));
    // An answer of 0 means the menu was dismissed; otherwise the id goes as the last message
    // parameter, with 0 before it.
    if (id > 0)
        plat::send_message(wizard_.handle(), message, 0, id);
}

void WizardWidget::sync()
{
    const std::vector<std::string> names = wizard_.report_names();
    // Names are compared item by item, and the box is rebuilt only when they differ, so a steady
    // list is not cleared on every sync.
    bool same = report_box_->count() == static_cast<int>(names.size());
    for (int i = 0; same && i < report_box_->count(); ++i)
        same = report_box_->itemText(i) == to_qstring(names[static_cast<std::size_t>(i)]);
    if (!same) {
        report_box_->clear();
        for (const std::string& name : names)
            report_box_->addItem(to_qstring(name));
    }
    // The index is set every time because the wizard's selection can change while the list stays
    // the same.
    report_box_->setCurrentIndex(wizard_.selected());

    favorite_button_->setText(to_qstring(wizard_.favorite_caption()));
    selection_button_->setText(to_qstring(wizard_.selection_caption()));
    selection_button_->setToolTip(to_qstring(res_string(wizard_.selection_hints().first)));
    names_memo_->setToolTip(to_qstring(res_string(wizard_.selection_hints().second)));
    column_button_->setText(to_qstring(wizard_.column_caption()));
    column_button_->setToolTip(to_qstring(res_string(wizard_.column_hints().first)));
    columns_memo_->setToolTip(to_qstring(res_string(wizard_.column_hints().second)));
    set_memo(names_memo_, wizard_.names_memo());
    set_memo(columns_memo_, wizard_.columns_memo());
    set_memo(period_memo_, wizard_.period_memo());
    hint_line_->setText(to_qstring(wizard_.hint_line()));
    status_description_->setText(to_qstring(wizard_.status_description()));
    status_favorite_->setText(to_qstring(wizard_.status_favorite()));

    // Every page redraws, not only the shown one, so switching pages never reveals stale content.
    for (const auto& [kind, widget] : page_widgets_)
        widget->sync();
    if (PageWidget* shown = page_widget(wizard_.page()))
        pages_->setCurrentWidget(shown);

    // Placement is reapplied each time the window reappears, because the wizard's geometry may
    // have changed while the window was hidden.
    if (wizard_.visible() && !isVisible()) {
        const plat::Rect& rect = wizard_.geometry();
        // The saved corner is the frame's, the saved size the inner one.
        resize(rect.width(), rect.height());
        move(rect.left, rect.top);
        plat::keep_frame_on_screen(this);
        show();
        raise();
    } else if (!wizard_.visible() && isVisible()) {
        hide();
    }
}

void WizardWidget::Track_Geometry()
{
    // While hidden, moves and resizes are not recorded, so placing the window before it is shown
    // leaves the saved geometry alone.
    if (!isVisible())
        return;
    // Stores the frame's corner with the inner size, the same mix that sync reads back: a frame at
    // (100,50) around a 640×480 client stores Rect{100,50,740,530}.
    const QPoint corner = frameGeometry().topLeft();
    wizard_.Set_Geometry(plat::Rect{corner.x(), corner.y(), corner.x() + width(), corner.y() + height()});
}

void WizardWidget::closeEvent(QCloseEvent* event)
{
    // The geometry is saved before FormClose. FormClose runs only while the wizard still counts
    // the window as visible, and the close itself is always accepted.
    Track_Geometry();
    if (wizard_.visible())
        wizard_.FormClose();
    event->accept();
}

void WizardWidget::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    Track_Geometry();
}

void WizardWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Track_Geometry();
}

bool WizardWidget::eventFilter(QObject* watched, QEvent* event)
{
    // A double-click anywhere on the bar or either panel goes to the wizard and is consumed; every
    // other event passes on.
    if (event->type() == QEvent::MouseButtonDblClick &&
        (watched == status_bar_ || watched == status_description_ || watched == status_favorite_)) {
        wizard_.StatusBarDblClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace qx
