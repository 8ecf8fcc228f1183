/*
 * Builds the glossary viewer window in Qt: a left column of buttons and the search edit with the
 * include list below, the viewer panel holding the entry table above the preview, a bottom row of
 * action buttons and a five-panel status bar. Clicks and keys go to a TViewGlossaryForm, which
 * reports back through on_changed, on_focus and the table's context-menu callback. sync then
 * redraws the caption, status, include list and pane layout from the form's fields. Handles
 * registered with plat tie the Qt widgets into the station that splits table from preview. An
 * application-wide event filter routes keys, turns the wheel into table scrolling and keeps the
 * station sized to its panel.
 */
#include "windows/glossary/qt/glossary_viewer_view.h"

#include "core/hints/qt/hint_from_res.h"
#include "core/tables/qt/viewer_panel.h"
#include "core/tables/list_tables.h"
#include "core/tables/viewer_table.h"
#include "core/tables/table_library.h"
#include "core/history_lists.h"
#include "core/hints/hint_pauses.h"
#include "core/glossary/glossary.h"
#include "platform/qt/ansi_text.h"
#include "platform/window/qt/widget_window.h"
#include "windows/layouts/layouts.h"
#include "windows/layouts/panels.h"
#include "windows/glossary/qt/entry_preview_view.h"
#include "windows/program/window_services.h"
#include "windows/glossary/qt/include_editor_view.h"
#include "windows/glossary/qt/move_pairs_view.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QWheelEvent>

namespace qx {

namespace {

// Gap between the form's edge and its controls; controls within a column are spaced by a further
// literal 4.
constexpr int kMargin = 4;
constexpr int kLeftWidth = 124;
constexpr int kButtonHeight = 25;
constexpr int kEditHeight = 22;
constexpr int kActionButtonWidth = 75;
constexpr int kStatusHeight = 20;
// The height asked of Include_Table_Height is never below this; the panel itself is still capped
// by the room left in the column.
constexpr int kIncludePanelHeight = 85;
// $DAE2E6 as the form's colour value (blue, green, red).
const QColor kEditColour(0xE6, 0xE2, 0xDA);

// Set and cleared by QtViewerWindow; QPointer also clears it if the widget is deleted some other
// way.
QPointer<GlossaryViewerWidget>& viewer_widget()
{
    static QPointer<GlossaryViewerWidget> widget;
    return widget;
}

// Text areas and backgrounds both take the form's edit colour; auto fill makes the Window colour
// show on plain widgets such as the include frame.
void set_colour(QWidget* widget)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::Base, kEditColour);
    p.setColor(QPalette::Window, kEditColour);
    widget->setPalette(p);
    widget->setAutoFillBackground(true);
}

void help(int topic)
{
    // Help runs only when the program has installed a help handler; otherwise F1 and the Help
    // button do nothing.
    if (const auto& h = window_services().help_topic)
        h(topic);
}

// The list of files is the legend of the table's rows: each file in the colour of its entries, the file of the
// current entry as the current row is shown.
constexpr ColorRecord unselected(const ColorRecord& c) { return {c.background, c.text, c.background, c.text}; }
// unselected copies the normal pair into the highlight slots, so selecting a row in the include
// list does not change its look; only kIncludeCurrentFile uses the highlight colours.
constexpr ColorRecord kIncludeOwnFile = unselected(kViewerPlain);
constexpr ColorRecord kIncludeOtherFile = unselected(kViewerOtherFile);
constexpr ColorRecord kIncludeCurrentFile{kViewerPlain.highlight_background, kViewerPlain.highlight_text,
                                          kViewerPlain.highlight_background, kViewerPlain.highlight_text};

// Procedure for the handles registered below: it answers every message with 0 and does nothing
// else.
plat::LResult no_messages(plat::Hwnd, plat::MessageId, plat::WParam, plat::LParam) { return 0; }

// The status bar: five sunken panels of fixed widths; a click acts by where the mouse was pressed.
class StatusBarWidget : public QWidget {
public:
    // Fills the caller's array as it lays the labels out at their default widths; the labels
    // ignore the mouse, so presses land on the bar and the callback gets an x across the whole
    // bar.
    StatusBarWidget(QWidget* parent, std::array<QLabel*, 5>& panels, std::function<void(int x)> click)
        : QWidget(parent), click_(std::move(click))
    {
        int x = 0;
        for (size_t i = 0; i < panels.size(); ++i) {
            auto* label = new QLabel(this);
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            label->setGeometry(x, 0, kStatusPanelWidths[i], kStatusHeight);
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            label->setObjectName(QString("StatusPanel%1").arg(i));
            x += kStatusPanelWidths[i];
            panels[i] = label;
        }
        panels[4]->setMinimumWidth(kStatusPanelWidths[4]);
        panels_ = panels;
    }

