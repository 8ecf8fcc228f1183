/*
 * Builds the Qt widgets behind the layout windows, and Install_Layout_Widgets registers them: a
 * panel widget factory, the mini and maxi view makers, and a maker of hidden hosts for windows
 * that have no widget. A panel widget paints its look. When it is a splitter it also forwards
 * left-button presses, drags and releases to its window as mouse messages, with the point in the
 * parent's coordinates. The mini view is a caption strip whose pictures and combo are placed from
 * Mini_Strip_Places; its clicks reach the form according to the part under the point. The maxi
 * view is a tool bar laid out from the form's button table. Both views copy the form's combo
 * items, selection and visibility in refresh, and their handles hold QPointers, so calls do
 * nothing once the widget is gone.
 */
#include "windows/layouts/qt/layout_widgets.h"

#include "engine/engine_services.h"
#include "platform/qt/ansi_text.h"
#include "platform/window/message_queue.h"
#include "platform/window/qt/widget_window.h"
#include "windows/layouts/layouts.h"
#include "windows/layouts/panels.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPainter>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace qx {
namespace {

// Only the red, green and blue channels are taken; the QColor gets Qt's default full opacity.
QColor colour_of(plat::ColorRef c) { return QColor(int(plat::red_of(c)), int(plat::green_of(c)), int(plat::blue_of(c))); }

plat::LParam pack(QPoint p)
{
    // Each coordinate is cut to 16 bits before packing, so x = -3 goes in as 65533 and a reader
    // must sign-extend it to get the negative value back.
    return plat::make_lparam(static_cast<std::uint16_t>(p.x()), static_cast<std::uint16_t>(p.y()));
}

// ---- panels and splitters ----

class PanelWidget : public QWidget {
public:
    // The look is copied. Splitters get a resize cursor matching their direction: a splitter
    // between rows moves vertically, one between columns horizontally.
    PanelWidget(plat::Hwnd hwnd, const PanelLook& look, QWidget* parent) : QWidget(parent), hwnd_(hwnd), look_(look)
    {
        // paintEvent fills the whole rectangle itself, so Qt need not clear the background first.
        setAttribute(Qt::WA_OpaquePaintEvent);
        if (look.kind == PanelKind::splitter_rows)
            setCursor(Qt::SplitVCursor);
        else if (look.kind == PanelKind::splitter_columns)
            setCursor(Qt::SplitHCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), colour_of(look_.colour));
        if (splitter()) {
            // Bevelled: light on the top or left edge, dark on the other.
            p.setPen(QColor(255, 255, 255));
            if (look_.kind == PanelKind::splitter_rows)
                p.drawLine(0, 0, width() - 1, 0);
            else
                p.drawLine(0, 0, 0, height() - 1);
            p.setPen(QColor(128, 128, 128));
            if (look_.kind == PanelKind::splitter_rows)
                p.drawLine(0, height() - 1, width() - 1, height() - 1);
            else
                p.drawLine(width() - 1, 0, width() - 1, height() - 1);
        }
    }

