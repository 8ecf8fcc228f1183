/*
 * Answers and changes the desktop's foreground, focus, z-order, monitors and cursor, reading
 * window geometry from the window layer and keeping the rest in the shared Desktop under its
 * mutex. State is changed under the lock, while window events and listeners are fired after it is
 * released. The stored z list holds only the top-level windows placed so far, and lookups append
 * the window layer's other top-level windows behind it. The monitor list keeps its primary entry
 * at the front. The user_ functions act as a person would, driving the window layer so that its
 * changes raise the events.
 */
#include "platform/desktop/desktop_driver.h"
#include "platform/desktop/desktop_state.h"

#include <algorithm>

namespace plat {
namespace {

using detail::Desktop;
using detail::desktop;
using detail::fire;
using detail::focus_moved;
using detail::ready;
using detail::thread_record;

// Half-open test: right and bottom lie outside, so a point with x equal to r.right is not inside.
bool contains(const Rect& r, Point p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// Children are tried from last to first, so the later one in child_windows wins where visible
// children overlap; the point is made relative to the chosen child before recursing, and hwnd
// answers when no child holds it.
Hwnd deepest_child(Hwnd hwnd, Point local)
{
    auto children = child_windows(hwnd);
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        const Rect r = window_rect(*it);
        if (is_window_visible(*it) && contains(r, local))
            return deepest_child(*it, Point{local.x - r.left, local.y - r.top});
    }
    return hwnd;
}

Point origin_of(Hwnd hwnd)
{
    // Sums the left and top of the window and every parent, each rect being relative to its
    // parent: a child at 10,20 in a top-level window at 100,100 has origin 110,120.
    Point p{};
    for (Hwnd h = hwnd; h; h = window_parent(h)) {
        const Rect r = window_rect(h);
        p.x += r.left;
        p.y += r.top;
    }
    return p;
}

// A show command as the user gives it with the window's buttons (the events come from the change).
bool user_show(Hwnd hwnd, int command)
{
    // Fails only for a dead handle; the show command itself is not checked here.
    ready();
    if (!is_window(hwnd))
        return false;
    show_window(hwnd, command);
    return true;
}

}  // namespace

Hwnd foreground_window()
{
    Desktop& d = ready();
    std::lock_guard lock(d.mutex);
    return d.foreground;
}

bool set_foreground_window(Hwnd hwnd)
{
    // Any window stands for its top-level window, so passing a child makes its root the
    // foreground.
    const Hwnd top = root_window(hwnd);
    if (!top || !is_window(top))
        return false;
    // The driver is asked only about windows it owns, and the model below changes at once instead
    // of waiting for the window system's answer.
    if (DesktopDriver* driver = desktop_driver(); driver && driver->owns(top))
        driver->activate(top);
    note_foreground_window(top);
    return true;
}

void note_foreground_window(Hwnd hwnd)
{
    Desktop& d = ready();
    const Hwnd top = root_window(hwnd);
    // A handle already destroyed is ignored, with no change and no event.
    if (!top || !is_window(top))
        return;
    const ThreadId thread = window_thread(top);
    bool changed = false;
    bool focus_changed = false;
    Hwnd focus = 0;
    {
        std::lock_guard lock(d.mutex);
        // changed is taken before the write, so naming the current foreground again fires no
        // foreground event, though the z-order and focus are still updated.
        changed = d.foreground != top;
        d.foreground = top;
        d.z.erase(std::remove(d.z.begin(), d.z.end(), top), d.z.end());
        d.z.insert(d.z.begin(), top);
        auto& r = thread_record(d, thread, top);
        r.active = top;
        // The thread's remembered focus stays when it is the top window or lies inside it;
        // otherwise the focus falls back to the top window.
        if (r.focus != top && !is_child_of(top, r.focus))
            r.focus = top;
        focus = r.focus;
        focus_changed = d.focus != focus;
        d.focus = focus;
    }
    // Events are queued after the lock is released, the foreground event before the focus one.
    if (changed)
        fire(EVENT_SYSTEM_FOREGROUND, top);
    if (focus_changed)
        focus_moved(focus);
}


Hwnd focus_window()
{
    Desktop& d = ready();
    std::lock_guard lock(d.mutex);
    return d.focus;
}

Hwnd set_focus(Hwnd hwnd)
{
    Desktop& d = ready();
    if (!is_window(hwnd))
        return 0;
    const ThreadId thread = window_thread(hwnd);
    const Hwnd top = root_window(hwnd);
    Hwnd previous = 0;
    bool moved = false;
    {
        std::lock_guard lock(d.mutex);
        auto& r = thread_record(d, thread, hwnd);
        // The thread's focus always changes, but the desktop focus only when the window's root is
        // the foreground; previous is the thread's old focus in both cases.
        previous = r.focus;
        r.focus = hwnd;
        if (top == d.foreground && d.focus != hwnd) {
            d.focus = hwnd;
            moved = true;
        }
    }
    if (moved)
        focus_moved(hwnd);
    return previous;
}

Hwnd thread_focus_window(ThreadId thread)
{
    Desktop& d = ready();
    Hwnd h = 0;
    {
        std::lock_guard lock(d.mutex);
        auto it = d.threads.find(thread);
        h = it == d.threads.end() ? 0 : it->second.focus;
    }
    // A remembered window that has since been destroyed answers 0.
    return is_window(h) ? h : 0;
}

Hwnd thread_active_window(ThreadId thread)
{
    Desktop& d = ready();
    Hwnd h = 0;
    {
        std::lock_guard lock(d.mutex);
        auto it = d.threads.find(thread);
        h = it == d.threads.end() ? 0 : it->second.active;
    }
    return is_window(h) ? h : 0;
}

Hwnd root_window(Hwnd hwnd)
{
    if (!is_window(hwnd))
        return 0;
    Hwnd h = hwnd;
    for (Hwnd p = window_parent(h); p; p = window_parent(p))
        h = p;
    return h;
}

bool is_child_of(Hwnd parent, Hwnd hwnd)
{
    // Only ancestors of hwnd are compared, so a window is not its own child and is_child_of(h, h)
    // is false.
    if (!parent || !hwnd)
        return false;
    for (Hwnd p = window_parent(hwnd); p; p = window_parent(p)) {
        if (p == parent)
            return true;
    }
    return false;
}

Hwnd window_from_point(Point screen)
{
    Desktop& d = ready();
    std::vector<Hwnd> order;
    {
        std::lock_guard lock(d.mutex);
        // The list is copied under the lock and walked without it; unplaced top-level windows come
        // after it in window-layer order.
        order = d.z;
    }
    for (Hwnd h : top_level_windows()) {
        if (std::find(order.begin(), order.end(), h) == order.end())
            order.push_back(h);
    }
    for (Hwnd h : order) {
        // The desktop's call window, hidden windows and minimised windows are skipped; the first
        // window in order that holds the point wins, then its deepest visible child.
        if (h == d.internal || !is_window_visible(h) || is_iconic(h))
            continue;
        const Rect r = window_rect(h);
        if (contains(r, screen))
            return deepest_child(h, Point{screen.x - r.left, screen.y - r.top});
    }
    return 0;
}

Point screen_to_client(Hwnd hwnd, Point screen)
{
    // Screen 150,130 in a window whose origin is 110,120 gives client 40,10.
    const Point o = origin_of(hwnd);
    return Point{screen.x - o.x, screen.y - o.y};
}

Point client_to_screen(Hwnd hwnd, Point client)
{
    const Point o = origin_of(hwnd);
    return Point{client.x + o.x, client.y + o.y};
}

bool bring_window_to_top(Hwnd hwnd)
{
    Desktop& d = ready();
    const Hwnd top = root_window(hwnd);
    // A dead handle has root 0 and answers false; only the z-order changes, with no foreground,
    // focus or event.
    if (!top)
        return false;
    std::lock_guard lock(d.mutex);
    d.z.erase(std::remove(d.z.begin(), d.z.end(), top), d.z.end());
    d.z.insert(d.z.begin(), top);
    return true;
}

Rect screen_rect()
{
    Desktop& d = desktop();
    std::lock_guard lock(d.mutex);
    // front() relies on the monitor list never being empty; the front entry is the primary one.
    return d.monitors.front().second.monitor;
}

Rect work_area()
{
    Desktop& d = desktop();
    std::lock_guard lock(d.mutex);
    return d.monitors.front().second.work;
}

void set_screen(const Rect& screen, const Rect& work)
{
    set_monitors({MonitorInfo{screen, work, true}});
}

Hmonitor add_monitor(const Rect& monitor, const Rect& work)
{
    Desktop& d = desktop();
    std::lock_guard lock(d.mutex);
    // Ids only grow here and in set_monitors, so a removed monitor's id is not handed out again.
    const Hmonitor id = d.next_monitor++;
    d.monitors.emplace_back(id, MonitorInfo{monitor, work, false});
    return id;
}

bool remove_monitor(Hmonitor monitor)
{
    Desktop& d = desktop();
    std::lock_guard lock(d.mutex);
    auto it = std::find_if(d.monitors.begin(), d.monitors.end(), [&](const auto& m) { return m.first == monitor; });
    // An unknown id and the last remaining monitor are refused, which keeps the list non-empty.
    if (it == d.monitors.end() || d.monitors.size() == 1)
        return false;
    d.monitors.erase(it);
    // When the primary was removed the new front entry becomes primary; otherwise the front was
    // already primary.
    d.monitors.front().second.primary = true;
    return true;
}

bool set_monitors(const std::vector<MonitorInfo>& monitors)
{
    if (monitors.empty())
        return false;
    Desktop& d = desktop();
    std::lock_guard lock(d.mutex);
    d.monitors.clear();
    // Every entry gets a new id and primary false; the incoming flags only choose which entry
    // moves to the front.
    for (const MonitorInfo& m : monitors)
        d.monitors.emplace_back(d.next_monitor++, MonitorInfo{m.monitor, m.work, false});
    auto primary = std::find_if(monitors.begin(), monitors.end(), [](const MonitorInfo& m) { return m.primary; });
    if (primary != monitors.end())
        std::rotate(d.monitors.begin(), d.monitors.begin() + (primary - monitors.begin()),
                    d.monitors.begin() + (primary - monitors.begin()) + 1);
    // With none marked, the first entry given becomes primary.
    d.monitors.front().second.primary = true;
    return true;
}

std::vector<Hmonitor> monitors()
{
    Desktop& d = desktop();
    std::lock_guard lock(d.mutex);
    std::vector<Hmonitor> out;
    for (const auto& m : d.monitors)
        out.push_back(m.first);
    return out;
}

bool get_monitor_info(Hmonitor monitor, MonitorInfo& info)
{
    Desktop& d = desktop();
    std::lock_guard lock(d.mutex);
    for (const auto& m : d.monitors) {
        if (m.first == monitor) {
            info = m.second;
            return true;
        }
    }
    return false;
}

namespace {

long long distance_squared(const Rect& r, Point p)
{
    // Distance to the rect's nearest pixel; the last pixel is right minus 1, hence the +1: for
    // 0..1920 and x 1925, dx is 6.
    const long long dx = p.x < r.left ? r.left - p.x : p.x >= r.right ? p.x - r.right + 1 : 0;
    const long long dy = p.y < r.top ? r.top - p.y : p.y >= r.bottom ? p.y - r.bottom + 1 : 0;
    return dx * dx + dy * dy;
}

long long overlap(const Rect& a, const Rect& b)
{
    // Intersection area, 0 when the rects only touch or are apart; long long keeps the product
    // from overflowing int.
    const long long w = std::min(a.right, b.right) - std::max(a.left, b.left);
    const long long h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return w > 0 && h > 0 ? w * h : 0;
}

// Any flags other than the two named answer 0, the same as MONITOR_DEFAULTTONULL.
Hmonitor fallback(const Desktop& d, std::uint32_t flags, Hmonitor nearest)
{
    if (flags == MONITOR_DEFAULTTOPRIMARY)
        return d.monitors.front().first;
    if (flags == MONITOR_DEFAULTTONEAREST)
        return nearest;
    return 0;
}

}  // namespace

Hmonitor monitor_from_point(Point point, std::uint32_t flags)
{
    Desktop& d = desktop();
    std::lock_guard lock(d.mutex);
    Hmonitor nearest = 0;
    long long best = -1;
    for (const auto& m : d.monitors) {
        const long long dist = distance_squared(m.second.monitor, point);
        // Distance 0 means the point is inside, so the first monitor holding it wins; otherwise
        // the closest, the earlier one on ties, is kept for the fallback.
        if (dist == 0)
            return m.first;
        if (best < 0 || dist < best) {
            best = dist;
            nearest = m.first;
        }
    }
    return fallback(d, flags, nearest);
}

Hmonitor monitor_from_window(Hwnd hwnd, std::uint32_t flags)
{
    // The rect and centre are read before the lock is taken, since screen_rect_of walks the window
    // layer's parents.
    const Rect r = screen_rect_of(hwnd);
    const Point centre{r.left + r.width() / 2, r.top + r.height() / 2};
    Desktop& d = desktop();
    Hmonitor most = 0;
    long long best = 0;
    {
        std::lock_guard lock(d.mutex);
        // A dead handle answers by the flags, with the primary monitor standing in as the nearest.
        if (!is_window(hwnd))
            return fallback(d, flags, d.monitors.front().first);
        for (const auto& m : d.monitors) {
            const long long o = overlap(m.second.monitor, r);
            // Strictly greater, so on equal overlap the earlier monitor keeps it, and with best
            // starting at 0 a monitor without overlap never counts.
            if (o > best) {
                best = o;
                most = m.first;
            }
        }
        if (most)
            return most;
        // Nearest is found from the window's centre after the lock is dropped, because
        // monitor_from_point takes the same mutex.
        if (flags != MONITOR_DEFAULTTONEAREST)
            return fallback(d, flags, 0);
    }
    return monitor_from_point(centre, MONITOR_DEFAULTTONEAREST);
}

Rect virtual_screen_rect()
{
    Desktop& d = desktop();
    std::lock_guard lock(d.mutex);
    // Starting from the front rect avoids an empty seed: 0,0,1920,1080 and 1920,0,3840,1080 give
    // 0,0,3840,1080.
    Rect v = d.monitors.front().second.monitor;
    for (const auto& m : d.monitors) {
        v.left = std::min(v.left, m.second.monitor.left);
        v.top = std::min(v.top, m.second.monitor.top);
        v.right = std::max(v.right, m.second.monitor.right);
        v.bottom = std::max(v.bottom, m.second.monitor.bottom);
    }
    return v;
}

Rect screen_rect_of(Hwnd hwnd)
{
    const Rect r = window_rect(hwnd);
    const Hwnd parent = window_parent(hwnd);
    if (!parent)
        return r;
    // A child's rect is relative to its parent; adding the parent's screen origin gives screen
    // coordinates with the same size.
    const Point o = client_to_screen(parent, Point{r.left, r.top});
    return Rect{o.x, o.y, o.x + r.width(), o.y + r.height()};
}

namespace {

// The z-order as the desktop keeps it, with the top-level windows it has not placed yet behind.
std::vector<Hwnd> z_order(Desktop& d)
{
    std::vector<Hwnd> order;
    {
        std::lock_guard lock(d.mutex);
        order = d.z;
    }
    for (Hwnd h : top_level_windows())
        if (std::find(order.begin(), order.end(), h) == order.end())
            order.push_back(h);
    // Drops the call window, destroyed windows and any that have since got a parent.
    order.erase(std::remove_if(order.begin(), order.end(),
                               [&](Hwnd h) { return h == d.internal || !is_window(h) || window_parent(h); }),
                order.end());
    return order;
}

bool topmost(Hwnd h) { return (window_ex_style(h) & WS_EX_TOPMOST) != 0; }

void place_in_z(Desktop& d, Hwnd hwnd, Hwnd insert_after)
{
    std::vector<Hwnd> order = z_order(d);
    order.erase(std::remove(order.begin(), order.end(), hwnd), order.end());
    // first_plain marks the boundary between the band of topmost windows at the front and the
    // plain ones behind.
    auto first_plain = std::find_if(order.begin(), order.end(), [](Hwnd h) { return !topmost(h); });
    std::vector<Hwnd>::iterator at;
    if (insert_after == HWND_BOTTOM)
        at = order.end();
    else if (insert_after == HWND_TOP || insert_after == HWND_TOPMOST || insert_after == HWND_NOTOPMOST)
        at = topmost(hwnd) ? order.begin() : first_plain;
    else {
        at = std::find(order.begin(), order.end(), insert_after);
        // After the named window; a window not in the order puts it at the front of the plain
        // band.
        at = at == order.end() ? first_plain : at + 1;
    }
    order.insert(at, hwnd);
    std::lock_guard lock(d.mutex);
    // The whole order, including windows not placed before, replaces the stored list.
    d.z = order;
}

}  // namespace

bool set_window_pos(Hwnd hwnd, Hwnd insert_after, int x, int y, int cx, int cy, std::uint32_t flags)
{
    Desktop& d = ready();
    if (!is_window(hwnd))
        return false;
    WindowPos pos{hwnd, insert_after, x, y, cx, cy, flags};
    // The handler may change pos, so everything below reads pos rather than the arguments; a
    // handler that destroys the window makes the call answer false.
    send_message(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LParam>(&pos));
    if (!is_window(hwnd))
        return false;
    if (pos.flags & SWP_HIDEWINDOW)
        show_window(hwnd, SW_HIDE);
    const Rect old = window_rect(hwnd);
    Rect r = old;
    // Without SWP_NOMOVE the window moves and keeps its size; without SWP_NOSIZE the size is set
    // from the new left and top, negatives clamped to 0: x 10, y 20, cx 300, cy -5 gives
    // 10,20,310,20.
    if (!(pos.flags & SWP_NOMOVE))
        r = Rect{pos.x, pos.y, pos.x + old.width(), pos.y + old.height()};
    if (!(pos.flags & SWP_NOSIZE)) {
        r.right = r.left + std::max(pos.cx, 0);
        r.bottom = r.top + std::max(pos.cy, 0);
    }
    if (!(r == old))
        move_window(hwnd, r);
    // Only top-level windows change z-order; the topmost style is set first so that place_in_z
    // picks the right band.
    if (!(pos.flags & SWP_NOZORDER) && !window_parent(hwnd)) {
        if (pos.insert_after == HWND_TOPMOST)
            set_window_ex_style(hwnd, window_ex_style(hwnd) | WS_EX_TOPMOST);
        else if (pos.insert_after == HWND_NOTOPMOST)
            set_window_ex_style(hwnd, window_ex_style(hwnd) & ~WS_EX_TOPMOST);
        place_in_z(d, hwnd, pos.insert_after);
    }
    // Hiding happens before the move and showing after it; SWP_NOACTIVATE chooses SW_SHOWNA.
    if (pos.flags & SWP_SHOWWINDOW)
        show_window(hwnd, (pos.flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    return true;
}

Hwnd window_above(Hwnd hwnd)
{
    Desktop& d = ready();
    const std::vector<Hwnd> order = z_order(d);
    auto it = std::find(order.begin(), order.end(), hwnd);
    // 0 for the front window and for any window not in the order, such as a child, a dead window
    // or the call window.
    return it == order.end() || it == order.begin() ? 0 : *(it - 1);
}

Point cursor_pos()
{
    Desktop& d = desktop();
    std::lock_guard lock(d.mutex);
    return d.cursor;
}

void set_cursor_pos(Point screen)
{
    Desktop& d = desktop();
    std::lock_guard lock(d.mutex);
    d.cursor = screen;
}

bool user_minimize(Hwnd hwnd)
{
    return user_show(hwnd, SW_MINIMIZE);
}

bool user_maximize(Hwnd hwnd)
{
    return user_show(hwnd, SW_MAXIMIZE);
}

bool user_restore(Hwnd hwnd)
{
    // The foreground is set only when the restore succeeded, since && stops at a false first
    // operand.
    return user_show(hwnd, SW_RESTORE) && set_foreground_window(hwnd);
}

bool user_move_window(Hwnd hwnd, const Rect& rect)
{
    ready();
    if (!is_window(hwnd))
        return false;
    // Start and end bracket the single move; both are queued, so hooks see them when the main
    // thread pumps.
    fire(EVENT_SYSTEM_MOVESIZESTART, hwnd);
    move_window(hwnd, rect);
    fire(EVENT_SYSTEM_MOVESIZEEND, hwnd);
    return true;
}

bool user_close(Hwnd hwnd)
{
    ready();
    // The close is the window's destruction alone; no window event is fired here.
    return destroy_window(hwnd);
}

}  // namespace plat