    // The panels at the widths given (the last one to the right end, at least its own width), showing the texts
    // given; a path too long for the last panel loses its middle, so that its file name stays in view.
    void fit(int width, const std::array<int, 5>& widths, const std::array<plat::ScreenText, 5>& texts)
    {
        int x = 0;
        for (std::size_t i = 0; i < panels_.size(); ++i) {
            // Each panel but the last takes its given width; the last takes the rest, never less
            // than its default, e.g. a 600-pixel bar with 400 used gives it 200 when its default
            // is smaller.
            const int w = i + 1 < panels_.size() ? widths[i] : std::max(kStatusPanelWidths[i], width - x);
            panels_[i]->setGeometry(x, 0, w, kStatusHeight);
            QString text = plat::to_qstring(texts[i]);
            if (i + 1 == panels_.size())
                text = panels_[i]->fontMetrics().elidedText(text, Qt::ElideMiddle, w - kStatusTextRoom);
            panels_[i]->setText(text);
            x += w;
        }
    }

    // The width a panel needs to show `text` whole: at least its own.
    int needed(std::size_t panel, const plat::ScreenText& text) const
    {
        // Text width plus the frame room, never below the default; e.g. 30 pixels of text gives 42
        // unless the default is wider.
        return std::max(kStatusPanelWidths[panel],
                        panels_[panel]->fontMetrics().horizontalAdvance(plat::to_qstring(text)) + kStatusTextRoom);
    }

protected:
    // Only the press x is kept; release and double click both report it, so a drag counts for the
    // panel it started on.
    void mousePressEvent(QMouseEvent* event) override { press_x_ = event->position().toPoint().x(); }
    void mouseReleaseEvent(QMouseEvent*) override { click_(press_x_); }
    void mouseDoubleClickEvent(QMouseEvent*) override { click_(press_x_); }

private:
    static constexpr int kStatusTextRoom = 12;  // the sunken frame and a margin on each side
    std::array<QLabel*, 5> panels_{};
    std::function<void(int x)> click_;
    int press_x_ = -1;
};

// A zero hint id means no hint; TabFocus means a click on the button leaves the keyboard focus
// where it was.
QPushButton* make_button(QWidget* parent, const char* name, const char* caption, unsigned hint)
{
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(name);
    b->setFocusPolicy(Qt::TabFocus);
    if (hint)
        Set_Hint_From_Res(b, hint);
    return b;
}

}  // namespace

// The viewer table's pane: the panel's whole client area, in as many rows as fit.
TViewerGridOnPanel::TViewerGridOnPanel(viewerTableT& table) : table_(table)
{
    window_ = table.Panel();
    width_mode = 'P';
    width = 100;
    height_mode = 'P';
    height = 100;
    min_height = 100;
}

void TViewerGridOnPanel::Fit()
{
    // Nothing is fitted before the station has given the pane a panel.
    if (!panel_)
        return;
    const plat::Rect area = plat::client_rect(panel_);
    // The table sizes itself to the panel's client area in pixels; the rows that fit are worked
    // out by Set_Size.
    table_.Set_Size(area.width(), area.height());
    // Made while the form was still hidden, the table's panel is shown once it has its place.
    plat::show_window(window_, plat::SW_SHOWNA);
}

// The preview's pane: as high as the user left it, which the next viewer takes over.
TPreviewOnPanel::TPreviewOnPanel(plat::Hwnd preview)
{
    window_ = preview;
    width_mode = 'P';
    width = 100;
    height_mode = 'A';
    // The saved height, raised to the minimum when it was stored smaller or not stored.
    height = std::max(Read_Viewer_Preview_Height(), kViewerPreviewMinHeight);
    min_height = kViewerPreviewMinHeight;
}

void TPreviewOnPanel::Fit()
{
    if (!panel_)
        return;
    const plat::Rect area = plat::client_rect(panel_);
    // The preview window fills its panel from the top-left corner.
    plat::move_window(window_, {0, 0, area.width(), area.height()});
    plat::show_window(window_, plat::SW_SHOWNA);
}

// Saves the pane's current height for the next viewer to start with.
void TPreviewOnPanel::Size_Changed() { Write_Viewer_Preview_Height(height); }