    // Only a splitter reports mouse input; other panels ignore it. Press and release test the
    // button that changed, while a move tests that the left button is among those held.
    void mousePressEvent(QMouseEvent* e) override
    {
        if (splitter() && e->button() == Qt::LeftButton)
            send(plat::WM_LBUTTONDOWN, e);
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (splitter() && (e->buttons() & Qt::LeftButton))
            send(plat::WM_MOUSEMOVE, e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (splitter() && e->button() == Qt::LeftButton)
            send(plat::WM_LBUTTONUP, e);
    }

private:
    bool splitter() const
    {
        return look_.kind == PanelKind::splitter_rows || look_.kind == PanelKind::splitter_columns;
    }
    // The point in the station's coordinates, where the splitter lies.
    void send(plat::MessageId message, QMouseEvent* e)
    {
        // Nothing is sent once the handle no longer names a window, and the key-state parameter is
        // 0 for every message.
        if (plat::is_window(hwnd_))
            plat::send_message(hwnd_, message, 0, pack(mapToParent(e->position().toPoint())));
    }

    plat::Hwnd hwnd_;
    PanelLook look_;
};

// The widget is created as a child of the Qt widget of the window's parent and takes the window's
// current rectangle and visibility. A parent without a widget gets no panel widget at all.
void make_panel_widget(plat::Hwnd hwnd, const PanelLook& look)
{
    auto* parent = plat::widget_of(plat::window_parent(hwnd));
    if (!parent)
        return;
    auto* w = new PanelWidget(hwnd, look, parent);
    const plat::Rect r = plat::window_rect(hwnd);
    w->setGeometry(r.left, r.top, r.width(), r.height());
    w->setVisible(plat::is_window_visible(hwnd));
    plat::attach_widget(hwnd, w, true);
}

// ---- pictures ----

void draw_chain(QPainter& p, QRectF r, QColor c, bool broken)
{
    // Two 5-pixel rings are drawn at the top and bottom of r, centred horizontally; a broken chain
    // adds a short slanted stroke across the middle.
    p.setPen(QPen(c, 1.6));
    const qreal cx = r.center().x();
    p.drawEllipse(QRectF(cx - 2.5, r.top() + 1, 5, 5));
    if (broken)
        p.drawLine(QPointF(cx - 3, r.center().y() + 1), QPointF(cx + 3, r.center().y() - 1));
    p.drawEllipse(QRectF(cx - 2.5, r.bottom() - 6, 5, 5));
}

QPixmap blank(int w, int h)
{
    // An unfilled QPixmap has undefined contents, so it is cleared to transparent and only what is
    // drawn shows over the strip or button.
    QPixmap pm(w, h);
    pm.fill(Qt::transparent);
    return pm;
}

void draw_letters(QPainter& p, const QRect& r, const QString& text, QColor c, int pixel_size)
{
    // Bold, at an exact pixel size, centred in r; the family is resolved by Qt's font matching.
    QFont f("Sans");
    f.setPixelSize(pixel_size);
    f.setBold(true);
    p.setFont(f);
    p.setPen(c);
    p.drawText(r, Qt::AlignCenter, text);
}

// The edge of the advisories within a small window picture: 0 bottom, 1 top, 2 left, 3 right.
void draw_advisory_side(QPainter& p, const QRect& r, int side)
{
    p.setPen(QColor(40, 40, 40));
    p.setBrush(Qt::white);
    p.drawRect(r);
    // The bar starts one pixel inside the outline's top-left corner, then one side is pulled in to
    // leave a narrow band along the chosen edge. Any side value outside 0 to 2 draws the band on
    // the right.
    QRect bar = r.adjusted(1, 1, 0, 0);
    switch (side) {
    case 0: bar.setTop(r.bottom() - 5); break;
    case 1: bar.setBottom(r.top() + 5); break;
    case 2: bar.setRight(r.left() + 6); break;
    default: bar.setLeft(r.right() - 6); break;
    }
    p.fillRect(bar, QColor(0, 0, 128));
}

}  // namespace

QPixmap Mini_Picture(int picture)
{
    // Widths: 13 for the two docking pictures, 15 for any other number at or above
    // kPictureCapitalsOn, otherwise 9. Heights: 11 at or above kPictureCapitalsOn, otherwise 13.
    const bool wide = picture == kPictureDockingOn || picture == kPictureDockingOff;
    const bool small = picture >= kPictureCapitalsOn;
    QPixmap pm = blank(wide ? 13 : small ? 15 : 9, small ? 11 : 13);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect r = pm.rect();
    const QColor on(120, 230, 120), off(230, 110, 100), grey(170, 170, 190);
    // A number not listed here returns a transparent pixmap of the computed size.
    switch (picture) {
    case kPictureLinkOn: draw_chain(p, r, on, false); break;
    case kPictureNotLinked: draw_chain(p, r, grey, true); break;
    case kPictureLinkingOff: draw_chain(p, r, off, true); break;
    case kPictureDockingOn:
    case kPictureDockingOff: {
        const QColor c = picture == kPictureDockingOn ? on : grey;
        p.setPen(QPen(c, 1));
        p.drawRect(QRectF(1.5, 1.5, 10, 6));
        p.fillRect(QRectF(1.5, 9, 10.5, 3), c);
        break;
    }
    case kPictureCapitalsOn: draw_letters(p, r, "A", on, 10); break;
    case kPictureCapitalsOff: draw_letters(p, r, "a", grey, 10); break;
    case kPictureSpacingOn:
    case kPictureSpacingOff: {
        const QColor c = picture == kPictureSpacingOn ? on : grey;
        p.setPen(QPen(c, 1.5));
        p.drawLine(QPointF(2, 5), QPointF(2, 9));
        p.drawLine(QPointF(2, 9), QPointF(13, 9));
        p.drawLine(QPointF(13, 9), QPointF(13, 5));
        break;
    }
    default: break;
    }
    return pm;
}

