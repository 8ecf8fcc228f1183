#include "platform/qt/window_front.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdint>

namespace plat {

namespace {

// The application's source indication of _NET_ACTIVE_WINDOW.
constexpr long kApplicationSource = 1;

bool on_xcb() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

Display* x11_display()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

// Qt's own setters of its timestamps (the xcb platform's screen functions).
void set_qt_time(const char* function, unsigned long time)
{
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!native || !screen)
        return;
    using Setter = void (*)(QScreen*, std::uint32_t);
    if (auto set = reinterpret_cast<Setter>(native->nativeResourceFunctionForScreen(function)))
        set(screen, static_cast<std::uint32_t>(time));
}

unsigned long window_property(Display* dpy, unsigned long w, const char* name)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    unsigned long value = 0;
    if (XGetWindowProperty(dpy, w, XInternAtom(dpy, name, False), 0, 1, False, AnyPropertyType, &type, &format,
                           &count, &left, &data) == Success &&
        data && format == 32 && count == 1)
        value = *reinterpret_cast<unsigned long*>(data);
    if (data)
        XFree(data);
    return value;
}

// An EWMH window manager names its check window on the root window, and the check window names itself.
bool window_manager_runs(Display* dpy)
{
    const unsigned long check = window_property(dpy, DefaultRootWindow(dpy), "_NET_SUPPORTING_WM_CHECK");
    return check != 0 && window_property(dpy, check, "_NET_SUPPORTING_WM_CHECK") == check;
}

// A window the person opens: a plain window or a dialog, meant to take the activation.
bool opened_by_person(const QWidget& w)
{
    if (!w.isWindow() || w.testAttribute(Qt::WA_ShowWithoutActivating) ||
        w.windowFlags().testFlag(Qt::X11BypassWindowManagerHint) ||
        w.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus))
        return false;
    const Qt::WindowType type = w.windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Sheet;
}

class FrontFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The show event comes before the window is mapped: the map carries the time taken here.
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            const auto* w = static_cast<const QWidget*>(watched);
            if (opened_by_person(*w) && !w->windowHandle()->isVisible())
                take_user_time(x11_server_time());
        }
        return false;
    }
};

}  // namespace

unsigned long x11_server_time()
{
    if (!on_xcb())
        return 0;
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!native || !screen)
        return 0;
    return static_cast<unsigned long>(
        reinterpret_cast<std::uintptr_t>(native->nativeResourceForScreen("gettimestamp", screen)));
}

void take_user_time(unsigned long time)
{
    if (!on_xcb() || time == 0)
        return;
    set_qt_time("setapptime", time);
    set_qt_time("setappusertime", time);
}

void bring_to_front(QWidget* window, unsigned long time)
{
    if (!window)
        return;
    window = window->window();
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    if (!window->isVisible())
        window->show();
    window->raise();
    Display* dpy = on_xcb() ? x11_display() : nullptr;
    if (!dpy) {
        window->activateWindow();
        return;
    }
    if (time == 0)
        time = x11_server_time();
    take_user_time(time);
    const Window xid = static_cast<Window>(window->winId());
    if (window_manager_runs(dpy)) {
        // Asked of the window manager, which also takes it out of the minimised state.
        const QWindow* focus = QGuiApplication::focusWindow();
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = xid;
        e.xclient.message_type = XInternAtom(dpy, "_NET_ACTIVE_WINDOW", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = kApplicationSource;
        e.xclient.data.l[1] = static_cast<long>(time);
        e.xclient.data.l[2] = focus ? static_cast<long>(focus->winId()) : 0;
        XSendEvent(dpy, DefaultRootWindow(dpy), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    } else {
        XMapRaised(dpy, xid);
        XSetInputFocus(dpy, xid, RevertToParent, static_cast<Time>(time));
    }
    XFlush(dpy);
    // Qt's part: the window it takes as active, with the same time.
    window->activateWindow();
}

void front_new_windows()
{
    static FrontFilter* filter = nullptr;
    if (filter || !qGuiApp || !on_xcb())
        return;
    filter = new FrontFilter(qGuiApp);
    qGuiApp->installEventFilter(filter);
}

}  // namespace plat
