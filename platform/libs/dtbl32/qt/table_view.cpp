/*
 * Shows a TableControl's model as a Qt widget and turns Qt input into the control's window
 * messages. TableWidget holds the control by shared pointer together with its window handle. The
 * control calls back through the TableView methods, and resize and move events report the widget's
 * geometry back with move_window. Painting reads the model directly: the header cells first, then
 * rows from top_row down until the widget's height is filled. Left and right presses that the
 * desktop finds on this table go through the low-level mouse path, after which the queue is run
 * until idle. Other input goes straight to the control with send_message.
 */
#include "platform/libs/dtbl32/qt/table_view.h"

#include "platform/desktop/desktop.h"
#include "platform/input/input.h"
#include "platform/qt/ansi_text.h"
#include "platform/window/message_queue.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QWheelEvent>

namespace plat::dtbl {
namespace {

QColor qcolor(ColorRef c) { return QColor(int(red_of(c)), int(green_of(c)), int(blue_of(c))); }

// Starts from the fallback font and overrides only what the LogFont sets. An empty face keeps the
// fallback family and a zero height keeps its size. A negative height is used as its magnitude in
// pixels, so -13 and 13 both give 13 px. Weight is bucketed: FW_BOLD and above gives Bold,
// FW_MEDIUM up to bold gives Medium, and anything lower gives Normal.
QFont qfont(const LogFont& f, const QFont& fallback)
{
    QFont font = fallback;
    std::string face = f.face();
    if (!face.empty())
        font.setFamily(to_qstring(face));
    if (f.height != 0)
        font.setPixelSize(f.height < 0 ? -f.height : f.height);
    font.setWeight(f.weight >= FW_BOLD ? QFont::Bold : f.weight >= FW_MEDIUM ? QFont::Medium : QFont::Normal);
    font.setItalic(f.italic != 0);
    font.setUnderline(f.underline != 0);
    return font;
}

// Packs the widget-local position into two 16-bit words, x low and y high; click() reads them back
// as signed words, so negative coordinates survive the trip.
LParam point_of(const QMouseEvent* e)
{
    QPoint p = e->position().toPoint();
    return make_lparam(static_cast<std::uint16_t>(p.x()), static_cast<std::uint16_t>(p.y()));
}

// The virtual keys the control and its parents look at.
WParam virtual_key(const QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 0x0D;
    case Qt::Key_Escape: return 0x1B;
    case Qt::Key_Tab: return 0x09;
    case Qt::Key_Space: return 0x20;
    case Qt::Key_PageUp: return 0x21;
    case Qt::Key_PageDown: return 0x22;
    case Qt::Key_End: return 0x23;
    case Qt::Key_Home: return 0x24;
    case Qt::Key_Left: return 0x25;
    case Qt::Key_Up: return 0x26;
    case Qt::Key_Right: return 0x27;
    case Qt::Key_Down: return 0x28;
    case Qt::Key_Delete: return 0x2E;
    case Qt::Key_Insert: return 0x2D;
    default: break;
    }
    // Digits and letters keep their Qt key value, which equals the virtual key for 0-9 and A-Z.
    // F1-F12 count up from 0x70, so F5 gives 0x74. Any other key yields 0, which keyPressEvent
    // takes as "not for the control".
    int k = e->key();
    if ((k >= Qt::Key_0 && k <= Qt::Key_9) || (k >= Qt::Key_A && k <= Qt::Key_Z))
        return static_cast<WParam>(k);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12)
        return static_cast<WParam>(0x70 + (k - Qt::Key_F1));
    return 0;
}

}  // namespace

TableWidget::TableWidget(std::shared_ptr<TableControl> control, QWidget* parent)
    : QWidget(parent),
      control_(std::move(control)),
      hwnd_(control_->handle_of_window()),
      scroll_bar_(new QScrollBar(Qt::Vertical, this))
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    scroll_bar_->hide();
    scroll_bar_->setFocusPolicy(Qt::NoFocus);
    // The bar drives the top row only through kSetTopRow, so the control stays the one place that
    // clamps and repaints.
    connect(scroll_bar_, &QScrollBar::valueChanged, this, [this](int top) {
        if (top != control_->model().top_row)
            send(kSetTopRow, 0, top);
    });
    // Registers as the control's view so that model changes, placement and destruction reach this
    // widget.
    control_->set_view(this);
}

void TableWidget::model_changed()
{
    sync_scroll_bar();
    update();
}

// The scroll bar shows while the table's option asks for it; it moves the top row over every row.
void TableWidget::sync_scroll_bar()
{
    const TableModel& m = control_->model();
    bool wanted = (m.options & kOptionVerticalScrollBar) != 0;
    int width = vertical_scroll_bar_width();
    scroll_bar_->setGeometry(this->width() - width, 0, width, height());
    scroll_bar_->setVisible(wanted);
    // Highest useful top row: with 50 rows and 20 visible it is 30. The range stretches to the
    // model's top_row when that lies further down, so setValue shows the real top row rather than
    // a clamped one.
    int last_top = std::max(0, static_cast<int>(m.rows.size()) - std::max(1, m.visible_row_count()));
    // Keeps valueChanged quiet while range and value are set, so reconfiguring the bar does not
    // send kSetTopRow back to the control.
    QSignalBlocker quiet(scroll_bar_);
    scroll_bar_->setRange(0, std::max(last_top, m.top_row));
    scroll_bar_->setPageStep(std::max(1, m.visible_row_count()));
    scroll_bar_->setSingleStep(std::max(1, m.scroll_rows));
    scroll_bar_->setValue(m.top_row);
}

