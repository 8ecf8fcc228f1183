/*
 * Makes panel windows and places windows without redundant moves. A single process-wide widget
 * factory, when set, is given every panel right after its window is created.
 */
#include "windows/layouts/panels.h"

namespace qx {
namespace {

PanelWidgetFactory& factory()
{
    // A function-local static, so the factory exists on first use; it stays empty until
    // Set_Panel_Widget_Factory assigns one.
    static PanelWidgetFactory f;
    return f;
}

}  // namespace

void Set_Panel_Widget_Factory(PanelWidgetFactory f) { factory() = std::move(f); }

void Place_Window_At(plat::Hwnd hwnd, const plat::Rect& rect)
{
    // Moving only on a real change avoids the WM_SIZE and WM_MOVE that a move would send.
    if (plat::is_window(hwnd) && !(plat::window_rect(hwnd) == rect))
        plat::move_window(hwnd, rect);
}

plat::Hwnd Create_Panel(plat::Hwnd parent, const PanelLook& look, const plat::Rect& rect, bool visible,
                        plat::WindowProc on_message, bool fill_children)
{
    plat::WindowSpec spec;
    spec.class_name = look.class_name;
    spec.title = look.caption;
    spec.parent = parent;
    spec.rect = rect;
    spec.style = plat::WS_CHILD | (visible ? plat::WS_VISIBLE : 0);
    const plat::Hwnd h = plat::create_window(
        spec, [on_message = std::move(on_message), fill_children](plat::Hwnd self, plat::MessageId m, plat::WParam w,
                                                                   plat::LParam l) -> plat::LResult {
            // Children are stretched before the caller's on_message runs, so that handler already
            // sees them at their new size.
            if (m == plat::WM_SIZE && fill_children) {
                const plat::Rect all = plat::client_rect(self);
                for (plat::Hwnd child : plat::child_windows(self))
                    Place_Window_At(child, all);
            }
            return on_message ? on_message(self, m, w, l) : 0;
        });
    // The factory is skipped when the window could not be made or no factory is set.
    if (h && factory())
        factory()(h, look);
    return h;
}

}  // namespace qx
