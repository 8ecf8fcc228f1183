#include "platform/qt/screen_placement.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QWindow>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <climits>

namespace plat {

namespace {

// The frame's margins around the window's inner geometry: the real ones once the window manager framed it,
// otherwise a stand-in of the style's title bar and border sizes.
QMargins frame_margins(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    const QMargins real(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                        frame.bottom() - inner.bottom());
    if (!real.isNull() || window->windowFlags().testFlag(Qt::FramelessWindowHint))
        return real;
    const int border = std::max(window->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window), 1);
    const int title = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    return QMargins(border, title + border, border, border);
}

long long distance_squared(const QRect& area, QPoint point)
{
    const long long dx = point.x() < area.left() ? area.left() - point.x()
                         : point.x() > area.right() ? point.x() - area.right() : 0;
    const long long dy = point.y() < area.top() ? area.top() - point.y()
                         : point.y() > area.bottom() ? point.y() - area.bottom() : 0;
    return dx * dx + dy * dy;
}

QScreen* screen_nearest(QPoint point, QScreen* fallback)
{
    QScreen* best = nullptr;
    long long best_distance = LLONG_MAX;
    for (QScreen* screen : QGuiApplication::screens()) {
        const long long d = distance_squared(screen->geometry(), point);
        if (d < best_distance) {
            best = screen;
            best_distance = d;
        }
    }
    return best ? best : fallback;
}

// Shrinks the window when its frame is larger than `area` and answers where the frame's top-left corner must
// be for the frame to lie inside `area`, as near to `wanted` as it can.
QPoint fit_frame_into(QWidget* window, QPoint wanted, const QMargins& margins, const QRect& area)
{
    const QSize inner = window->size();
    const QSize room(std::max(area.width() - margins.left() - margins.right(), 1),
                     std::max(area.height() - margins.top() - margins.bottom(), 1));
    const QSize fitted = inner.boundedTo(room);
    if (fitted != inner)
        window->resize(fitted);
    const QSize frame = fitted.grownBy(margins);
    return QPoint(std::clamp(wanted.x(), area.left(), std::max(area.left(), area.right() + 1 - frame.width())),
                  std::clamp(wanted.y(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height())));
}

// The window's frame. Before the window manager framed it, its position is taken as the frame's, as QWidget::move
// sets it, and the frame as the stand-in margins around its size.
QRect frame_of(const QWidget* window, const QMargins& margins)
{
    return QRect(window->frameGeometry().topLeft(), window->size().grownBy(margins));
}

}  // namespace

void keep_frame_on_screen(QWidget* widget)
{
    if (!widget)
        return;
    QWidget* window = widget->window();
    const QMargins margins = frame_margins(window);
    const QRect frame = frame_of(window, margins);
    QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = screen_nearest(frame.center(), window->screen());
    if (!screen)
        return;
    const QPoint at = fit_frame_into(window, frame.topLeft(), margins, screen->availableGeometry());
    // A top-level window's position is its frame's.
    if (at != frame.topLeft())
        window->move(at);
}

void centre_frame_on(QWidget* widget, QScreen* screen)
{
    if (!widget)
        return;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QWidget* window = widget->window();
    const QMargins margins = frame_margins(window);
    const QRect area = screen->availableGeometry();
    fit_frame_into(window, area.topLeft(), margins, area);  // shrinks a window larger than the screen
    QRect frame(QPoint(), window->size().grownBy(margins));
    frame.moveCenter(area.center());
    window->move(frame.topLeft());
}

namespace {

// The frame is known only once the window manager has framed the window: the first exposure after a show.
class FrameWatch : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->isWindow())
                widget->setProperty(kPending, true);
        } else if (event->type() == QEvent::Expose) {
            if (auto* window = qobject_cast<QWindow*>(watched); window && window->isExposed())
                for (QWidget* widget : QApplication::topLevelWidgets())
                    if (widget->windowHandle() == window && widget->property(kPending).toBool()) {
                        widget->setProperty(kPending, false);
                        keep_frame_on_screen(widget);
                    }
        }
        return false;
    }

private:
    static constexpr const char* kPending = "qx_frame_unchecked";
};

}  // namespace

void keep_frames_on_screen()
{
    static FrameWatch* watch = nullptr;
    if (watch || !qApp)
        return;
    watch = new FrameWatch;
    watch->setParent(qApp);
    qApp->installEventFilter(watch);
}

void wait_until_exposed(QWidget& widget)
{
    constexpr int kExposeWaitMs = 1000;
    QWindow* window = widget.windowHandle();
    QElapsedTimer waited;
    waited.start();
    while (window && widget.isVisible() && !window->isExposed() && waited.elapsed() < kExposeWaitMs)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents, 50);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace plat