QPixmap Tool_Image(int index)
{
    // Each image is 23 x 24, the icon size the tool buttons are given. Indexes 0 to 5, 9 and 11 to
    // 18 draw something; any other index gives a transparent image.
    QPixmap pm = blank(23, 24);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Letters and advisory-side pictures are drawn in this rectangle, leaving a margin of 2 pixels
    // at the sides and 3 at the top and bottom.
    const QRect r(2, 3, 19, 18);
    switch (index) {
    case 0:
    case 1:
    case 2: {
        p.setPen(QColor(60, 60, 60));
        p.setBrush(index == 1 ? QColor(240, 200, 90) : index == 2 ? QColor(70, 90, 170) : Qt::white);
        if (index == 1) {
            p.drawRect(QRect(2, 7, 19, 13));
            p.drawRect(QRect(2, 4, 8, 3));
        }
        else if (index == 2) {
            p.drawRect(QRect(3, 3, 17, 18));
            p.fillRect(QRect(7, 4, 9, 6), Qt::white);
        }
        else {
            p.drawRect(QRect(5, 2, 13, 19));
            p.drawLine(8, 7, 15, 7);
            p.drawLine(8, 11, 15, 11);
        }
        break;
    }
    case 3: draw_letters(p, r, "W", QColor(0, 0, 128), 14); break;
    case 4: draw_letters(p, r, "P", QColor(0, 0, 128), 14); break;
    case 5: draw_letters(p, r, "G", QColor(0, 0, 128), 14); break;
    case 9: {
        p.setPen(QColor(40, 40, 40));
        p.setBrush(Qt::white);
        p.drawRect(QRect(2, 3, 19, 12));
        p.fillRect(QRect(2, 16, 20, 5), QColor(0, 0, 128));
        break;
    }
    case 11: draw_letters(p, r, "Aa", QColor(0, 120, 0), 12); break;
    case 13: draw_letters(p, r, "aa", QColor(150, 150, 150), 12); break;
    case 12:
    case 14: {
        p.setPen(QPen(index == 12 ? QColor(0, 120, 0) : QColor(150, 150, 150), 2));
        p.drawLine(5, 10, 5, 16);
        p.drawLine(5, 16, 18, 16);
        p.drawLine(18, 16, 18, 10);
        break;
    }
    case 15: draw_advisory_side(p, r, 0); break;
    case 16: draw_advisory_side(p, r, 1); break;
    case 17: draw_advisory_side(p, r, 2); break;
    case 18: draw_advisory_side(p, r, 3); break;
    default: break;
    }
    return pm;
}