namespace {

class QtViewerWindow : public ViewerWindow {
public:
    // The shared pointer is set here and cleared before the widget is deleted.
    QtViewerWindow() : widget_(new GlossaryViewerWidget) { viewer_widget() = widget_; }
    ~QtViewerWindow() override
    {
        viewer_widget() = nullptr;
        delete widget_;
    }
    TViewGlossaryForm& form() override { return widget_->form(); }
    void show() override
    {
        widget_->show();
        widget_->raise();
        widget_->activateWindow();
    }
    void bring_forward() override
    {
        // A minimized window is restored before show raises and activates it.
        if (widget_->isMinimized())
            widget_->showNormal();
        show();
    }
    void hide() override { widget_->hide(); }
    // Unlike show, this neither raises nor activates the window.
    void show_again() override { widget_->show(); }

private:
    GlossaryViewerWidget* widget_;
};

}  // namespace

GlossaryViewerWidget* Glossary_Viewer_Widget() { return viewer_widget(); }

GlossaryViewerWidget::GlossaryViewerWidget() : QWidget(nullptr, Qt::Window)
{
    setObjectName("TViewGlossaryForm");
    QFont bold("MS Sans Serif");
    bold.setBold(true);
    setFont(bold);
    // The top-level handle is the parent of the table owner, the include panel handle and the
    // station.
    handle_ = plat::register_widget(this, "TViewGlossaryForm", no_messages);
    // Undone by Restore_Hint_Pauses in the destructor.
    Set_Long_Hint_Pauses();

    // Left column.
    left_panel_ = new QWidget(this);
    make_button(left_panel_, "OpenButton", "&Open", 5100);
    make_button(left_panel_, "CloseButton", "&Close", 5101);
    make_button(left_panel_, "HelpButton", "&Help", 5102);
    make_button(left_panel_, "SearchButton", "&Search", 5103);
    history_button_ = new QToolButton(left_panel_);
    history_button_->setObjectName("SearchHistoryButton");
    history_button_->setArrowType(Qt::DownArrow);
    history_button_->setCheckable(true);
    history_button_->setFocusPolicy(Qt::NoFocus);
    Set_Hint_From_Res(history_button_, 5105);
    search_edit_ = new QLineEdit(left_panel_);
    search_edit_->setObjectName("SearchEdit");
    QFont arial("Arial");
    arial.setPixelSize(15);
    search_edit_->setFont(arial);
    set_colour(search_edit_);
    Set_Hint_From_Res(search_edit_, 5104);
    lower_left_ = new QWidget(this);
    make_button(lower_left_, "IncludeButton", "&Includes", 5106);
    include_panel_ = new QFrame(lower_left_);
    include_panel_->setObjectName("IncludePanel");
    set_colour(include_panel_);
    Set_Hint_From_Res(include_panel_, 5107);

    // The viewer panel: the table above the preview.
    viewer_panel_ = new QWidget(this);
    viewer_panel_->setObjectName("ViewerPanel");
    Set_Hint_From_Res(viewer_panel_, 5110);

    // Bottom row.
    make_button(this, "GroupButton", "&Group", 5108);
    group_edit_ = new QLineEdit(this);
    group_edit_->setObjectName("GroupEdit");
    // At most two characters, kept lower case by the textEdited handler below.
    group_edit_->setMaxLength(2);
    set_colour(group_edit_);
    Set_Hint_From_Res(group_edit_, 5109);
    make_button(this, "AddButton", "&Add", 5112);
    make_button(this, "DeleteButton", "&Delete", 5113);
    make_button(this, "EditButton", "&Edit", 5114);
    make_button(this, "MoveButton", "&Move", 5115);
    // Status clicks go to the form with the press x; the form tells the panels apart by
    // status_widths, which fit_status keeps current.
    status_bar_ = new StatusBarWidget(this, status_, [this](int x) {
        if (form_)
            form_->Status_Click(x);
    });
    Set_Hint_From_Res(status_bar_, 5111);

    // Placement, before the table is made so that it starts at its size.
    const int min_width = 2 * 4 + 5 * kActionButtonWidth + 60;
    // Four button rows, the search edit, two more button rows, the bottom row and the status bar
    // with the same margins and 60 spare: 8 + 100 + 22 + 50 + 25 + 20 + 60 = 285 pixels.
    const int min_height = 2 * 4 + 4 * kButtonHeight + kEditHeight + 2 * kButtonHeight + kButtonHeight +
                           kStatusHeight + 60;
    setMinimumSize(min_width, min_height);
    int x = 0, y = 0, w = 0, h = 0;
    Read_Viewer_Rect(min_width, min_height, kViewerDefaultWidth, kViewerDefaultHeight, x, y, w, h);
    setGeometry(x, y, w, h);

    // The viewer panel's handle: the form builds its table in it, and the preview handle is
    // registered under it.
    table_owner_ = plat::register_widget(viewer_panel_, "TPanel", no_messages, handle_);
    form_ = std::make_unique<TViewGlossaryForm>(table_owner_);
    // The form calls back on changes and on focus requests; a context menu opens only for a click
    // on a pair.
    form_->on_changed = [this] { sync(); };
    form_->on_focus = [this](ViewerFocus where) { apply_focus(where); };
    form_->table().OnContextMenuPair = [this](const pairT* pair) {
        if (pair)
            show_context_menu();
    };

    // A child of the viewer panel, so Create_Preview_Form makes it a plain widget rather than a
    // separate window.
    preview_ = Create_Preview_Form(viewer_panel_);
    const plat::Hwnd preview_window = plat::register_widget(preview_, "TPreviewForm", no_messages, table_owner_);
    // The form reaches the preview only through these functions, all of which do nothing once the
    // preview is gone.
    form_->preview.show_pair = [](const pairT& pair) { Preview_Show_Pair(pair); };
    form_->preview.clear = [] { Preview_Clear(); };
    form_->preview.search = [](const std::string& text, bool forward, bool whole, bool ignore_case) {
        return Preview_Search(text, forward, whole, ignore_case);
    };
    form_->preview.selection_start = [] { return Preview_Selection_Start(); };
    form_->preview.selection_length = [] { return Preview_Selection_Length(); };
    form_->preview.set_selection = [](int start, int length) { Preview_Set_Selection(start, length); };
    // The table above the preview, in a station whose bar the user drags.
    grid_pane_ = std::make_unique<TViewerGridOnPanel>(form_->table());
    preview_pane_ = std::make_unique<TPreviewOnPanel>(preview_window);
    // Pane slot 1 holds the grid and slot 2 the preview; the other three slots are empty.
    station_ = std::make_unique<TVerStationForm>(
        handle_, table_owner_, std::array<TWindowOnPanel*, 5>{grid_pane_.get(), preview_pane_.get(), nullptr, nullptr, nullptr});

    include_handle_ = plat::register_widget(include_panel_, "TPanel", no_messages, handle_);
    includes_ = Create_Include_Table(handle_, include_handle_);
    if (includes_) {
        // own colours the rows of the file itself, highlight the row of the current entry's file.
        includes_->own = kIncludeOwnFile;
        includes_->highlight = kIncludeCurrentFile;
        includes_->table.Set_Table_Colors(kIncludeOwnFile);  // the empty rows below the files
    }

    // The buttons.
    connect(button("OpenButton"), &QPushButton::clicked, this, [this] { form_->Open_File(); });
    // Close goes through closeEvent, which puts off the real teardown.
    connect(button("CloseButton"), &QPushButton::clicked, this, [this] { close(); });
    connect(button("HelpButton"), &QPushButton::clicked, this, [this] { help(form_->help_topic()); });
    connect(button("SearchButton"), &QPushButton::clicked, this, [this] { form_->Search(); });
    connect(history_button_, &QToolButton::clicked, this, [this] { show_history(); });
    connect(button("IncludeButton"), &QPushButton::clicked, this, [this] { form_->Includes(); });
    connect(button("GroupButton"), &QPushButton::clicked, this, [this] { form_->Group(); });
    connect(button("AddButton"), &QPushButton::clicked, this, [this] { form_->Add(); });
    connect(button("DeleteButton"), &QPushButton::clicked, this, [this] { form_->Delete(); });
    connect(button("EditButton"), &QPushButton::clicked, this, [this] { form_->Edit(); });
    connect(button("MoveButton"), &QPushButton::clicked, this, [this] { form_->Move(); });
    // Every change, typed or set by code, is copied to the form.
    connect(search_edit_, &QLineEdit::textChanged, this,
            [this](const QString& text) { form_->search_text = plat::from_qstring(text); });
    // textEdited fires only for user edits, so the setText below does not come back here; e.g.
    // typing "Ab" leaves "ab" in both edit and form.
    connect(group_edit_, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString lower = text.toLower();
        if (lower != text)
            group_edit_->setText(lower);
        form_->group_text = plat::from_qstring(lower);
    });
    // Shows the form's starting text; this fires textChanged, which writes the same text back.
    search_edit_->setText(plat::to_qstring(form_->search_text));

    // Panes are assigned before the first layout so place_controls sizes a station that already
    // shows them; sync then fills the caption, status and includes.
    show_panes();
    // One filter sees the whole application's events; eventFilter passes over those of other
    // windows.
    qApp->installEventFilter(this);
    place_controls();
    sync();
}

