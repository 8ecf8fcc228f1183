/*
 * Builds the Qt view of the options dialog over a TOptionDlg. OptionsView lays out the pages
 * behind its own grid of tab buttons and binds each check box, edit, radio group and scroll bar to
 * a field of the dialog's state c. Widgets write into those fields as the user acts, except while
 * refresh runs. Refresh routines kept per page copy the fields back into the widgets whenever the
 * dialog reports a page shown. Placeholder panels give the dialog native windows for its samples,
 * and hooks put on the dialog let it switch pages, close the view and bring it forward.
 */
#include "windows/qt/options_view.h"

#include "core/preferences.h"
#include "core/qt/hint_from_res.h"
#include "core/tables/decor.h"
#include "platform/qt/ansi_text.h"
#include "windows/qt/option_pictures.h"
#include "platform/window/qt/widget_window.h"
#include "platform/window/window.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace qx {

namespace {

// The dialog's fixed client size. The page area ends at kTabsHeight (410) and the button row
// starts at kButtonTop (421), which leaves an 11-pixel gap.
constexpr int kClientWidth = 456;
constexpr int kClientHeight = 460;
constexpr int kTabsHeight = 410;
constexpr int kButtonTop = 421;
// The three buttons are 90 wide at x 88, 183 and 278, so each starts 95 pixels after the one
// before it, with a 5-pixel gap between them.
constexpr int kButtonWidth = 90;
constexpr int kButtonHeight = 28;
const QColor kHighlightLabel(0xE6, 0xE2, 0xDA);  // COLORREF 0x00DAE2E6

// A COLORREF keeps red in the low byte, then green, then blue. For example, 0x00102030 gives red
// 0x30, green 0x20 and blue 0x10, and the top byte is dropped.
QColor qcolor(plat::ColorRef c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }
// Packs the colour back in the same byte order, so colorref(qcolor(x)) returns x for any x whose
// top byte is zero.
plat::ColorRef colorref(const QColor& c)
{
    return plat::ColorRef(c.red()) | (plat::ColorRef(c.green()) << 8) | (plat::ColorRef(c.blue()) << 16);
}

// Latin-1 maps each byte to one character, so the ASCII captions and hint texts pass through
// unchanged.
QString q(const char* text) { return QString::fromLatin1(text); }

// Sets both background roles and both text roles, so a line edit (Base, Text) and a label (Window,
// WindowText) look alike. The text colour is Contrast_Text_Color of the background. The background
// only shows because autoFillBackground is switched on. On a line edit the cursor goes back to 0,
// so the start of a long sample stays visible instead of its end.
void paint_label(QWidget* label, plat::ColorRef background, const QString& text)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::Base, qcolor(background));
    pal.setColor(QPalette::Window, qcolor(background));
    pal.setColor(QPalette::Text, qcolor(Contrast_Text_Color(background)));
    pal.setColor(QPalette::WindowText, qcolor(Contrast_Text_Color(background)));
    label->setPalette(pal);
    label->setAutoFillBackground(true);
    if (auto* edit = qobject_cast<QLineEdit*>(label)) {
        edit->setText(text);
        edit->setCursorPosition(0);
    }
    else if (auto* l = qobject_cast<QLabel*>(label))
        l->setText(text);
}

// The Layout page's picture: the editor and the three lists in the chosen order, beside it on the chosen side.
class LayoutSketch : public QWidget {
public:
    // Holds the dialog by reference and reads its state at each paint, so it must not outlive the
    // dialog. Its size is fixed at 190 by 150 pixels.
    LayoutSketch(const TOptionDlg& dialog, QWidget* parent) : QWidget(parent), dialog_(dialog)
    {
        setFixedSize(190, 150);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // drawRect outlines one pixel wider and taller than its rectangle, so shrinking by one
        // keeps the border inside the widget. The result is 189 by 149.
        const QRect screen = rect().adjusted(0, 0, -1, -1);
        p.fillRect(screen, QColor(0x30, 0x50, 0x70));
        p.setPen(Qt::black);
        p.drawRect(screen);
        const QRect inner = screen.adjusted(6, 6, -6, -6);
        const int align = dialog_.c.align_item;  // 0 top, 1 bottom, 2 left, 3 right
        // The first three characters of the order text pick each slot's list: P gives phrases, W
        // gives words and any other character gives the glossary.
        const std::string order = Advisory_Order_Text(dialog_.c.order_item + 1);
        // Alignments 0 and 1 put the lists in a band across the top or bottom; 2 and 3 put them in
        // a column at the left or right.
        const bool horizontal = align < 2;
        QRect lists, editor;
        if (horizontal) {
            // Inner is 177 by 137 after the 6-pixel margins, so the band is 137/3 = 45 high and
            // the editor gets 137-45-4 = 88, which leaves a 4-pixel gap.
            const int h = inner.height() / 3;
            lists = align == 0 ? QRect(inner.left(), inner.top(), inner.width(), h)
                               : QRect(inner.left(), inner.bottom() - h + 1, inner.width(), h);
            editor = align == 0 ? inner.adjusted(0, h + 4, 0, 0) : inner.adjusted(0, 0, 0, -h - 4);
        } else {
            // The column takes two fifths of the width, 177*2/5 = 70 pixels, and the editor gets
            // 177-70-4 = 103.
            const int w = inner.width() * 2 / 5;
            lists = align == 2 ? QRect(inner.left(), inner.top(), w, inner.height())
                               : QRect(inner.right() - w + 1, inner.top(), w, inner.height());
            editor = align == 2 ? inner.adjusted(w + 4, 0, 0, 0) : inner.adjusted(0, 0, -w - 4, 0);
        }
        p.fillRect(editor, Qt::white);
        p.drawRect(editor);
        p.drawText(editor, Qt::AlignCenter, QStringLiteral("Editor"));
        for (int i = 0; i < 3; ++i) {
            // Each slot is a third of the band less 2 pixels, so neighbours keep a gap. Across 177
            // pixels the slots start at offsets 0, 59 and 118 and are each 57 wide.
            QRect part = horizontal ? QRect(lists.left() + i * lists.width() / 3, lists.top(), lists.width() / 3 - 2,
                                            lists.height())
                                    : QRect(lists.left(), lists.top() + i * lists.height() / 3, lists.width(),
                                            lists.height() / 3 - 2);
            const char kind = order[static_cast<std::size_t>(i)];
            const QColor fill = kind == 'P' ? QColor(0xFF, 0xFF, 0xE0) : kind == 'W' ? QColor(0xE0, 0xFF, 0xE0)
                                                                                       : QColor(0xE0, 0xE8, 0xFF);
            p.fillRect(part, fill);
            p.drawRect(part);
            const char* name = kind == 'P' ? "Phrases" : kind == 'W' ? "Words" : "Glossary";
            p.drawText(part, Qt::AlignCenter, q(name));
        }
    }

private:
    const TOptionDlg& dialog_;
};

// The chooser backend the dialog calls for its colour and font picks. An empty optional means the
// user cancelled and the dialog keeps its value.
class QtSampleChoosers : public SampleChooserBackend {
public:
    std::optional<plat::ColorRef> choose_color(plat::Hwnd owner, plat::ColorRef initial,
                                               const std::array<plat::ColorRef, 16>& custom) override
    {
        // Loads the dialog's sixteen custom colours into QColorDialog's shared custom slots before
        // it opens, so they show in the chooser.
        for (int i = 0; i < 16; ++i)
            QColorDialog::setCustomColor(i, qcolor(custom[static_cast<std::size_t>(i)]));
        const QColor c = QColorDialog::getColor(qcolor(initial), plat::widget_of(owner), QString(),
                                                QColorDialog::DontUseNativeDialog);
        // QColorDialog answers an invalid colour when it was cancelled.
        if (!c.isValid())
            return std::nullopt;
        return colorref(c);
    }
    std::optional<AdvisoryFontChoice> choose_font(plat::Hwnd owner, const AdvisoryFontChoice& initial) override
    {
        AdvisoryFontDialog dialog(initial, plat::widget_of(owner));
        // Anything but Accepted, closing by the window frame included, gives no choice.
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.choice();
    }
};

}  // namespace

