#include "platform/x11/x11_windows.h"

#include "platform/clipboard/clipboard.h"

#include "platform/desktop/desktop.h"
#include "platform/desktop/desktop_driver.h"
#include "platform/input/vk.h"
#include "platform/window/clock.h"
#include "platform/window/message_queue.h"
#include "platform/window/window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XRes.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/Xrandr.h>
#include <X11/keysym.h>

#include <algorithm>
#include <optional>

namespace plat::x11 {
namespace {

constexpr long kStaticGravity = 10;
constexpr long kPagerSource = 2;  // requests from a pager are honoured without focus-stealing rules
constexpr long kIconicState = 3;  // WM_STATE
constexpr unsigned kButtonsHeld = Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask;

Input key_input(int vk, bool down)
{
    Input in;
    in.type = INPUT_KEYBOARD;
    in.ki.vk = static_cast<std::uint16_t>(vk);
    in.ki.flags = down ? 0 : KEYEVENTF_KEYUP;
    return in;
}

void press(std::vector<Input>& keys, int vk)
{
    keys.push_back(key_input(vk, true));
    keys.push_back(key_input(vk, false));
}

bool is_control(int vk)
{
    return vk == kVkControl || vk == kVkLeftControl || vk == kVkRightControl;
}

bool is_shift(int vk)
{
    return vk == kVkShift || vk == kVkLeftShift || vk == kVkRightShift;
}

bool own_window_in_front()
{
    const Hwnd front = foreground_window();
    return front && window_process(front) == current_process_id();
}

}  // namespace

WindowSide::WindowSide(Display* dpy, Display* watch, unsigned long root, WindowHooks hooks)
    : dpy_(dpy), watch_(watch), root_(root), hooks_(std::move(hooks)), self_(std::make_shared<WindowSide*>(this))
{
    net_wm_state_ = atom("_NET_WM_STATE");
    hidden_ = atom("_NET_WM_STATE_HIDDEN");
    max_vert_ = atom("_NET_WM_STATE_MAXIMIZED_VERT");
    max_horz_ = atom("_NET_WM_STATE_MAXIMIZED_HORZ");
    wm_state_ = atom("WM_STATE");
    wm_change_state_ = atom("WM_CHANGE_STATE");
    net_active_ = atom("_NET_ACTIVE_WINDOW");
    net_moveresize_ = atom("_NET_MOVERESIZE_WINDOW");
    net_stacking_ = atom("_NET_CLIENT_LIST_STACKING");
    net_frame_ = atom("_NET_FRAME_EXTENTS");
    wm_check_ = atom("_NET_SUPPORTING_WM_CHECK");
    clipboard_ = atom("CLIPBOARD");
    net_workarea_ = atom("_NET_WORKAREA");
    net_restack_ = atom("_NET_RESTACK_WINDOW");
    state_above_ = atom("_NET_WM_STATE_ABOVE");
    net_desktop_ = atom("_NET_CURRENT_DESKTOP");
    net_client_list_ = atom("_NET_CLIENT_LIST");
    strut_ = atom("_NET_WM_STRUT");
    strut_partial_ = atom("_NET_WM_STRUT_PARTIAL");
    managed_ = read_managed();
    // The root's own ConfigureNotify: the server tells of a RandR monitor set or deleted by it alone.
    XWindowAttributes root_attributes{};
    if (XGetWindowAttributes(watch_, root_, &root_attributes))
        XSelectInput(watch_, root_, root_attributes.your_event_mask | StructureNotifyMask);
    int randr_error = 0, major = 0, minor = 0;
    if (XRRQueryExtension(watch_, &randr_event_base_, &randr_error) && XRRQueryVersion(watch_, &major, &minor) &&
        (major > 1 || (major == 1 && minor >= 5))) {
        XRRSelectInput(watch_, root_, RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
        XFlush(watch_);
    } else {
        randr_event_base_ = -1;
    }
    int error_base = 0;
    if (XFixesQueryExtension(watch_, &fixes_event_base_, &error_base)) {
        XFixesSelectSelectionInput(watch_, root_, clipboard_, XFixesSetSelectionOwnerNotifyMask);
        XFlush(watch_);
    } else {
        fixes_event_base_ = -1;
    }
    // Without XFixes another program's copy cannot be told from none.
    set_clipboard_changes_seen(fixes_event_base_ >= 0);
    std::weak_ptr<WindowSide*> weak = self_;
    delivery_hook_ = set_thread_keyboard_hook(0, [weak](const KeyDelivery& d) {
        if (auto self = weak.lock()) {
            (*self)->delivered_window_ = d.window;
            (*self)->delivered_key_ = d.wparam;
        }
    });
    observer_ = add_window_observer([weak](Hwnd hwnd, WindowChange change) {
        if (on_main_thread()) {
            if (auto self = weak.lock())
                (*self)->on_model_change(hwnd, change);
            return;
        }
        // The X connection belongs to the main thread: a change made elsewhere is carried out there.
        post_to_main_thread([weak, hwnd, change] {
            if (auto self = weak.lock())
                (*self)->on_model_change(hwnd, change);
        });
    });
}

WindowSide::~WindowSide()
{
    remove_window_observer(observer_);
    if (delivery_hook_)
        unhook(delivery_hook_);
    for (const auto& [hwnd, timer] : settling_)
        kill_timer(0, timer);
    if (copy_timer_)
        kill_timer(0, copy_timer_);
    if (paste_timer_)
        kill_timer(0, paste_timer_);
    if (paste_again_timer_)
        kill_timer(0, paste_again_timer_);
    if (paste_quiet_timer_)
        kill_timer(0, paste_quiet_timer_);
    self_.reset();
}

unsigned long WindowSide::atom(const char* name)
{
    return XInternAtom(dpy_, name, False);
}

std::vector<unsigned long> WindowSide::cardinals(unsigned long w, unsigned long property)
{
    return property_values(dpy_, w, property);
}

std::vector<unsigned long> property_values(Display* dpy, unsigned long w, unsigned long property)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> out;
    if (XGetWindowProperty(dpy, w, property, 0, 4096, False, AnyPropertyType, &type, &format, &count, &after,
                           &data) == Success &&
        data && format == 32) {
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        out.assign(values, values + count);
    }
    if (data)
        XFree(data);
    return out;
}

// An EWMH window manager names a window of its own on the root, which names itself again.
bool WindowSide::read_managed()
{
    const auto check = cardinals(root_, wm_check_);
    if (check.empty() || !check.front())
        return false;
    const auto again = cardinals(check.front(), wm_check_);
    return !again.empty() && again.front() == check.front();
}

std::vector<unsigned long> WindowSide::client_list()
{
    if (managed_)
        return cardinals(root_, atom("_NET_CLIENT_LIST"));
    std::vector<unsigned long> out;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(dpy_, root_, &root, &parent, &children, &count))
        return out;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes a{};
        if (XGetWindowAttributes(dpy_, children[i], &a) && a.map_state == IsViewable && !a.override_redirect &&
            a.c_class == InputOutput)
            out.push_back(children[i]);
    }
    if (children)
        XFree(children);
    return out;
}

