// Other programs' windows on an X server: the X11 driver runs in the test's own process over the window layer's
// calls the program makes (show, move, foreground, z-order, messages), against openbox and the text client on
// an Xvfb server of the test's own. Each wait is on the driver's own X events, bounded at 60 s.
#include "x11/x11_session.h"

#include "platform/desktop/desktop.h"
#include "platform/input/input.h"
#include "platform/input/input_driver.h"
#include "platform/input/vk.h"
#include "platform/window/clock.h"
#include "platform/window/message_queue.h"
#include "platform/window/window.h"
#include "platform/x11/x11_driver.h"
#include "platform/x11/x11_windows.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/Xrandr.h>
#include <X11/keysym.h>

#include <poll.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <span>

namespace {

using Clock = std::chrono::steady_clock;

struct Wake {
    std::mutex mutex;
    std::condition_variable woken;
    bool work = false;
};

Wake& wake()
{
    static Wake w;
    return w;
}

// Drives the program's queue as the Qt driver does: handles what waits, then sleeps until the queue is given
// work or its next timer is due, until `done` holds or the limit passed.
bool pump_until(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(60))
{
    const auto deadline = Clock::now() + limit;
    for (;;) {
        plat::run_until_idle();
        if (done())
            return true;
        if (Clock::now() >= deadline)
            return false;
        auto until = deadline;
        if (const std::uint64_t due = plat::next_main_timer_due()) {
            const std::uint64_t now = plat::now_ms();
            until = std::min(until, Clock::now() + std::chrono::milliseconds(due > now ? due - now : 0));
        }
        std::unique_lock lock(wake().mutex);
        wake().woken.wait_until(lock, until, [] { return wake().work; });
        wake().work = false;
    }
}

std::vector<unsigned long> cardinals(Display* dpy, unsigned long w, const char* name)
{
    return plat::x11::property_values(dpy, w, XInternAtom(dpy, name, False));
}

bool has_atom(Display* dpy, unsigned long w, const char* property, const char* value)
{
    const auto atoms = cardinals(dpy, w, property);
    return std::find(atoms.begin(), atoms.end(), XInternAtom(dpy, value, False)) != atoms.end();
}

// What X shows of a window: minimised, maximised, and its outer rectangle (frame included).
struct Shown {
    bool minimized = false;
    bool maximized = false;
};

Shown shown(Display* dpy, unsigned long w)
{
    Shown s;
    const auto wm_state = cardinals(dpy, w, "WM_STATE");
    s.minimized = !wm_state.empty() && wm_state.front() == IconicState;
    s.maximized = has_atom(dpy, w, "_NET_WM_STATE", "_NET_WM_STATE_MAXIMIZED_VERT") &&
                  has_atom(dpy, w, "_NET_WM_STATE", "_NET_WM_STATE_MAXIMIZED_HORZ");
    return s;
}

plat::Rect outer_rect(Display* dpy, unsigned long w)
{
    XWindowAttributes a{};
    XGetWindowAttributes(dpy, w, &a);
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(dpy, w, DefaultRootWindow(dpy), 0, 0, &x, &y, &child);
    plat::Rect r{x, y, x + a.width, y + a.height};
    const auto extents = cardinals(dpy, w, "_NET_FRAME_EXTENTS");
    if (extents.size() == 4) {
        r.left -= static_cast<int>(extents[0]);
        r.right += static_cast<int>(extents[1]);
        r.top -= static_cast<int>(extents[2]);
        r.bottom += static_cast<int>(extents[3]);
    }
    return r;
}

// A client message to the window manager, as a pager or a person's tools send it.
void ask_window_manager(Display* dpy, unsigned long w, const char* type, std::vector<long> data)
{
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(dpy, type, False);
    e.xclient.format = 32;
    for (std::size_t i = 0; i < data.size() && i < 5; ++i)
        e.xclient.data.l[i] = data[i];
    XSendEvent(dpy, DefaultRootWindow(dpy), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XFlush(dpy);
}

plat::Input key(int vk, bool down)
{
    plat::Input in;
    in.type = plat::INPUT_KEYBOARD;
    in.ki.vk = static_cast<std::uint16_t>(vk);
    in.ki.flags = down ? 0 : plat::KEYEVENTF_KEYUP;
    in.ki.extra_info = plat::kOwnInputExtraInfo;
    return in;
}

// The session's screen (1280x800) as two monitors side by side, the left one primary. The server keeps monitors
// only while the connection that made them stays: the session's own does.
const plat::Rect kLeftMonitor{0, 0, 640, 800};
const plat::Rect kRightMonitor{640, 0, 1280, 800};

void set_monitor(Display* dpy, const char* name, const plat::Rect& r, bool primary)
{
    const Window root = DefaultRootWindow(dpy);
    XRRMonitorInfo* m = XRRAllocateMonitor(dpy, primary ? 1 : 0);
    m->name = XInternAtom(dpy, name, False);
    m->primary = primary;
    m->x = r.left;
    m->y = r.top;
    m->width = r.width();
    m->height = r.height();
    m->mwidth = r.width() / 4;
    m->mheight = r.height() / 4;
    if (primary) {
        // The primary monitor takes the screen's one output, which otherwise stands as a monitor of its own.
        XRRScreenResources* resources = XRRGetScreenResources(dpy, root);
        m->outputs[0] = resources && resources->noutput ? resources->outputs[0] : 0;
        m->noutput = m->outputs[0] ? 1 : 0;
        if (resources)
            XRRFreeScreenResources(resources);
    }
    XRRSetMonitor(dpy, root, m);
    XFree(m);
    XSync(dpy, False);
}

void split_screen(Display* dpy)
{
    set_monitor(dpy, "LEFT", kLeftMonitor, true);
    set_monitor(dpy, "RIGHT", kRightMonitor, false);
}

// A panel (a dock window) reserving `strut` (_NET_WM_STRUT_PARTIAL's twelve values) along the screen's edges.
unsigned long add_panel(Display* dpy, const plat::Rect& r)
{
    const Window w = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), r.left, r.top, static_cast<unsigned>(r.width()),
                                         static_cast<unsigned>(r.height()), 0, 0, 0);
    const Atom dock = XInternAtom(dpy, "_NET_WM_WINDOW_TYPE_DOCK", False);
    XChangeProperty(dpy, w, XInternAtom(dpy, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&dock), 1);
    return w;
}