// ---- the font dialog ----

class AdvisoryFontDialog::Parts {
public:
    // The font dialog's three lists and its sample label. They are created in the constructor with
    // the dialog as parent, so Qt deletes them with it.
    QListWidget* faces = nullptr;
    QListWidget* styles = nullptr;
    QListWidget* sizes = nullptr;
    QLabel* sample = nullptr;
};

AdvisoryFontDialog::AdvisoryFontDialog(const AdvisoryFontChoice& initial, QWidget* parent)
    : QDialog(parent), parts_(new Parts)
{
    setWindowTitle(QStringLiteral("Font"));
    auto* grid = new QGridLayout(this);
    parts_->faces = new QListWidget(this);
    parts_->styles = new QListWidget(this);
    parts_->sizes = new QListWidget(this);
    // Each caption's mnemonic moves the focus to its list; a label without a buddy shows the "&" itself.
    const auto caption = [&](const char* text, QListWidget* list, int column) {
        auto* label = new QLabel(QString::fromLatin1(text), this);
        label->setBuddy(list);
        grid->addWidget(label, 0, column);
    };
    caption("&Font:", parts_->faces, 0);
    caption("Font st&yle:", parts_->styles, 1);
    caption("&Size:", parts_->sizes, 2);
    parts_->faces->setObjectName(QStringLiteral("faces"));
    parts_->styles->setObjectName(QStringLiteral("styles"));
    parts_->sizes->setObjectName(QStringLiteral("sizes"));
    // The face list gets at least 170 pixels; the style and size columns stay narrow at 110 and
    // 60.
    parts_->faces->setMinimumWidth(170);
    parts_->styles->setMaximumWidth(110);
    parts_->sizes->setMaximumWidth(60);
    grid->addWidget(parts_->faces, 1, 0);
    grid->addWidget(parts_->styles, 1, 1);
    grid->addWidget(parts_->sizes, 1, 2);
    // The sample label shows fixed text in whatever font the current choice gives.
    parts_->sample = new QLabel(QStringLiteral("at which point"), this);
    parts_->sample->setObjectName(QStringLiteral("sample"));
    parts_->sample->setFrameShape(QFrame::StyledPanel);
    parts_->sample->setAlignment(Qt::AlignCenter);
    parts_->sample->setMinimumHeight(48);
    grid->addWidget(parts_->sample, 2, 0, 1, 3);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    grid->addWidget(buttons, 3, 0, 1, 3);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Every family the font database lists, in its order. A stored face missing from it is added
    // further down.
    for (const QString& family : QFontDatabase::families())
        parts_->faces->addItem(family);
    // Sizes 6 to 18 fill rows 0 to 12, so a size maps to row size - 6 and back; choice() and the
    // initial selection rely on this.
    for (int size = 6; size <= 18; ++size)
        parts_->sizes->addItem(QString::number(size));
    // Rebuilds the style list for the selected face. A face that lists no styles gets Regular and
    // Bold. The wanted style is matched case-insensitively through MatchFixedString, so "bold"
    // finds "Bold". With no match the first style is selected.
    const auto fill_styles = [this](const QString& wanted) {
        parts_->styles->clear();
        const QString family = parts_->faces->currentItem() ? parts_->faces->currentItem()->text() : QString();
        QStringList styles = QFontDatabase::styles(family);
        if (styles.isEmpty())
            styles << QStringLiteral("Regular") << QStringLiteral("Bold");
        parts_->styles->addItems(styles);
        const auto found = parts_->styles->findItems(wanted, Qt::MatchFixedString);
        parts_->styles->setCurrentItem(found.isEmpty() ? parts_->styles->item(0) : found.front());
    };
    // Bold and italic come from the style text by substring in capital or small letters, so "Bold
    // Italic" sets both and "Regular" sets neither.
    const auto show_sample = [this] {
        const AdvisoryFontChoice c = choice();
        QFont f(plat::to_qstring(c.name));
        f.setPointSize(c.size);
        f.setBold(c.style.find("Bold") != std::string::npos || c.style.find("bold") != std::string::npos);
        f.setItalic(c.style.find("Italic") != std::string::npos || c.style.find("italic") != std::string::npos);
        parts_->sample->setFont(f);
    };
    // A face this machine does not list (a stored "System") stays the choice until another is picked:
    // preselecting some other face would change the font on a bare OK.
    const QString current_face = plat::to_qstring(initial.name);
    // Inserting the missing face at row 0 and searching again makes that inserted item the one
    // selected below.
    auto faces = parts_->faces->findItems(current_face, Qt::MatchFixedString);
    if (faces.isEmpty() && !current_face.isEmpty()) {
        parts_->faces->insertItem(0, current_face);
        faces = parts_->faces->findItems(current_face, Qt::MatchFixedString);
    }
    // An empty stored name selects the first family listed.
    parts_->faces->setCurrentItem(faces.isEmpty() ? parts_->faces->item(0) : faces.front());
    fill_styles(plat::to_qstring(initial.style));
    // Out-of-range sizes are clamped: 4 selects row 0 (size 6) and 24 selects row 12 (size 18).
    parts_->sizes->setCurrentRow(std::clamp(initial.size, 6, 18) - 6);
    show_sample();
    // The handlers are connected only after the initial selection, so building the lists fires
    // none of them. A face change rebuilds the styles and keeps the previous style where the new
    // face has it.
    connect(parts_->faces, &QListWidget::currentRowChanged, this, [=, this] {
        const QString style = parts_->styles->currentItem() ? parts_->styles->currentItem()->text() : QString();
        fill_styles(style);
        show_sample();
    });
    connect(parts_->styles, &QListWidget::currentRowChanged, this, show_sample);
    connect(parts_->sizes, &QListWidget::currentRowChanged, this, show_sample);
}

// Reads the current selections. The name is cut to 31 characters and the style to 32, row 4 gives
// size 10, and with no row selected the size also falls back to 10.
AdvisoryFontChoice AdvisoryFontDialog::choice() const
{
    AdvisoryFontChoice c;
    if (auto* item = parts_->faces->currentItem())
        c.name = plat::from_qstring(item->text()).substr(0, 31);
    if (auto* item = parts_->styles->currentItem())
        c.style = plat::from_qstring(item->text()).substr(0, 32);
    c.size = parts_->sizes->currentRow() >= 0 ? parts_->sizes->currentRow() + 6 : 10;
    return c;
}

// ---- the dialog ----

int OptionsView::tab_of(int page)
{
    // Linear search of kOptionTabOrder; a page that is not in the order maps to tab 0.
    for (int i = 0; i < kOptionPageCount; ++i)
        if (kOptionTabOrder[static_cast<std::size_t>(i)] == page)
            return i;
    return 0;
}

// The inverse of tab_of. A tab index out of range answers kPageAdvisories.
int OptionsView::page_of(int tab)
{
    return tab >= 0 && tab < kOptionPageCount ? kOptionTabOrder[static_cast<std::size_t>(tab)] : kPageAdvisories;
}