GlossaryViewerWidget::~GlossaryViewerWidget()
{
    qApp->removeEventFilter(this);
    // The table and the preview leave the station before it goes.
    form_.reset();
    includes_.reset();
    // The preview is deleted while its parent panel still exists; if the panel had gone first, the
    // QPointer would already be null and this does nothing.
    Free_Preview_Form();
    station_.reset();
    Restore_Hint_Pauses();
}

QPushButton* GlossaryViewerWidget::button(const char* name) const { return findChild<QPushButton*>(name); }

QWidget* GlossaryViewerWidget::table_widget() const
{
    // The table's Qt widget, found through its platform handle; null without a form.
    return form_ ? plat::widget_of(form_->table().Control().handle) : nullptr;
}

void GlossaryViewerWidget::sync()
{
    if (!form_)
        return;
    setWindowTitle(plat::title_to_qstring(form_->caption));
    fit_status();
    // The include list is rebuilt on every sync: cleared, recoloured, refilled and resized, then
    // the current file highlighted when the form names one.
    Include_Table_Clear(includes_.get());
    if (includes_) {
        // Without colours by file every file looks like the own one.
        includes_->own_row = form_->include_own;
        // e.g. include_own 0 makes row 0 the own row and gives other rows kIncludeOtherFile; -1
        // gives every row kIncludeOwnFile.
        includes_->normal = form_->include_own < 0 ? kIncludeOwnFile : kIncludeOtherFile;
    }
    Include_Table_Fill(includes_.get(), form_->include_paths);
    fit_includes();
    if (form_->include_highlight >= 0)
        Include_Table_Highlight(includes_.get(), form_->include_highlight);
    const QString text = plat::to_qstring(form_->search_text);
    // Set only when different, since setText fires textChanged and moves the cursor to the end.
    if (search_edit_->text() != text)
        search_edit_->setText(text);
    // The station is rearranged only when the preview's visibility has changed, and the include
    // panel refitted after.
    if (panes_with_preview_ != form_->preview_visible()) {
        show_panes();
        fit_includes();
    }
}