namespace {

// Zero commands become separators, so a result of 0 always means nothing was chosen. Each command
// travels in its action's data and comes back from the modal exec, which takes `at` as a global
// screen position.
plat::WParam run_menu(QWidget* parent, const std::vector<MenuItem>& items, plat::Point at)
{
    QMenu menu(parent);
    for (const MenuItem& item : items) {
        if (!item.command) {
            menu.addSeparator();
            continue;
        }
        QAction* a = menu.addAction(plat::to_qstring(item.caption));
        a->setEnabled(item.enabled);
        a->setData(QVariant::fromValue<qulonglong>(item.command));
    }
    QAction* chosen = menu.exec(QPoint(at.x, at.y));
    return chosen ? static_cast<plat::WParam>(chosen->data().toULongLong()) : 0;
}

// Right-aligned on one line, cut with an ellipsis at the end, 2 pixels inside the right edge.
void draw_right_aligned(QPainter& p, const QRect& r, const QString& text, QColor colour)
{
    const QRect inner = r.adjusted(0, 0, -2, 0);
    p.setPen(colour);
    p.drawText(inner, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
               p.fontMetrics().elidedText(text, Qt::ElideRight, inner.width()));
}

// The width that shows the longest of a combo's names whole, `extra` added for its frame and arrow.
int widest_item(QComboBox& combo, int extra)
{
    combo.ensurePolished();  // the font it will be shown in
    const QFontMetrics metrics(combo.font());
    int widest = 0;
    // A combo with no items gives just `extra`.
    for (int i = 0; i < combo.count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(combo.itemText(i)));
    return widest + extra;
}

// Paints every list row itself: a dark blue band, lighter when selected, with the text
// right-aligned in white. Each row is fixed at 14 pixels high and keeps the default width.
class RightAlignedDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool lit = option.state & QStyle::State_Selected;
        p->fillRect(option.rect, lit ? QColor(55, 65, 179) : QColor(0, 0, 128));
        draw_right_aligned(*p, option.rect, index.data().toString(), Qt::white);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        s.setHeight(14);
        return s;
    }
};

// The mini window's glossary combo: owner-drawn in the strip's colour, right-aligned against the capitals picture;
// at least 100 wide, and wider (never over the title's pictures) for a longer name.
class MiniCombo : public QComboBox {
public:
    MiniCombo(TQXMiniForm& form, QWidget* parent) : QComboBox(parent), form_(form)
    {
        setItemDelegate(new RightAlignedDelegate(this));
        // Focus is refused, so clicking the combo leaves keyboard focus where it was.
        setFocusPolicy(Qt::NoFocus);
        QFont f = font();
        f.setPixelSize(10);
        setFont(f);
    }

    // Grows to the left, over the empty middle of the strip, until the longest name shows whole; its list is as
    // wide.
    void fit()
    {
        // Depends on the strip's width as well as the text, so it is called again from place on
        // every strip resize and after a font change. The 8 added to the widest name is room
        // beyond the text.
        const MiniStripPlaces places = Mini_Strip_Places(parentWidget()->width());
        const int left = places.combo_left(widest_item(*this, 8));
        setGeometry(left, 0, places.combo_right - left, kMiniStripHeight);
        view()->setMinimumWidth(width());
    }

protected:
    // A new font changes the text widths, so the combo is fitted again once the base class has
    // applied the change.
    void changeEvent(QEvent* e) override
    {
        QComboBox::changeEvent(e);
        if (e->type() == QEvent::FontChange)
            fit();
    }
    // Replaces the style's drawing entirely: no frame or arrow is painted, only the strip colour
    // and the current name.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), colour_of(form_.strip_colour));
        draw_right_aligned(p, rect(), currentText(), Qt::white);
    }
    // The form hears of the drop-down before the list opens, and of the close-up only after it has
    // closed.
    void showPopup() override
    {
        form_.GlossaryComboBoxDropDown();
        QComboBox::showPopup();
    }
    void hidePopup() override
    {
        QComboBox::hidePopup();
        form_.GlossaryComboBoxCloseUp();
    }
    // The form's menu is placed at the combo's top-left corner on screen rather than at the click.
    // The event is accepted so it does not go on to the strip.
    void contextMenuEvent(QContextMenuEvent* e) override
    {
        const QPoint g = mapToGlobal(QPoint(0, 0));
        form_.GlossaryComboBoxContextPopup(plat::Point{g.x(), g.y()});
        e->accept();
    }

private:
    TQXMiniForm& form_;
};

// One picture of the strip that moves with its width: drawn by its owner, clicked through the strip (which
// tells the parts apart by their places).
class StripPicture : public QWidget {
public:
    using Draw = std::function<void(QPainter&)>;
    StripPicture(const char* name, Draw draw, QWidget* parent) : QWidget(parent), draw_(std::move(draw))
    {
        setObjectName(name);
        // Mouse events pass through to the strip underneath, and part_at finds which picture was
        // hit from the widget's geometry.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        draw_(p);
    }

private:
    Draw draw_;
};