OptionsView::OptionsView(TOptionDlg& dialog) : dialog_(dialog)
{
    setWindowTitle(QStringLiteral("Options"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(kClientWidth, kClientHeight);
    // Binds the dialog's native handle to this widget, when the dialog has one, so platform calls
    // on that handle reach the view.
    if (dialog_.handle())
        plat::set_window_native(dialog_.handle(), this);

    // Thirteen tabs do not fit one row of the dialog's width: they stand in two rows of their own above the
    // pages, and the page control shows the page without its tab bar.
    auto* header = new QWidget(this);
    auto* rows = new QGridLayout(header);
    rows->setContentsMargins(2, 2, 2, 0);
    rows->setHorizontalSpacing(1);
    rows->setVerticalSpacing(1);
    // Five buttons to a row: tab 7 goes to row 7/5 = 1, column 7%5 = 2.
    constexpr int kTabsPerRow = 5;
    for (int tab = 0; tab < kOptionPageCount; ++tab) {
        const int page = page_of(tab);
        auto* button = new QToolButton(header);
        button->setText(q(Option_Page_Caption(page)));
        button->setCheckable(true);
        button->setAutoRaise(false);
        // Tab buttons never take the focus, so keyboard focus and the caption highlight stay with
        // the page's controls.
        button->setFocusPolicy(Qt::NoFocus);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        QFont bold = button->font();
        bold.setBold(true);
        button->setFont(bold);
        // A click asks the dialog to change page. show_current_tab then re-checks the buttons from
        // the tab widget, which also unchecks the clicked button when the dialog refuses.
        connect(button, &QToolButton::clicked, this, [this, page] {
            click_tab(page);
            show_current_tab();
        });
        rows->addWidget(button, tab / kTabsPerRow, tab % kTabsPerRow);
        tab_buttons_[static_cast<std::size_t>(tab)] = button;
    }
    // The header's natural height decides where the page area starts; the pages fill what is left
    // of kTabsHeight.
    const int header_height = header->sizeHint().height();
    header->setGeometry(0, 0, kClientWidth, header_height);
    tabs_ = new QTabWidget(this);
    tabs_->setGeometry(0, header_height, kClientWidth, kTabsHeight - header_height);
    // The tab widget's own bar is hidden, because the header buttons take its place.
    tabs_->tabBar()->hide();
    for (int tab = 0; tab < kOptionPageCount; ++tab) {
        const int page = page_of(tab);
        // building_ names the page under construction while its controls register their refresh
        // routines, so each page keeps its own list. It is back to 0 once all pages exist.
        building_ = page;
        tabs_->addTab(build_page(page), q(Option_Page_Caption(page)));
    }
    building_ = 0;
    // A label whose caption carries a mnemonic gives the focus to its group's first control.
    for (const auto& [frame, label] : panels_) {
        // Only captions with a mnemonic get a buddy: the first descendant in findChildren order
        // whose focus policy allows focus.
        if (!label->text().contains('&'))
            continue;
        for (QWidget* child : frame->findChildren<QWidget*>())
            if (child->focusPolicy() != Qt::NoFocus) {
                label->setBuddy(child);
                break;
            }
    }
    // Sets the checked button before any page has been selected through the dialog.
    show_current_tab();

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    help_ = new QPushButton(QStringLiteral("&Help"), this);
    ok_->setGeometry(88, kButtonTop, kButtonWidth, kButtonHeight);
    cancel_->setGeometry(183, kButtonTop, kButtonWidth, kButtonHeight);
    help_->setGeometry(278, kButtonTop, kButtonWidth, kButtonHeight);
    // As the default button, OK answers the Enter key.
    ok_->setDefault(true);
    // OK and Help go to the dialog. Cancel goes through reject(), so Esc and Cancel share one
    // path.
    connect(ok_, &QPushButton::clicked, this, [this] { dialog_.OKBtnClick(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });
    connect(help_, &QPushButton::clicked, this, [this] { dialog_.HelpBtnClick(); });

    // The dialog asks for the native panel of a place; a place without a placeholder answers a
    // null handle.
    dialog_.place_window = [this](OptionPlace place) {
        auto it = places_.find(place);
        return it == places_.end() ? plat::Hwnd{0} : it->second;
    };
    // Called by the dialog after a page change. The tab widget follows the dialog's active page
    // with its signals blocked, the buttons are re-checked, and the page's fields are copied into
    // its widgets with refresh.
    dialog_.on_page_shown = [this](int page) {
        const int tab = tab_of(dialog_.active_page());
        if (tabs_->currentIndex() != tab) {
            const QSignalBlocker quiet(tabs_);
            tabs_->setCurrentIndex(tab);
        }
        show_current_tab();
        refresh(page);
    };
    // A modal result of 1 ends exec() as Accepted and anything else as Rejected. Calling
    // QDialog::done directly skips the overridden reject, so closing from the dialog does not call
    // CancelBtnClick again.
    dialog_.on_close = [this] { QDialog::done(dialog_.modal_result() == 1 ? Accepted : Rejected); };
    dialog_.on_bring_forward = [this] {
        raise();
        activateWindow();
    };
    // The sample-label hooks are global. The destructor empties them, so they never call into a
    // destroyed view.
    Set_Color_Sample_Labels([this] { refresh_color_labels(); });
    Set_Font_Sample_Labels([this] { refresh_font_labels(); });
    // Every focus change in the application goes to focus_moved. With this as context, the
    // connection ends when the view is destroyed.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focus_moved(now); });
}

// Removes every hook this view put on the dialog and every global sample hook, and unbinds the
// native handle, because the dialog outlives the view.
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

// Centres the dialog on the available area of its current screen each time it is shown, after the
// base handling.
void OptionsView::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

// Answers the header button of the page's tab, through tab_of, so an unknown page gives the first
// button.
QAbstractButton* OptionsView::tab_button(int page) const { return tab_buttons_[static_cast<std::size_t>(tab_of(page))]; }

void OptionsView::show_current_tab()
{
    // Leaves only the button at the tab widget's current index checked.
    for (int tab = 0; tab < kOptionPageCount; ++tab)
        tab_buttons_[static_cast<std::size_t>(tab)]->setChecked(tab == tabs_->currentIndex());
}

// The dialog may refuse the change, and then nothing moves. Otherwise the tab widget follows the
// dialog's active page, not the page asked for, with signals blocked so no second change starts.
bool OptionsView::click_tab(int page)
{
    if (!dialog_.Tab_Change(page))
        return false;
    const int tab = tab_of(dialog_.active_page());
    if (tabs_->currentIndex() != tab) {
        const QSignalBlocker quiet(tabs_);
        tabs_->setCurrentIndex(tab);
    }
    return true;
}

void OptionsView::keyPressEvent(QKeyEvent* event)
{
    // F1 goes to the dialog first; when the dialog handles it, the base key handling is skipped.
    if (event->key() == Qt::Key_F1 && dialog_.FormKeyDown(112))
        return;
    QDialog::keyPressEvent(event);
}

// While the dialog is open, Esc and Cancel go to CancelBtnClick. Only once the dialog reports
// itself closed does the base reject end exec().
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
    // Looks the widget up by the name given through name(); an unknown name answers null.
    auto it = controls_.find(name);
    return it == controls_.end() ? nullptr : it->second;
}

QLabel* OptionsView::panel_label(const std::string& panel) const
{
    // Finds the caption paired with a panel frame. It answers null when the name is unknown or the
    // widget is not a panel.
    QWidget* p = control(panel);
    for (const auto& [frame, label] : panels_)
        if (frame == p)
            return label;
    return nullptr;
}

bool OptionsView::highlighted(const QLabel* label)
{
    // A caption counts as highlighted when it is centred and fills its background, the two marks
    // focus_moved sets.
    return label && (label->alignment() & Qt::AlignHCenter) && label->autoFillBackground();
}

void OptionsView::focus_moved(QWidget* now)
{
    // When panels nest, the last one created that holds the new focus widget wins. A null focus
    // clears the highlight.
    QLabel* target = nullptr;
    for (const auto& [frame, label] : panels_)
        if (now && (frame == now || frame->isAncestorOf(now)))
            target = label;
    if (target == highlighted_)
        return;
    // The previous caption returns to the default palette, no fill and left alignment.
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
    // refreshing_ stays raised while the page's routines run, so signals fired by their updates do
    // not write back into the state. A page with no routines only repaints.
    refreshing_ = true;
    for (const auto& f : refreshers_[page])
        f();
    refreshing_ = false;
    update();
}

void OptionsView::name(QWidget* widget, const std::string& n)
{
    // Registers the widget under n. A repeated name replaces the earlier entry, so control() finds
    // the last widget given that name.
    widget->setObjectName(QString::fromStdString(n));
    controls_[n] = widget;
}

QWidget* OptionsView::panel(QWidget* page, const std::string& n, const char* caption, unsigned hint)
{
    // Makes a caption and a sunken frame. The frame is registered under n and the caption is named
    // n_label. A nonzero hint goes on both, and both are added only when the page's layout is a
    // QVBoxLayout. The pair is kept for buddies and for the focus highlight.
    auto* label = new QLabel(q(caption), page);
    label->setObjectName(QString::fromStdString(n + "_label"));
    auto* frame = new QFrame(page);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Sunken);
    name(frame, n);
    if (hint) {
        Set_Hint_From_Res(frame, hint);
        Set_Hint_From_Res(label, hint);
    }
    panels_.emplace_back(frame, label);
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
    // A two-way binding. A toggle stores into state.checked outside refresh, and each refresh sets
    // the checked and enabled states from state with signals blocked. state is held by reference,
    // so it must outlive the view.
    auto* box = new QCheckBox(q(caption), parent);
    name(box, n);
    if (hint)
        Set_Hint_From_Res(box, hint);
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
    // A max_length of 0 or less keeps Qt's default limit. Typing stores the converted text into
    // the bound string outside refresh.
    auto* e = new QLineEdit(parent);
    name(e, n);
    if (max_length > 0)
        e->setMaxLength(max_length);
    if (hint)
        Set_Hint_From_Res(e, hint);
    connect(e, &QLineEdit::textChanged, this, [this, &text](const QString& t) {
        if (!refreshing_)
            text = plat::from_qstring(t);
    });
    // setText is skipped when the text already matches, so a refresh does not move the cursor of
    // an edit being typed in.
    on_refresh([e, &text] {
        const QSignalBlocker quiet(e);
        if (plat::from_qstring(e->text()) != text)
            e->setText(plat::to_qstring(text));
    });
    return e;
}

void OptionsView::labelled_edit(QWidget* frame, QGridLayout* g, int row, const char* label, const std::string& n,
                                std::string& text, unsigned hint)
{
    // The label goes in column 0 and a 48-pixel edit of at most 20 characters in column 1. The
    // label is the edit's buddy, so its mnemonic focuses the edit.
    auto* l = new QLabel(q(label), frame);
    QLineEdit* e = edit(frame, n, text, 20, hint);
    e->setFixedWidth(48);
    l->setBuddy(e);
    g->addWidget(l, row, 0);
    g->addWidget(e, row, 1, Qt::AlignLeft);
}

QWidget* OptionsView::place_holder(QWidget* parent, const std::string& n, OptionPlace where, int width, int height)
{
    // A fixed-size widget registered as a native window of class Panel under the dialog's handle.
    // Its message routine answers 0 to everything. The handle is kept under where for
    // place_window, and a second placeholder for the same place replaces the first.
    auto* w = new QWidget(parent);
    name(w, n);
    w->setFixedSize(width, height);
    const plat::Hwnd hwnd = plat::register_widget(
        w, "Panel", [](plat::Hwnd, plat::MessageId, plat::WParam, plat::LParam) { return plat::LResult{0}; },
        dialog_.handle());
    places_[where] = hwnd;
    return w;
}

QWidget* OptionsView::build_page(int page)
{
    // Any page not matched here falls through to the continuations page.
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
    default: return page_continuations();
    }
}