long WindowSide::event_mask() const
{
    // The focus and the pointer crossing matter only without a window manager; they are selected always, as a
    // window manager may come and go while a window stays.
    return FocusChangeMask | EnterWindowMask | LeaveWindowMask;
}

Rect WindowSide::frame_rect(unsigned long w)
{
    XWindowAttributes a{};
    if (!XGetWindowAttributes(dpy_, w, &a))
        return Rect{};
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(dpy_, w, root_, 0, 0, &x, &y, &child);
    Rect r{x, y, x + a.width, y + a.height};
    const auto extents = cardinals(w, net_frame_);
    if (extents.size() == 4) {
        r.left -= static_cast<int>(extents[0]);
        r.right += static_cast<int>(extents[1]);
        r.top -= static_cast<int>(extents[2]);
        r.bottom += static_cast<int>(extents[3]);
    }
    return r;
}

void WindowSide::adopted(Hwnd hwnd)
{
    follow_state(hwnd);
    std::weak_ptr<WindowSide*> weak = self_;
    set_window_proc(hwnd, [weak](Hwnd h, MessageId message, WParam wparam, LParam lparam) -> LResult {
        auto self = weak.lock();
        return self ? (*self)->on_message(h, message, wparam, lparam) : 0;
    });
}

void WindowSide::forgotten(Hwnd hwnd)
{
    requested_.erase(hwnd);
    maximize_changed_.erase(hwnd);
    asked_state_.erase(hwnd);
    if (auto it = settling_.find(hwnd); it != settling_.end()) {
        kill_timer(0, it->second);
        settling_.erase(it);
    }
}

void WindowSide::refreshed()
{
    refresh_monitors();  // a panel may have come or gone, or a window manager that keeps to struts
    restack();
    if (!managed_)
        refresh_focus();
}

WindowSide::Handled WindowSide::handle(const XEvent& e)
{
    const auto hwnd_of = [&](unsigned long w) -> Hwnd {
        return hooks_.adopted(static_cast<Hwnd>(w)) ? static_cast<Hwnd>(w) : 0;
    };
    switch (e.type) {
    case PropertyNotify:
        if (e.xproperty.atom == strut_ || e.xproperty.atom == strut_partial_) {
            refresh_monitors();
            return Handled::done;
        }
        if (e.xproperty.window == root_ && (e.xproperty.atom == net_workarea_ || e.xproperty.atom == net_desktop_)) {
            refresh_monitors();
            return Handled::done;
        }
        if (e.xproperty.window == root_) {
            if (e.xproperty.atom == wm_check_) {
                const bool managed = read_managed();
                if (managed == managed_)
                    return Handled::done;
                managed_ = managed;
                hooks_.trace(managed ? "x11: window manager%.0lu\n" : "x11: no window manager%.0lu\n", 0);
                return Handled::clients;
            }
            if (e.xproperty.atom == net_stacking_) {
                restack();
                return Handled::done;
            }
            return Handled::no;
        }
        if (const Hwnd h = hwnd_of(e.xproperty.window);
            h && (e.xproperty.atom == net_wm_state_ || e.xproperty.atom == wm_state_)) {
            follow_state(h);
            return Handled::done;
        }
        return Handled::no;
    case ConfigureNotify:
        if (e.xconfigure.window == root_) {
            refresh_monitors();  // a monitor set, deleted or set again under its name, or the screen's size
            return Handled::done;
        }
        if (const Hwnd h = hwnd_of(e.xconfigure.window))
            follow_geometry(h);
        if (!managed_ && e.xconfigure.event == root_)
            restack();
        return Handled::done;
    case MapNotify:
    case UnmapNotify:
    case DestroyNotify:
    case ReparentNotify:
        // Without a window manager the mapped children of the root are the client list.
        if (!managed_ && e.xany.window == root_)
            return Handled::clients;
        return Handled::no;
    case FocusIn:
    case FocusOut:
    case EnterNotify:
    case LeaveNotify:
        if (!managed_)
            refresh_focus();
        return Handled::done;
    default:
        break;
    }
    if (randr_event_base_ >= 0 &&
        (e.type == randr_event_base_ + RRScreenChangeNotify || e.type == randr_event_base_ + RRNotify)) {
        refresh_monitors();
        return Handled::done;
    }
    if (fixes_event_base_ >= 0 && e.type == fixes_event_base_ + XFixesSelectionNotify) {
        const auto& notice = reinterpret_cast<const XFixesSelectionNotifyEvent&>(e);
        if (notice.selection == clipboard_) {
            // Counted here, before the copy's synchronisation goes on: what the program reads after it can tell
            // whether the copy arrived, whenever the toolkit itself hears of the new owner.
            note_clipboard_changed_elsewhere();
            copy_arrived();
        }
        return Handled::done;
    }
    return Handled::no;
}