void draw_strip_text(QPainter& p, const QRect& r, const char* text)
{
    QFont f("Sans");
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(r, Qt::AlignCenter, text);
}

// The caption strip: the icon, the title and the link and docking pictures painted at the left, the combo and the
// pictures that move with the strip's width (Mini_Strip_Places) as widgets of their own.
class MiniStrip : public QWidget {
public:
    // part_at never returns kNone; kStrip is any point not on a visible picture or on the icon
    // area.
    enum Part { kNone, kStrip, kIcon, kCapitals, kSpacing, kClientConfig, kHelp, kMini, kMaxi, kClose };

    MiniStrip(TQXMiniForm& form, QWidget* parent) : QWidget(parent), form_(form), combo_(new MiniCombo(form, this))
    {
        setObjectName("SmallCaptionPanel");
        combo_->setObjectName("GlossaryComboBox");
        connect(combo_, qOverload<int>(&QComboBox::activated), this,
                [this](int index) { form_.GlossaryComboBoxChange(index); });
        // The shortcut is made on the top-level window, so it fires wherever focus is in that
        // window. It sends the form a system character of a space only while the strip is visible.
        auto* alt_space = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), parent->window());
        connect(alt_space, &QShortcut::activated, this, [this] {
            if (isVisible())
                plat::send_message(form_.Handle(), plat::WM_SYSCHAR, ' ', 0);
        });
        // Shared by the three window-button drawings; each lambda captures it by value.
        const QPen white(Qt::white, 1.3);
        // Pictures are added in this order and part_at checks them in the same order. Each starts
        // at x 0 until place moves it.
        add(kCapitals, "CapitalizationIndicatorImage", kMiniIndicatorWidth,
            [this](QPainter& p) { p.drawPixmap(0, 1, Mini_Picture(form_.capitals.picture)); });
        add(kSpacing, "SpacingIndicatorImage", kMiniIndicatorWidth,
            [this](QPainter& p) { p.drawPixmap(0, 1, Mini_Picture(form_.spacing.picture)); });
        add(kClientConfig, "ClientConfigImage", kMiniClientConfigWidth, [](QPainter& p) {
            p.setPen(QPen(Qt::white, 1));
            p.drawRect(QRectF(3.5, 2.5, 12, 8));
            p.drawLine(QPointF(6, 5.5), QPointF(13, 5.5));
        });
        add(kHelp, "HelpImage", kMiniButtonWidth,
            [](QPainter& p) { draw_strip_text(p, QRect(0, 0, kMiniButtonWidth, kMiniStripHeight), "?"); });
        add(kMini, "MiniImage", kMiniButtonWidth, [white](QPainter& p) {
            p.setPen(white);
            p.drawLine(QPointF(3, 9.5), QPointF(11, 9.5));
        });
        add(kMaxi, "MaxiImage", kMiniButtonWidth, [white](QPainter& p) {
            p.setPen(white);
            p.drawRect(QRectF(2.5, 2.5, 9, 8));
            p.drawLine(QPointF(2.5, 3.5), QPointF(11.5, 3.5));
        });
        add(kClose, "CloseImage", kMiniButtonWidth, [white](QPainter& p) {
            p.setPen(white);
            p.drawLine(QPointF(3, 3), QPointF(11, 10));
            p.drawLine(QPointF(3, 10), QPointF(11, 3));
        });
        // The strip takes the parent's width at its fixed height before place computes the
        // positions from that width.
        setGeometry(0, 0, parent->width(), kMiniStripHeight);
        place();
    }

    void refresh()
    {
        // Brings the strip in line with the form: width, combo items, selection and visibility,
        // then positions and a repaint. Combo signals are blocked until the function returns, so
        // this update fires none of them.
        if (QWidget* p = parentWidget(); p && width() != p->width())
            setGeometry(0, 0, p->width(), kMiniStripHeight);
        QSignalBlocker quiet(combo_);
        QStringList names;
        for (const std::string& n : form_.combo_items)
            names << plat::path_to_qstring(n);  // glossaries go by their file names
        QStringList now;
        for (int i = 0; i < combo_->count(); ++i)
            now << combo_->itemText(i);
        // The items are rebuilt only when the names differ in text or order.
        if (now != names) {
            combo_->clear();
            combo_->addItems(names);
        }
        combo_->setCurrentIndex(form_.combo_selected);
        combo_->setVisible(form_.combo_visible);
        place();
        update();
        combo_->update();
    }

    plat::WParam track_menu(const std::vector<MenuItem>& items, plat::Point at)
    {
        return run_menu(this, items, at);
    }

    // The part of the strip under a point.
    Part part_at(QPoint p) const
    {
        // Only visible pictures count, so a hidden capitals, spacing or config picture leaves its
        // area to the strip.
        for (const Picture& picture : pictures_) {
            if (picture.widget->isVisible() && picture.widget->geometry().contains(p))
                return picture.part;
        }
        // The icon area covers x from 3 to 18 at any height.
        if (p.x() >= 3 && p.x() < 19)
            return kIcon;
        return kStrip;
    }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }

    // The link and docking pictures at x 107 and 120 are painted here rather than as widgets, so
    // part_at reports a click on them as kStrip.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), colour_of(form_.strip_colour));
        p.setRenderHint(QPainter::Antialiasing);
        // The program's icon and its title.
        p.setPen(QPen(Qt::white, 1.4));
        p.drawEllipse(QRectF(5.5, 2.5, 8, 8));
        p.drawLine(QPointF(11, 8.5), QPointF(14, 11.5));
        QFont f("Sans");
        f.setPixelSize(10);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRect(21, 0, 86, kMiniStripHeight), Qt::AlignLeft | Qt::AlignVCenter, "Quillex");
        auto picture = [&](const Indicator& ind, int x, int y) {
            if (ind.shown)
                p.drawPixmap(x, y, Mini_Picture(ind.picture));
        };
        picture(form_.link, 107, 0);
        picture(form_.docking, 120, 0);
    }

    // A right click matters only on the help picture, which then gets HelpImageMouseDown(true). A
    // left click on help gets the mouse-down with false and then the click. Any other button is
    // ignored.
    void mousePressEvent(QMouseEvent* e) override
    {
        const Part part = part_at(e->position().toPoint());
        if (e->button() == Qt::RightButton) {
            if (part == kHelp)
                form_.HelpImageMouseDown(true);
            return;
        }
        if (e->button() != Qt::LeftButton)
            return;
        switch (part) {
        case kStrip: form_.SmallCaptionPanelMouseDown(); break;
        case kIcon: form_.QXIconImageClick(); break;
        case kCapitals: form_.CapitalizationIndicatorImageClick(); break;
        case kSpacing: form_.SpacingIndicatorImageClick(); break;
        case kClientConfig: form_.ClientConfigImageClick(); break;
        case kHelp:
            form_.HelpImageMouseDown(false);
            form_.HelpImageClick();
            break;
        case kMini: form_.MiniImageClick(); break;
        case kMaxi: form_.MaxiImageClick(); break;
        case kClose: form_.CloseImageClick(); break;
        default: break;
        }
    }

    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        // Double-clicks count only on the empty strip; double-clicking a picture calls nothing
        // here.
        if (e->button() == Qt::LeftButton && part_at(e->position().toPoint()) == kStrip)
            form_.SmallCaptionPanelDblClick();
    }