void TableWidget::wheelEvent(QWheelEvent* e)
{
    // The vertical delta rides in the high word, as a window wheel message carries it; the control
    // counts whole notches of 120.
    send(WM_MOUSEWHEEL, make_wparam(0, static_cast<std::uint16_t>(e->angleDelta().y())), 0);
}

TableWidget::~TableWidget()
{
    // The native pointer is cleared only while it still names this widget, so a window that has
    // been given another widget keeps it.
    if (control_)
        control_->set_view(nullptr);
    if (hwnd_ && window_native(hwnd_) == this)
        set_window_native(hwnd_, nullptr);
}

void TableWidget::window_destroyed()
{
    control_->set_view(nullptr);
    // Cleared before the delete so that the destructor leaves the window's native pointer alone
    // and send() stops sending.
    hwnd_ = 0;
    delete this;
}

void TableWidget::place(const Rect& rect)
{
    QRect want(rect.left, rect.top, rect.width(), rect.height());
    // Comparing first avoids resize and move events, and the move_window calls they make, when the
    // widget already has this rectangle.
    if (geometry() != want)
        setGeometry(want);
}

void TableWidget::send(MessageId message, WParam wparam, LParam lparam)
{
    if (hwnd_)
        send_message(hwnd_, message, wparam, lparam);
}

void TableWidget::sync_rect()
{
    if (hwnd_) {
        QRect g = geometry();
        // Left, top, right, bottom in parent coordinates: a 100x20 widget at (10,5) gives
        // {10,5,110,25}.
        move_window(hwnd_, Rect{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()});
    }
}

void TableWidget::resizeEvent(QResizeEvent*)
{
    sync_rect();
    sync_scroll_bar();
}
void TableWidget::moveEvent(QMoveEvent*) { sync_rect(); }

bool TableWidget::through_input(const QMouseEvent* e, Point& screen) const
{
    const QPoint g = e->globalPosition().toPoint();
    screen = Point{g.x(), g.y()};
    const Hwnd under = window_from_point(screen);
    return hwnd_ && under && (under == hwnd_ || is_child_of(hwnd_, under));
}

void TableWidget::mousePressEvent(QMouseEvent* e)
{
    setFocus();
    // A press that the desktop finds on this table takes the way of every mouse event: through the low-level
    // hooks (the pen hook reports presses on the advisory tables) to the window under the point.
    Point screen;
    if ((e->button() == Qt::LeftButton || e->button() == Qt::RightButton) && through_input(e, screen)) {
        // Remembered so that the matching release also goes through the low-level path; releases
        // of presses sent straight to the table are dropped, since the control acts on no
        // button-up message.
        pressed_through_input_ = true;
        hardware::mouse_down(e->button() == Qt::LeftButton ? hardware::Button::left : hardware::Button::right, screen);
        // Handled before the press returns, as a press sent straight to the table would be.
        run_until_idle();
        return;
    }
    // Presses not routed through input reach the control directly as button-down messages; buttons
    // other than left and right are ignored.
    if (e->button() == Qt::LeftButton)
        send(WM_LBUTTONDOWN, 0, point_of(e));
    else if (e->button() == Qt::RightButton)
        send(WM_RBUTTONDOWN, 0, point_of(e));
}

void TableWidget::mouseReleaseEvent(QMouseEvent* e)
{
    if (!pressed_through_input_)
        return;
    pressed_through_input_ = false;
    const QPoint g = e->globalPosition().toPoint();
    hardware::mouse_up(e->button() == Qt::RightButton ? hardware::Button::right : hardware::Button::left,
                       Point{g.x(), g.y()});
    run_until_idle();
}

void TableWidget::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        send(WM_LBUTTONDBLCLK, 0, point_of(e));
}

void TableWidget::keyPressEvent(QKeyEvent* e)
{
    if (WParam vk = virtual_key(e))
        send(WM_KEYDOWN, vk, 0);
    else
        QWidget::keyPressEvent(e);
}

void TableWidget::focusInEvent(QFocusEvent*) { send(WM_SETFOCUS, 0, 0); }
void TableWidget::focusOutEvent(QFocusEvent*) { send(WM_KILLFOCUS, 0, 0); }