std::vector<MonitorInfo> WindowSide::read_monitors()
{
    Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    XGetGeometry(dpy_, root_, &root, &x, &y, &width, &height, &border, &depth);
    const Rect screen{0, 0, static_cast<int>(width), static_cast<int>(height)};
    std::vector<MonitorInfo> out;
    if (randr_event_base_ >= 0) {
        int count = 0;
        if (XRRMonitorInfo* m = XRRGetMonitors(dpy_, root_, True, &count)) {
            for (int i = 0; i < count; ++i) {
                const Rect r{m[i].x, m[i].y, m[i].x + m[i].width, m[i].y + m[i].height};
                if (r.width() > 0 && r.height() > 0)
                    out.push_back(MonitorInfo{r, r, m[i].primary != 0});
            }
            XRRFreeMonitors(m);
        }
    }
    if (out.empty())
        out.push_back(MonitorInfo{screen, screen, true});
    if (!managed_)
        return out;
    if (out.size() > 1) {
        cut_struts(out, screen);
        return out;
    }
    const auto area = cardinals(root_, net_workarea_);
    const auto desktop = cardinals(root_, net_desktop_);
    std::size_t at = desktop.empty() ? 0 : 4 * desktop.front();
    if (at + 4 > area.size())
        at = 0;
    if (area.size() >= at + 4) {
        const int left = static_cast<int>(area[at]), top = static_cast<int>(area[at + 1]);
        const Rect work{left, top, left + static_cast<int>(area[at + 2]), top + static_cast<int>(area[at + 3])};
        Rect& w = out.front().work;
        const Rect cut{std::max(w.left, work.left), std::max(w.top, work.top), std::min(w.right, work.right),
                       std::min(w.bottom, work.bottom)};
        if (cut.width() > 0 && cut.height() > 0)
            w = cut;
    }
    return out;
}

// A strut reserves a band along an edge of the whole screen, over a range of the other axis; it takes from each
// monitor the part of the band that lies on it.
void WindowSide::cut_struts(std::vector<MonitorInfo>& monitors, const Rect& screen)
{
    std::set<unsigned long> watched;
    for (unsigned long w : cardinals(root_, net_client_list_)) {
        if (!hooks_.adopted(static_cast<Hwnd>(w))) {
            watched.insert(w);
            if (!strut_watched_.count(w))
                XSelectInput(watch_, w, PropertyChangeMask);  // the driver selects nothing on such windows
        }
        auto s = cardinals(w, strut_partial_);
        if (s.size() < 12) {
            s = cardinals(w, strut_);
            if (s.size() < 4)
                continue;
            s.resize(4);
            const auto full_height = static_cast<unsigned long>(screen.bottom - 1);
            const auto full_width = static_cast<unsigned long>(screen.right - 1);
            s.insert(s.end(), {0, full_height, 0, full_height, 0, full_width, 0, full_width});
        }
        const auto value = [&](int i) { return static_cast<int>(s[static_cast<std::size_t>(i)]); };
        const auto overlaps = [](int first, int last, int from, int to) { return first < to && last >= from; };
        for (MonitorInfo& m : monitors) {
            const Rect& r = m.monitor;
            if (value(0) > r.left && overlaps(value(4), value(5), r.top, r.bottom))
                m.work.left = std::max(m.work.left, std::min(value(0), r.right));
            if (screen.right - value(1) < r.right && overlaps(value(6), value(7), r.top, r.bottom))
                m.work.right = std::min(m.work.right, std::max(screen.right - value(1), r.left));
            if (value(2) > r.top && overlaps(value(8), value(9), r.left, r.right))
                m.work.top = std::max(m.work.top, std::min(value(2), r.bottom));
            if (screen.bottom - value(3) < r.bottom && overlaps(value(10), value(11), r.left, r.right))
                m.work.bottom = std::min(m.work.bottom, std::max(screen.bottom - value(3), r.top));
        }
    }
    XFlush(watch_);
    strut_watched_ = std::move(watched);
    for (MonitorInfo& m : monitors) {
        if (m.work.width() <= 0 || m.work.height() <= 0)
            m.work = m.monitor;  // a strut over the whole monitor leaves nothing to work in: it is ignored
    }
}

