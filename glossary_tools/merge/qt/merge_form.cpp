/*
 * Builds the merge dialog's widgets and connects them to the controller. ListWidgetMergeList
 * presents a QListWidget as a MergeListModel, keeping each row's path in the item's Qt::UserRole
 * data beside the caption it shows. TMergeForm creates the controls, making the optional ones only
 * when the look asks for them, and routes every button to a controller action through `call`. It
 * leaves the placing of controls to the controller, which it asks to lay out on show and on each
 * resize. Geometry and Apply_Geometry move boxes between the controls and a MergeGeometry by
 * stepping through the MergeControl values from 0 to kMergeControlCount.
 */
#include "glossary_tools/merge/qt/merge_form.h"

#include "core/hints/qt/hint_from_res.h"
#include "core/hints/qt/note_panel.h"
#include "platform/qt/ansi_text.h"
#include "platform/window/gdi.h"
#include "platform/window/qt/widget_window.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

namespace qx {

namespace {

QListWidget* make_list(QWidget* parent, bool bold)
{
    auto* list = new QListWidget(parent);
    // ExtendedSelection lets Shift and Ctrl select several rows, so Add, Back, Up and Down can act
    // on many rows at once.
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSortingEnabled(false);  // the model places its rows itself
    QFont font(QStringLiteral("Arial Narrow"));
    font.setPixelSize(12);
    // The merge list is made with a bold font and the input list with a regular one.
    font.setBold(bold);
    list->setFont(font);
    return list;
}

QToolButton* make_speed_button(QWidget* parent, const QString& text, QStyle::StandardPixmap glyph)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setIcon(parent->style()->standardIcon(glyph));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setFocusPolicy(Qt::NoFocus);  // speed buttons never take the focus from the lists
    return button;
}

// A status panel naming a folder or a file: a path longer than the panel loses its middle, so that its start and
// its file name stay in view, and the whole path shows as the panel's hint; it is fitted again at every width.
class PathPanel : public QLabel {
public:
    explicit PathPanel(QWidget* parent) : QLabel(parent)
    {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // The path is shown as plain text, so characters in a file name are never read as markup.
        setTextFormat(Qt::PlainText);
    }

    const QString& whole() const { return whole_; }

    void set_path_text(const QString& text)
    {
        whole_ = text;
        fit();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        fit();
    }

private:
    void fit()
    {
        // The room left for text is the content width less the margins on both sides and 4 more
        // pixels, clamped at 0 for a very narrow panel. For example, a content width of 200 with
        // no margin leaves 196 pixels.
        const int room = contentsRect().width() - 2 * margin() - 4;
        const QString shown = fontMetrics().elidedText(whole_, Qt::ElideMiddle, std::max(room, 0));
        setText(shown);
        // The hint carries the whole path only when the shown text was shortened; otherwise the
        // hint is cleared.
        setToolTip(shown == whole_ ? QString() : whole_);
    }

    QString whole_;
};

// The panel is returned as a QLabel. Set_Status and status_text cast the status panels back to
// PathPanel, which holds because both are made here.
QLabel* make_status_panel(QWidget* parent) { return new PathPanel(parent); }

}  // namespace

// ---- the list adapter ----

int ListWidgetMergeList::count() const { return list_->count(); }

// A caption is a file's name (or its whole path), so the system's text like the path beside it.
std::string ListWidgetMergeList::caption(int row) const { return plat::path_from_qstring(list_->item(row)->text()); }

std::string ListWidgetMergeList::path(int row) const
{
    return plat::path_from_qstring(list_->item(row)->data(Qt::UserRole).toString());
}

bool ListWidgetMergeList::selected(int row) const { return list_->item(row)->isSelected(); }

void ListWidgetMergeList::set_selected(int row, bool selected) { list_->item(row)->setSelected(selected); }

int ListWidgetMergeList::current() const { return list_->currentRow(); }

void ListWidgetMergeList::set_current(int row)
{
    // NoUpdate moves the focus without changing the selection, so select_only's single selected
    // row stands. Scrolling happens only for a real row, because -1 has no item.
    list_->setCurrentRow(row, QItemSelectionModel::NoUpdate);
    if (row >= 0)
        list_->scrollToItem(list_->item(row));
}

// takeItem detaches the item and hands it to the caller, so it is deleted here.
void ListWidgetMergeList::remove(int row) { delete list_->takeItem(row); }

void ListWidgetMergeList::clear() { list_->clear(); }

void ListWidgetMergeList::insert(int row, const std::string& caption, const std::string& path)
{
    auto* item = new QListWidgetItem(list_->style()->standardIcon(QStyle::SP_FileIcon), plat::path_to_qstring(caption));
    item->setData(Qt::UserRole, plat::path_to_qstring(path));
    // Each row gets the style's file icon, its caption as text and its path as UserRole data.
    list_->insertItem(row, item);
}

