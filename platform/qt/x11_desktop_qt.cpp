#include "platform/qt/x11_desktop_qt.h"

#include "platform/qt/screens_qt.h"
#include "platform/window/qt/widget_window.h"
#include "platform/window/window.h"
#include "platform/x11/x11_driver.h"

#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <cstring>

namespace plat {

bool start_x11_desktop(std::string* error)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        if (error)
            *error = "Qt does not run on X11";
        return false;
    }
    x11::DriverOptions options;
    const char* trace = std::getenv("QX_X11_TRACE");
    options.trace = trace && (std::strcmp(trace, "1") == 0 || std::strcmp(trace, "2") == 0);
    options.trace_keys = trace && std::strcmp(trace, "2") == 0;
    options.own_window = [](unsigned long xid) -> Hwnd {
        for (Hwnd h : top_level_windows()) {
            const QWidget* w = widget_of(h);
            if (w && w->window()->internalWinId() == static_cast<WId>(xid))
                return h;
        }
        return 0;
    };
    options.own_chain_focus = [](unsigned long xid) { return chain_keyed_focus(xid); };
    options.own_key_read = [](unsigned keycode, bool down, unsigned long time) {
        return key_read_by_widget(keycode, down, time);
    };
    options.own_xid = [](Hwnd h) -> unsigned long {
        const QWidget* w = widget_of(h);
        return w && w->isWindow() ? static_cast<unsigned long>(w->internalWinId()) : 0ul;
    };
    if (!x11::start_driver(options, error))
        return false;
    leave_screens_to_driver();
    return true;
}

void stop_x11_desktop()
{
    x11::stop_driver();
}

}  // namespace plat