private:
    struct Picture {
        Part part;
        StripPicture* widget;
    };

    void add(Part part, const char* name, int width, StripPicture::Draw draw)
    {
        // Each picture widget is a child of the strip, so it is deleted with it, and it is sized
        // to its part's width at the strip's height.
        auto* w = new StripPicture(name, std::move(draw), this);
        w->resize(width, kMiniStripHeight);
        pictures_.push_back(Picture{part, w});
    }

    // Each part at its place for the strip's width; the pictures the form hides are hidden.
    void place()
    {
        // Help, mini, maxi and close are always shown. kClose falls to the default branch and
        // takes the close place.
        const MiniStripPlaces places = Mini_Strip_Places(width());
        for (const Picture& picture : pictures_) {
            int x = 0;
            bool shown = true;
            switch (picture.part) {
            case kCapitals: x = places.capitals; shown = form_.capitals.shown; break;
            case kSpacing: x = places.spacing; shown = form_.spacing.shown; break;
            case kClientConfig: x = places.client_config; shown = form_.client_config_shown; break;
            case kHelp: x = places.help; break;
            case kMini: x = places.mini; break;
            case kMaxi: x = places.maxi; break;
            default: x = places.close; break;
            }
            picture.widget->move(x, 0);
            picture.widget->setVisible(shown);
            picture.widget->update();
        }
        // The combo is fitted last; its right edge comes from the same places as the pictures.
        combo_->fit();
    }

    TQXMiniForm& form_;
    MiniCombo* combo_;
    std::vector<Picture> pictures_;
};