void GlossaryViewerWidget::apply_focus(ViewerFocus where)
{
    switch (where) {
    case ViewerFocus::table: focus_table(); break;
    case ViewerFocus::search_edit: search_edit_->setFocus(); break;
    case ViewerFocus::group_edit: group_edit_->setFocus(); break;
    }
}

void GlossaryViewerWidget::fit_status()
{
    if (!form_ || !status_bar_)
        return;
    // Each panel as wide as its text needs; the clicks are told apart by these widths.
    auto* bar = static_cast<StatusBarWidget*>(status_bar_);
    for (std::size_t i = 0; i < form_->status_widths.size(); ++i)
        form_->status_widths[i] = bar->needed(i, form_->status[i]);
    bar->fit(status_bar_->width(), form_->status_widths, form_->status);
}

void GlossaryViewerWidget::place_controls()
{
    const int w = width();
    const int h = height();
    // Top of the bottom button row: a button height and a margin above the status bar.
    const int bottom_row = h - kStatusHeight - kButtonHeight - kMargin;
    status_bar_->setGeometry(0, h - kStatusHeight, w, kStatusHeight);
    fit_status();

    // Four button rows with 4-pixel gaps and the search edit: 4 * 29 + 22 = 138 pixels.
    left_panel_->setGeometry(kMargin, kMargin, kLeftWidth, 4 * (kButtonHeight + 4) + kEditHeight);
    int y = 0;
    for (const char* name : {"OpenButton", "CloseButton", "HelpButton"}) {
        button(name)->setGeometry(0, y, kLeftWidth, kButtonHeight);
        y += kButtonHeight + 4;
    }
    // Leaves 22 pixels on the right for the 20-pixel history button and a 2-pixel gap.
    button("SearchButton")->setGeometry(0, y, kLeftWidth - 22, kButtonHeight);
    history_button_->setGeometry(kLeftWidth - 20, y, 20, kButtonHeight);
    y += kButtonHeight + 4;
    search_edit_->setGeometry(0, y, kLeftWidth, kEditHeight);

    // The lower column starts 8 pixels under the left panel and ends a margin above the bottom
    // row, its height never negative.
    const int lower_top = left_panel_->geometry().bottom() + 8;
    lower_left_->setGeometry(kMargin, lower_top, kLeftWidth, std::max(0, bottom_row - kMargin - lower_top));
    button("IncludeButton")->setGeometry(0, 0, kLeftWidth, kButtonHeight);

    const int panel_left = kMargin + kLeftWidth + kMargin;
    // The panel takes all the width right of the left column and reaches down to two margins above
    // the bottom row.
    viewer_panel_->setGeometry(panel_left, kMargin, std::max(0, w - panel_left - kMargin),
                               std::max(0, bottom_row - 2 * kMargin));
    // The test guards layouts that run before the station exists.
    if (station_)
        Place_Window_At(station_->window(), {0, 0, viewer_panel_->width(), viewer_panel_->height()});

    button("GroupButton")->setGeometry(kMargin, bottom_row, 60, kButtonHeight);
    group_edit_->setGeometry(kMargin + 64, bottom_row + 1, 40, kEditHeight);
    // Add, Delete, Edit and Move stand around the middle of the table.
    const int centre = viewer_panel_->x() + viewer_panel_->width() / 2;
    const int step = kActionButtonWidth + 2;
    int left = centre - 2 * step;
    for (const char* name : {"AddButton", "DeleteButton", "EditButton", "MoveButton"}) {
        button(name)->setGeometry(left, bottom_row, kActionButtonWidth, kButtonHeight);
        left += step;
    }
    fit_includes();
}