namespace {
// A control with its picture before it.
QWidget* pictured(QWidget* parent, OptionPicture kind, QWidget* control)
{
    // The picture sits at its own width; the control takes the remaining space with stretch 1.
    auto* row = new QWidget(parent);
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(Make_Option_Picture(kind, row));
    l->addWidget(control, 1);
    return row;
}

// A control standing in line with the pictured ones.
QWidget* in_line(QWidget* parent, QWidget* control)
{
    auto* row = new QWidget(parent);
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    auto* blank = new QWidget(row);
    // The spacer takes the width of a save picture made inside it, so this control lines up with
    // the pictured ones.
    blank->setFixedWidth(Make_Option_Picture(OptionPicture::save, blank)->width());
    l->addWidget(blank);
    l->addWidget(control, 1);
    return row;
}

QWidget* new_page()
{
    // Pages are made without a parent; addTab later reparents them into the tab widget.
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(10, 6, 10, 6);
    layout->setSpacing(2);
    return page;
}
// The trailing stretch keeps a page's contents at the top. The cast assumes the page came from
// new_page.
void finish(QWidget* page) { static_cast<QVBoxLayout*>(page->layout())->addStretch(1); }
QVBoxLayout* column(QWidget* frame)
{
    auto* l = new QVBoxLayout(frame);
    l->setContentsMargins(10, 3, 10, 3);
    l->setSpacing(2);
    return l;
}
QGridLayout* grid(QWidget* frame)
{
    auto* g = new QGridLayout(frame);
    g->setContentsMargins(10, 3, 10, 3);
    g->setVerticalSpacing(2);
    return g;
}
}  // namespace

// Four visible-element boxes and the on-top box, each bound to its field of c. Only the refresh
// routines make them show the dialog's state.
QWidget* OptionsView::page_elements()
{
    QWidget* page = new_page();
    auto& c = dialog_.c;
    QWidget* visible = panel(page, "Visible_elements_panel", "Visible Screen Elements:", 2305);
    auto* l = column(visible);
    l->addWidget(pictured(visible, OptionPicture::word_list,
                          check_box(visible, "id_Word_visible", "  &Word Advisory", c.word_visible)));
    l->addWidget(pictured(visible, OptionPicture::phrase_list,
                          check_box(visible, "id_Phrase_visible", "  &Phrase Advisory", c.phrase_visible)));
    l->addWidget(pictured(visible, OptionPicture::glossary_list,
                          check_box(visible, "id_GlosList_visible", "  &Glossary List ", c.glossary_visible)));
    l->addWidget(pictured(visible, OptionPicture::toolbar,
                          check_box(visible, "id_Toolbar_visible", "  &Icon Bar", c.toolbar_visible)));
    QWidget* top = panel(page, "OnTop_Panel", "Quillex with a Client Application:", 2306);
    column(top)->addWidget(check_box(top, "AlwaysOnTop_checkbox", "  &Always on Top", c.always_on_top));
    finish(page);
    return page;
}

QWidget* OptionsView::page_layout()
{
    QWidget* page = new_page();
    auto& c = dialog_.c;
    // The frame's row holds the alignment column, the order column and the sketch.
    QWidget* frame = panel(page, "AdvLayoutPanel", "Advisory Alignment and Order:", 2300);
    auto* row = new QHBoxLayout(frame);
    auto* align_box = new QFrame(frame);
    auto* order_box = new QFrame(frame);
    auto* al = new QVBoxLayout(align_box);
    auto* ol = new QVBoxLayout(order_box);
    al->addWidget(new QLabel(QStringLiteral("Alignment"), align_box));
    ol->addWidget(new QLabel(QStringLiteral("Order"), order_box));
    // Button ids follow the arrays: alignment 0 Top to 3 Right, order 0 PWG to 5 GWP.
    auto* align = new QButtonGroup(frame);
    auto* order = new QButtonGroup(frame);
    const char* aligns[] = {"Top", "Bottom", "Left", "Right"};
    const char* orders[] = {"PWG", "PGW", "WPG", "WGP", "GPW", "GWP"};
    for (int i = 0; i < 4; ++i) {
        auto* r = new QRadioButton(q(aligns[i]), align_box);
        name(r, std::string("AdvAlign_") + aligns[i]);
        align->addButton(r, i);
        al->addWidget(r);
    }
    for (int i = 0; i < 6; ++i) {
        auto* r = new QRadioButton(q(orders[i]), order_box);
        name(r, std::string("AdvOrder_") + orders[i]);
        order->addButton(r, i);
        ol->addWidget(r);
    }
    al->addStretch(1);
    ol->addStretch(1);
    auto* sketch = new LayoutSketch(dialog_, frame);
    name(sketch, "AdvPicture");
    row->addWidget(align_box);
    row->addWidget(order_box);
    row->addWidget(sketch, 0, Qt::AlignTop);
    // Each click reports both groups to AdvLayoutChange. QButtonGroup::checkedId answers -1 for a
    // group with nothing checked yet.
    const auto changed = [this, align, order] {
        if (!refreshing_)
            dialog_.AdvLayoutChange(align->checkedId(), order->checkedId());
    };
    connect(align, &QButtonGroup::idClicked, this, changed);
    connect(order, &QButtonGroup::idClicked, this, changed);
    // Checks the buttons of c.align_item and c.order_item; an id without a button leaves its group
    // unchanged. The sketch is repainted so it follows the new state.
    on_refresh([align, order, sketch, &c] {
        if (auto* b = align->button(c.align_item))
            b->setChecked(true);
        if (auto* b = order->button(c.order_item))
            b->setChecked(true);
        sketch->update();
    });
    finish(page);
    return page;
}