std::unique_ptr<FormView> make_mini_view(TQXMiniForm& form)
{
    // Returns null when the form's window has no widget.
    QWidget* parent = plat::widget_of(form.Handle());
    if (!parent)
        return nullptr;
    auto* strip = new MiniStrip(form, parent);
    strip->show();
    // The widget belongs to the form's widget; the view only points at it.
    struct Handle : FormView {
        // The strip is a child of the form's widget, so Qt deletes it with that widget. This
        // pointer then becomes null: refresh does nothing and track_menu returns 0.
        QPointer<MiniStrip> strip;
        void refresh() override
        {
            if (strip)
                strip->refresh();
        }
        plat::WParam track_menu(const std::vector<MenuItem>& items, plat::Point at) override
        {
            return strip ? strip->track_menu(items, at) : 0;
        }
    };
    auto h = std::make_unique<Handle>();
    h->strip = strip;
    return h;
}

// ---- the maxi window's tool bar ----

constexpr int kMaxiComboWidth = 124;
constexpr int kMaxiComboWidest = 400;

class MaxiCombo : public QComboBox {
public:
    MaxiCombo(TQXMaxiForm& form, QWidget* parent) : QComboBox(parent), form_(form) {}

    // At least 124 wide, wider for a longer name (with room for the frame and the arrow); its list as wide.
    void fit()
    {
        // The name width plus 36 is clamped between 124 and 400. For example, a 300-pixel name
        // gives 336 and a 500-pixel one gives 400, and setFixedWidth then holds that width.
        const int wide = std::clamp(widest_item(*this, 36), kMaxiComboWidth, kMaxiComboWidest);
        setFixedWidth(wide);
        view()->setMinimumWidth(wide);
    }

protected:
    void changeEvent(QEvent* e) override
    {
        QComboBox::changeEvent(e);
        if (e->type() == QEvent::FontChange)
            fit();
    }
    // Only the close-up is reported; unlike the mini combo, there is no call before the list
    // opens.
    void hidePopup() override
    {
        QComboBox::hidePopup();
        form_.GlossaryComboBoxCloseUp();
    }

private:
    TQXMaxiForm& form_;
};

