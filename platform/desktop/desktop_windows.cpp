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

bool contains(const Rect& r, Point p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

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
    Desktop& d = ready();
    const Hwnd top = root_window(hwnd);
    if (!top || !is_window(top))
        return false;
    const ThreadId thread = window_thread(top);
    bool changed = false;
    bool focus_changed = false;
    Hwnd focus = 0;
    {
        std::lock_guard lock(d.mutex);
        changed = d.foreground != top;
        d.foreground = top;
        d.z.erase(std::remove(d.z.begin(), d.z.end(), top), d.z.end());
        d.z.insert(d.z.begin(), top);
        auto& r = thread_record(d, thread, top);
        r.active = top;
        if (r.focus != top && !is_child_of(top, r.focus))
            r.focus = top;
        focus = r.focus;
        focus_changed = d.focus != focus;
        d.focus = focus;
    }
    if (changed)
        fire(EVENT_SYSTEM_FOREGROUND, top);
    if (focus_changed)
        focus_moved(focus);
    return true;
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
        order = d.z;
    }
    for (Hwnd h : top_level_windows()) {
        if (std::find(order.begin(), order.end(), h) == order.end())
            order.push_back(h);
    }
    for (Hwnd h : order) {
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
    return d.screen;
}

Rect work_area()
{
    Desktop& d = desktop();
    std::lock_guard lock(d.mutex);
    return d.work;
}

void set_screen(const Rect& screen, const Rect& work)
{
    Desktop& d = desktop();
    std::lock_guard lock(d.mutex);
    d.screen = screen;
    d.work = work;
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
    return user_show(hwnd, SW_RESTORE) && set_foreground_window(hwnd);
}

bool user_move_window(Hwnd hwnd, const Rect& rect)
{
    ready();
    if (!is_window(hwnd))
        return false;
    fire(EVENT_SYSTEM_MOVESIZESTART, hwnd);
    move_window(hwnd, rect);
    fire(EVENT_SYSTEM_MOVESIZEEND, hwnd);
    return true;
}

bool user_close(Hwnd hwnd)
{
    ready();
    return destroy_window(hwnd);
}

}  // namespace plat