void TableWidget::paintEvent(QPaintEvent*)
{
    const TableModel& m = control_->model();
    QPainter p(this);
    // Fills the whole widget first, since WA_OpaquePaintEvent stops Qt from clearing it; space
    // below the last row and right of the last column shows the table background.
    p.fillRect(rect(), qcolor(m.table_colors.background));
    auto columns = m.visible_columns();
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;

    // Header row.
    p.setFont(qfont(m.header_font, font()));
    int x = 0;
    for (auto [index, width] : columns) {
        QRect cell(x, 0, width, m.header_height);
        p.fillRect(cell, qcolor(m.header_colors.background));
        p.setPen(qcolor(m.header_colors.text));
        // The row-number column is a pseudo-index outside columns with its own Column record.
        const Column* c = index == kRowNumberColumn ? &m.number_column : &m.columns[index];
        // A title of two lines stands on two lines (the grid's headers are made twice as high for them).
        const QString title = to_qstring(c->title);
        // Two lines only when the header is at least 1.8 font heights tall: with a 16 px font it
        // needs 29 px (290 >= 288). Otherwise the line break is drawn as a space.
        const bool two_lines = title.contains('\n') && m.header_height * 10 >= 18 * p.fontMetrics().height();
        p.drawText(cell.adjusted(2, 0, -2, 0), two_lines ? (Qt::AlignLeft | Qt::AlignVCenter) : flags,
                   two_lines ? title : QString(title).replace('\n', ' '));
        x += width;
    }

    // Rows from the top row down.
    QFont cell_font = qfont(m.cell_font, font());
    QFont number_font = qfont(m.number_font, font());
    int y = m.header_height;
    // Stops at the last row or once a row would start below the widget's bottom; a partly visible
    // last row is still drawn.
    for (int r = m.top_row; r < static_cast<int>(m.rows.size()) && y < height(); ++r, y += m.row_height) {
        ColorRecord colors = m.colors_of_row(r);
        bool lit = r == m.highlighted;
        x = 0;
        for (auto [index, width] : columns) {
            QRect cell(x, y, width, m.row_height);
            x += width;
            if (index == kRowNumberColumn) {
                p.fillRect(cell, qcolor(m.number_colors.background));
                p.setPen(qcolor(m.number_colors.text));
                p.setFont(number_font);
                p.drawText(cell.adjusted(2, 0, -2, 0), flags, QString::number(r + 1));
                continue;
            }
            // Colour precedence: the row's colours, then a whole four-colour cell record, then,
            // only while the row is not highlighted, a single cell background colour.
            ColorRecord own = colors;
            auto it = m.cell_colors.find({r, static_cast<int>(index)});
            if (it != m.cell_colors.end())
                own = it->second;
            QColor back = qcolor(lit ? own.highlight_background : own.background);
            auto single = m.cell_color.find({r, static_cast<int>(index)});
            if (!lit && single != m.cell_color.end())
                back = qcolor(single->second);
            p.fillRect(cell, back);
            p.setPen(qcolor(lit ? own.highlight_text : own.text));
            p.setFont(cell_font);
            p.drawText(cell.adjusted(2, 0, -2, 0), flags, shown_text(r, static_cast<int>(index)));
            auto picture = m.cell_picture.find({r, static_cast<int>(index)});
            if (picture != m.cell_picture.end() && picture->second == kPictureCheckMark)
                draw_check_mark(p, cell, qcolor(lit ? own.highlight_text : own.text));
        }
    }
}

QString TableWidget::shown_text(int row, int column) const
{
    const TableModel& m = control_->model();
    const auto index = static_cast<std::size_t>(column);
    const std::string text = m.cell_text(row, index);
    // Indexes beyond columns, such as kRowNumberColumn, never count as names.
    return index < m.columns.size() && m.columns[index].names ? path_to_qstring(text) : to_qstring(text);
}

void TableWidget::draw_check_mark(QPainter& p, const QRect& cell, const QColor& colour)
{
    // The tick square is the smaller cell side less 6 px, at least 6 px: a 100x18 cell gives a 12
    // px square centred in the cell, stroked 2 px wide.
    const int side = std::max(6, std::min(cell.width(), cell.height()) - 6);
    const QRectF box(cell.center().x() - side / 2.0, cell.center().y() - side / 2.0, side, side);
    QPainterPath tick;
    tick.moveTo(box.left(), box.top() + side * 0.55);
    tick.lineTo(box.left() + side * 0.38, box.bottom());
    tick.lineTo(box.right(), box.top());
    // save/restore keeps antialiasing and the round pen from reaching the cells drawn afterwards.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, std::max(2.0, side / 6.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
    p.restore();
}

void attach_table_widget(const std::shared_ptr<TableControl>& control, const WindowSpec& spec)
{
    // Without a QApplication no widget is made, and the control runs without a view.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    auto* parent = static_cast<QWidget*>(window_native(spec.parent));
    if (!parent)
        return;
    auto* widget = new TableWidget(control, parent);
    widget->setGeometry(spec.rect.left, spec.rect.top, spec.rect.width(), spec.rect.height());
    // The program installs the widgets' follower; this library may be released before the program ends, so
    // nothing of its code is left behind in the shared window system.
    set_window_native(control->handle_of_window(), widget);
    // The widget starts shown only when the window was created with WS_VISIBLE; later changes
    // arrive through set_shown.
    widget->setVisible((spec.style & WS_VISIBLE) != 0);
}

}  // namespace plat::dtbl