void reserve(Display* dpy, unsigned long panel, const std::vector<long>& strut)
{
    XChangeProperty(dpy, panel, XInternAtom(dpy, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(strut.data()), static_cast<int>(strut.size()));
    XFlush(dpy);
}

// The monitors and work areas the desktop model answers, left to right.
std::vector<std::pair<plat::Rect, plat::Rect>> model_monitors()
{
    std::vector<std::pair<plat::Rect, plat::Rect>> out;
    for (plat::Hmonitor h : plat::monitors()) {
        plat::MonitorInfo info;
        if (plat::get_monitor_info(h, info))
            out.emplace_back(info.monitor, info.work);
    }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first.left < b.first.left; });
    return out;
}

std::string describe(const std::vector<std::pair<plat::Rect, plat::Rect>>& monitors)
{
    std::string out;
    for (const auto& [monitor, work] : monitors)
        out += "monitor " + std::to_string(monitor.left) + "," + std::to_string(monitor.top) + "-" +
               std::to_string(monitor.right) + "," + std::to_string(monitor.bottom) + " work " +
               std::to_string(work.left) + "," + std::to_string(work.top) + "-" + std::to_string(work.right) + "," +
               std::to_string(work.bottom) + "; ";
    return out;
}

// One change to the screen or its panels, and the monitors and work areas the model must then have.
struct MonitorStep {
    const char* what;
    std::function<void()> act;
    std::vector<std::pair<plat::Rect, plat::Rect>> expected;  // monitor and work area, left to right
};

// Makes each change in turn and waits until the model has what it should.
void run_monitor_steps(std::span<const MonitorStep> steps)
{
    for (const MonitorStep& step : steps) {
        step.act();
        EXPECT_TRUE(pump_until([&] { return model_monitors() == step.expected; }))
            << step.what << ": the model has " << describe(model_monitors());
    }
}

// Waits until `done` holds, looking again after each change of the top-level windows' geometry or the root's
// properties (and at least every 200 ms, for other windows' properties); false at the limit. `seen`, when given,
// reads each event first (those the caller selected as well).
bool wait_x(Display* dpy, const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(60),
            const std::function<void(XEvent&)>& seen = {})
{
    XSelectInput(dpy, DefaultRootWindow(dpy), PropertyChangeMask | SubstructureNotifyMask);
    const auto deadline = Clock::now() + limit;
    for (;;) {
        XSync(dpy, False);
        while (XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
            if (seen)
                seen(e);
        }
        if (done())
            return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd p{ConnectionNumber(dpy), POLLIN, 0};
        ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 200)));
    }
}

