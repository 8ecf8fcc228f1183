#include "platform/qt/x11_desktop_qt.h"

#include "platform/qt/screens_qt.h"
#include "platform/window/qt/widget_window.h"
#include "platform/window/window.h"
#include "platform/x11/x11_driver.h"

#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QGuiApplication>
#include <QWidget>
#include <xcb/xcb.h>
#include <xcb/xproto.h>
#include <memory>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace plat {
namespace {

// Never destroyed: the end it serves runs among the process's static clean-up.
std::function<void()>* g_display_gone = nullptr;

// Whether the application's own connection to the X server has broken.
bool server_gone()
{
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 && x11->connection() && xcb_connection_has_error(x11->connection()) != 0;
}

void end_without_the_display()
{
    static std::atomic<bool> ran{false};
    if (!x11::driver_running() || ran.exchange(true))
        return;  // the program stopped the driver itself: an ordinary end
    if (!server_gone()) {
        x11::stop_driver();  // an end nobody expected, with the server there: the keyboard is given back
        return;
    }
    x11::note_server_gone();
    x11::stop_driver();
    if (g_display_gone && *g_display_gone) {
        try {
            (*g_display_gone)();
        } catch (...) {
            // The process ends all the same; what could be kept is.
        }
    }
    std::fflush(nullptr);
    std::_Exit(1);
}

// The process's end calls what was registered last first: registered again as late as can be, the end above
// comes before the clean-up of what was made meanwhile (it runs once).
void run_first_at_exit()
{
    std::atexit(end_without_the_display);
}

// Hands each client's request for the clipboard's text to the driver before Qt answers it: the driver may keep it
// back for a moment (see `keep_clipboard_request`) and answer it itself, or send it again, marked as sent, which Qt
// then answers.
class ClipboardRequestGate final : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if (event->response_type != XCB_SELECTION_REQUEST)  // the sent-again ones carry the high bit
            return false;
        const auto* request = static_cast<const xcb_selection_request_event_t*>(message);
        x11::ClipboardRequest r;
        r.time = request->time;
        r.owner = request->owner;
        r.requestor = request->requestor;
        r.selection = request->selection;
        r.target = request->target;
        r.property = request->property;
        const QClipboard* clipboard = QGuiApplication::clipboard();
        if (clipboard && clipboard->ownsClipboard())
            r.text = std::make_shared<const std::string>(clipboard->text().toStdString());
        return x11::keep_clipboard_request(r);
    }
};

ClipboardRequestGate* g_request_gate = nullptr;

}  // namespace

void x11_desktop_loop_starting()
{
    if (x11::driver_running())
        run_first_at_exit();
}

void on_x11_display_gone(std::function<void()> hook)
{
    if (!g_display_gone)
        g_display_gone = new std::function<void()>;
    *g_display_gone = std::move(hook);
}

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
    options.own_key_fate = [](unsigned keycode, bool down, unsigned long time) {
        const KeyHandled handled = key_handled(keycode, down, time);
        x11::OwnKeyFate fate;
        fate.kind = handled.kind == KeyHandled::read      ? x11::OwnKeyFate::read
                    : handled.kind == KeyHandled::chained ? x11::OwnKeyFate::chained
                                                          : x11::OwnKeyFate::unhandled;
        fate.hwnd = handled.hwnd;
        fate.passed = handled.passed;
        return fate;
    };
    options.own_key_unasked = key_not_asked;
    on_key_handled(x11::own_key_handled);
    options.server_gone = run_first_at_exit;
    options.own_xid = [](Hwnd h) -> unsigned long {
        const QWidget* w = widget_of(h);
        return w && w->isWindow() ? static_cast<unsigned long>(w->internalWinId()) : 0ul;
    };
    if (!x11::start_driver(options, error))
        return false;
    leave_screens_to_driver();
    if (!g_request_gate) {
        g_request_gate = new ClipboardRequestGate;
        qApp->installNativeEventFilter(g_request_gate);
    }
    run_first_at_exit();
    return true;
}

void stop_x11_desktop()
{
    x11::stop_driver();
    if (g_request_gate && qApp)
        qApp->removeNativeEventFilter(g_request_gate);
    delete g_request_gate;
    g_request_gate = nullptr;
}

}  // namespace plat