void WindowSide::refresh_monitors()
{
    std::vector<MonitorInfo> now = read_monitors();
    const auto same = [](const MonitorInfo& a, const MonitorInfo& b) {
        return a.monitor == b.monitor && a.work == b.work && a.primary == b.primary;
    };
    if (now.size() == monitors_.size() && std::equal(now.begin(), now.end(), monitors_.begin(), same))
        return;
    monitors_ = std::move(now);
    set_monitors(monitors_);
    for (const MonitorInfo& m : monitors_)
        hooks_.trace("x11: monitor, work area bottom %lu\n", static_cast<unsigned long>(m.work.bottom));
}

void WindowSide::restack()
{
    std::vector<unsigned long> order;  // bottom first
    if (managed_) {
        order = cardinals(root_, net_stacking_);
    } else {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (XQueryTree(dpy_, root_, &root, &parent, &children, &count)) {
            order.assign(children, children + count);
            XFree(children);
        }
    }
    for (unsigned long w : order) {
        Hwnd h = hooks_.adopted(static_cast<Hwnd>(w)) ? static_cast<Hwnd>(w) : 0;
        if (!h && hooks_.own_window)
            h = hooks_.own_window(w);
        if (h)
            bring_window_to_top(h);
    }
}

// Without a window manager nobody announces the active window: the keyboard focus (or, under PointerRoot, the
// window under the pointer) is the foreground.
void WindowSide::refresh_focus()
{
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(dpy_, &focus, &revert);
    if (focus == PointerRoot) {
        Window root = 0, child = 0;
        int rx = 0, ry = 0, wx = 0, wy = 0;
        unsigned mask = 0;
        XQueryPointer(dpy_, root_, &root, &child, &rx, &ry, &wx, &wy, &mask);
        focus = child;
    }
    // Up to the top-level window that holds it.
    for (Window w = focus; w && w != root_;) {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(dpy_, w, &root, &parent, &children, &count))
            return;
        if (children)
            XFree(children);
        if (parent == root_) {
            focus = w;
            break;
        }
        w = parent;
    }
    if (!focus || focus == root_ || focus == PointerRoot)
        return;
    Hwnd h = hooks_.adopted(static_cast<Hwnd>(focus)) ? static_cast<Hwnd>(focus) : 0;
    if (!h && hooks_.own_window)
        h = hooks_.own_window(focus);
    if (!h || foreground_window() == h)
        return;
    note_foreground_window(h);
    restack();
    hooks_.trace("x11: foreground 0x%lx\n", focus);
}

WindowSide::XState WindowSide::read_state(unsigned long w)
{
    XState s;
    const auto wm = cardinals(w, wm_state_);
    s.minimized = !wm.empty() && static_cast<long>(wm.front()) == kIconicState;
    bool vert = false, horz = false;
    for (unsigned long a : cardinals(w, net_wm_state_)) {
        if (a == hidden_)
            s.minimized = true;
        else if (a == max_vert_)
            vert = true;
        else if (a == max_horz_)
            horz = true;
    }
    s.maximized = vert && horz;
    return s;
}

void WindowSide::follow_state(Hwnd hwnd)
{
    const XState x = read_state(hwnd);
    if (auto it = asked_state_.find(hwnd); it != asked_state_.end()) {
        const bool reached = x.minimized == it->second.minimized && (x.minimized || x.maximized == it->second.maximized);
        if (!reached && now_ms() < it->second.until)
            return;
        asked_state_.erase(it);
    }
    const bool iconic = is_iconic(hwnd);
    const bool zoomed = is_zoomed(hwnd);
    int command = -1;
    if (x.minimized) {
        if (!iconic)
            command = SW_SHOWMINNOACTIVE;
    } else if (x.maximized) {
        if (!zoomed || iconic)
            command = SW_SHOWMAXIMIZED;
    } else if (iconic || zoomed) {
        command = SW_SHOWNORMAL;
    }
    if (command < 0)
        return;
    if (!x.minimized && x.maximized != zoomed)
        maximize_changed_.insert(hwnd);  // the geometry that follows is the window manager's, not a move
    ++following_;
    show_window(hwnd, command);
    --following_;
}

void WindowSide::follow_geometry(Hwnd hwnd)
{
    const Rect now = frame_rect(hwnd);
    follow_state(hwnd);
    bool own_request = false;
    if (auto it = requested_.find(hwnd); it != requested_.end()) {
        own_request = true;
        // The window manager may answer in steps, or adjust the size it was asked for.
        if (it->second.first == now || --it->second.second <= 0)
            requested_.erase(it);
    }
    // A change of the maximised state may come as several geometries: all of them, up to the moment the geometry
    // settles, are that change's.
    const bool state_change = maximize_changed_.count(hwnd) > 0;
    if (state_change)
        settle(hwnd);
    if (window_rect(hwnd) == now && !settling_.count(hwnd))
        return;
    ++following_;
    move_window(hwnd, now);
    --following_;
    if (own_request || state_change || is_iconic(hwnd) || is_zoomed(hwnd))
        return;
    settle(hwnd);
}