// Line counts and letter minimums are text fields bound through labelled_edit. A picture in column
// 2 marks each row.
QWidget* OptionsView::page_advisories()
{
    QWidget* page = new_page();
    auto& c = dialog_.c;
    QWidget* hor = panel(page, "HorizontalLayoutPanel", "Horizontal advisories:");
    auto* hg = grid(hor);
    labelled_edit(hor, hg, 0, "Advisory &Lines:", "id_Advisory_lines", c.advisory_lines, 2310);
    hg->addWidget(Make_Option_Picture(OptionPicture::lower_layout, hor), 0, 2);
    QWidget* ver = panel(page, "VerticalLayoutPanel", "Vertical advisories:");
    auto* vg = grid(ver);
    labelled_edit(ver, vg, 0, "&Word Advisory Lines:", "id_Word_SA_rows", c.word_rows, 2311);
    labelled_edit(ver, vg, 1, "&Phrase Advisory Lines:", "id_Phrase_SA_rows", c.phrase_rows, 2312);
    labelled_edit(ver, vg, 2, "Glossary &List Lines:", "id_Glossary_SA_rows", c.glossary_rows, 2313);
    vg->addWidget(Make_Option_Picture(OptionPicture::word_list, ver), 0, 2);
    vg->addWidget(Make_Option_Picture(OptionPicture::phrase_list, ver), 1, 2);
    vg->addWidget(Make_Option_Picture(OptionPicture::glossary_list, ver), 2, 2);
    QWidget* letters = panel(page, "MinimumLettersPanel", "Minimum number of letters per word:");
    auto* lg = grid(letters);
    labelled_edit(letters, lg, 0, "In Word &Glossary:", "id_Min_Glossary_word", c.min_glossary_word, 2314);
    labelled_edit(letters, lg, 1, "In Word &Advisory:", "id_Min_Advisory_word", c.min_advisory_word, 2315);
    // Both sort boxes bind their own fields; nothing here makes them exclusive.
    QWidget* order = panel(page, "PhraseOrder_panel", "&Order of entries in phrase advisory:");
    auto* ol = column(order);
    ol->addWidget(check_box(order, "id_Sort_by_Length", "&Sort by short-code length", c.sort_by_length, 2316));
    ol->addWidget(check_box(order, "id_Sort_by_alphab", "&Sort by short-code alphabetically", c.sort_by_alphab, 2317));
    finish(page);
    return page;
}

QWidget* OptionsView::page_usage()
{
    QWidget* page = new_page();
    auto& c = dialog_.c;
    QWidget* start = panel(page, "StartQX_panel", "Start Quillex:");
    auto* sl = column(start);
    auto* client = new QRadioButton(QStringLiteral("   In &Client layout"), start);
    auto* editor = new QRadioButton(QStringLiteral("   With &Built-in Editor "), start);
    name(client, "StartWithClientLayout_radio");
    name(editor, "StartWithBuiltInEditor_radio");
    Set_Hint_From_Res(client, 2320);
    Set_Hint_From_Res(editor, 2321);
    sl->addWidget(pictured(start, OptionPicture::lower_layout, client));
    sl->addWidget(pictured(start, OptionPicture::editor, editor));
    // Only the client radio writes back. Picking the editor radio unchecks it, and its
    // toggled(false) stores false.
    connect(client, &QRadioButton::toggled, this, [this, &c](bool on) {
        if (!refreshing_)
            c.start_client_layout = on;
    });
    // Checking one radio unchecks the other, because auto-exclusive radios with the same parent
    // act as a group.
    on_refresh([client, editor, &c] {
        (c.start_client_layout ? client : editor)->setChecked(true);
    });
    sl->addWidget(pictured(start, OptionPicture::globally,
                           check_box(start, "UseQXGlobally_CheckBox", "   Use Quillex globally", c.use_globally, 2326)));
    sl->addWidget(pictured(start, OptionPicture::typo, check_box(start, "CorrectTypos_checkBox",
                                                                 "   Enable typo corrections", c.correct_typos, 2325)));
    QWidget* save = panel(page, "SaveOptions", "Save Options:");
    auto* vl = column(save);
    vl->addWidget(pictured(save, OptionPicture::save,
                           check_box(save, "SaveEditor_checkbox", "   Prompt to save &Editor", c.save_editor, 2322)));
    vl->addWidget(in_line(save, check_box(save, "SaveLog_checkBox", "   Prompt &for Logs", c.save_log, 2324)));
    finish(page);
    return page;
}

// No field of c is bound here. The two buttons call the dialog's default sets, and the dialog
// draws the markers grid into the placeholder registered as OptionPlace::markers.
QWidget* OptionsView::page_markers()
{
    QWidget* page = new_page();
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    auto* row = new QHBoxLayout;
    auto* buttons = new QVBoxLayout;
    auto* defaults = new QLabel(QStringLiteral("Set Default Options:"), page);
    auto* qx_button = new QPushButton(QStringLiteral("&Quillex Options"), page);
    auto* classic = new QPushButton(QStringLiteral("&Classic Options"), page);
    name(qx_button, "DefaultQX_button");
    name(classic, "Classic_button");
    Set_Hint_From_Res(qx_button, 2331);
    Set_Hint_From_Res(classic, 2330);
    connect(qx_button, &QPushButton::clicked, this, [this] { dialog_.DefaultQX_buttonClick(); });
    connect(classic, &QPushButton::clicked, this, [this] { dialog_.Classic_buttonClick(); });
    buttons->addWidget(defaults);
    buttons->addWidget(qx_button);
    buttons->addWidget(classic);
    buttons->addStretch(1);
    auto* grid = new QVBoxLayout;
    auto* own = new QLabel(QStringLiteral("Set Your Own Options:"), page);
    Set_Hint_From_Res(own, 2332);
    grid->addWidget(own);
    QWidget* holder = place_holder(page, "Markers_Panel", OptionPlace::markers, 285, 262);
    Set_Hint_From_Res(holder, 2332);
    grid->addWidget(holder);
    row->addLayout(buttons);
    row->addLayout(grid);
    layout->addLayout(row);
    finish(page);
    return page;
}