class X11Windows : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::reset_desktop();
        plat::set_main_queue_wakeup([] {
            std::lock_guard lock(wake().mutex);
            wake().work = true;
            wake().woken.notify_all();
        });
        listener_ = plat::add_desktop_listener([this](plat::DesktopChange change, plat::Hwnd hwnd, int value) {
            if (change == plat::DesktopChange::show_command && hwnd == client_)
                show_commands_.push_back(value);
        });
        plat::set_win_event_hook(plat::EVENT_SYSTEM_MOVESIZESTART, plat::EVENT_SYSTEM_MINIMIZEEND,
                                 [this](plat::WinEventHook, std::uint32_t event, plat::Hwnd hwnd, std::int32_t,
                                        std::int32_t, plat::ThreadId, std::uint32_t) {
                                     if (hwnd == client_)
                                         events_.push_back(event);
                                     if (event == plat::EVENT_SYSTEM_MOVESIZEEND)
                                         move_ends_.push_back(hwnd);
                                 });
    }

    void TearDown() override
    {
        plat::x11::stop_driver();
        plat::set_main_queue_wakeup(nullptr);
        plat::reset_desktop();
    }

    // The server, openbox unless `window_manager` is false, the text client, and the driver in this process;
    // `prepare` runs on the bare server. A failure in a helper ends the helper alone: the tests call each in
    // ASSERT_NO_FATAL_FAILURE, so that a session that did not come up stops the test at once instead of letting
    // it wait out every later condition.
    void start(bool window_manager = true, const std::function<void()>& prepare = {})
    {
        std::string error;
        ASSERT_TRUE(session_.start_server(error)) << error;
        if (prepare)
            prepare();
        if (window_manager) {
            ASSERT_TRUE(session_.start_window_manager(error)) << error;
        }
        ASSERT_TRUE(session_.start_client("Notes", client_, error)) << error;
        plat::x11::DriverOptions options;
        options.display = session_.display_name();
        options.trace = std::getenv("QX_X11_TRACE") != nullptr;
        options.trace_keys = options.trace && std::string(std::getenv("QX_X11_TRACE")) == "2";
        options.own_window = [this](unsigned long xid) { return xid && xid == own_x_ ? own_ : plat::Hwnd{0}; };
        options.own_xid = [this](plat::Hwnd h) { return h && h == own_ ? own_x_ : 0ul; };
        ASSERT_TRUE(plat::x11::start_driver(options, &error)) << error;
        ASSERT_TRUE(pump_until([this] { return plat::is_window(client_); })) << "the driver never took the client";
        window_manager_ = window_manager;
        if (window_manager)
            managed_fully(client_);
    }

    // openbox lists a window before it has framed and placed it: a rectangle asked earlier would be asked without
    // the frame, or be undone by the placement.
    void managed_fully(unsigned long w)
    {
        ASSERT_TRUE(pump_until([&] {
            const plat::Rect outer = outer_rect(dpy(), w);
            return cardinals(dpy(), w, "_NET_FRAME_EXTENTS").size() == 4 && plat::window_rect(w) == outer;
        })) << "openbox never framed the window";
    }

    void start_other(unsigned long& window)
    {
        std::string error;
        ASSERT_TRUE(session_.start_other_client("memo_client", "Memo", window, error)) << error;
        ASSERT_TRUE(pump_until([&] { return plat::is_window(window); })) << "the driver never took the second client";
        if (window_manager_)
            managed_fully(window);
    }

    // Brings the window forward through the window layer and waits until the window manager has made it active.
    void bring_forward(unsigned long w)
    {
        ASSERT_TRUE(plat::set_foreground_window(w));
        ASSERT_TRUE(pump_until([&] {
            const auto active = cardinals(dpy(), DefaultRootWindow(dpy()), "_NET_ACTIVE_WINDOW");
            return !active.empty() && active.front() == w;
        }));
    }

    // Waits until the driver has handled every X event up to now: the X server reports a change of the client's
    // title after them, and the driver keeps the record's title.
    void drain_driver()
    {
        const std::string title = "Notes " + std::to_string(++drains_);
        XChangeProperty(dpy(), client_, XInternAtom(dpy(), "_NET_WM_NAME", False),
                        XInternAtom(dpy(), "UTF8_STRING", False), 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
        XFlush(dpy());
        ASSERT_TRUE(pump_until([&] { return plat::window_text(client_) == title; }));
    }

    Display* dpy() const { return session_.display(); }

    // Of the client and `other`, the one X stacks above the other (0 while one is not listed).
    unsigned long upper(unsigned long other)
    {
        const auto order = cardinals(dpy(), DefaultRootWindow(dpy()), "_NET_CLIENT_LIST_STACKING");
        const auto a = std::find(order.begin(), order.end(), client_);
        const auto b = std::find(order.begin(), order.end(), other);
        return a == order.end() || b == order.end() ? 0ul : (a > b ? client_ : other);
    }

    // The model comes to have X's order of the client and `other` and X's active window as its foreground (while
    // X has none, the model keeps the last one it had). openbox may flip the focus for a while: the model follows.
    void expect_model_as_x(unsigned long other)
    {
        std::string last;
        EXPECT_TRUE(pump_until([&] {
            last = stacking();
            const unsigned long above = upper(other);
            const unsigned long below = above == client_ ? other : client_;
            const auto active = cardinals(dpy(), DefaultRootWindow(dpy()), "_NET_ACTIVE_WINDOW");
            return above && plat::window_above(below) == above &&
                   (active.empty() || !active.front() || plat::foreground_window() == active.front());
        })) << last << "; the model's foreground 0x" << std::hex << plat::foreground_window();
    }

    // X's stacking, bottom first, and the active window (for failure messages).
    std::string stacking()
    {
        std::string out = "stacking:";
        char id[32];
        for (unsigned long w : cardinals(dpy(), DefaultRootWindow(dpy()), "_NET_CLIENT_LIST_STACKING")) {
            std::snprintf(id, sizeof id, " 0x%lx", w);
            out += id;
        }
        const auto active = cardinals(dpy(), DefaultRootWindow(dpy()), "_NET_ACTIVE_WINDOW");
        std::snprintf(id, sizeof id, "; active 0x%lx", active.empty() ? 0ul : active.front());
        return out + id;
    }

    // A window of the program's own: a layer window with an X window of its own, which the driver leaves alone
    // (its process is this one).
    void make_own_window()
    {
        own_x_ = XCreateSimpleWindow(dpy(), DefaultRootWindow(dpy()), 500, 300, 300, 200, 0, 0, 0);
        const long pid = ::getpid();
        XChangeProperty(dpy(), own_x_, XInternAtom(dpy(), "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&pid), 1);
        XStoreName(dpy(), own_x_, "Own");
        plat::WindowSpec spec;
        spec.class_name = "QxOwnWindow";
        spec.title = "Own";
        spec.style = plat::WS_VISIBLE;
        spec.rect = plat::Rect{500, 300, 800, 500};
        own_ = plat::create_window(spec, [](plat::Hwnd, plat::MessageId, plat::WParam, plat::LParam) -> plat::LResult {
            return 0;
        });
        ASSERT_NE(own_, 0u);
        XMapWindow(dpy(), own_x_);
        XFlush(dpy());
    }

    // X's stacking of the top-level windows, bottom first: the window manager's list, else the root's children.
    std::vector<unsigned long> x_stacking(bool window_manager)
    {
        if (window_manager)
            return cardinals(dpy(), DefaultRootWindow(dpy()), "_NET_CLIENT_LIST_STACKING");
        std::vector<unsigned long> order;
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (XQueryTree(dpy(), DefaultRootWindow(dpy()), &root, &parent, &children, &count)) {
            order.assign(children, children + count);
            XFree(children);
        }
        return order;
    }

    // Whether X stacks `lower` below `upper` (false while either is missing).
    bool x_below(bool window_manager, unsigned long lower, unsigned long upper)
    {
        const auto order = x_stacking(window_manager);
        const auto a = std::find(order.begin(), order.end(), lower);
        const auto b = std::find(order.begin(), order.end(), upper);
        return a != order.end() && b != order.end() && a < b;
    }

    // The client, on top, is put just below the program's own window through the window layer: X stacks it so,
    // and the model agrees.
    void below_own_window(bool window_manager)
    {
        ASSERT_NO_FATAL_FAILURE(make_own_window());
        if (window_manager) {
            ASSERT_TRUE(wait_x(dpy(), [&] { return x_below(true, own_x_, client_) || x_below(true, client_, own_x_); }))
                << "openbox never listed the program's own window";
            ASSERT_NO_FATAL_FAILURE(bring_forward(client_));
        } else {
            XRaiseWindow(dpy(), client_);
            XFlush(dpy());
        }
        ASSERT_TRUE(pump_until([&] { return x_below(window_manager, own_x_, client_); })) << "the client is not on top";
        ASSERT_TRUE(plat::set_window_pos(client_, own_, 0, 0, 0, 0,
                                         plat::SWP_NOMOVE | plat::SWP_NOSIZE | plat::SWP_NOACTIVATE));
        EXPECT_TRUE(pump_until([&] { return x_below(window_manager, client_, own_x_); }))
            << "X still stacks the client above the program's window";
        EXPECT_TRUE(pump_until([&] { return plat::window_above(client_) == own_; }))
            << "the model has 0x" << std::hex << plat::window_above(client_) << " above the client";
    }

    qxtest::X11Session session_;
    bool window_manager_ = false;
    unsigned long own_x_ = 0;
    plat::Hwnd own_ = 0;
    unsigned long client_ = 0;
    int listener_ = 0;
    int drains_ = 0;
    std::vector<int> show_commands_;
    std::vector<std::uint32_t> events_;
    std::vector<plat::Hwnd> move_ends_;  // each window's move/size ends, in order
};

// The program's show commands reach the window manager; what X then reports back adds no second listener call.
// (A window restored from the minimised state comes back as it was before: the other test shows it maximised.)
TEST_F(X11Windows, ShowCommandsAreCarriedOutByTheWindowManager)
{
    ASSERT_NO_FATAL_FAILURE(start());
    struct Step {
        int command;
        bool minimized;
        bool maximized;
    };
    const Step steps[] = {
        {plat::SW_MAXIMIZE, false, true},
        {plat::SW_RESTORE, false, false},
        {plat::SW_MINIMIZE, true, false},
        {plat::SW_RESTORE, false, false},
    };
    for (const Step& step : steps) {
        plat::show_window(client_, step.command);
        EXPECT_TRUE(pump_until([&] {
            const Shown s = shown(dpy(), client_);
            return s.minimized == step.minimized && (step.minimized || s.maximized == step.maximized);
        })) << "show command " << step.command;
        EXPECT_EQ(plat::is_iconic(client_), step.minimized) << "show command " << step.command;
        EXPECT_EQ(plat::is_zoomed(client_), !step.minimized && step.maximized) << "show command " << step.command;
    }
    ASSERT_NO_FATAL_FAILURE(drain_driver());
    EXPECT_EQ(show_commands_,
              (std::vector<int>{plat::SW_MAXIMIZE, plat::SW_RESTORE, plat::SW_MINIMIZE, plat::SW_RESTORE}));
    EXPECT_NE(std::find(events_.begin(), events_.end(), plat::EVENT_SYSTEM_MINIMIZEEND), events_.end());
}

// What a person does to the window through the window manager reaches the model: its state, the listeners' show
// commands and the end of a minimised state.
TEST_F(X11Windows, TheWindowManagersShowStatesReachTheModel)
{
    ASSERT_NO_FATAL_FAILURE(start());
    const auto max_vert = static_cast<long>(XInternAtom(dpy(), "_NET_WM_STATE_MAXIMIZED_VERT", False));
    const auto max_horz = static_cast<long>(XInternAtom(dpy(), "_NET_WM_STATE_MAXIMIZED_HORZ", False));

    ask_window_manager(dpy(), client_, "_NET_WM_STATE", {1, max_vert, max_horz, 2});
    EXPECT_TRUE(pump_until([&] { return plat::is_zoomed(client_); }));

    XIconifyWindow(dpy(), client_, DefaultScreen(dpy()));
    XFlush(dpy());
    EXPECT_TRUE(pump_until([&] { return plat::is_iconic(client_); }));

    ask_window_manager(dpy(), client_, "_NET_ACTIVE_WINDOW", {2, CurrentTime});
    EXPECT_TRUE(pump_until([&] { return !plat::is_iconic(client_) && plat::is_zoomed(client_); }));

    ask_window_manager(dpy(), client_, "_NET_WM_STATE", {0, max_vert, max_horz, 2});
    EXPECT_TRUE(pump_until([&] { return !plat::is_zoomed(client_) && !plat::is_iconic(client_); }));

    ASSERT_NO_FATAL_FAILURE(drain_driver());
    EXPECT_EQ(show_commands_,
              (std::vector<int>{plat::SW_MAXIMIZE, plat::SW_MINIMIZE, plat::SW_MAXIMIZE, plat::SW_RESTORE}));
    EXPECT_NE(std::find(events_.begin(), events_.end(), plat::EVENT_SYSTEM_MINIMIZESTART), events_.end());
    EXPECT_NE(std::find(events_.begin(), events_.end(), plat::EVENT_SYSTEM_MINIMIZEEND), events_.end());
}

// Moving and sizing through the window layer places the outer rectangle, frame included, where it was asked.
TEST_F(X11Windows, MoveAndSizePlaceTheOuterRectangle)
{
    ASSERT_NO_FATAL_FAILURE(start());
    const plat::Rect by_pos{200, 150, 700, 450};
    ASSERT_TRUE(plat::set_window_pos(client_, 0, by_pos.left, by_pos.top, by_pos.width(), by_pos.height(),
                                     plat::SWP_NOZORDER | plat::SWP_NOACTIVATE));
    EXPECT_TRUE(pump_until([&] { return outer_rect(dpy(), client_) == by_pos; }))
        << "the window is at " << outer_rect(dpy(), client_).left << "," << outer_rect(dpy(), client_).top;
    const plat::Rect by_move{40, 60, 640, 560};
    ASSERT_TRUE(plat::move_window(client_, by_move));
    EXPECT_TRUE(pump_until([&] { return outer_rect(dpy(), client_) == by_move; }))
        << "the window is at " << outer_rect(dpy(), client_).left << "," << outer_rect(dpy(), client_).top;
    // The model hears of the new geometry from the server's events, a moment after the server has it.
    EXPECT_TRUE(pump_until([&] { return plat::window_rect(client_) == by_move; }))
        << "the model has " << plat::window_rect(client_).left << "," << plat::window_rect(client_).top;
}

// A move made outside the program is taken by the model, and its end is told once the geometry has settled.
TEST_F(X11Windows, AMoveFromOutsideEndsWithMoveSizeEnd)
{
    ASSERT_NO_FATAL_FAILURE(start());
    // Static gravity: the position is the client window's own, inside the frame.
    ask_window_manager(dpy(), client_, "_NET_MOVERESIZE_WINDOW", {10 | (0xF << 8) | (2 << 12), 300, 200, 400, 250});
    ASSERT_TRUE(pump_until([&] {
        return std::find(events_.begin(), events_.end(), plat::EVENT_SYSTEM_MOVESIZEEND) != events_.end();
    })) << "no move/size end";
    XWindowAttributes a{};
    XGetWindowAttributes(dpy(), client_, &a);
    EXPECT_EQ(a.width, 400);
    EXPECT_EQ(plat::window_rect(client_), outer_rect(dpy(), client_));
}

// The program's own moves, sizes and show states raise no move/size end. After each, a move made outside the
// program to another window is the fence: its end comes a moment after the geometry settles, so an end of the
// program's own change, settling earlier, would have come before it.
TEST_F(X11Windows, TheProgramsOwnChangesRaiseNoMoveSizeEnd)
{
    ASSERT_NO_FATAL_FAILURE(start());
    unsigned long memo = 0;
    ASSERT_NO_FATAL_FAILURE(start_other(memo));
    struct Step {
        const char* what;
        std::function<void()> act;
        std::function<bool()> reached;
    };
    const plat::Rect by_pos{220, 140, 720, 460};
    const plat::Rect by_move{60, 80, 560, 480};
    const Step steps[] = {
        {"set_window_pos",
         [&] {
             plat::set_window_pos(client_, 0, by_pos.left, by_pos.top, by_pos.width(), by_pos.height(),
                                  plat::SWP_NOZORDER | plat::SWP_NOACTIVATE);
         },
         [&] { return outer_rect(dpy(), client_) == by_pos && plat::window_rect(client_) == by_pos; }},
        {"move_window", [&] { plat::move_window(client_, by_move); },
         [&] { return outer_rect(dpy(), client_) == by_move && plat::window_rect(client_) == by_move; }},
        {"maximise", [&] { plat::show_window(client_, plat::SW_MAXIMIZE); },
         [&] { return shown(dpy(), client_).maximized && plat::window_rect(client_) == outer_rect(dpy(), client_); }},
        {"restore", [&] { plat::show_window(client_, plat::SW_RESTORE); },
         [&] { return outer_rect(dpy(), client_) == by_move && plat::window_rect(client_) == by_move; }},
    };
    long fence_x = 300;
    for (const Step& step : steps) {
        step.act();
        ASSERT_TRUE(pump_until(step.reached)) << step.what;
        const std::size_t ends_before = move_ends_.size();
        fence_x += 20;
        ask_window_manager(dpy(), memo, "_NET_MOVERESIZE_WINDOW", {10 | (0x3 << 8) | (2 << 12), fence_x, 220});
        ASSERT_TRUE(pump_until([&] {
            return std::find(move_ends_.begin() + static_cast<long>(ends_before), move_ends_.end(), memo) !=
                   move_ends_.end();
        })) << step.what << ": the other window's move never ended";
        EXPECT_EQ(std::count(move_ends_.begin(), move_ends_.end(), client_), 0) << step.what;
    }
}

// The model's monitors are the server's, and each one's work area leaves out the panels on it alone; with one
// monitor the window manager's work area holds. Each change reaches the model as it happens.
TEST_F(X11Windows, MonitorsAndWorkAreasFollowTheScreenAndThePanels)
{
    ASSERT_NO_FATAL_FAILURE(start(true, [this] { split_screen(dpy()); }));
    unsigned long panel = 0;
    const MonitorStep steps[] = {
        {"two monitors, no panel", [] {}, {{kLeftMonitor, kLeftMonitor}, {kRightMonitor, kRightMonitor}}},
        {"a panel along the bottom of the right monitor",
         [&] {
             panel = add_panel(dpy(), plat::Rect{640, 770, 1280, 800});
             reserve(dpy(), panel, {0, 0, 0, 30, 0, 0, 0, 0, 0, 0, 640, 1279});
             XMapWindow(dpy(), panel);
             XFlush(dpy());
         },
         {{kLeftMonitor, kLeftMonitor}, {kRightMonitor, plat::Rect{640, 0, 1280, 770}}}},
        {"the panel goes to the top of the left monitor",
         [&] {
             XMoveWindow(dpy(), panel, 0, 0);
             reserve(dpy(), panel, {0, 0, 30, 0, 0, 0, 0, 0, 0, 639, 0, 0});
         },
         {{kLeftMonitor, plat::Rect{0, 30, 640, 800}}, {kRightMonitor, kRightMonitor}}},
        {"the right monitor goes: the left one alone has the window manager's work area",
         [&] {
             XRRDeleteMonitor(dpy(), DefaultRootWindow(dpy()), XInternAtom(dpy(), "RIGHT", False));
             XFlush(dpy());
         },
         {{kLeftMonitor, plat::Rect{0, 30, 640, 800}}}},
        {"the panel goes", [&] { XDestroyWindow(dpy(), panel); XFlush(dpy()); }, {{kLeftMonitor, kLeftMonitor}}},
    };
    run_monitor_steps(steps);
}

// The z-order is the window manager's stacking (the test without a window manager shows it apart from the
// foreground).
TEST_F(X11Windows, TheZOrderFollowsTheStacking)
{
    ASSERT_NO_FATAL_FAILURE(start());
    unsigned long memo = 0;
    ASSERT_NO_FATAL_FAILURE(start_other(memo));
    ASSERT_NO_FATAL_FAILURE(bring_forward(client_));
    ASSERT_NO_FATAL_FAILURE(bring_forward(memo));
    EXPECT_TRUE(pump_until([&] { return plat::window_above(client_) == memo; }));
}

// A window put above the active one goes above it in the model's z-order, and the foreground stays the active
// window. openbox may itself move the focus a moment later (under load it was seen to pass it to the raised
// window, or to none, with no request from the program): what is checked is that the model then shows X's
// stacking and active window, not that openbox kept them.
TEST_F(X11Windows, ARestackLeavesTheForegroundAlone)
{
    ASSERT_NO_FATAL_FAILURE(start());
    unsigned long memo = 0;
    ASSERT_NO_FATAL_FAILURE(start_other(memo));
    ASSERT_NO_FATAL_FAILURE(bring_forward(client_));
    ASSERT_NO_FATAL_FAILURE(bring_forward(memo));
    ask_window_manager(dpy(), client_, "_NET_RESTACK_WINDOW", {2, static_cast<long>(memo), Above});
    EXPECT_TRUE(pump_until([&] { return plat::window_above(memo) == client_ || upper(memo) == memo; }))
        << stacking();
    expect_model_as_x(memo);
}

// A place in the z-order asked through the window layer reaches the window manager, and the active window stays.
TEST_F(X11Windows, ZOrderRequestsReachTheWindowManager)
{
    ASSERT_NO_FATAL_FAILURE(start());
    unsigned long memo = 0;
    ASSERT_NO_FATAL_FAILURE(start_other(memo));
    ASSERT_NO_FATAL_FAILURE(bring_forward(client_));
    ASSERT_NO_FATAL_FAILURE(bring_forward(memo));
    struct Step {
        const char* what;
        unsigned long window;
        plat::Hwnd insert_after;
        unsigned long upper;  // the window X then stacks above the other
    };
    const Step steps[] = {
        {"the top", client_, plat::HWND_TOP, client_},
        {"just below the other window", client_, static_cast<plat::Hwnd>(memo), memo},
        {"the bottom", memo, plat::HWND_BOTTOM, client_},
    };
    auto upper = [&] { return this->upper(memo); };
    for (const Step& step : steps) {
        ASSERT_TRUE(plat::set_window_pos(step.window, step.insert_after, 0, 0, 0, 0,
                                         plat::SWP_NOMOVE | plat::SWP_NOSIZE | plat::SWP_NOACTIVATE));
        EXPECT_TRUE(pump_until([&] { return upper() == step.upper; })) << step.what;
        const unsigned long lower = step.upper == client_ ? memo : client_;
        EXPECT_TRUE(pump_until([&] { return plat::window_above(lower) == step.upper; })) << step.what;
    }
    expect_model_as_x(memo);
}

TEST_F(X11Windows, AWindowPutBelowOneOfTheProgramsOwnGoesThereOnX)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(below_own_window(true));
}

TEST_F(X11Windows, WithoutAWindowManagerAWindowPutBelowOneOfTheProgramsOwnGoesThereOnX)
{
    ASSERT_NO_FATAL_FAILURE(start(false));
    ASSERT_NO_FATAL_FAILURE(below_own_window(false));
}

// The server tells of a RandR monitor set or deleted only by a ConfigureNotify of the root: without a window
// manager (which would also rewrite its work area) nothing else brings the change. A monitor is given a new size
// by setting it again under its name once deleted (the server refuses a second monitor of the same name).
TEST_F(X11Windows, WithoutAWindowManagerMonitorChangesReachTheModel)
{
    ASSERT_NO_FATAL_FAILURE(start(false, [this] { split_screen(dpy()); }));
    const plat::Rect narrower{640, 0, 960, 700};
    const Window root = DefaultRootWindow(dpy());
    const MonitorStep steps[] = {
        {"two monitors", [] {}, {{kLeftMonitor, kLeftMonitor}, {kRightMonitor, kRightMonitor}}},
        {"the right monitor set again, smaller",
         [&] {
             XRRDeleteMonitor(dpy(), root, XInternAtom(dpy(), "RIGHT", False));
             set_monitor(dpy(), "RIGHT", narrower, false);
         },
         {{kLeftMonitor, kLeftMonitor}, {narrower, narrower}}},
        {"the right monitor deleted",
         [&] {
             XRRDeleteMonitor(dpy(), root, XInternAtom(dpy(), "RIGHT", False));
             XSync(dpy(), False);
         },
         {{kLeftMonitor, kLeftMonitor}}},
        {"the right monitor back", [&] { set_monitor(dpy(), "RIGHT", kRightMonitor, false); },
         {{kLeftMonitor, kLeftMonitor}, {kRightMonitor, kRightMonitor}}},
    };
    run_monitor_steps(steps);
}

// Without a window manager the foreground is the window with the X input focus, bringing one forward gives it the
// focus, and the z-order is the stacking of the top-level windows whichever has the focus.
TEST_F(X11Windows, WithoutAWindowManagerTheForegroundFollowsTheFocus)
{
    ASSERT_NO_FATAL_FAILURE(start(false));
    unsigned long memo = 0;
    ASSERT_NO_FATAL_FAILURE(start_other(memo));
    for (unsigned long w : {client_, memo, client_}) {
        XSetInputFocus(dpy(), w, RevertToPointerRoot, CurrentTime);
        XFlush(dpy());
        EXPECT_TRUE(pump_until([&] { return plat::foreground_window() == w; })) << std::hex << w;
    }
    ASSERT_TRUE(plat::set_foreground_window(memo));
    EXPECT_TRUE(pump_until([&] {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(dpy(), &focus, &revert);
        return focus == memo;
    }));
    EXPECT_EQ(plat::foreground_window(), memo);
    XRaiseWindow(dpy(), client_);
    XFlush(dpy());
    EXPECT_TRUE(pump_until([&] { return plat::window_above(memo) == client_; }));
    EXPECT_EQ(plat::foreground_window(), memo);
}

// A window manager may announce a new window as the active one before it lists it (openbox lists first; others
// need not, and under load the two notices were seen to reach the program out of order). The driver passes over
// the activation of a window it does not know yet; once the window is listed and taken, it is the foreground, or
// the keys typed into it would count for the window before it until the next switch.
TEST_F(X11Windows, AWindowMadeActiveBeforeItIsListedIsTheForegroundOnceListed)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(bring_forward(client_));
    ASSERT_TRUE(pump_until([&] { return plat::foreground_window() == client_; }));
    const Window root = DefaultRootWindow(dpy());
    const Window late = XCreateSimpleWindow(dpy(), root, 10, 10, 200, 100, 0, 0, 0);
    const long pid = static_cast<long>(getppid());  // another program's window: not this process's own
    XChangeProperty(dpy(), late, XInternAtom(dpy(), "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    XChangeProperty(dpy(), root, XInternAtom(dpy(), "_NET_ACTIVE_WINDOW", False), XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&late), 1);
    XFlush(dpy());
    ASSERT_NO_FATAL_FAILURE(drain_driver());  // the activation has been read, and passed over
    EXPECT_EQ(plat::foreground_window(), client_);
    auto listed = cardinals(dpy(), root, "_NET_CLIENT_LIST");
    listed.push_back(late);
    XChangeProperty(dpy(), root, XInternAtom(dpy(), "_NET_CLIENT_LIST", False), XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(listed.data()), static_cast<int>(listed.size()));
    XFlush(dpy());
    EXPECT_TRUE(pump_until([&] { return plat::is_window(late); })) << "the driver never took the window";
    EXPECT_TRUE(pump_until([&] { return plat::foreground_window() == late; }))
        << "the model's foreground 0x" << std::hex << plat::foreground_window() << ", the late window 0x" << late;
    XDestroyWindow(dpy(), late);
    XFlush(dpy());
}

// Messages posted to another program's window are typed into it: characters (beyond ASCII too), a key posted as
// down, character and up is one keystroke, a key down alone is a press.
TEST_F(X11Windows, PostedMessagesAreTypedIntoTheWindow)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(bring_forward(client_));
    struct Posted {
        plat::MessageId message;
        plat::WParam wparam;
        plat::LParam lparam = 1;
    };
    const Posted posted[] = {
        {plat::WM_CHAR, 'H'},      {plat::WM_CHAR, 'i'},       {plat::WM_CHAR, 0xE9},   // "Hi" and e acute
        {plat::WM_KEYDOWN, '\r'},  {plat::WM_CHAR, '\r'},      {plat::WM_KEYUP, '\r'},  // one Return
        {plat::WM_CHAR, 'x'},      {plat::WM_KEYDOWN, '\b'},                            // x, taken back
        {plat::WM_CHAR, 0x80},                                                         // the euro sign
        // " abc", then a held Backspace of a press and two repeats takes "abc" back, and the space stays
        {plat::WM_CHAR, ' '},      {plat::WM_CHAR, 'a'},       {plat::WM_CHAR, 'b'},     {plat::WM_CHAR, 'c'},
        {plat::WM_KEYDOWN, '\b'},  {plat::WM_KEYDOWN, '\b', 0x40000001}, {plat::WM_KEYDOWN, '\b', 0x40000001},
        {plat::WM_KEYUP, '\b'},
    };
    for (const Posted& p : posted)
        ASSERT_TRUE(plat::post_message(client_, p.message, p.wparam, p.lparam));
    // The window's handler types them; the driver answers the server's hold of each grabbed key it typed (the
    // Return) on this thread, which is pumped meanwhile.
    const std::string expected = "Hi\xC3\xA9\n\xE2\x82\xAC ";
    std::string got;
    for (int i = 0; i < 60 && got != expected; ++i) {
        plat::run_until_idle();
        got = session_.wait_text(expected, std::chrono::seconds(1));
    }
    EXPECT_EQ(got, expected);
}

// After the program's copy keys, a synchronisation marker goes out only once the client owns the clipboard (the
// text read next is the copied one); with nothing to copy it still goes out, after a while.
TEST_F(X11Windows, TheSynchronisationAfterACopyWaitsForTheClipboard)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(bring_forward(client_));
    session_.type("copied words");
    ASSERT_EQ(session_.wait_text("copied words"), "copied words");
    const Atom clipboard = XInternAtom(dpy(), "CLIPBOARD", False);
    Window owner_at_marker = 0;
    int markers = 0;
    plat::set_keyboard_hook([&](int code, plat::WParam message, const plat::KeyboardEvent* e) -> plat::LResult {
        if (e->vk == plat::kVkMarker && !(e->flags & plat::LLKHF_UP)) {
            owner_at_marker = XGetSelectionOwner(dpy(), clipboard);
            ++markers;
        }
        return plat::call_next_keyboard_hook(code, message, e);
    });
    const std::vector<plat::Input> copy = {key(plat::kVkLeftControl, true), key('C', true), key('C', false),
                                           key(plat::kVkLeftControl, false)};
    // The synchronisation sends its marker on its own, down and then up.
    auto copy_and_synchronise = [&] {
        plat::send_input(copy);
        plat::send_input({key(plat::kVkMarker, true)});
        plat::send_input({key(plat::kVkMarker, false)});
    };

    // Nothing is selected: the client keeps away from the clipboard, and the wait ends on its own.
    copy_and_synchronise();
    ASSERT_TRUE(pump_until([&] { return markers == 1; }));
    EXPECT_EQ(owner_at_marker, 0u);

    session_.press(XK_a, {XK_Control_L});  // select all
    ASSERT_TRUE(session_.wait_client_key("Ctrl+A"));
    copy_and_synchronise();
    ASSERT_TRUE(pump_until([&] { return markers == 2; }));
    EXPECT_NE(owner_at_marker, 0u) << "the marker went out before the client took the clipboard";
}