// A person's move or resize ends when the geometry has stayed put for a moment with no button held.
void WindowSide::settle(Hwnd hwnd)
{
    if (auto it = settling_.find(hwnd); it != settling_.end())
        kill_timer(0, it->second);
    std::weak_ptr<WindowSide*> weak = self_;
    const std::uintptr_t timer =
        set_timer(0, 0, kSettleMs, [weak, hwnd](Hwnd, MessageId, std::uintptr_t id, std::uint32_t) {
            kill_timer(0, id);
            auto self = weak.lock();
            if (!self)
                return;
            WindowSide& side = **self;
            side.settling_.erase(hwnd);
            if (side.maximize_changed_.erase(hwnd) > 0 || !side.hooks_.adopted(hwnd))
                return;
            Window root = 0, child = 0;
            int rx = 0, ry = 0, wx = 0, wy = 0;
            unsigned mask = 0;
            XQueryPointer(side.dpy_, side.root_, &root, &child, &rx, &ry, &wx, &wy, &mask);
            if (mask & kButtonsHeld) {
                side.settle(hwnd);
                return;
            }
            ++side.following_;
            user_move_window(hwnd, side.frame_rect(hwnd));
            --side.following_;
            side.hooks_.trace("x11: settled 0x%lx\n", hwnd);
        });
    if (timer)
        settling_[hwnd] = timer;
}

void WindowSide::on_model_change(Hwnd hwnd, WindowChange change)
{
    if (following_ || !hooks_.adopted(hwnd))
        return;
    switch (change) {
    case WindowChange::minimized:
    case WindowChange::maximized:
    case WindowChange::restored:
        request_state(hwnd, change);
        break;
    case WindowChange::moved:
        request_geometry(hwnd);
        break;
    default:
        break;
    }
}