QWidget* OptionsView::page_automatic()
{
    QWidget* page = new_page();
    auto& c = dialog_.c;
    QWidget* spacing = panel(page, "AutoSpacing_panel", "Automatic &Spacing:", 2335);
    auto* g = grid(spacing);
    // The enable box is bound to auto_space and also reports clicks to the dialog. clicked fires
    // only on user action, not on setChecked during refresh.
    QCheckBox* enable = check_box(spacing, "Auto_space_Checkbox", "  Enable Automatic Spacing", c.auto_space, 2336);
    connect(enable, &QCheckBox::clicked, this, [this](bool on) { dialog_.Auto_space_CheckboxClick(on); });
    g->addWidget(enable, 0, 0, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Specify the number of spaces:"), spacing), 1, 0, 1, 4);
    const char* labels[6] = {"after Periods", "after Commas", "after Colons", "after Semi-colons",
                             "after Question marks", "after Exclamation marks"};
    const char* names[6] = {"id_SpaceAfterDot",  "id_SpaceAfterComma",    "id_SpaceAfterColon",
                            "id_SpaceAfterSemi", "id_SpaceAfterQuestion", "id_SpaceAfterExclam"};
    for (int i = 0; i < 6; ++i) {
        // Each spacing edit takes a single character.
        QLineEdit* e = edit(spacing, names[i], c.spaces[static_cast<std::size_t>(i)], 1);
        e->setFixedWidth(24);
        // Six edits in two columns of three: i = 4 goes to row 2+4%3 = 3 and column (4/3)*2 = 2,
        // with its label in column 3.
        const int r = 2 + i % 3, col = (i / 3) * 2;
        g->addWidget(e, r, col);
        g->addWidget(new QLabel(q(labels[i]), spacing), r, col + 1);
        // Each edit's enabled state follows c.spaces_enabled at every refresh.
        on_refresh([e, i, &c] { e->setEnabled(c.spaces_enabled[static_cast<std::size_t>(i)]); });
    }
    g->addWidget(check_box(spacing, "OptimizeSpace_checkbox", "   Optimize Autospaces", c.optimize_space, 2337), 5,
                 0, 1, 4);
    QWidget* caps = panel(page, "Capitalization_panel", "Automatic &Capitalization:");
    auto* cl = column(caps);
    QCheckBox* capitalize =
        check_box(caps, "Auto_Capitalize_Checkbox", "  Enable Automatic Capitalization", c.auto_capitalize, 2338);
    // Capitalisation works like spacing: a bound box that also reports user clicks to the dialog.
    connect(capitalize, &QCheckBox::clicked, this, [this](bool on) { dialog_.Auto_Capitalize_CheckboxClick(on); });
    cl->addWidget(capitalize);
    cl->addWidget(check_box(caps, "Caps_after_Enter_Checkbox", "   Capitalize after Enter", c.caps_after_enter, 2333));
    cl->addWidget(check_box(caps, "Caps_after_Tab_CheckBox", "   Capitalize after Tabs", c.caps_after_tab, 2334));
    cl->addWidget(check_box(caps, "Caps_after_Colon_Checkbox", "   Capitalize after Colons", c.caps_after_colon, 2339));
    finish(page);
    return page;
}

// Two bound check boxes and four bound number fields, all plain bindings to c.
QWidget* OptionsView::page_compilation()
{
    QWidget* page = new_page();
    auto& c = dialog_.c;
    QWidget* comp = panel(page, "Compilation_panel", "Advanced glossary compilation options:");
    auto* g = grid(comp);
    g->addWidget(check_box(comp, "id_Include_Frequencies", "   &Include Frequencies", c.include_frequencies, 2340), 0,
                 0, 1, 2);
    g->addWidget(check_box(comp, "HyphensSeparate_checkbox", "   Hyphens &Separate Words", c.hyphens_separate, 2341),
                 1, 0, 1, 2);
    labelled_edit(comp, g, 2, "First Group &Lines:", "id_FirstGroupLines", c.first_group_lines, 2342);
    labelled_edit(comp, g, 3, "Percentage for &Upper Case:", "id_DualCasePercent", c.dual_case_percent, 2343);
    QWidget* enrich = panel(page, "Enrich_panel", "Options for Enrich:");
    auto* eg = grid(enrich);
    labelled_edit(enrich, eg, 0, "Minimum &Word Frequency:", "id_EnrichMinWord", c.enrich_min_word, 2344);
    labelled_edit(enrich, eg, 1, "Maximum Words per &Phrase:", "id_EnrichMaxPhrase", c.enrich_max_phrase, 2345);
    finish(page);
    return page;
}

QWidget* OptionsView::page_singles()
{
    QWidget* page = new_page();
    auto& c = dialog_.c;
    QWidget* singles = panel(page, "Singles_Panel", "Single-Letter Abbreviations Glossary:");
    auto* sl = column(singles);
    auto* current = new QLabel(QStringLiteral("&Current Singles Glossary:"), singles);
    // The path is read-only and filled from c.singles_path on refresh. Only the three buttons
    // below change it, through the dialog.
    auto* path = new QLineEdit(singles);
    path->setReadOnly(true);
    name(path, "Singles_Editor");
    Set_Hint_From_Res(path, 2370);
    current->setBuddy(path);
    on_refresh([path, &c] { path->setText(plat::to_qstring(c.singles_path)); });
    sl->addWidget(current);
    sl->addWidget(path);
    struct Button {
        const char* name;
        const char* caption;
        unsigned hint;
        void (TOptionDlg::*handler)();
    };
    const Button buttons[3] = {
        {"Select_Singles_Button", "&Select Singles Glossary", 2371, &TOptionDlg::Select_Singles_Button_Click},
        {"Default_Medical_Button", "&Medical Default Singles", 2372, &TOptionDlg::Default_Medical_Button_Click},
        {"Default_General_Button", "&General Default Singles", 2373, &TOptionDlg::Default_General_Button_Click}};
    auto* row = new QVBoxLayout;
    for (const Button& b : buttons) {
        auto* button = new QPushButton(q(b.caption), singles);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        button->setMinimumWidth(220);
        name(button, b.name);
        Set_Hint_From_Res(button, b.hint);
        // The captured member pointer calls the matching TOptionDlg handler on the bound dialog.
        connect(button, &QPushButton::clicked, this, [this, handler = b.handler] { (dialog_.*handler)(); });
        row->addWidget(button);
    }
    sl->addLayout(row);
    QWidget* lines = panel(page, "SingleLetter_panel", "Single-Letter Abbreviations Lines:", 2374);
    auto* ll = grid(lines);
    auto* number = new QLabel(QStringLiteral("&Number of Lines:"), lines);
    // At most two characters, and bound to singles_lines.
    QLineEdit* e = edit(lines, "SinglesLines_editor", c.singles_lines, 2);
    e->setFixedWidth(32);
    number->setBuddy(e);
    ll->addWidget(number, 0, 0);
    ll->addWidget(e, 0, 1, Qt::AlignLeft);
    ll->addWidget(check_box(lines, "ExpanderSingles_checkbox", "  Use &Expanders for Singles", c.expander_singles, 2375),
                  1, 0, 1, 2);
    ll->addWidget(check_box(lines, "SinglesInPhrasesCheckBox", "  Display Singles in &Phrase Advisory",
                            c.singles_in_phrases, 2376),
                  2, 0, 1, 2);
    finish(page);
    return page;
}

QWidget* OptionsView::page_colors()
{
    QWidget* page = new_page();
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    layout->addWidget(new QLabel(QStringLiteral("Advisory Colors:"), page));
    auto* top = new QHBoxLayout;
    top->addWidget(place_holder(page, "Colors_Panel", OptionPlace::colors_sample, 200, 130), 0, Qt::AlignTop);
    auto* g = new QGridLayout;
    struct Row {
        const char* button;
        const char* caption;
        const char* editor;
        unsigned hint;
        void (TOptionDlg::*handler)();
    };
    const Row rows[3] = {
        {"HighlightColor_button", "&Highlight Color", "Highlight_editor", 2360, &TOptionDlg::HighlightColor_buttonClick},
        {"EvenRowColor_button", "&Even Row Color", "EvenRow_editor", 2361, &TOptionDlg::EvenRowColor_buttonClick},
        {"OddRowColor_button", "&Odd Row Color", "OddRow_editor", 2365, &TOptionDlg::OddRowColor_buttonClick}};
    // Three button and sample pairs fill rows 0 to 5, with button i on row 2i and its sample on
    // row 2i+1.
    for (int i = 0; i < 3; ++i) {
        auto* button = new QPushButton(q(rows[i].caption), page);
        auto* e = new QLineEdit(page);
        e->setReadOnly(true);
        // The samples are read-only and never take the focus; refresh_color_labels paints them.
        e->setFocusPolicy(Qt::NoFocus);
        name(button, rows[i].button);
        name(e, rows[i].editor);
        Set_Hint_From_Res(button, rows[i].hint);
        Set_Hint_From_Res(e, rows[i].hint);
        connect(button, &QPushButton::clicked, this, [this, handler = rows[i].handler] { (dialog_.*handler)(); });
        // Each sample stands under its button with the width of its whole text: beside the button it would be
        // cut off at the page's edge.
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("attention was drawn to")) +
                           2 * e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e) + 8);
        g->addWidget(button, 2 * i, 0);
        g->addWidget(e, 2 * i + 1, 0);
    }
    auto* sync = new QPushButton(QStringLiteral("\u2195"), page);
    sync->setFixedWidth(28);
    name(sync, "SyncColor_button");
    Set_Hint_From_Res(sync, 2359);
    connect(sync, &QPushButton::clicked, this, [this] { dialog_.SyncColor_buttonClick(); });
    // The sync button spans rows 2 to 5, beside the second and third pairs.
    g->addWidget(sync, 2, 1, 4, 1);
    top->addLayout(g);
    layout->addLayout(top);

    layout->addWidget(new QLabel(QStringLiteral("Default Color Schemes:"), page));
    auto* schemes = new QFrame(page);
    schemes->setFrameShape(QFrame::StyledPanel);
    name(schemes, "ColorScheme_Choice");
    auto* sv = new QVBoxLayout(schemes);
    auto* sh = new QHBoxLayout;
    sh->addWidget(place_holder(schemes, "SchemeTable_panel", OptionPlace::scheme, 240, 78));
    auto* sb = new QVBoxLayout;
    struct SchemeButton {
        const char* name;
        const char* caption;
        unsigned hint;
        void (TOptionDlg::*handler)();
    };
    const SchemeButton scheme_buttons[3] = {
        {"ApplyScheme_button", "&Apply", 2362, &TOptionDlg::ApplyScheme_buttonClick},
        {"UndoScheme_button", "&Undo", 2363, &TOptionDlg::UndoScheme_buttonClick},
        {"InvertScheme_button", "&Invert", 2364, &TOptionDlg::InvertScheme_buttonClick}};
    for (const SchemeButton& b : scheme_buttons) {
        auto* button = new QPushButton(q(b.caption), schemes);
        name(button, b.name);
        Set_Hint_From_Res(button, b.hint);
        connect(button, &QPushButton::clicked, this, [this, handler = b.handler] { (dialog_.*handler)(); });
        sb->addWidget(button);
    }
    sh->addLayout(sb);
    sv->addLayout(sh);
    auto* bar = new QTabBar(schemes);
    bar->setShape(QTabBar::RoundedSouth);
    bar->setExpanding(false);
    // Tab indexes follow the order of kSchemeNames and go to ColorScheme_ChoiceChange outside
    // refresh.
    for (const char* scheme : kSchemeNames)
        bar->addTab(q(scheme));
    name(bar, "ColorScheme_tabs");
    connect(bar, &QTabBar::currentChanged, this, [this](int tab) {
        if (!refreshing_)
            dialog_.ColorScheme_ChoiceChange(tab);
    });
    // Selects c.scheme_tab with signals blocked, then repaints the three samples.
    on_refresh([this, bar] {
        const QSignalBlocker quiet(bar);
        bar->setCurrentIndex(dialog_.c.scheme_tab);
        refresh_color_labels();
    });
    sv->addWidget(bar);
    layout->addWidget(schemes);
    finish(page);
    return page;
}