class ToolBar : public QWidget {
public:
    // Only table entries with a hint id get a button; the others are gaps. buttons_ keeps the
    // buttons in table order, and refresh pairs them with the hinted entries in that same order.
    ToolBar(TQXMaxiForm& form, QWidget* parent) : QWidget(parent), form_(form), combo_(new MaxiCombo(form, this))
    {
        setObjectName("Standard_IconBar");
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, QColor(236, 233, 216));
        setPalette(pal);
        for (const ToolButton& b : form.buttons) {
            if (!b.hint_id)
                continue;
            auto* button = new QToolButton(this);
            button->setObjectName(b.name);
            button->setAutoRaise(true);
            button->setIconSize(QSize(23, 24));
            button->setFocusPolicy(Qt::NoFocus);
            const std::string name = b.name;
            // The name is copied into the lambda, so each click reports its entry's name through
            // Button_Click.
            connect(button, &QToolButton::clicked, this, [this, name] { form_.Button_Click(name); });
            buttons_.push_back(button);
        }
        combo_->setObjectName("GlossaryComboBox");
        // The starting width, used until the first fit in refresh.
        combo_->setFixedWidth(kMaxiComboWidth);
        combo_->setFocusPolicy(Qt::NoFocus);
        connect(combo_, qOverload<int>(&QComboBox::activated), this,
                [this](int index) { form_.GlossaryComboBoxChange(index); });
    }

    void refresh()
    {
        QWidget* p = parentWidget();
        // Placed below the menu at the form's menu height, across the parent's width, or the bar's
        // own width when it has no parent.
        setGeometry(0, form_.menu_height, p ? p->width() : width(), kMaxiToolBarHeight);
        setVisible(form_.tool_bar_visible);
        // Indent 4, buttons 30 x 30 in a row, separators as wide as the table says.
        int x = 4;
        std::size_t i = 0;
        for (const ToolButton& b : form_.buttons) {
            if (!b.hint_id) {
                x += b.width;
                continue;
            }
            // Hidden buttons take no room. For example, a shown button, a 6-wide gap and another
            // shown button put the buttons at 4 and 40 and leave x at 70, so the combo goes at 74.
            QToolButton* button = buttons_[i++];
            button->setIcon(QIcon(Tool_Image(b.image)));
            button->setToolTip(plat::to_qstring(b.hint));
            button->setVisible(b.shown);
            if (b.shown) {
                button->setGeometry(x, 4, 30, 30);
                x += 30;
            }
        }
        QSignalBlocker quiet(combo_);
        QStringList names;
        for (const std::string& n : form_.combo_items)
            names << plat::path_to_qstring(n);  // glossaries go by their file names
        QStringList now;
        for (int j = 0; j < combo_->count(); ++j)
            now << combo_->itemText(j);
        if (now != names) {
            combo_->clear();
            combo_->addItems(names);
        }
        combo_->setCurrentIndex(form_.combo_selected);
        combo_->fit();
        // The combo is placed 4 pixels after the last button or gap, 8 down and 22 high, at the
        // width fit chose.
        combo_->setGeometry(x + 4, 8, combo_->width(), 22);
    }

private:
    TQXMaxiForm& form_;
    MaxiCombo* combo_;
    std::vector<QToolButton*> buttons_;
};

std::unique_ptr<FormView> make_maxi_view(TQXMaxiForm& form)
{
    // Returns null when the form's window has no widget; otherwise the bar is a child of that
    // widget, and the handle's QPointer turns null when Qt deletes it.
    QWidget* parent = plat::widget_of(form.Handle());
    if (!parent)
        return nullptr;
    auto* bar = new ToolBar(form, parent);
    bar->show();
    struct Handle : FormView {
        QPointer<ToolBar> bar;
        void refresh() override
        {
            if (bar)
                bar->refresh();
        }
        plat::WParam track_menu(const std::vector<MenuItem>& items, plat::Point at) override
        {
            // The menu opens with the bar as its parent; with no bar the result is 0, the same as
            // a dismissed menu.
            return bar ? run_menu(bar, items, at) : 0;
        }
    };
    auto h = std::make_unique<Handle>();
    h->bar = bar;
    return h;
}

}  // namespace

void Install_Layout_Widgets()
{
    // follow_native_widgets is called before any factory is registered.
    plat::follow_native_widgets();
    Set_Panel_Widget_Factory(make_panel_widget);
    Set_Layout_Form_Views(make_mini_view, make_maxi_view);
    // The advisory tables are made in a hidden window; a hidden widget of its own gives them theirs.
    engine_services().give_widget = [](plat::Hwnd hwnd) {
        // A window that already has a widget keeps it. Otherwise the host is parentless and 1 x 1,
        // and WA_DontShowOnScreen keeps it off the screen even when it is shown.
        if (plat::widget_of(hwnd))
            return;
        auto* host = new QWidget;
        host->setAttribute(Qt::WA_DontShowOnScreen);
        host->resize(1, 1);
        plat::attach_widget(hwnd, host, true);
    };
}

}  // namespace qx
