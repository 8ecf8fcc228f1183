#pragma once
// Panels: the plain child windows that host a table. With the Qt maker installed (core/tables/qt/panel_widget.h) a
// panel has a framed widget, so the table control made inside it gets its own widget too; without one the panel
// is a window of the layer only (tests).
//
// Contract: `Create_Panel` makes a visible child of `owner` at `rect` with the WS_ styles given, its messages
// answered by `proc` (nothing answered when empty).
#include "platform/window/window.h"

#include <functional>

namespace qx {

using PanelMaker = std::function<plat::Hwnd(const plat::WindowSpec& spec, plat::WindowProc proc)>;
// nullptr goes back to plain windows.
void Set_Panel_Maker(PanelMaker maker);

plat::Hwnd Create_Panel(plat::Hwnd owner, const plat::Rect& rect, std::uint32_t styles, plat::WindowProc proc = {});

}  // namespace qx
