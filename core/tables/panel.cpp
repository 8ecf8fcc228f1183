/*
 * Builds the spec for a visible child panel window with a procedure that answers 0 when none is
 * given. A maker installed through Set_Panel_Maker makes the window when one is set; otherwise the
 * layer's plain create_window does.
 */
#include "core/tables/panel.h"

namespace qx {
namespace {

PanelMaker& panel_maker()
{
    // One maker for the whole program, empty until Set_Panel_Maker is called; an empty one sends
    // Create_Panel to plain windows.
    static PanelMaker maker;
    return maker;
}

}  // namespace

void Set_Panel_Maker(PanelMaker maker) { panel_maker() = std::move(maker); }

plat::Hwnd Create_Panel(plat::Hwnd owner, const plat::Rect& rect, std::uint32_t styles, plat::WindowProc proc)
{
    if (!proc)
        proc = [](plat::Hwnd, plat::MessageId, plat::WParam, plat::LParam) { return plat::LResult{0}; };
    plat::WindowSpec spec;
    spec.class_name = "TPanel";
    spec.parent = owner;
    spec.rect = rect;
    spec.style = styles | plat::WS_CHILD | plat::WS_VISIBLE;
    if (panel_maker())
        return panel_maker()(spec, std::move(proc));
    return plat::create_window(spec, std::move(proc));
}

}  // namespace qx