void ListWidgetMergeList::set_row(int row, const std::string& caption, const std::string& path)
{
    // The existing item is rewritten in place, so its selection and focus stay at that row, as
    // exchange requires.
    QListWidgetItem* item = list_->item(row);
    item->setText(plat::path_to_qstring(caption));
    item->setData(Qt::UserRole, plat::path_to_qstring(path));
}

// ---- the window ----

TMergeForm::TMergeForm(QWidget* owner, MergeLook look, HelpCallback help)
    : QDialog(owner), look_(std::move(look)), help_callback_(std::move(help))
{
    setWindowTitle(plat::to_qstring(look_.caption));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    QFont bold = font();
    bold.setBold(true);
    // The window font is bold. The note label and the status bar set bold off again on their own
    // fonts below.
    setFont(bold);

    // Optional controls that the look leaves out stay null; control() then returns null for them,
    // and the hint and geometry loops skip them.
    if (look_.folder_button)
        folder_button_ = new QPushButton(QStringLiteral("Change &Folder"), this);
    if (look_.hints_label)
        hints_label_ = new QLabel(QStringLiteral("Hints:"), this);
    if (!look_.input_label.empty()) {
        input_label_ = new QLabel(plat::to_qstring(look_.input_label), this);
        input_label_->setAlignment(Qt::AlignCenter);
        Paint_Note_Colour(input_label_);
    }
    if (!look_.merge_label.empty()) {
        merge_label_ = new QLabel(plat::to_qstring(look_.merge_label), this);
        merge_label_->setAlignment(Qt::AlignCenter);
        Paint_Note_Colour(merge_label_);
    }
    note_panel_ = new QFrame(this);
    note_panel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Paint_Note_Colour(note_panel_);
    // The note label is a child of the sunken panel and is inset within it by Apply_Geometry.
    note_ = new QLabel(note_panel_);
    note_->setWordWrap(true);
    note_->setTextFormat(Qt::PlainText);
    QFont note_font = note_->font();
    note_font.setBold(false);
    note_font.setPixelSize(12);
    note_->setFont(note_font);

    input_ = make_list(this, false);
    merge_ = make_list(this, true);
    // Only the input list's model sorts; the merge list keeps the order the controller gives it.
    input_model_ = std::make_unique<ListWidgetMergeList>(input_, true);
    merge_model_ = std::make_unique<ListWidgetMergeList>(merge_, false);

    add_ = make_speed_button(this, QStringLiteral("&Add"), QStyle::SP_ArrowRight);
    back_ = make_speed_button(this, QStringLiteral("&Back"), QStyle::SP_ArrowLeft);
    up_ = make_speed_button(this, QStringLiteral("&Up"), QStyle::SP_ArrowUp);
    down_ = make_speed_button(this, QStringLiteral("&Down"), QStyle::SP_ArrowDown);
    save_ = new QPushButton(plat::to_qstring(look_.save_caption), this);
    close_ = new QPushButton(QStringLiteral("&Close"), this);
    help_ = new QPushButton(QStringLiteral("&Help"), this);
    // With auto-default off, none of these buttons becomes the default that Enter presses while a
    // list has focus.
    for (QPushButton* b : {save_, close_, help_})
        b->setAutoDefault(false);

    status_bar_ = new QFrame(this);
    status_left_ = make_status_panel(status_bar_);
    status_right_ = make_status_panel(status_bar_);
    QFont status_font = status_bar_->font();
    status_font.setBold(false);
    status_bar_->setFont(status_font);

    // The hints of the controls, from the string table.
    for (int c = 0; c < kMergeControlCount; ++c)
        if (QWidget* w = control(static_cast<MergeControl>(c)); w && look_.hints[static_cast<size_t>(c)] != 0)
            Set_Hint_From_Res(w, look_.hints[static_cast<size_t>(c)]);

    if (folder_button_)
        connect(folder_button_, &QPushButton::clicked, this, [this] { call(&Base_Merge_dialog::Change_Folder); });
    connect(add_, &QToolButton::clicked, this, [this] { call(&Base_Merge_dialog::Add_Selected); });
    connect(back_, &QToolButton::clicked, this, [this] { call(&Base_Merge_dialog::Remove_Selected); });
    connect(up_, &QToolButton::clicked, this, [this] { call(&Base_Merge_dialog::Move_Up); });
    connect(down_, &QToolButton::clicked, this, [this] { call(&Base_Merge_dialog::Move_Down); });
    connect(save_, &QPushButton::clicked, this, [this] { call(&Base_Merge_dialog::Save); });
    // Only Close accepts the dialog; the close box and Esc go through QDialog's reject.
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
    // A single help action serves both the Help button and F1, and does nothing without a help
    // callback.
    const auto ask_help = [this] {
        if (help_callback_)
            help_callback_(look_.help_topic);
    };
    connect(help_, &QPushButton::clicked, this, ask_help);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, ask_help);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_I), this), &QShortcut::activated, this,
            [this] { input_->setFocus(Qt::ShortcutFocusReason); });
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_M), this), &QShortcut::activated, this,
            [this] { merge_->setFocus(Qt::ShortcutFocusReason); });

    // The window takes its designed client size and control boxes first, then is centred on the
    // primary screen's available area.
    resize(look_.design.client_width, look_.design.client_height);
    Apply_Geometry(look_.design);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // The form is registered as a platform window of class "TMergeForm" with a handler that
    // answers 0 to every message.
    handle_ = plat::register_widget(this, "TMergeForm", [](plat::Hwnd, plat::MessageId, plat::WParam,
                                                           plat::LParam) -> plat::LResult { return 0; });
}

