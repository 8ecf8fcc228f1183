// The options dialog itself: its frame, the two rows of tabs, focus and panel highlighting, and the control
// builders the pages share. The pages are built in options_pages.cpp.
#include "windows/options/qt/options_view.h"

#include "core/hints/qt/hint_from_res.h"
#include "platform/qt/ansi_text.h"
#include "platform/window/qt/widget_window.h"
#include "platform/window/window.h"
#include "windows/options/qt/options_view_internal.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace qx {

namespace {

// Wide enough for the colour page's sample table beside its buttons and samples.
constexpr int kClientWidth = 504;
constexpr int kClientHeight = 460;
constexpr int kTabsHeight = 410;
constexpr int kButtonTop = 421;
constexpr int kButtonWidth = 90;
constexpr int kButtonHeight = 28;
// Background given to the caption of the panel that holds the keyboard focus; focus_moved sets it
// and removes it again.
const QColor kHighlightLabel(0xE6, 0xE2, 0xDA);  // COLORREF 0x00DAE2E6

// Colour and font choosers for the sample pages; Install_Qt_Options_Dialog keeps one static
// instance as the backend.
class QtSampleChoosers : public SampleChooserBackend {
public:
    std::optional<plat::ColorRef> choose_color(plat::Hwnd owner, plat::ColorRef initial,
                                               const std::array<plat::ColorRef, 16>& custom) override
    {
        // The caller's 16 custom colours are copied into the dialog's custom slots before it
        // opens; changes the user makes to those slots are not copied back.
        for (int i = 0; i < 16; ++i)
            QColorDialog::setCustomColor(i, qcolor(custom[static_cast<std::size_t>(i)]));
        const QColor c = QColorDialog::getColor(qcolor(initial), plat::widget_of(owner), QString(),
                                                QColorDialog::DontUseNativeDialog);
        // getColor returns an invalid colour when the user cancels, which becomes nullopt.
        if (!c.isValid())
            return std::nullopt;
        return colorref(c);
    }
    std::optional<AdvisoryFontChoice> choose_font(plat::Hwnd owner, const AdvisoryFontChoice& initial) override
    {
        AdvisoryFontDialog dialog(initial, plat::widget_of(owner));
        // Any result other than Accepted, Esc included, leaves the font as it was by returning
        // nullopt.
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.choice();
    }
};

}  // namespace

// ---- the dialog ----

int OptionsView::tab_of(int page)
{
    // Linear search of the tab order; a page that is not in the table maps to the first tab.
    for (int i = 0; i < kOptionPageCount; ++i)
        if (kOptionTabOrder[static_cast<std::size_t>(i)] == page)
            return i;
    return 0;
}

int OptionsView::page_of(int tab)
{
    // An index outside 0..kOptionPageCount-1 falls back to the advisories page rather than reading
    // past the table.
    return tab >= 0 && tab < kOptionPageCount ? kOptionTabOrder[static_cast<std::size_t>(tab)] : kPageAdvisories;
}

