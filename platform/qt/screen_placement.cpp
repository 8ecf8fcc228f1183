#include "platform/qt/screen_placement.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWindow>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace plat {

void keep_frame_on_screen(QWidget* window)
{
    if (!window || !window->isWindow() || !window->isVisible())
        return;
    const QRect frame = window->frameGeometry();
    QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = window->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect inside = window->geometry();
    // The frame's margins around the inside: the title bar on top, the borders elsewhere.
    const int left = inside.left() - frame.left();
    const int top = inside.top() - frame.top();
    const int right = frame.right() - inside.right();
    const int bottom = frame.bottom() - inside.bottom();

    // Moved in first (its top-left edge of the frame wins when the frame is larger than the area), then cut.
    auto place = [](int at, int size, int low, int high) { return std::max(low, std::min(at, high - size + 1)); };
    QRect want = inside;
    want.moveLeft(place(inside.left(), inside.width(), area.left() + left, area.right() - right));
    want.moveTop(place(inside.top(), inside.height(), area.top() + top, area.bottom() - bottom));
    want.setWidth(std::max(std::min(want.width(), area.right() - right - want.left() + 1), window->minimumWidth()));
    want.setHeight(std::max(std::min(want.height(), area.bottom() - bottom - want.top() + 1), window->minimumHeight()));
    if (want != inside)
        window->setGeometry(want);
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

}  // namespace plat