// Whether the slave device is cut off from its master now (as a held keyboard is).
bool floating(Display* dpy, int device)
{
    int count = 0;
    XIDeviceInfo* info = XIQueryDevice(dpy, device, &count);
    const bool result = count == 1 && info[0].use == XIFloatingSlave;
    XIFreeDeviceInfo(info);
    return result;
}

// A key the person let go during an output is let go on their own keyboard as the hold ends, so their master
// lets go of it too and no modifier stays down once the hold is over.
TEST_F(X11Windows, AShiftLetGoDuringTheHoldIsUpEverywhereOnceTheHoldEnds)
{
    ASSERT_NO_FATAL_FAILURE(start(false));
    std::string error;
    ASSERT_TRUE(session_.add_person(client_, error)) << error;
    const int keyboard = session_.person_keyboard();
    session_.person_key(XK_Shift_L, true);
    XSync(dpy(), False);
    plat::hold_person_input(true);
    ASSERT_TRUE(pump_until([&] { return floating(dpy(), keyboard); })) << "the hold never took the keyboard";
    session_.person_key(XK_Shift_L, false);
    XSync(dpy(), False);
    plat::hold_person_input(false);
    ASSERT_TRUE(pump_until([&] { return !floating(dpy(), keyboard); })) << "the hold never ended";
    EXPECT_TRUE(session_.wait_no_modifier_down()) << session_.keys_down();
}

