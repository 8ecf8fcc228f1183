/*
 * Shows an `EnrichList` in a move table with six buttons below it, and refills the table from
 * `list_.rows()` through `fill()` after every button changes the list. `Show_Enrich_Form` is the
 * entry point: it refuses while `open_form()` holds a form, builds the form on its own stack,
 * reads and writes the geometry through the placement callbacks, and clears `open_form()` once
 * `exec` returns. The table reports clicks and keys through `on_notify` to `table_notified`, while
 * `keyPressEvent` sends the moving keys to the table. `lay_out` runs from the constructor and from
 * every resize.
 */
#include "glossary_tools/wizard/qt/enrich_form.h"

#include "core/program_services.h"
#include "core/tables/qt/panel_widget.h"
#include "platform/input/vk.h"
#include "platform/libs/dtbl32/dtbl32.h"
#include "platform/qt/ansi_text.h"
#include "platform/window/message_queue.h"
#include "platform/window/qt/widget_window.h"
#include "platform/window/window.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

namespace qx {

namespace {

constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 28;
constexpr int kMargin = 8;
constexpr int kFormHeight = 250;

// Holds the form only while `Show_Enrich_Form` is inside `exec`; `Enrich_Form` reads it.
TEnrichForm*& open_form()
{
    static TEnrichForm* form = nullptr;
    return form;
}

}  // namespace

TEnrichForm::TEnrichForm(QWidget* owner, EnrichList& list, std::function<void(int topic)> help)
    : QDialog(owner), list_(list), help_(std::move(help))
{
    setWindowTitle(QString::fromLatin1(kEnrichFormCaption));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The dialog is registered as a platform window whose handler answers 0 to every message, so
    // that `handle_` can be given to `Create_Move_Table` as the table's owner.
    handle_ = plat::register_widget(
        this, "TEnrichForm", [](plat::Hwnd, plat::MessageId, plat::WParam, plat::LParam) { return plat::LResult{0}; },
        plat::Hwnd{0});
    const char* captions[] = {"Words", "Phrases", "Undo", "Delete", "OK", "Cancel"};
    QPushButton** buttons[] = {&words_button, &phrases_button, &undo_button, &delete_button, &ok_button,
                               &cancel_button};
    for (int i = 0; i < 6; ++i)
        *buttons[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
    ok_button->setDefault(true);
    // Its six buttons side by side and a margin: the form is never narrower.
    minimum_width_ = 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 6 * kButtonWidth + 50;
    setMinimumSize(minimum_width_, kFormHeight);
    resize(minimum_width_, kFormHeight);

    // The buttons and the size are set before this, so the `lay_out` below can place the table and
    // all six buttons at once.
    table_ = Create_Move_Table(handle_);
    if (QWidget* panel = plat::widget_of(table_->panel))
        panel->setObjectName(QStringLiteral("enrichTablePanel"));
    table_->on_notify = [this](std::uint16_t code) { table_notified(code); };
    // A long list must show that it goes on below.
    table_->table.Show_Vertical_Scroll_Bar();
    lay_out();

    connect(words_button, &QPushButton::clicked, this, [this] {
        list_.Words();
        fill();
    });
    connect(phrases_button, &QPushButton::clicked, this, [this] {
        list_.Phrases();
        fill();
    });
    connect(undo_button, &QPushButton::clicked, this, [this] {
        list_.Undo();
        fill();
    });
    connect(delete_button, &QPushButton::clicked, this, [this] {
        // Nothing is deleted when no row is current (-1) or the current row is one of the blank
        // rows past the last filled row.
        const int row = Omni_Current_Row(table_.get());
        if (row < 0 || row > Omni_Last_Row(table_.get()))
            return;
        list_.Delete_Rows({row});
        fill();
    });
    connect(ok_button, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_button, &QPushButton::clicked, this, &QDialog::reject);
    fill();
}

TEnrichForm::~TEnrichForm()
{
    // The panel's messages reach the table object: the panel goes first.
    if (table_ && table_->panel)
        plat::destroy_window(table_->panel);
}

// Rebuilds the whole table from the list, then restores the selection to `list_.selected`, capped
// at the last filled row: a selected 7 with rows 0 to 4 selects row 4. An empty list selects
// nothing, but the table still takes the focus.
void TEnrichForm::fill()
{
    Full_Table* t = table_.get();
    Omni_Clear(t);
    for (const EnrichList::Row& row : list_.rows())
        Omni_Add_Entry(t, row.line, row.short_form, row.expansion);
    Omni_Fit_Rows(t);
    if (!list_.rows().empty())
        Omni_Select(t, std::min(list_.selected, Omni_Last_Row(t)));
    Omni_Focus(t);
}

void TEnrichForm::table_notified(std::uint16_t code)
{
    Full_Table* t = table_.get();
    switch (code) {
    case plat::dtbl::kNotifyClick:
    case plat::dtbl::kNotifyDoubleClick:
    case plat::dtbl::kNotifyContextClick:
        // Only a filled row can be chosen; the blank rows laid ahead of them cannot.
        if (const int row = t->table.Clicked_Row(); row >= 0 && row <= Omni_Last_Row(t))
            Omni_Select(t, row);
        else if (Omni_Current_Row(t) >= 0)
            Omni_Select(t, Omni_Current_Row(t));
        break;
    case plat::dtbl::kNotifyKey: {
        // The table keeps the keys it is given: the form's own keys are answered here.
        const auto key = plat::send_message(t->table.handle, plat::dtbl::kGetLastKey, 0, 0);
        if (key == plat::kVkF1) {
            if (help_)
                help_(kHelpEnrichForm);
        } else if (key == plat::kVkReturn) {
            // Return and Escape close the form just as OK and Cancel would, because these keys
            // never reach the dialog's default-button handling.
            accept();
        } else if (key == plat::kVkEscape) {
            reject();
        } else if (key == plat::kVkTab) {
            focusNextChild();
        } else if (Omni_Last_Row(t) >= 0) {
            // The control moved its cursor: the current row follows it within the filled rows.
            Omni_Select(t, std::clamp(t->table.Current_Row(), 0, Omni_Last_Row(t)));
        }
        break;
    }
    default: break;
    }
}

void TEnrichForm::lay_out()
{
    const int w = width();
    const int h = height();
    // `table_` is still null if a resize arrives before the constructor has created the table.
    if (table_) {
        // The table takes the full width and everything above the button row: at a height of 250
        // it gets 250 - 16 - 28 = 206.
        Omni_Resize(table_.get(), w, h - 2 * kMargin - kButtonHeight);
        Omni_Fit_Rows(table_.get());
    }
    // The width left after the margins and the six buttons is split into five gaps of at least 2.
    // Example: a width of 532 gives (532 - 16 - 480) / 5 = 7, so the buttons start at x = 8 + i *
    // 87.
    const int gap = std::max(2, (w - 2 * kMargin - 6 * kButtonWidth) / 5);
    QPushButton* buttons[] = {words_button, phrases_button, undo_button, delete_button, ok_button, cancel_button};
    for (int i = 0; i < 6; ++i)
        buttons[i]->setGeometry(kMargin + i * (kButtonWidth + gap), h - kMargin - kButtonHeight, kButtonWidth,
                                kButtonHeight);
}

void TEnrichForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    lay_out();
}

void TEnrichForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        if (help_)
            help_(kHelpEnrichForm);
        return;
    }
    // The moving keys work on the table wherever the focus is.
    Full_Table* t = table_.get();
    switch (event->key()) {
    case Qt::Key_PageUp: Omni_Page_Up(t); return;
    case Qt::Key_PageDown: Omni_Page_Down(t); return;
    case Qt::Key_Home: Omni_Go_First(t); return;
    case Qt::Key_End: Omni_Go_Last(t); return;
    case Qt::Key_Up: Omni_Go_Previous(t); return;
    case Qt::Key_Down: Omni_Go_Next(t); return;
    default: break;
    }
    // Any other key goes to `QDialog`'s own handling.
    QDialog::keyPressEvent(event);
}

bool Show_Enrich_Form(EnrichList& list, const EnrichFormPlacement& placement,
                      const std::function<void(int topic)>& help)
{
    // A second call while a form is open returns false without showing anything.
    if (open_form())
        return false;
    // The table's panel is a widget of the form, so that the table has one too.
    Install_Qt_Panels();
    TEnrichForm form(plat::widget_of(program_services().main_window), list, help);
    if (placement.read) {
        // `read` starts from the minimum size at (0, 0); its answer is never allowed below the
        // minimum.
        int x = 0, y = 0, w = form.minimum_width(), h = kFormHeight;
        placement.read(form.minimum_width(), kFormHeight, x, y, w, h);
        form.setGeometry(x, y, std::max(w, form.minimum_width()), std::max(h, kFormHeight));
    }
    open_form() = &form;
    const bool ok = form.exec() == QDialog::Accepted;
    open_form() = nullptr;
    // The geometry is written back whether the form closed with OK or with Cancel.
    if (placement.write) {
        const QRect r = form.geometry();
        placement.write(r.x(), r.y(), r.width(), r.height());
    }
    return ok;
}

TEnrichForm* Enrich_Form() { return open_form(); }

}  // namespace qx