void GlossaryViewerWidget::show_panes()
{
    panes_with_preview_ = form_->preview_visible();
    // Slot 1, the table, always shows; slot 2, the preview, is assigned only when the form wants
    // it, 0 leaving it out.
    station_->AssignPanes(1, panes_with_preview_ ? 2 : 0, 0);
    station_->ShowPanes();
    // Sized again because the pane change alters the station's split.
    Place_Window_At(station_->window(), {0, 0, viewer_panel_->width(), viewer_panel_->height()});
}

void GlossaryViewerWidget::fit_includes()
{
    if (!includes_)
        return;
    const int margin = form_ && form_->preview_visible() ? 0 : 0;
    // Room under the Includes button and its 4-pixel gap.
    const int wanted = lower_left_->height() - kButtonHeight - 4 - margin;
    const int height = Include_Table_Height(includes_.get(), std::max(wanted, kIncludePanelHeight));
    // As tall as the table asks, capped by the room but not below 20; e.g. room 200 and table 150
    // gives 150, room 10 gives at most 20.
    include_panel_->setGeometry(0, kButtonHeight + 4, kLeftWidth, std::min(height, std::max(wanted, 20)));
    // The table then takes the height the panel actually got.
    Include_Table_Resize(includes_.get(), include_panel_->height());
}

void GlossaryViewerWidget::showEvent(QShowEvent*)
{
    // The preview's height as it came out on the screen is the one the next viewer starts with.
    if (panes_with_preview_)
        preview_pane_->Size_Changed();
}

void GlossaryViewerWidget::resizeEvent(QResizeEvent*)
{
    place_controls();
    write_rect();
}

void GlossaryViewerWidget::moveEvent(QMoveEvent*) { write_rect(); }

void GlossaryViewerWidget::write_rect()
{
    // Placements made while the window is hidden, as during construction, are not saved.
    if (!isVisible())
        return;
    const QRect r = geometry();
    Write_Viewer_Rect(r.x(), r.y(), r.width(), r.height());
}

void GlossaryViewerWidget::closeEvent(QCloseEvent* event)
{
    // The close is refused; Close_View_Glossary_Form runs from the event loop after this handler
    // returns, so the widget is not deleted inside its own event.
    event->ignore();
    // The window goes with the viewer: freed once this event is over.
    QMetaObject::invokeMethod(qApp, [] { Close_View_Glossary_Form(); }, Qt::QueuedConnection);
}

void GlossaryViewerWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && form_) {
        // While one of the program's dialogs is up it stays in front; otherwise the table takes the keys.
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != this)
            modal->raise();
        else
            focus_table();
    }
    // The base handler runs in every case, after the focus handling.
    QWidget::changeEvent(event);
}

std::unique_ptr<QMenu> GlossaryViewerWidget::make_history_menu()
{
    auto menu = std::make_unique<QMenu>();
    for (const std::string& item : Read_Search_History()) {
        // Each item puts its text in the search edit and the form; it does not start a search.
        QAction* action = menu->addAction(plat::menu_item_text(plat::to_qstring(item)));
        connect(action, &QAction::triggered, this, [this, item] {
            search_edit_->setText(plat::to_qstring(item));
            form_->search_text = item;
        });
    }
    return menu;
}

void GlossaryViewerWidget::show_history()
{
    // The arrow stays pressed while exec blocks on the open menu, then is released; the menu is
    // freed on return.
    history_button_->setChecked(true);
    std::unique_ptr<QMenu> menu = make_history_menu();
    menu->exec(search_edit_->mapToGlobal(QPoint(0, search_edit_->height())));
    history_button_->setChecked(false);
}