OptionsView::OptionsView(TOptionDlg& dialog) : dialog_(dialog)
{
    setWindowTitle(QStringLiteral("Options"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(kClientWidth, kClientHeight);
    // Without a native handle the view is built but not linked to the dialog's window.
    if (dialog_.handle())
        plat::set_window_native(dialog_.handle(), this);

    // Thirteen tabs do not fit one row of the dialog's width: they stand in two rows of their own above the
    // pages, and the page control shows the page without its tab bar.
    auto* header = new QWidget(this);
    auto* rows = new QGridLayout(header);
    rows->setContentsMargins(2, 2, 2, 0);
    rows->setHorizontalSpacing(1);
    rows->setVerticalSpacing(1);
    // Row is tab / 5 and column is tab % 5, so tab 7 goes to row 1, column 2.
    constexpr int kTabsPerRow = 5;
    for (int tab = 0; tab < kOptionPageCount; ++tab) {
        const int page = page_of(tab);
        auto* button = new QToolButton(header);
        button->setText(q(Option_Page_Caption(page)));
        button->setCheckable(true);
        button->setAutoRaise(false);
        // The tab buttons never take the focus, so a click leaves the keyboard focus, and with it
        // the panel highlight, where it was.
        button->setFocusPolicy(Qt::NoFocus);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        QFont bold = button->font();
        bold.setBold(true);
        button->setFont(bold);
        // A checkable button toggles itself when clicked; show_current_tab runs even when
        // click_tab refuses, so the clicked button falls back to the state of the page actually
        // shown.
        connect(button, &QToolButton::clicked, this, [this, page] {
            click_tab(page);
            show_current_tab();
        });
        rows->addWidget(button, tab / kTabsPerRow, tab % kTabsPerRow);
        tab_buttons_[static_cast<std::size_t>(tab)] = button;
    }
    // The header takes its natural height and the page control fills the rest of the 410 pixels
    // above the buttons.
    const int header_height = header->sizeHint().height();
    header->setGeometry(0, 0, kClientWidth, header_height);
    tabs_ = new QTabWidget(this);
    tabs_->setGeometry(0, header_height, kClientWidth, kTabsHeight - header_height);
    tabs_->tabBar()->hide();
    for (int tab = 0; tab < kOptionPageCount; ++tab) {
        const int page = page_of(tab);
        // building_ holds the page under construction while its builder runs and goes back to 0
        // once every page is built.
        building_ = page;
        tabs_->addTab(build_page(page), q(Option_Page_Caption(page)));
    }
    building_ = 0;
    // A label whose caption carries a mnemonic gives the focus to its group's first control.
    for (const auto& [frame, label] : panels_) {
        if (!label->text().contains('&'))
            continue;
        // The buddy is the first child, in findChildren order, that can take the focus; a frame
        // with no such child leaves its label without one.
        for (QWidget* child : frame->findChildren<QWidget*>())
            if (child->focusPolicy() != Qt::NoFocus) {
                label->setBuddy(child);
                break;
            }
    }
    show_current_tab();

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    help_ = new QPushButton(QStringLiteral("&Help"), this);
    // The three buttons stand centred under the pages, 5 pixels apart.
    const int first = (kClientWidth - 3 * kButtonWidth - 2 * 5) / 2;
    ok_->setGeometry(first, kButtonTop, kButtonWidth, kButtonHeight);
    cancel_->setGeometry(first + kButtonWidth + 5, kButtonTop, kButtonWidth, kButtonHeight);
    help_->setGeometry(first + 2 * (kButtonWidth + 5), kButtonTop, kButtonWidth, kButtonHeight);
    // Enter presses OK.
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, [this] { dialog_.OKBtnClick(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });
    connect(help_, &QPushButton::clicked, this, [this] { dialog_.HelpBtnClick(); });

    // Gives the native handle that place_holder registered for a place, or a zero handle when no
    // page made one.
    dialog_.place_window = [this](OptionPlace place) {
        auto it = places_.find(place);
        return it == places_.end() ? plat::Hwnd{0} : it->second;
    };
    // The tab follows the dialog's active page, while the controls refreshed are those of the page
    // passed in.
    dialog_.on_page_shown = [this](int page) {
        const int tab = tab_of(dialog_.active_page());
        if (tabs_->currentIndex() != tab) {
            // Signals are blocked so that only the displayed page changes and no currentChanged
            // goes out while the view follows the dialog.
            const QSignalBlocker quiet(tabs_);
            tabs_->setCurrentIndex(tab);
        }
        show_current_tab();
        refresh(page);
    };
    // A modal result of 1 closes the view as accepted; any other value closes it as rejected.
    dialog_.on_close = [this] { QDialog::done(dialog_.modal_result() == 1 ? Accepted : Rejected); };
    dialog_.on_bring_forward = [this] {
        raise();
        activateWindow();
    };
    Set_Color_Sample_Labels([this] { refresh_color_labels(); });
    Set_Font_Sample_Labels([this] { refresh_font_labels(); });
    // The connection is tied to this view as context, so it ends when the view is destroyed.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focus_moved(now); });
}

// The dialog outlives the view, which the runner keeps on its stack, so every callback that
// captures this is cleared before the view goes away.
OptionsView::~OptionsView()
{
    dialog_.place_window = nullptr;
    dialog_.on_page_shown = nullptr;
    dialog_.on_close = nullptr;
    dialog_.on_bring_forward = nullptr;
    Set_Color_Sample_Labels({});
    Set_Font_Sample_Labels({});
    Set_Sample_Check_Boxes({});
    if (dialog_.handle())
        plat::set_window_native(dialog_.handle(), nullptr);
}

void OptionsView::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centres the dialog on the available area of its screen each time it is shown.
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

QAbstractButton* OptionsView::tab_button(int page) const { return tab_buttons_[static_cast<std::size_t>(tab_of(page))]; }

void OptionsView::show_current_tab()
{
    // Exactly one button, that of the current page, stays checked.
    for (int tab = 0; tab < kOptionPageCount; ++tab)
        tab_buttons_[static_cast<std::size_t>(tab)]->setChecked(tab == tabs_->currentIndex());
}

bool OptionsView::click_tab(int page)
{
    // The dialog may refuse the change; the view then stays on its page and reports false.
    if (!dialog_.Tab_Change(page))
        return false;
    // Follows the dialog's active page rather than the requested one, so the view shows whichever
    // page the dialog settled on.
    const int tab = tab_of(dialog_.active_page());
    if (tabs_->currentIndex() != tab) {
        const QSignalBlocker quiet(tabs_);
        tabs_->setCurrentIndex(tab);
    }
    return true;
}

void OptionsView::keyPressEvent(QKeyEvent* event)
{
    // 112 is the Windows virtual-key code of F1; when the dialog does not handle the key, normal
    // dialog key handling runs.
    if (event->key() == Qt::Key_F1 && dialog_.FormKeyDown(112))
        return;
    QDialog::keyPressEvent(event);
}

// While the dialog is still open, Esc and Cancel go through the dialog's cancel handler; only a
// dialog that is already closed lets the view reject directly.
void OptionsView::reject()
{
    // Esc and Cancel drop the active page's entries; what earlier pages stored stays.
    if (!dialog_.closed())
        dialog_.CancelBtnClick();
    else
        QDialog::reject();
}

QWidget* OptionsView::control(const std::string& name) const
{
    // An unknown name yields nullptr.
    auto it = controls_.find(name);
    return it == controls_.end() ? nullptr : it->second;
}

QLabel* OptionsView::panel_label(const std::string& panel) const
{
    // Returns null both when no control has that name and when the named control is not a panel
    // frame.
    QWidget* p = control(panel);
    for (const auto& [frame, label] : panels_)
        if (frame == p)
            return label;
    return nullptr;
}

bool OptionsView::highlighted(const QLabel* label)
{
    // Tests both marks that focus_moved sets, centred text and a filled background.
    return label && (label->alignment() & Qt::AlignHCenter) && label->autoFillBackground();
}

void OptionsView::focus_moved(QWidget* now)
{
    QLabel* target = nullptr;
    // The loop does not stop at the first match, so with nested frames the last panel in panels_
    // that contains the focused widget wins; a null widget clears the highlight.
    for (const auto& [frame, label] : panels_)
        if (now && (frame == now || frame->isAncestorOf(now)))
            target = label;
    if (target == highlighted_)
        return;
    // The previous caption gets back the default palette, no fill and left alignment.
    if (highlighted_) {
        highlighted_->setAutoFillBackground(false);
        highlighted_->setPalette(QPalette());
        highlighted_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    highlighted_ = target;
    if (highlighted_) {
        QPalette pal = highlighted_->palette();
        pal.setColor(QPalette::Window, kHighlightLabel);
        highlighted_->setPalette(pal);
        highlighted_->setAutoFillBackground(true);
        highlighted_->setAlignment(Qt::AlignCenter);
    }
}

void OptionsView::refresh(int page)
{
    // refreshing_ keeps the controls' change handlers from writing the values being loaded back
    // into the dialog's state.
    refreshing_ = true;
    for (const auto& f : refreshers_[page])
        f();
    refreshing_ = false;
    update();
}

void OptionsView::name(QWidget* widget, const std::string& n)
{
    widget->setObjectName(QString::fromStdString(n));
    // A second widget given the same name replaces the first in the lookup.
    controls_[n] = widget;
}

QWidget* OptionsView::panel(QWidget* page, const std::string& n, const char* caption, unsigned hint)
{
    auto* label = new QLabel(q(caption), page);
    label->setObjectName(QString::fromStdString(n + "_label"));
    auto* frame = new QFrame(page);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Sunken);
    name(frame, n);
    // A hint of 0 means the panel and its caption get no hint.
    if (hint) {
        Set_Hint_From_Res(frame, hint);
        Set_Hint_From_Res(label, hint);
    }
    panels_.emplace_back(frame, label);
    // Panels are added to the page only when it has a vertical layout; on any other page the
    // caller places the label and frame.
    if (auto* layout = qobject_cast<QVBoxLayout*>(page->layout())) {
        // The caption keeps the width of its text: its highlight then marks the caption alone, and centring
        // it does not move the text across the page.
        layout->addWidget(label, 0, Qt::AlignLeft);
        layout->addWidget(frame);
    }
    return frame;
}

QCheckBox* OptionsView::check_box(QWidget* parent, const std::string& n, const char* caption, OptionCheck& state,
                                  unsigned hint)
{
    auto* box = new QCheckBox(q(caption), parent);
    name(box, n);
    if (hint)
        Set_Hint_From_Res(box, hint);
    // The box and its state stay in step both ways: user changes go to state.checked, and a
    // refresh loads checked and enabled back with signals blocked. state is held by reference and
    // must outlive the box.
    connect(box, &QCheckBox::toggled, this, [this, &state](bool on) {
        if (!refreshing_)
            state.checked = on;
    });
    on_refresh([box, &state] {
        const QSignalBlocker quiet(box);
        box->setChecked(state.checked);
        box->setEnabled(state.enabled);
    });
    return box;
}

QLineEdit* OptionsView::edit(QWidget* parent, const std::string& n, std::string& text, int max_length, unsigned hint)
{
    auto* e = new QLineEdit(parent);
    name(e, n);
    // A max_length of 0 or less keeps Qt's default limit.
    if (max_length > 0)
        e->setMaxLength(max_length);
    if (hint)
        Set_Hint_From_Res(e, hint);
    connect(e, &QLineEdit::textChanged, this, [this, &text](const QString& t) {
        if (!refreshing_)
            text = plat::from_qstring(t);
    });
    on_refresh([e, &text] {
        const QSignalBlocker quiet(e);
        // The text is set only when it differs, since setText would otherwise move the cursor and
        // drop the selection of a field that has not changed.
        if (plat::from_qstring(e->text()) != text)
            e->setText(plat::to_qstring(text));
    });
    return e;
}

void OptionsView::labelled_edit(QWidget* frame, QGridLayout* g, int row, const char* label, const std::string& n,
                                std::string& text, unsigned hint)
{
    auto* l = new QLabel(q(label), frame);
    // Each labelled field takes at most 20 characters in a 48-pixel box; the label sits in column
    // 0 and the field in column 1.
    QLineEdit* e = edit(frame, n, text, 20, hint);
    e->setFixedWidth(48);
    l->setBuddy(e);
    g->addWidget(l, row, 0);
    g->addWidget(e, row, 1, Qt::AlignLeft);
}

QWidget* OptionsView::place_holder(QWidget* parent, const std::string& n, OptionPlace where, int width, int height)
{
    auto* w = new QWidget(parent);
    name(w, n);
    w->setFixedSize(width, height);
    // The holder becomes a native window of class "Panel" under the dialog; its window procedure
    // answers every message with 0.
    const plat::Hwnd hwnd = plat::register_widget(
        w, "Panel", [](plat::Hwnd, plat::MessageId, plat::WParam, plat::LParam) { return plat::LResult{0}; },
        dialog_.handle());
    // A later holder for the same place replaces the earlier handle.
    places_[where] = hwnd;
    return w;
}

QWidget* OptionsView::build_page(int page)
{
    switch (page) {
    case kPageElements: return page_elements();
    case kPageLayout: return page_layout();
    case kPageAdvisories: return page_advisories();
    case kPageUsage: return page_usage();
    case kPageMarkers: return page_markers();
    case kPageAutomatic: return page_automatic();
    case kPageCompilation: return page_compilation();
    case kPageSingles: return page_singles();
    case kPageColors: return page_colors();
    case kPageFonts: return page_fonts();
    case kPageDetails: return page_details();
    case kPageKeys: return page_keys();
    // Any page value not listed above builds the continuations page.
    default: return page_continuations();
    }
}

void Install_Qt_Options_Dialog()
{
    // The backend has static storage, so the pointer handed over stays valid for the rest of the
    // program.
    static QtSampleChoosers choosers;
    set_sample_chooser_backend(&choosers);
    Set_Options_Runner([](TOptionDlg& dialog, int page) {
        // Each run builds a new view and destroys it when exec returns.
        OptionsView view(dialog);
        // The page is selected only after the view exists, so on_page_shown is already set and the
        // view moves to that tab and loads its controls.
        dialog.SelectPage(page);
        view.exec();
    });
}

}  // namespace qx