// quillex itself: activating a second program relinks, and the client context names its class and executable.
TEST(X11Relink, ActivatingASecondClientRelinks)
{
    qxtest::X11Session session;
    std::string error;
    ASSERT_TRUE(session.start_server(error)) << error;
    ASSERT_TRUE(session.start_window_manager(error)) << error;
    ASSERT_TRUE(session.start_quillex({{"ty", "thank you"}}, error)) << error;
    unsigned long notes = 0, memo = 0;
    ASSERT_TRUE(session.start_client("Notes", notes, error)) << error;
    ASSERT_TRUE(session.start_other_client("memo_client", "Memo", memo, error)) << error;
    // The context as another program reads it, once it names `exe` in all four places (they are written one
    // after another, so a reader can catch the top named before the focus).
    auto context_naming = [&](const std::string& exe) {
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        const std::string all = exe + "\n" + exe + "\n" + exe + "\n" + exe + "\n";
        std::string context;
        while (Clock::now() < deadline) {
            context = session.client_context();
            if (context == all)
                break;
        }
        return context;
    };
    ASSERT_TRUE(session.activate(notes, error)) << error;
    EXPECT_EQ(context_naming("text_client"), "text_client\ntext_client\ntext_client\ntext_client\n")
        << session.quillex_output();
    ASSERT_TRUE(session.activate(memo, error)) << error;
    EXPECT_EQ(context_naming("memo_client"), "memo_client\nmemo_client\nmemo_client\nmemo_client\n")
        << session.quillex_output();
}

}  // namespace