void OptionsView::refresh_color_labels()
{
    // Paints each sample from the decor state's sample colours. A sample that cannot be found is
    // skipped.
    const DecorState& d = decor();
    if (auto* e = find<QLineEdit>("Highlight_editor"))
        paint_label(e, d.sample_highlight, QStringLiteral("as well as"));
    if (auto* e = find<QLineEdit>("EvenRow_editor"))
        paint_label(e, d.sample_advisory, QStringLiteral("at which point"));
    if (auto* e = find<QLineEdit>("OddRow_editor"))
        paint_label(e, d.sample_odd, QStringLiteral("attention was drawn to"));
}

QWidget* OptionsView::page_fonts()
{
    QWidget* page = new_page();
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    auto* top = new QHBoxLayout;
    // The dialog draws the font sample into this placeholder; the buttons call its select and
    // default handlers.
    top->addWidget(place_holder(page, "Fonts_Panel", OptionPlace::fonts_sample, 240, 150), 0, Qt::AlignTop);
    auto* buttons = new QVBoxLayout;
    auto* select = new QPushButton(QStringLiteral("&Select Font"), page);
    auto* standard = new QPushButton(QStringLiteral("&Default Font"), page);
    name(select, "SelectFont_button");
    name(standard, "DefaultFont_button");
    Set_Hint_From_Res(select, 2366);
    Set_Hint_From_Res(standard, 2367);
    connect(select, &QPushButton::clicked, this, [this] { dialog_.SelectFont_buttonClick(); });
    connect(standard, &QPushButton::clicked, this, [this] { dialog_.DefaultFont_buttonClick(); });
    buttons->addWidget(select);
    buttons->addWidget(standard);
    buttons->addStretch(1);
    top->addLayout(buttons);
    layout->addLayout(top);
    layout->addWidget(new QLabel(QStringLiteral("Current Font: "), page));
    auto* current = new QFrame(page);
    current->setFrameShape(QFrame::StyledPanel);
    name(current, "currentFontPanel");
    auto* g = grid(current);
    const char* labels[3] = {"Font Name:", "Font Style:", "Font Size: "};
    const char* names[3] = {"FontName_editor", "FontStyle_editor", "FontSize_editor"};
    // Three read-only fields show the current font's name, style and size; refresh_font_labels
    // fills them.
    for (int i = 0; i < 3; ++i) {
        auto* e = new QLineEdit(current);
        e->setReadOnly(true);
        name(e, names[i]);
        g->addWidget(new QLabel(q(labels[i]), current), i, 0);
        g->addWidget(e, i, 1);
    }
    layout->addWidget(current);
    on_refresh([this] { refresh_font_labels(); });
    finish(page);
    return page;
}

void OptionsView::refresh_font_labels()
{
    // Reads the font from option_samples(), not from c. A field that cannot be found is skipped.
    const AdvisoryFontChoice& f = option_samples().font;
    if (auto* e = find<QLineEdit>("FontName_editor"))
        e->setText(plat::to_qstring(f.name));
    if (auto* e = find<QLineEdit>("FontStyle_editor"))
        e->setText(plat::to_qstring(f.style));
    if (auto* e = find<QLineEdit>("FontSize_editor"))
        e->setText(QString::number(f.size));
}