std::unique_ptr<QMenu> GlossaryViewerWidget::make_context_menu()
{
    auto menu = std::make_unique<QMenu>();
    menu->setObjectName("ViewerGridPopupMenu");
    connect(menu->addAction("Cu&t"), &QAction::triggered, this, [this] { form_->Cut_Pair(); });
    connect(menu->addAction("&Copy"), &QAction::triggered, this, [this] { form_->Copy_Pair(); });
    QAction* paste = menu->addAction("&Paste");
    // Paste and Transfer are enabled as the form reports at the moment the menu is built.
    paste->setEnabled(form_->Paste_Enabled());
    connect(paste, &QAction::triggered, this, [this] { form_->Paste_Pair(); });
    menu->addSeparator();
    QMenu* transfer = menu->addMenu("T&ransfer");
    transfer->setObjectName("TransferMenuItem");
    transfer->menuAction()->setEnabled(form_->Transfer_Enabled());
    const std::vector<TransferItem> items = form_->Transfer_Items();
    for (const TransferItem& item : items) {
        QAction* action = transfer->addAction(plat::menu_item_text(plat::to_qstring(item.caption)));
        action->setData(plat::path_to_qstring(item.path));
        connect(action, &QAction::triggered, this, [this, path = item.path] { form_->Transfer(path); });
    }
    // The separator appears only when file items stand above the fixed entry.
    if (!items.empty())
        transfer->addSeparator();
    connect(transfer->addAction("&To glossary..."), &QAction::triggered, this,
            [this] { form_->Transfer_To_Glossary(); });
    return menu;
}

void GlossaryViewerWidget::show_context_menu()
{
    std::unique_ptr<QMenu> menu = make_context_menu();
    // Opens at the mouse pointer and blocks until closed; the menu is freed on return.
    menu->exec(QCursor::pos());
}

void GlossaryViewerWidget::focus_table()
{
    form_->table().Focus();
    // The layer's focus is not the widgets': the table's widget takes the keyboard too.
    if (QWidget* table = plat::widget_of(form_->table().Control().handle))
        table->setFocus();
}

