#pragma once
// Panels: the plain child windows that the layouts are built of (forms that fill the main window, the panels
// and splitter bars of the stations, the hidden panels that park the panes nobody shows). Each is a window of
// the layer whose procedure the caller gives; where the program has a screen, a thin widget stands for it and
// follows it (place, visibility, parent). A splitter's widget reports the user's drag to its window as mouse
// messages with the point in the parent's coordinates.
//
// Contract:
// - `Create_Panel` makes the window (a child of `parent`, at `rect`, shown or not) and, when a widget factory
//   is set, its widget. Without one (tests, a program without a screen) the window works alone.
// - A panel made with `fill_children` gives every child window its whole client area whenever it is resized.
// - Main thread only.
#include "platform/window/gdi.h"
#include "platform/window/window.h"

#include <functional>
#include <string>

namespace qx {

enum class PanelKind {
    form,             // a form that fills its parent
    panel,            // a plain coloured area
    splitter_rows,    // a bar between panels stacked top to bottom (dragged up and down)
    splitter_columns, // a bar between panels side by side (dragged left and right)
};

struct PanelLook {
    PanelKind kind = PanelKind::panel;
    plat::ColorRef colour = 0xFFFFFF;
    std::string class_name = "TPanel";
    std::string caption;
};

using PanelWidgetFactory = std::function<void(plat::Hwnd panel, const PanelLook& look)>;
void Set_Panel_Widget_Factory(PanelWidgetFactory factory);

// `on_message` answers the panel's messages (it may be empty); `fill_children` as above.
plat::Hwnd Create_Panel(plat::Hwnd parent, const PanelLook& look, const plat::Rect& rect, bool visible,
                        plat::WindowProc on_message = {}, bool fill_children = false);

// Sets a window's place only when it changes (a move sends WM_SIZE and WM_MOVE).
void Place_Window_At(plat::Hwnd hwnd, const plat::Rect& rect);

}  // namespace qx
