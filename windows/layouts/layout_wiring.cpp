/*
 * Fills the service tables of the window layer, the engine and the program core with the layout,
 * station, form and docking routines, plus the advisory look's row-height hook, so callers reach
 * these routines through those tables. Each entry is filled only while it is empty, so an entry
 * set earlier is kept, and calling Connect_Layouts a second time changes nothing.
 */
#include "windows/layouts/layout_wiring.h"

#include "core/program_services.h"
#include "core/tables/decor.h"
#include "engine/engine_services.h"
#include "windows/layouts/docking.h"
#include "windows/layouts/layout_forms.h"
#include "windows/layouts/layouts.h"
#include "windows/layouts/stations.h"
#include "windows/program/window_services.h"

namespace qx {
namespace {

template <typename F, typename R>
void keep_or_fill(F& entry, R routine)
{
    // An empty std::function tests false, and only then is the routine wrapped into the entry's
    // own function type.
    if (!entry)
        entry = F(std::move(routine));
}

}  // namespace

void Connect_Layouts()
{
    WindowServices& w = window_services();
    keep_or_fill(w.create_maxi_form, Create_Maxi_Form);
    keep_or_fill(w.create_mini_form, Create_Mini_Form);
    keep_or_fill(w.init_layout_metrics, Init_Layout_Metrics);
    keep_or_fill(w.create_stations, Create_Stations);
    keep_or_fill(w.free_stations, Free_Stations);
    keep_or_fill(w.layout_limits, Layout_Limits);
    keep_or_fill(w.save_layout_rect, Save_Layout_Rect);
    keep_or_fill(w.horizontal_pane_size_changed, [] {
        // Does nothing before the stations exist or when there is no horizontal advisory station.
        if (Stations* s = stations(); s && s->hor_adv)
            s->hor_adv->Size_Changed();
    });
    keep_or_fill(w.station_height, Station_Height);
    keep_or_fill(w.place_layout_form, Place_Layout_Form);
    keep_or_fill(w.set_mini_active_colour, Set_Mini_Active_Colour);
    keep_or_fill(w.fit_beside_maximized_client, Fit_Beside_Maximized_Client);
    keep_or_fill(w.maximize_client, Maximize_Client);

    EngineServices& e = engine_services();
    keep_or_fill(e.arrange_stations, Arrange_Stations);
    keep_or_fill(e.refresh_mini_indicators, Refresh_Mini_Indicators);
    keep_or_fill(e.refresh_maxi_indicators, Refresh_Maxi_Indicators);
    keep_or_fill(e.place_at_client_position, Place_At_Client_Position);
    keep_or_fill(e.dock_to_client, Dock_To_Client);
    keep_or_fill(e.refit_size, Fit_Docked_Size);

    ProgramServices& p = program_services();
    keep_or_fill(p.layout, Layout_Value);
    keep_or_fill(p.glossary_combo, Current_Glossary_Combo);
    keep_or_fill(decor().layout_row_height, Set_Layout_Row_Height);
}

}  // namespace qx