bool GlossaryViewerWidget::route_key(QWidget* target, QKeyEvent* key)
{
    // Only Shift, Control and Alt count; other modifier flags are masked off.
    const Qt::KeyboardModifiers mods = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool ctrl = mods & Qt::ControlModifier;
    const bool shift = mods & Qt::ShiftModifier;
    const bool alt = mods & Qt::AltModifier;
    const bool in_search = target == search_edit_;
    const bool in_group = target == group_edit_;
    // The table is the target when the focused widget is its widget or lies inside it.
    const bool in_table = target && table_widget() && (target == table_widget() || table_widget()->isAncestorOf(target));
    TViewGlossaryForm& f = *form_;
    switch (key->key()) {
    case Qt::Key_F1: help(f.help_topic()); return true;
    case Qt::Key_F3:
    case Qt::Key_F4: {
        // Alt with F3 or F4 is not routed.
        if (alt)
            return false;
        // F4 passes false as the last argument and F3 true; Shift clears the first and Control
        // sets the second, e.g. Shift+F4 gives Search_With(false, false, false).
        const bool with_case = key->key() == Qt::Key_F4;
        f.Search_With(!shift, ctrl, !with_case);
        return true;
    }
    case Qt::Key_F5: show_history(); return true;
    case Qt::Key_F6: f.Toggle_Preview(); return true;
    case Qt::Key_F7: f.Open_An_Include(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter runs the search or the group from their own edits; elsewhere it stays with the
        // focused widget.
        if (in_search) {
            f.Search();
            return true;
        }
        if (in_group) {
            f.Group();
            return true;
        }
        return false;
    case Qt::Key_Home:
    case Qt::Key_End:
        // In the edits Home and End move the text cursor; elsewhere they focus the table, and with
        // Control also jump to its first or last row.
        if (in_search || in_group)
            return false;
        focus_table();
        if (ctrl)
            key->key() == Qt::Key_Home ? f.table().Go_First() : f.table().Go_Last();
        return true;
    // Paging and row keys always move the table, even from the edits, focusing it first.
    case Qt::Key_PageUp: focus_table(); f.table().Page_Up(); return true;
    case Qt::Key_PageDown: focus_table(); f.table().Page_Down(); return true;
    case Qt::Key_Up: focus_table(); f.table().Row_Up(); return true;
    case Qt::Key_Down: focus_table(); f.table().Row_Down(); return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // Alt+Left and Alt+Right step back and forward; other arrow keys stay with the focused
        // widget.
        if (alt && !ctrl) {
            key->key() == Qt::Key_Left ? f.Browse_Back() : f.Browse_Forward();
            return true;
        }
        return false;
    default: break;
    }
    // Alt+V here is Search_Previous, while Ctrl+V below pastes a pair.
    if (alt && !ctrl) {
        switch (key->key()) {
        case Qt::Key_N: f.Search_Next(); return true;
        case Qt::Key_V: f.Search_Previous(); return true;
        case Qt::Key_T: focus_table(); return true;
        case Qt::Key_1: search_edit_->setFocus(); return true;
        case Qt::Key_2: group_edit_->setFocus(); return true;
        case Qt::Key_W: f.Show_Words(); return true;
        case Qt::Key_P: f.Show_Phrases(); return true;
        default: return false;
        }
    }
    if (ctrl && !alt && !shift) {
        switch (key->key()) {
        case Qt::Key_S: search_edit_->setFocus(); return true;
        case Qt::Key_G: group_edit_->setFocus(); return true;
        case Qt::Key_A:
            if (in_search || in_group) {
                // The cast holds because target is then one of the two line edits.
                static_cast<QLineEdit*>(target)->selectAll();
                return true;
            }
            return false;
        // The pair actions belong to the table; elsewhere these stay the edits' own keys.
        case Qt::Key_X:
            if (!in_table)
                return false;
            f.Cut_Pair();
            return true;
        case Qt::Key_C:
            if (!in_table)
                return false;
            f.Copy_Pair();
            return true;
        case Qt::Key_V:
            if (!in_table)
                return false;
            f.Paste_Pair();
            return true;
        default: return false;
        }
    }
    // Unrouted keys return false so the focused widget handles them.
    return false;
}

bool GlossaryViewerWidget::eventFilter(QObject* watched, QEvent* event)
{
    auto* target = qobject_cast<QWidget*>(watched);
    // Only widgets of this window are handled, and only while the form exists.
    if (!target || !form_ || target->window() != this)
        return false;
    if (event->type() == QEvent::Resize && watched == viewer_panel_ && station_) {
        // The station follows the viewer panel's size; the event still goes on to the panel.
        Place_Window_At(station_->window(), {0, 0, viewer_panel_->width(), viewer_panel_->height()});
        return false;
    }
    if (event->type() == QEvent::ShortcutOverride) {
        // Keys this window routes itself must not be taken by the edits' own shortcuts first.
        auto* key = static_cast<QKeyEvent*>(event);
        const bool ctrl = key->modifiers() & Qt::ControlModifier;
        // Accepting the override delivers Control+S, Control+G and F1 to F7 as KeyPress, where
        // route_key acts on them; the event itself is not consumed.
        if ((ctrl && (key->key() == Qt::Key_S || key->key() == Qt::Key_G)) ||
            (key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F7)) {
            event->accept();
            return false;
        }
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        // A key reaches the focused control first and, when unused, each parent in turn: it is routed once.
        if (watched != QApplication::focusWidget() && watched != this)
            return false;
        return route_key(target, static_cast<QKeyEvent*>(event));
    }
    if (event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const int delta = wheel->angleDelta().y();
        // Wheel events with no vertical delta are consumed without scrolling.
        if (delta == 0)
            return true;
        // Falls back to 3 lines when the system setting is 0 or less.
        const int lines = QApplication::wheelScrollLines() > 0 ? QApplication::wheelScrollLines() : 3;
        viewerTableT& table = form_->table();
        const bool toward_user = delta < 0;
        // A wheel over any widget of this window, the preview included, scrolls the table and is
        // consumed; Shift, or fewer visible rows than the step, pages, otherwise e.g. 3 lines
        // gives three Scroll_Down calls per notch toward the user.
        if ((wheel->modifiers() & Qt::ShiftModifier) || table.Visible_Rows() < lines) {
            toward_user ? table.Page_Down() : table.Page_Up();
        }
        else {
            for (int i = 0; i < lines; ++i)
                toward_user ? table.Scroll_Down() : table.Scroll_Up();
        }
        return true;
    }
    return false;
}

void Install_Qt_Glossary_Viewer()
{
    // The other Qt parts are installed first; the maker then loads the table library before
    // building each viewer window.
    Install_Qt_Viewer_Panels();
    Install_Qt_Include_Editor();
    Install_Qt_Move_Pairs();
    Set_Viewer_Window_Maker([](plat::Hwnd) -> std::unique_ptr<ViewerWindow> {
        load_table_library(0);
        return std::make_unique<QtViewerWindow>();
    });
    Fill_Viewer_Services();
}

}  // namespace qx