void WindowSide::client_message(unsigned long w, unsigned long type, long l0, long l1, long l2, long l3, long l4)
{
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = type;
    e.xclient.format = 32;
    e.xclient.data.l[0] = l0;
    e.xclient.data.l[1] = l1;
    e.xclient.data.l[2] = l2;
    e.xclient.data.l[3] = l3;
    e.xclient.data.l[4] = l4;
    XSendEvent(dpy_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
}

void WindowSide::send_state(unsigned long w, bool add, unsigned long first, unsigned long second)
{
    client_message(w, net_wm_state_, add ? 1 : 0, static_cast<long>(first), static_cast<long>(second), kPagerSource);
}

void WindowSide::request_state(Hwnd hwnd, WindowChange change)
{
    const unsigned long w = hwnd;
    if (!managed_) {
        // Nobody minimises or maximises without a window manager: the record goes back to what X shows.
        std::weak_ptr<WindowSide*> weak = self_;
        post_to_main_thread([weak, hwnd] {
            if (auto self = weak.lock(); self && (*self)->hooks_.adopted(hwnd))
                (*self)->follow_state(hwnd);
        });
        return;
    }
    const XState x = read_state(w);
    asked_state_[hwnd] =
        AskedState{change == WindowChange::minimized, change == WindowChange::maximized, now_ms() + kAskedStateMs};
    if (change == WindowChange::restored && x.minimized)
        asked_state_[hwnd].maximized = x.maximized;  // it comes back as it was
    if (change != WindowChange::minimized && !x.minimized && asked_state_[hwnd].maximized != x.maximized)
        maximize_changed_.insert(hwnd);  // the geometry that follows is the program's own change, not a move
    switch (change) {
    case WindowChange::minimized:
        if (!x.minimized)
            XIconifyWindow(dpy_, w, DefaultScreen(dpy_));
        break;
    case WindowChange::maximized:
        if (x.minimized)
            client_message(w, net_active_, kPagerSource, CurrentTime);
        if (!x.maximized)
            send_state(w, true, max_vert_, max_horz_);
        break;
    default:
        // A minimised window comes back as it was before (maximised, perhaps); a maximised one gets its size back.
        if (x.minimized)
            client_message(w, net_active_, kPagerSource, CurrentTime);
        else if (x.maximized)
            send_state(w, false, max_vert_, max_horz_);
        break;
    }
    XFlush(dpy_);
    hooks_.trace("x11: show state asked of 0x%lx\n", w);
}

void WindowSide::request_geometry(Hwnd hwnd)
{
    const unsigned long w = hwnd;
    const Rect target = window_rect(hwnd);
    if (frame_rect(w) == target)
        return;
    // The rectangle is the outer one; the window manager is asked for the client window inside the frame.
    long left = 0, right = 0, top = 0, bottom = 0;
    if (const auto extents = cardinals(w, net_frame_); extents.size() == 4) {
        left = static_cast<long>(extents[0]);
        right = static_cast<long>(extents[1]);
        top = static_cast<long>(extents[2]);
        bottom = static_cast<long>(extents[3]);
    }
    const long x = target.left + left;
    const long y = target.top + top;
    const long width = std::max(1L, static_cast<long>(target.width()) - left - right);
    const long height = std::max(1L, static_cast<long>(target.height()) - top - bottom);
    requested_[hwnd] = {target, 3};
    if (managed_) {
        // Static gravity: the position is the client window's own; all four values given; from a pager.
        client_message(w, net_moveresize_, kStaticGravity | (0xF << 8) | (kPagerSource << 12), x, y, width, height);
    } else {
        XMoveResizeWindow(dpy_, w, static_cast<int>(x), static_cast<int>(y), static_cast<unsigned>(width),
                          static_cast<unsigned>(height));
    }
    XFlush(dpy_);
    hooks_.trace("x11: geometry asked of 0x%lx\n", w);
}

// The model's "insert after" is the window just above: X stacks the window below it.
void WindowSide::request_stacking(Hwnd hwnd, Hwnd insert_after)
{
    const unsigned long w = hwnd;
    unsigned long sibling = 0;
    int detail = Above;
    if (insert_after == HWND_BOTTOM) {
        detail = Below;
    } else if (insert_after == HWND_TOPMOST || insert_after == HWND_NOTOPMOST) {
        if (managed_)
            send_state(w, insert_after == HWND_TOPMOST, state_above_, 0);
    } else if (insert_after != HWND_TOP) {
        if (hooks_.adopted(insert_after))
            sibling = insert_after;
        else if (hooks_.own_xid)
            sibling = hooks_.own_xid(insert_after);  // one of the program's own windows
        if (!sibling)
            return;  // a window with no X window of its own: the place is the model's alone
        detail = Below;
    }
    if (managed_) {
        client_message(w, net_restack_, kPagerSource, static_cast<long>(sibling), detail);
    } else {
        XWindowChanges changes{};
        changes.sibling = sibling;
        changes.stack_mode = detail;
        XConfigureWindow(dpy_, w, CWStackMode | (sibling ? CWSibling : 0u), &changes);
    }
    XFlush(dpy_);
    hooks_.trace("x11: stacking asked of 0x%lx\n", w);
}

void WindowSide::activate(Hwnd hwnd)
{
    if (managed_) {
        client_message(hwnd, net_active_, kPagerSource, CurrentTime);
    } else {
        XRaiseWindow(dpy_, hwnd);
        XSetInputFocus(dpy_, hwnd, RevertToPointerRoot, CurrentTime);
    }
    XFlush(dpy_);
    hooks_.trace("x11: activation asked of 0x%lx\n", hwnd);
}

// Messages have no X form: what they would make the window do is typed into it.
LResult WindowSide::on_message(Hwnd hwnd, MessageId message, WParam wparam, LParam lparam)
{
    const bool delivered = delivered_window_ == hwnd && delivered_key_ == wparam;
    delivered_window_ = 0;
    std::vector<Input> keys;
    switch (message) {
    case WM_KEYDOWN:
        if (delivered)
            return 0;
        press(keys, static_cast<int>(wparam & 0xFF));
        break;
    case WM_CHAR: {
        // Down, character, up of one key (the way Backspace, Tab and Return are posted) is one keystroke.
        if (last_key_message_ == WM_KEYDOWN && last_key_ == wparam) {
            last_key_message_ = WM_CHAR;
            return 0;
        }
        const auto c = static_cast<unsigned char>(wparam & 0xFF);
        if (c == '\b' || c == '\t' || c == '\r') {
            press(keys, c);
        } else if (c >= 32) {
            // Alt and the Windows-1252 code on the numeric pad: the driver types the character it names.
            keys.push_back(key_input(kVkLeftAlt, true));
            const std::string digits = "0" + std::to_string(c);
            for (char d : digits)
                press(keys, kVkNumpad0 + (d - '0'));
            keys.push_back(key_input(kVkLeftAlt, false));
        }
        break;
    }
    case WM_COPY:
        keys.push_back(key_input(kVkLeftControl, true));
        press(keys, 'C');
        keys.push_back(key_input(kVkLeftControl, false));
        break;
    case WM_KEYUP:
        return 0;
    case WM_WINDOWPOSCHANGING:
        if (const auto* pos = reinterpret_cast<const WindowPos*>(lparam); pos && !(pos->flags & SWP_NOZORDER))
            request_stacking(hwnd, pos->insert_after);
        return 0;
    default:
        last_key_message_ = message;
        return 0;
    }
    last_key_message_ = message;
    last_key_ = wparam;
    if (!keys.empty())
        hooks_.type(keys, true);
    return 0;
}

std::vector<Input> WindowSide::keys_to_send(const std::vector<Input>& keys, bool silent)
{
    if ((!held_.empty() || paste_pending_) && !silent) {
        held_.insert(held_.end(), keys.begin(), keys.end());  // behind what waits, in order
        return {};
    }
    const bool lone_marker = keys.size() == 1 && keys.front().type == INPUT_KEYBOARD && keys.front().ki.vk == kVkMarker;
    if (lone_marker && copy_pending_) {
        held_ = keys;
        hooks_.trace("x11: synchronisation waits for the clipboard%.0lu\n", 0);
        return {};
    }
    // Whether Ctrl (Shift) is down for the client as a key goes: as this batch left it, once it pressed or let go
    // of one; before that, as the server holds it, the batches before and the person's own keys included (a Ctrl
    // an output gave back to the person is theirs, and up once they let go, which never passes here).
    std::optional<bool> control, shift;
    auto held = [&](bool want_control) {
        char map[32] = {};
        XQueryKeymap(dpy_, map);
        const KeySym syms[2] = {static_cast<KeySym>(want_control ? XK_Control_L : XK_Shift_L),
                                static_cast<KeySym>(want_control ? XK_Control_R : XK_Shift_R)};
        for (KeySym sym : syms) {
            const KeyCode kc = XKeysymToKeycode(dpy_, sym);
            if (kc && (map[kc / 8] & (1 << (kc % 8))))
                return true;
        }
        return false;
    };
    auto control_down = [&] { return control ? *control : held(true); };
    auto shift_down = [&] { return shift ? *shift : held(false); };
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const Input& in = keys[i];
        // The person's keys typed again after an output are no combination of the output's: their Ctrl may be let
        // go on the road the chain reads first, which never passes here.
        if (in.type != INPUT_KEYBOARD || in.ki.extra_info == kReplayedInputExtraInfo)
            continue;
        const int vk = in.ki.vk;
        const bool down = (in.ki.flags & KEYEVENTF_KEYUP) == 0;
        if (is_control(vk))
            control = down;
        else if (is_shift(vk))
            shift = down;
        else if (down && (vk == 'C' || vk == kVkInsert) && control_down())
            copy_sent();
        else if (down && !silent && (vk == 'V' || vk == kVkInsert) &&
                 ((vk == 'V' && control_down()) || (vk == kVkInsert && shift_down())) && !own_window_in_front()) {
            // A client fetches a paste only once it has read the keys that ask for it, and reads the keys typed
            // after them meanwhile: what follows the combination (the end of the output, the person's keys held
            // back for after it) waits until the client has fetched the text. The program's own editor reads
            // the program's clipboard without asking the server, at once.
            // The combination ends with the releases of its key and modifiers (the marker that may follow is a
            // release every other time, and waits).
            std::size_t end = i + 1;
            for (; end < keys.size() && keys[end].type == INPUT_KEYBOARD && (keys[end].ki.flags & KEYEVENTF_KEYUP);
                 ++end) {
                const int up = keys[end].ki.vk;
                if (!is_control(up) && !is_shift(up) && up != vk)
                    break;
            }
            paste_sent();
            held_.assign(keys.begin() + static_cast<std::ptrdiff_t>(end), keys.end());
            return {keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(end)};
        }
    }
    return keys;
}