TMergeForm::~TMergeForm() = default;

void TMergeForm::Link(Base_Merge_dialog* controller)
{
    controller_ = controller;
    if (!controller_)
        return;
    // A null controller unlinks and leaves the minimum size as it was. Otherwise the controller
    // sets the minimum from the current caption height.
    const Box minimum = controller_->Minimum_Client_Size(plat::caption_height());
    setMinimumSize(minimum.width, minimum.height);
}

void TMergeForm::call(void (Base_Merge_dialog::*action)())
{
    if (controller_)
        (controller_->*action)();
}

// Maps each MergeControl to its widget, or to null for an absent optional control or a value
// outside the enum.
QWidget* TMergeForm::control(MergeControl c) const
{
    switch (c) {
    case MergeControl::folder_button: return folder_button_;
    case MergeControl::hints_label: return hints_label_;
    case MergeControl::note_panel: return note_panel_;
    case MergeControl::input_label: return input_label_;
    case MergeControl::merge_label: return merge_label_;
    case MergeControl::input_list: return input_;
    case MergeControl::merge_list: return merge_;
    case MergeControl::add_button: return add_;
    case MergeControl::back_button: return back_;
    case MergeControl::up_button: return up_;
    case MergeControl::down_button: return down_;
    case MergeControl::save_button: return save_;
    case MergeControl::close_button: return close_;
    case MergeControl::help_button: return help_;
    case MergeControl::status_bar: return status_bar_;
    }
    return nullptr;
}

void TMergeForm::Set_Status(int panel, const plat::ScreenText& text)
{
    // A panel index of 0 means the left panel and any other value the right one, so a status is
    // always shown.
    if (auto* label = static_cast<PathPanel*>(status_panel(panel)))
        label->set_path_text(plat::to_qstring(text));
}

QString TMergeForm::status_text(int panel) const
{
    const auto* label = static_cast<const PathPanel*>(status_panel(panel));
    return label ? label->whole() : QString();
}

void TMergeForm::Set_Note(const std::string& text) { note_->setText(plat::to_qstring(text)); }

MergeGeometry TMergeForm::Geometry() const
{
    MergeGeometry g;
    g.client_width = width();
    g.client_height = height();
    // A box for an absent control keeps its default value in the returned geometry.
    for (int c = 0; c < kMergeControlCount; ++c)
        if (const QWidget* w = control(static_cast<MergeControl>(c))) {
            const QRect r = w->geometry();
            g.boxes[static_cast<size_t>(c)] = Box{r.x(), r.y(), r.width(), r.height()};
        }
    // The status split is stored as the left panel's width.
    g.status_split = status_left_->width();
    return g;
}

void TMergeForm::Apply_Geometry(const MergeGeometry& g)
{
    for (int c = 0; c < kMergeControlCount; ++c)
        if (QWidget* w = control(static_cast<MergeControl>(c))) {
            const Box& b = g.boxes[static_cast<size_t>(c)];
            w->setGeometry(b.left, b.top, b.width, b.height);
        }
    // The note label is placed after the panel has its box, inset 8 pixels at the sides and 4 at
    // the top and bottom.
    const QRect panel = note_panel_->rect();
    note_->setGeometry(panel.adjusted(8, 4, -8, -4));
    // The split is clamped to the bar's width. With a bar 300 wide and a split of 400, the left
    // panel gets 300 and the right panel 0.
    const int split = std::clamp(g.status_split, 0, status_bar_->width());
    status_left_->setGeometry(0, 0, split, status_bar_->height());
    status_right_->setGeometry(split, 0, status_bar_->width() - split, status_bar_->height());
    update();
}

void TMergeForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The controller recomputes and applies the layout for the new size.
    if (controller_)
        controller_->Layout();
}

void TMergeForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (controller_)
        controller_->Layout();
}

}  // namespace qx
