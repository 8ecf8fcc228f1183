/*
 * While the lower layout is active, keeps the main window as a strip docked beside the client's
 * top window or placed freely within a monitor's work area. serving() gates every public
 * operation. Dock_To_Client waits for the client's rectangle to settle, lets a Place_ function
 * work out the strip and client rectangles for the layout's alignment, saves the strip's layout
 * rectangle, and moves the main window, the client, or both. Fit_Beside_Maximized_Client instead
 * splits the monitor's work area between the two. docking_state() records when the last docking
 * happened and the coordinates the strip left, which Place_At_Undocked_Position later restores.
 */
#include "windows/layouts/docking.h"

#include "core/program_services.h"
#include "engine/client/client_context.h"
#include "engine/client/context_changed.h"
#include "engine/engine_services.h"
#include "engine/trace.h"
#include "platform/desktop/desktop.h"
#include "platform/window/clock.h"
#include "platform/window/window.h"
#include "windows/layouts/layouts.h"

#include <algorithm>

namespace qx {
namespace {

// With kStableReadings pauses of kReadingPauseMs, one wait lasts at most about 600 ms.
// Dock_To_Client repeats the wait up to kDockAttempts times.
constexpr int kStableReadings = 6;
constexpr std::uint32_t kReadingPauseMs = 100;
constexpr int kDockAttempts = 4;
constexpr std::uint32_t kRecentDockingMs = 1000;

plat::Hwnd main_window() { return engine_services().main_window; }

// The lower layout must be active and the main window must exist. Otherwise every public operation
// returns at once.
bool serving() { return Layout_Value() == kLowerLayout && plat::is_window(main_window()); }

// The nearest monitor is used, so a point lying off every monitor still gets a work area.
plat::Rect work_near(plat::Point p)
{
    plat::MonitorInfo info;
    plat::get_monitor_info(plat::monitor_from_point(p, plat::MONITOR_DEFAULTTONEAREST), info);
    return info.work;
}

plat::Rect work_of_window(plat::Hwnd hwnd, std::uint32_t flags)
{
    plat::MonitorInfo info;
    plat::get_monitor_info(plat::monitor_from_window(hwnd, flags), info);
    return info.work;
}

bool intersects(const plat::Rect& a, const plat::Rect& b)
{
    // The comparison is strict, so rectangles that only share an edge do not intersect. For
    // example, {0,0,10,10} and {10,0,20,10} give 10 < 10, which is false.
    return std::max(a.left, b.left) < std::min(a.right, b.right) &&
           std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

void shift(plat::Rect& r, int dx, int dy)
{
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
}

// The strip's width beside the client: the client's remembered one, else the window's own.
int strip_width()
{
    // A remembered value of 0 means the client has none.
    const int remembered = Client_Value(ClientPref::QuillexW);
    return remembered != 0 ? remembered : plat::window_rect(main_window()).width();
}

int alignment() { return Active_Layout().alignment; }

void place_main(const plat::Rect& r)
{
    // The window goes to the top of the z-order without being activated.
    plat::set_window_pos(main_window(), plat::HWND_TOP, r.left, r.top, r.width(), r.height(), plat::SWP_NOACTIVATE);
}

}  // namespace

DockingState& docking_state()
{
    static DockingState s;
    return s;
}

void reset_docking() { docking_state() = DockingState{}; }

// Succeeds when two readings kReadingPauseMs apart are equal, and `rect` is written only then. For
// example, readings A, B, B succeed with B after the second pause. It fails if the window
// disappears or is still changing after the last reading.
bool Wait_Stable_Rect(plat::Hwnd window, plat::Rect& rect)
{
    if (!plat::is_window(window))
        return false;
    plat::Rect last = plat::window_rect(window);
    for (int i = 0; i < kStableReadings; ++i) {
        plat::sleep_ms(kReadingPauseMs);
        if (!plat::is_window(window))
            return false;
        const plat::Rect now = plat::window_rect(window);
        if (now == last) {
            rect = now;
            return true;
        }
        last = now;
    }
    return false;
}

// A window handle above that is no longer a window counts as overlapping, and invisible windows
// are passed over.
bool Is_Overlapped(plat::Hwnd window)
{
    const plat::Rect mine = plat::window_rect(window);
    for (plat::Hwnd above = plat::window_above(window); above; above = plat::window_above(above)) {
        if (!plat::is_window(above))
            return true;
        if (!plat::is_window_visible(above))
            continue;
        if (intersects(plat::window_rect(above), mine))
            return true;
    }
    return false;
}

// The strip sits under the client with the client's width and the station's height. Example: with
// a work bottom of 1040, a client spanning 100..1000 and h = 80, the strip spans 1000..1080. That
// gives d = 40, so the client moves to 60..960 and the strip to 960..1040. If the client were
// pushed above its work area, its top would be pinned there and the client would shrink.
void Place_Below(plat::Rect& strip, plat::Rect& client)
{
    const int h = Station_Height();
    const plat::Rect client_work = work_near(plat::Point{client.left, client.top});
    strip = plat::Rect{client.left, client.bottom, client.right, client.bottom + h};
    const plat::Rect work = work_near(plat::Point{strip.left, strip.top});
    if (strip.bottom > work.bottom) {
        const int d = strip.bottom - work.bottom;
        shift(strip, 0, -d);
        shift(client, 0, -d);
        if (client.top < client_work.top) {
            // The client keeps to the work area and ends where the strip begins.
            client.top = client_work.top;
            client.bottom = strip.top;
        }
    }
}

// This mirrors Place_Below. When the strip passes the work area's top, both move down, and a
// client pushed below its work area ends where the strip ends.
void Place_Above(plat::Rect& strip, plat::Rect& client)
{
    const int h = Station_Height();
    const plat::Rect client_work = work_near(plat::Point{client.left, client.top});
    strip = plat::Rect{client.left, client.top - h, client.right, client.top};
    const plat::Rect work = work_near(plat::Point{strip.left, strip.top});
    if (strip.top < work.top) {
        const int d = work.top - strip.top;
        shift(strip, 0, d);
        shift(client, 0, d);
        if (client.bottom > client_work.bottom) {
            client.bottom = client_work.bottom;
            client.top = strip.bottom;
        }
    }
}

// The client keeps at least the lower layout's minimum width of room on its left, and the strip is
// then cut at the work area's edge. Example: with work left 0, m = 300, w = 400 and client left
// 100, d = 200 gives client left 300 and strip -100..300. The strip's left edge is then clamped to
// 0, leaving it 300 wide.
void Place_Left(plat::Rect& strip, plat::Rect& client)
{
    const int h = Station_Height();
    const int w = strip_width();
    const int m = Layout_Min_Width(kLowerLayout);
    strip = plat::Rect{client.left - w, client.top, client.left, client.top + h};
    const plat::Rect work = work_near(plat::Point{strip.left, strip.top});
    if (client.left < work.left + m) {
        const int d = work.left + m - client.left;
        shift(client, d, 0);
        shift(strip, d, 0);
    }
    client.right = std::min(client.right, work_near(plat::Point{client.right - 1, client.bottom - 1}).right);
    strip.left = std::max(strip.left, work_near(plat::Point{strip.left, strip.top}).left);
}

// This mirrors Place_Left. When the client's right side is less than m from the work area's right
// edge, both move left. The client's left edge and the strip's right edge are then held inside
// their work areas.
void Place_Right(plat::Rect& strip, plat::Rect& client)
{
    const int h = Station_Height();
    const int w = strip_width();
    const int m = Layout_Min_Width(kLowerLayout);
    strip = plat::Rect{client.right, client.top, client.right + w, client.top + h};
    const plat::Rect work = work_near(plat::Point{strip.right - 1, strip.bottom - 1});
    if (client.right > work.right - m) {
        const int d = client.right - (work.right - m);
        shift(client, -d, 0);
        shift(strip, -d, 0);
    }
    client.left = std::max(client.left, work_near(plat::Point{client.left, client.top}).left);
    strip.right = std::min(strip.right, work_near(plat::Point{strip.right - 1, strip.top}).right);
}

void Dock_To_Client()
{
    if (!serving())
        return;
    const plat::Hwnd top = Client_Top_Context().window;
    Post_Trace(kTraceDockToClient, top, 0);
    // A maximised client is not moved; the strip is fitted into its monitor's work area instead.
    if (plat::is_zoomed(top)) {
        Fit_Beside_Maximized_Client();
        return;
    }
    const plat::Rect screen = Virtual_Screen_Rect();
    const plat::Hwnd main = main_window();
    const plat::Rect old = plat::window_rect(main);
    plat::Rect client;
    // Each attempt needs a settled rectangle, and an unsettled one ends the docking. The settled
    // rectangle must also meet the virtual screen, with up to kDockAttempts tries before giving
    // up.
    for (int attempt = 1;; ++attempt) {
        if (!Wait_Stable_Rect(top, client))
            return;
        if (intersects(client, screen))
            break;
        if (attempt == kDockAttempts)
            return;
        plat::sleep_ms(kReadingPauseMs);
    }
    const plat::Rect before = client;
    plat::Rect strip;
    // Alignment 1 docks above, 3 to the left and 4 to the right. Any other value docks below.
    switch (alignment()) {
    case 1: Place_Above(strip, client); break;
    case 3: Place_Left(strip, client); break;
    case 4: Place_Right(strip, client); break;
    default: Place_Below(strip, client); break;
    }
    DockingState& d = docking_state();
    const std::uint32_t now = plat::tick_count();
    // The first docking (a stored time of 0) and any docking within a second of the last one count
    // as recent. The unsigned subtraction keeps this right across a tick-count wraparound. The
    // main window then moves when the docking is recent or the strip differs from its current
    // rectangle.
    const bool recent = d.last_docking == 0 || now - d.last_docking < kRecentDockingMs;
    d.last_docking = now;
    if (recent || !(strip == old)) {
        int w = strip.width(), h = strip.height();
        Clamp_Layout_Size(kLowerLayout, w, h);
        Save_Layout_Rect(kLowerLayout, strip.left, strip.top, w, h);
        // Only the coordinates that change are recorded as the undocked position, and the width is
        // compared after clamping.
        if (strip.left != old.left)
            d.undocked_left = old.left;
        if (strip.top != old.top)
            d.undocked_top = old.top;
        if (w != old.width())
            d.undocked_width = old.width();
        place_main(plat::Rect{strip.left, strip.top, strip.left + w, strip.top + h});
    }
    // The client is moved only when a Place_ function changed its rectangle.
    if (!(client == before))
        plat::set_window_pos(top, 0, client.left, client.top, client.width(), client.height(),
                             plat::SWP_NOZORDER | plat::SWP_SHOWWINDOW);
    // If any visible window overlaps the strip, it is raised again without being activated.
    if (Is_Overlapped(main))
        plat::set_window_pos(main, plat::HWND_TOP, 0, 0, 0, 0,
                             plat::SWP_NOMOVE | plat::SWP_NOSIZE | plat::SWP_NOACTIVATE);
}

// The client's monitor work area is split between the client and the strip. Example: with a work
// area of 0,0,1920,1040, docking below and h = 80, the client gets 0,0,1920,960 and the strip
// 0,960,1920,1040. A left or right strip is placed with height h, starting at the work area's top.
void Fit_Beside_Maximized_Client()
{
    if (!serving())
        return;
    const plat::Hwnd top = Client_Top_Context().window;
    Post_Trace(kTraceFitBesideMaximizedClient, top, 0);
    int h = Station_Height();
    int w = strip_width();
    Clamp_Layout_Size(kLowerLayout, w, h);
    const plat::Rect work = work_of_window(top, plat::MONITOR_DEFAULTTONEAREST);
    plat::Rect client = work;
    plat::Rect strip = work;
    switch (alignment()) {
    case 1:
        client.top += h;
        strip.bottom = client.top;
        break;
    case 3:
        client.left += w;
        strip.right = client.left;
        break;
    case 4:
        client.right -= w;
        strip.left = client.right;
        break;
    default:
        client.bottom -= h;
        strip.top = client.bottom;
        break;
    }
    // The main window is placed before the client is checked, so it moves even when the client
    // window is gone.
    place_main(plat::Rect{strip.left, strip.top, strip.right, strip.top + h});
    if (!plat::is_window(top))
        return;
    if (!plat::is_zoomed(top))
        plat::show_window(top, plat::SW_MAXIMIZE);
    if (!(plat::window_rect(top) == client))
        plat::set_window_pos(top, 0, client.left, client.top, client.width(), client.height(),
                             plat::SWP_NOZORDER | plat::SWP_SHOWWINDOW);
}

void Maximize_Client()
{
    if (!serving())
        return;
    const plat::Hwnd top = Client_Top_Context().window;
    Post_Trace(kTraceMaximizeClient, top, 0);
    if (!plat::is_window(top))
        return;
    // After maximising, the client is set explicitly to the work area of the monitor that
    // monitor_from_window gives with MONITOR_DEFAULTTOPRIMARY.
    plat::show_window(top, plat::SW_MAXIMIZE);
    const plat::Rect work = work_of_window(top, plat::MONITOR_DEFAULTTOPRIMARY);
    plat::set_window_pos(top, 0, work.left, work.top, work.width(), work.height(),
                         plat::SWP_NOZORDER | plat::SWP_SHOWWINDOW);
}

// The size is clamped first. Left is then held between the nearest work area's left edge and
// largest_left, which never goes below that edge, so a window wider than the work area is pinned
// to the left edge. Example: with work 0..1920, width 400 and left 1700, largest_left is 1520 and
// left becomes 1520. Top is handled the same way.
void Place_Window(int left, int top, int width)
{
    if (!serving())
        return;
    int height = Station_Height();
    Clamp_Layout_Size(kLowerLayout, width, height);
    const plat::Rect near = work_near(plat::Point{left, top});
    const int largest_left = std::max(work_near(plat::Point{left + width, top}).right - width, near.left);
    const int largest_top = std::max(work_near(plat::Point{left, top + height}).bottom - height, near.top);
    left = std::min(std::max(left, near.left), largest_left);
    top = std::min(std::max(top, near.top), largest_top);
    Save_Layout_Rect(kLowerLayout, left, top, width, height);
    place_main(plat::Rect{left, top, left + width, top + height});
}

void Place_At_Client_Position()
{
    if (!serving())
        return;
    Post_Trace(kTracePlaceAtClientPosition, Client_Top_Context().window, 0);
    // A remembered width of 0 means the client holds no position, so the current one is kept,
    // clamped by Place_Window.
    if (Client_Value(ClientPref::QuillexW) != 0) {
        Place_Window(Client_Value(ClientPref::QuillexX), Client_Value(ClientPref::QuillexY),
                     Client_Value(ClientPref::QuillexW));
        return;
    }
    const plat::Rect r = plat::window_rect(main_window());
    Place_Window(r.left, r.top, r.width());
}

void Place_At_Undocked_Position()
{
    if (!serving())
        return;
    Post_Trace(kTracePlaceAtUndockedPosition, 0, 0);
    const DockingState& d = docking_state();
    // These are the coordinates Dock_To_Client recorded when it moved the strip away from them.
    Place_Window(d.undocked_left, d.undocked_top, d.undocked_width);
}

void Place_At_Current_Position()
{
    if (!serving())
        return;
    Post_Trace(kTracePlaceAtCurrentPosition, 0, 0);
    const plat::Rect r = plat::window_rect(main_window());
    Place_Window(r.left, r.top, r.width());
}

void Fit_Docked_Size()
{
    if (!serving())
        return;
    Post_Trace(kTraceFitDockedSize, 0, 0);
    const plat::Rect r = plat::window_rect(main_window());
    int w = r.width();
    int h = Station_Height();
    Clamp_Layout_Size(kLowerLayout, w, h);
    // Nothing is saved or moved when clamping changes neither dimension. Otherwise only the size
    // changes and the position stays.
    if (w == r.width() && h == r.height())
        return;
    Save_Layout_Rect(kLowerLayout, r.left, r.top, w, h);
    plat::set_window_pos(main_window(), plat::HWND_TOP, 0, 0, w, h, plat::SWP_NOMOVE | plat::SWP_NOACTIVATE);
}

}  // namespace qx