void WindowSide::paste_sent()
{
    paste_pending_ = true;
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(dpy_, &focus, &revert);
    paste_pid_ = focus > PointerRoot ? x_client_pid(dpy_, focus) : 0;
    requestor_pids_.clear();  // a window's id passes to another client once its own has gone
    bound_wait(&WindowSide::paste_timer_, kPasteWaitMs, "x11: the client did not fetch the paste%.0lu\n",
               &WindowSide::paste_ended);
    hooks_.trace("x11: the keys after a paste wait for the client to fetch it%.0lu\n", 0);
}

bool paste_fetched(std::string_view target, bool refused)
{
    // text/plain with a charset is left out: one toolkit reads text only in the types named here, and asks for
    // UTF8_STRING next when an owner gives it text/plain in a type of that name.
    static constexpr std::string_view kPlainText[] = {"UTF8_STRING", "STRING", "TEXT", "COMPOUND_TEXT", "C_STRING"};
    return !refused && std::find(std::begin(kPlainText), std::end(kPlainText), target) != std::end(kPlainText);
}

int x_client_pid(Display* dpy, unsigned long xid)
{
    int major = 0, minor = 0;
    if (!xid || !XResQueryVersion(dpy, &major, &minor) || major < 1 || (major == 1 && minor < 2))
        return 0;
    XResClientIdSpec spec{static_cast<XID>(xid), XRES_CLIENT_ID_PID_MASK};
    long count = 0;
    XResClientIdValue* values = nullptr;
    int pid = 0;
    if (XResQueryClientIds(dpy, 1, &spec, &count, &values) == Success) {
        for (long i = 0; i < count; ++i) {
            if (XResGetClientIdType(&values[i]) == XRES_CLIENT_ID_PID)
                pid = static_cast<int>(XResGetClientPid(&values[i]));
        }
        XResClientIdsDestroy(count, values);
    }
    return pid > 0 ? pid : 0;
}

void WindowSide::note_requestor(unsigned long requestor)
{
    if (paste_pending_ && paste_pid_ && requestor && !requestor_pids_.count(requestor))
        requestor_pids_[requestor] = x_client_pid(dpy_, requestor);
}