QWidget* OptionsView::page_details()
{
    QWidget* page = new_page();
    auto& c = dialog_.c;
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    auto* row = new QHBoxLayout;
    auto* inner = new QTabWidget(page);
    name(inner, "WordAndPhrase_Options");
    // Builds a horizontal bar over kUnitsMinimum to kUnitsMaximum. Outside refresh each move goes
    // to the dialog's handler, and refresh sets the bar from the bound value with signals blocked.
    const auto units_bar = [this](QWidget* parent, const std::string& n, int& value, void (TOptionDlg::*handler)(int)) {
        auto* bar = new QScrollBar(Qt::Horizontal, parent);
        bar->setRange(kUnitsMinimum, kUnitsMaximum);
        name(bar, n);
        Set_Hint_From_Res(bar, 2354);
        connect(bar, &QScrollBar::valueChanged, this, [this, handler](int v) {
            if (!refreshing_)
                (dialog_.*handler)(v);
        });
        on_refresh([bar, &value] {
            const QSignalBlocker quiet(bar);
            bar->setValue(value);
        });
        return bar;
    };
    auto* phrase = new QWidget(inner);
    auto* pl = new QVBoxLayout(phrase);
    QCheckBox* phrase_numbers =
        check_box(phrase, "PhraseLineNums_checkbox", "  Show &Line Numbers", c.phrase_numbers, 2350);
    // The line-number boxes and the short-column box bind their fields and also report user clicks
    // to the dialog.
    connect(phrase_numbers, &QCheckBox::clicked, this, [this](bool on) { dialog_.PhraseLineNums_checkboxClick(on); });
    pl->addWidget(phrase_numbers);
    auto* phrase_resize = new QLabel(QStringLiteral("&Resize Short: "), phrase);
    QScrollBar* phrase_bar = units_bar(phrase, "PhraseShort_scrollbar", c.phrase_units, &TOptionDlg::Phrase_Units);
    phrase_resize->setBuddy(phrase_bar);
    pl->addWidget(phrase_resize);
    pl->addWidget(phrase_bar);
    pl->addStretch(1);
    auto* word = new QWidget(inner);
    auto* wl = new QVBoxLayout(word);
    QCheckBox* word_numbers = check_box(word, "WordLineNums_checkbox", "  Show &Line Numbers", c.word_numbers, 2351);
    connect(word_numbers, &QCheckBox::clicked, this, [this](bool on) { dialog_.WordLineNums_checkboxClick(on); });
    QCheckBox* shorts = check_box(word, "Show_WordShorts_Checkbox", "  Show &Short Column", c.show_word_shorts, 2352);
    connect(shorts, &QCheckBox::clicked, this, [this](bool on) { dialog_.Show_WordShorts_CheckboxClick(on); });
    wl->addWidget(word_numbers);
    wl->addWidget(shorts);
    auto* word_resize = new QLabel(QStringLiteral("&Resize Short: "), word);
    QScrollBar* word_bar = units_bar(word, "WordShort_scrollbar", c.word_units, &TOptionDlg::Word_Units);
    word_resize->setBuddy(word_bar);
    wl->addWidget(word_resize);
    wl->addWidget(word_bar);
    wl->addStretch(1);
    inner->addTab(phrase, QStringLiteral("Phrase Advisory"));
    inner->addTab(word, QStringLiteral("Word Advisory"));
    // The inner tab index goes to WordAndPhrase_OptionsChange, and refresh sets it back from
    // c.details_inner_page.
    connect(inner, &QTabWidget::currentChanged, this, [this](int tab) {
        if (!refreshing_)
            dialog_.WordAndPhrase_OptionsChange(tab);
    });
    on_refresh([inner, &c] {
        const QSignalBlocker quiet(inner);
        inner->setCurrentIndex(c.details_inner_page);
    });
    layout->addWidget(inner);
    row->addWidget(place_holder(page, "Details_Panel", OptionPlace::details_sample, 260, 150), 0, Qt::AlignTop);
    row->addStretch(1);
    layout->addLayout(row);
    finish(page);
    return page;
}

QWidget* OptionsView::page_keys()
{
    QWidget* page = new_page();
    auto& c = dialog_.c;
    QWidget* reset = panel(page, "AdvisoryResetKeys_panel", "Advisory Reset Keys:");
    auto* rl = column(reset);
    rl->addWidget(check_box(reset, "ShifSpace_checkbox", " &Allow Shift+Space", c.shift_space, 2380));
    rl->addWidget(check_box(reset, "FKeysResetAdvisories_checkBox", " Function Keys", c.function_keys, 2381));
    QWidget* marks = panel(page, "DiacriticalMarks_Panel", "Diacritical Marks:");
    column(marks)->addWidget(
        check_box(marks, "BrasilianKeyboard_checkbox", " &Brazilian Keyboard Convention", c.brasilian, 2382));
    // Makes three radios with ids 0 to 2 in a column. A click stores the id into value outside
    // refresh, and refresh checks the button of value; an out-of-range value checks none.
    const auto radios = [this](QWidget* frame, const std::array<std::pair<const char*, const char*>, 3>& items,
                               int& value) {
        auto* l = column(frame);
        auto* group = new QButtonGroup(frame);
        for (int i = 0; i < 3; ++i) {
            auto* r = new QRadioButton(q(items[static_cast<std::size_t>(i)].second), frame);
            name(r, items[static_cast<std::size_t>(i)].first);
            group->addButton(r, i);
            l->addWidget(r);
        }
        connect(group, &QButtonGroup::idClicked, this, [this, &value](int id) {
            if (!refreshing_)
                value = id;
        });
        on_refresh([group, &value] {
            if (auto* b = group->button(value))
                b->setChecked(true);
        });
    };
    // The glossary keys bind to c.glossary_key and the focus keys below to c.focus_key, each
    // through radios.
    QWidget* glossary = panel(page, "GlossaryKey_Panel", "Glossary Keys:");
    radios(glossary,
           {{{"CtrlDigit_radio", " Ctrl + &Digit"},
             {"ShiftCtrlDigit_radio", " &Shift + Ctrl + Digit"},
             {"MouseOnly_radio", " &Mouse Only"}}},
           c.glossary_key);
    QWidget* focus = panel(page, "FocusKey_Panel", "Focus Keys:");
    radios(focus,
           {{{"CtrlSlash_radio", " &Ctrl + /"},
             {"ShiftCtrlSlash_radio", " S&hift + Ctrl + /"},
             {"FocusMouseOnly_radio", " Mouse &Only"}}},
           c.focus_key);
    finish(page);
    return page;
}

QWidget* OptionsView::page_continuations()
{
    QWidget* page = new_page();
    auto& c = dialog_.c;
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    // Bound to enable_continuations and also reports user clicks to the dialog.
    QCheckBox* enable = check_box(page, "EnableContinuationsCheckBox", "Enable Continuations", c.enable_continuations,
                                  2390);
    connect(enable, &QCheckBox::clicked, this, [this](bool on) { dialog_.EnableContinuationsCheckBoxClick(on); });
    layout->addWidget(enable);
    QWidget* words = panel(page, "WordsBeforeContinuation_Panel", "Set Minimum Words Before Continuation:", 2393);
    auto* wl = new QHBoxLayout(words);
    QLineEdit* we = edit(words, "WordsBeforeContinuation_Edit", c.continuation_words, 1);
    we->setFixedWidth(28);
    wl->addWidget(we);
    wl->addWidget(new QLabel(QStringLiteral("Words"), words));
    wl->addStretch(1);
    QWidget* chars = panel(page, "ContinLength_panel", "Set Minimum Continuation Length:", 2394);
    auto* cl = new QHBoxLayout(chars);
    QLineEdit* ce = edit(chars, "ContinuationChars_Edit", c.continuation_chars, 2);
    ce->setFixedWidth(36);
    cl->addWidget(ce);
    cl->addWidget(new QLabel(QStringLiteral("Characters"), chars));
    cl->addStretch(1);
    // Both continuation edits follow the single flag continuation_edits_enabled at every refresh.
    on_refresh([we, ce, &c] {
        we->setEnabled(c.continuation_edits_enabled);
        ce->setEnabled(c.continuation_edits_enabled);
    });
    layout->addWidget(check_box(page, "RefineContinuationsCheckBox", "Refine Continuations Upon Typing New Initial",
                                c.refine_continuations, 2396));
    finish(page);
    return page;
}

void Install_Qt_Options_Dialog()
{
    // The choosers object is static, so the backend pointer stays valid for the rest of the
    // program.
    static QtSampleChoosers choosers;
    set_sample_chooser_backend(&choosers);
    // Each run builds a new view, so the hooks exist before SelectPage. The view is then run
    // modally and destroyed when exec returns, which clears its hooks.
    Set_Options_Runner([](TOptionDlg& dialog, int page) {
        OptionsView view(dialog);
        dialog.SelectPage(page);
        view.exec();
    });
}

}  // namespace qx
