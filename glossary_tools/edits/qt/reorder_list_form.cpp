/*
 * Shows a modal dialog for reordering the active glossary list. The constructor lays out a note
 * panel, a list of paths, Up and Down buttons and OK, Cancel and Help, and fills one list item per
 * path from `rows_`. Each button or selection change goes to `rows_`, and `show_rows` then
 * rewrites the item texts and the selection from it. `Show_Reorder_List` allows one dialog at a
 * time and publishes it through a static pointer while it runs.
 */
#include "glossary_tools/edits/qt/reorder_list_form.h"

#include "core/hints/hint_pauses.h"
#include "core/hints/note_label.h"
#include "core/program_services.h"
#include "core/hints/qt/hint_from_res.h"
#include "core/hints/qt/note_panel.h"
#include "platform/qt/ansi_text.h"
#include "platform/window/gdi.h"
#include "platform/window/qt/widget_window.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace qx {

namespace {

constexpr int kClientWidth = 454;
constexpr int kClientHeight = 407;
constexpr int kMinimumWidth = 425;
constexpr int kMinimumHeight = 300;

// Returns a reference to the static pointer, so `Show_Reorder_List` can set it and clear it.
TReorderListForm*& open_form()
{
    static TReorderListForm* form = nullptr;
    return form;
}

// The button's text sits under its icon at a fixed 48 by 57 size.
QToolButton* make_speed_button(QWidget* parent, const QString& text, QStyle::StandardPixmap glyph)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setIcon(parent->style()->standardIcon(glyph));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setFocusPolicy(Qt::NoFocus);  // the highlight stays in the list
    button->setFixedSize(48, 57);
    return button;
}

}  // namespace

TReorderListForm::TReorderListForm(QWidget* owner, HelpCallback help)
    : QDialog(owner), help_callback_(std::move(help))
{
    setWindowTitle(QStringLiteral("Reorder Active Glossary List"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);

    note_ = new QLabel(plat::to_qstring(Note_Text(kStrReorderNote)));
    note_->setWordWrap(true);
    QFont note_font = note_->font();
    note_font.setBold(false);
    note_font.setPixelSize(12);
    note_->setFont(note_font);
    QFrame* note_panel = Make_Note_Panel(note_, QMargins(10, 4, 10, 4));

    list_ = new QListWidget;
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QFont list_font(QStringLiteral("Arial"));
    list_font.setPixelSize(13);
    list_font.setBold(true);
    list_->setFont(list_font);

    up_ = make_speed_button(this, QStringLiteral("&Up"), QStyle::SP_ArrowUp);
    down_ = make_speed_button(this, QStringLiteral("&Down"), QStyle::SP_ArrowDown);
    ok_ = new QPushButton(QStringLiteral("OK"));
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("Cancel"));
    help_ = new QPushButton(QStringLiteral("&Help"));
    // With auto-default turned off, pressing Enter only triggers the button that is set as
    // default.
    for (QPushButton* b : {ok_, cancel_, help_})
        b->setAutoDefault(false);
    ok_->setDefault(true);

    auto* left = new QVBoxLayout;
    left->setContentsMargins(15, 15, 0, 0);
    // The note panel is 72 - 2 * 15 = 42 high, so the list starts at 15 + 42 + 15 = 72 from the
    // top; the arrow buttons start 15 lower, at 87.
    note_panel->setFixedHeight(72 - 2 * 15);
    left->addWidget(note_panel);
    left->addSpacing(15);
    left->addWidget(list_, 1);
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 12, 0, 12);
    bottom->addWidget(ok_);
    bottom->addWidget(cancel_);
    bottom->addStretch();
    bottom->addWidget(help_);
    left->addLayout(bottom);
    auto* right = new QVBoxLayout;
    right->setContentsMargins(6, 72 + 15, 6, 57);
    right->addWidget(up_);
    right->addWidget(down_);
    right->addStretch();
    auto* whole = new QHBoxLayout(this);
    whole->setContentsMargins(0, 0, 0, 0);
    whole->addLayout(left, 1);
    whole->addLayout(right);

    Set_Hint_From_Res(up_, 2551);
    Set_Hint_From_Res(down_, 2552);
    Set_Hint_From_Res(ok_, 2553);
    Set_Hint_From_Res(list_, 2554);

    // Both moves change the order in `rows_` first, so `show_rows` can then copy the texts and the
    // selection back to the widget.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) { rows_.Select(row); });
    connect(up_, &QToolButton::clicked, this, [this] {
        rows_.Up();
        show_rows();
    });
    connect(down_, &QToolButton::clicked, this, [this] {
        rows_.Down();
        show_rows();
    });
    // `rows_.Ok()` is called before `accept`, so the new order is passed on before the dialog
    // closes as accepted.
    connect(ok_, &QPushButton::clicked, this, [this] {
        rows_.Ok();
        accept();
    });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    const auto ask_help = [this] {
        if (help_callback_)
            help_callback_(kHelpReorderList);
    };
    connect(help_, &QPushButton::clicked, this, ask_help);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, ask_help);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_M), this), &QShortcut::activated, this,
            [this] { list_->setFocus(Qt::ShortcutFocusReason); });

    const QIcon glyph = style()->standardIcon(QStyle::SP_FileIcon);
    // The items are created only here, one per path; afterwards `show_rows` rewrites their texts
    // in place and expects `rows_` to hold at least as many paths as the list has items.
    for (const std::string& path : rows_.rows())
        list_->addItem(new QListWidgetItem(glyph, plat::path_to_qstring(path)));
    show_rows();

    // The minimum height is `kMinimumHeight` less the caption's height, while the starting size
    // uses the client constants; the dialog is then centred on the primary screen when there is
    // one.
    setMinimumSize(kMinimumWidth, kMinimumHeight - plat::caption_height());
    resize(kClientWidth, kClientHeight);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Items are matched to paths by index, so a move only changes the two texts involved.
void TReorderListForm::show_rows()
{
    const std::vector<std::string>& rows = rows_.rows();
    for (int row = 0; row < list_->count(); ++row)
        list_->item(row)->setText(plat::path_to_qstring(rows[static_cast<size_t>(row)]));
    const int selected = rows_.selected();
    // Setting the row tells the model again; it is the row it holds already.
    list_->setCurrentRow(selected);
    if (selected >= 0)
        list_->item(selected)->setSelected(true);
}

TReorderListForm* Reorder_List_Form() { return open_form(); }

// A call made while a dialog is open returns at once. The form lives on the stack for the length
// of `exec`, and the pointer is cleared before the hint pauses are restored.
void Show_Reorder_List(const std::function<void(int topic)>& help)
{
    if (open_form())
        return;
    Set_Long_Hint_Pauses();
    TReorderListForm form(plat::widget_of(program_services().main_window), help);
    open_form() = &form;
    form.exec();
    open_form() = nullptr;
    Restore_Hint_Pauses();
}

}  // namespace qx