// quillex docks its strip below the client within the work area of the client's own monitor, whichever way Qt
// takes the window manager's single work area (QT_RELY_ON_NET_WORKAREA_ATOM: with several monitors Qt gives it
// to every monitor, or to none). The panel is on the right monitor only.
TEST(X11Placement, TheStripDocksWithinTheWorkAreaOfTheClientsMonitor)
{
    struct Case {
        const char* rely;  // QT_RELY_ON_NET_WORKAREA_ATOM, empty: unset
        plat::Rect monitor;
        int work_bottom;
    };
    const Case cases[] = {{"", kRightMonitor, 770}, {"1", kLeftMonitor, 800}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("QT_RELY_ON_NET_WORKAREA_ATOM=") + c.rely + ", client at x " +
                     std::to_string(c.monitor.left));
        qxtest::X11Session session;
        session.set_environment("QT_RELY_ON_NET_WORKAREA_ATOM", c.rely);
        std::string error;
        ASSERT_TRUE(session.start_server(error)) << error;
        Display* dpy = session.display();
        split_screen(dpy);
        ASSERT_TRUE(session.start_window_manager(error)) << error;
        const unsigned long panel = add_panel(dpy, plat::Rect{640, 770, 1280, 800});
        reserve(dpy, panel, {0, 0, 0, 30, 0, 0, 0, 0, 0, 0, 640, 1279});
        XMapWindow(dpy, panel);
        XFlush(dpy);
        unsigned long notes = 0;
        ASSERT_TRUE(session.start_client("Notes", notes, error)) << error;
        ASSERT_TRUE(wait_x(dpy, [&] { return cardinals(dpy, notes, "_NET_FRAME_EXTENTS").size() == 4; }));
        // The client at the bottom of its monitor's work area, before quillex starts (it docks to the active window).
        const auto extents = cardinals(dpy, notes, "_NET_FRAME_EXTENTS");
        const plat::Rect client{c.monitor.left + 100, c.work_bottom - 300, c.monitor.left + 500, c.work_bottom};
        ask_window_manager(dpy, notes, "_NET_MOVERESIZE_WINDOW",
                           {10 | (0xF << 8) | (2 << 12), client.left + static_cast<long>(extents[0]),
                            client.top + static_cast<long>(extents[2]),
                            client.width() - static_cast<long>(extents[0] + extents[1]),
                            client.height() - static_cast<long>(extents[2] + extents[3])});
        ASSERT_TRUE(wait_x(dpy, [&] { return outer_rect(dpy, notes) == client; }));
        ASSERT_TRUE(session.start_quillex({{"ty", "thank you"}}, error)) << error;
        ASSERT_TRUE(session.activate(notes, error)) << error;
        // quillex's main window: its own window in the client list.
        auto strip = [&] {
            for (unsigned long w : cardinals(dpy, DefaultRootWindow(dpy), "_NET_CLIENT_LIST")) {
                const auto pid = cardinals(dpy, w, "_NET_WM_PID");
                if (!pid.empty() && static_cast<int>(pid.front()) == session.quillex_pid())
                    return outer_rect(dpy, w);
            }
            return plat::Rect{};
        };
        // Docked below the client, which makes room above the work area's bottom.
        EXPECT_TRUE(wait_x(dpy, [&] {
            const plat::Rect r = strip();
            const plat::Rect now = outer_rect(dpy, notes);
            return r.bottom == c.work_bottom && r.left == now.left && r.top == now.bottom;
        })) << "quillex's window is at " << strip().left << "," << strip().top << "-" << strip().right << ","
            << strip().bottom << "\n"
            << session.quillex_output();
    }
}