void WindowSide::selection_delivered(unsigned long target, bool refused, unsigned long requestor)
{
    if (!paste_pending_)
        return;
    if (paste_pid_) {
        note_requestor(requestor);
        const int pid = requestor_pids_[requestor];
        if (pid != paste_pid_) {
            hooks_.trace("x11: another program (process %lu, 0: not known) read the clipboard; the keys wait for "
                         "the client\n",
                         static_cast<unsigned long>(pid));
            return;
        }
    }
    auto name = atom_names_.find(target);
    if (name == atom_names_.end()) {
        char* got = XGetAtomName(dpy_, target);
        name = atom_names_.emplace(target, got ? got : "").first;
        if (got)
            XFree(got);
    }
    const auto now = std::chrono::steady_clock::now();
    if (!paste_fetched_ && paste_fetched(name->second, refused)) {
        // The text is the client's: the overall bound ends, and the keys after the paste wait only until the
        // client asks no more.
        paste_fetched_ = true;
        paste_fetched_at_ = now;
        if (paste_again_timer_) {
            kill_timer(0, paste_again_timer_);
            paste_again_timer_ = 0;
        }
        if (paste_timer_) {
            kill_timer(0, paste_timer_);
            paste_timer_ = 0;
        }
        hooks_.trace("x11: the client has the paste; the keys after it wait until it asks no more%.0lu\n", 0);
    }
    if (paste_fetched_) {
        paste_asked();
        return;
    }
    hooks_.trace("x11: the client was answered in a target it may not paste; the keys wait for its next request"
                 "%.0lu\n",
                 0);
    bound_wait(&WindowSide::paste_again_timer_, kPasteAskAgainMs, "x11: the client asked no more%.0lu\n",
               &WindowSide::paste_ended);
}

// The client asks for the clipboard again (its targets, the text) after it has fetched the paste: it is still
// pasting, and the keys after the paste wait on.
void WindowSide::paste_asked()
{
    if (!paste_pending_ || !paste_fetched_)
        return;
    if (std::chrono::steady_clock::now() - paste_fetched_at_ >= std::chrono::milliseconds(kPasteQuietMaxMs)) {
        hooks_.trace("x11: the paste was fetched%.0lu\n", 0);
        paste_ended();
        return;
    }
    bound_wait(&WindowSide::paste_quiet_timer_, kPasteQuietMs, "x11: the paste was fetched%.0lu\n",
               &WindowSide::paste_ended);
}

void WindowSide::paste_ended()
{
    if (paste_again_timer_) {
        kill_timer(0, paste_again_timer_);
        paste_again_timer_ = 0;
    }
    if (paste_quiet_timer_) {
        kill_timer(0, paste_quiet_timer_);
        paste_quiet_timer_ = 0;
    }
    paste_fetched_ = false;
    if (end_wait(paste_pending_, paste_timer_))
        type_held();
}

void WindowSide::copy_sent()
{
    copy_pending_ = fixes_event_base_ >= 0;  // without XFixes the owner's change cannot be seen
    if (copy_pending_)
        bound_wait(&WindowSide::copy_timer_, kCopyWaitMs, "x11: the clipboard did not change%.0lu\n",
                   &WindowSide::copy_arrived);
}

void WindowSide::copy_arrived()
{
    if (!end_wait(copy_pending_, copy_timer_) || held_.empty())
        return;
    hooks_.trace("x11: synchronisation goes on%.0lu\n", 0);
    type_held();
}

// Starts the bound of a wait (again): at its end, `missed` is traced and `done` runs as if the awaited had come.
void WindowSide::bound_wait(std::uintptr_t WindowSide::*timer, std::uint32_t ms, const char* missed,
                            void (WindowSide::*done)())
{
    if (this->*timer)
        kill_timer(0, this->*timer);
    std::weak_ptr<WindowSide*> weak = self_;
    this->*timer = set_timer(0, 0, ms, [weak, timer, missed, done](Hwnd, MessageId, std::uintptr_t id, std::uint32_t) {
        kill_timer(0, id);
        if (auto self = weak.lock()) {
            (*self)->*timer = 0;
            (*self)->hooks_.trace(missed, 0);
            ((*self)->*done)();
        }
    });
}

// Ends a wait: false when none was pending.
bool WindowSide::end_wait(bool& pending, std::uintptr_t& timer)
{
    if (!pending)
        return false;
    pending = false;
    if (timer) {
        kill_timer(0, timer);
        timer = 0;
    }
    return true;
}

std::size_t drop_output_keys(std::vector<Input>& keys, std::multiset<int>& pressed)
{
    const auto own = std::remove_if(keys.begin(), keys.end(), [&](const Input& in) {
        if (in.type != INPUT_KEYBOARD || in.ki.extra_info == kReplayedInputExtraInfo)
            return false;
        if (!(in.ki.flags & KEYEVENTF_KEYUP)) {
            pressed.insert(in.ki.vk);
            return true;
        }
        const auto press = pressed.find(in.ki.vk);
        if (press == pressed.end())
            return false;
        pressed.erase(press);
        return true;
    });
    const auto dropped = static_cast<std::size_t>(keys.end() - own);
    keys.erase(own, keys.end());
    return dropped;
}

std::size_t WindowSide::drop_output(bool paste_unsent, std::multiset<int>& pressed)
{
    const std::size_t dropped = drop_output_keys(held_, pressed);
    if (paste_unsent && paste_pending_) {
        hooks_.trace("x11: the paste was never sent: the keys after it wait no more%.0lu\n", 0);
        paste_ended();
    }
    return dropped;
}

// The keys that waited go out, in order (they may wait again, behind another paste or copy among them).
void WindowSide::type_held()
{
    if (held_.empty())
        return;
    std::vector<Input> rest;
    rest.swap(held_);
    hooks_.type(rest, false);
}

}  // namespace plat::x11
