/*
 * Implements the window commands that need only the client context and the main window. Each
 * toggle asks flipped for the inverted value, stores it, then redraws both indicator sets. The two
 * minimise commands share toggle_minimized, whose result tells the client variant which way the
 * program went. Connect_Window_Commands puts each command into the engine and window service
 * records only where an entry is still empty.
 */
#include "windows/program/window_commands.h"

#include "core/preferences.h"
#include "core/program_services.h"
#include "engine/client/client_context.h"
#include "engine/engine_services.h"
#include "platform/desktop/desktop.h"
#include "platform/window/window.h"
#include "windows/program/main_form.h"
#include "windows/program/window_services.h"

namespace qx {
namespace {

// Both indicator sets are redrawn after every toggle, since either window may show the flag that
// changed.
void refresh_indicators()
{
    const EngineServices& s = engine_services();
    call_service(s.refresh_maxi_indicators);
    call_service(s.refresh_mini_indicators);
}

// Gives the value that inverts the flag: a set flag yields 0 and a clear one yields 1.
int flipped(ClientPref pref) { return Client_Flag(pref) ? 0 : 1; }

// Restores the program when it is minimised, else minimises it; true when it restored.
bool toggle_minimized()
{
    const plat::Hwnd main = engine_services().main_window;
    // Restoring needs a main window that exists and is iconic. Any other case, a missing window
    // included, minimises.
    if (plat::is_window(main) && plat::is_iconic(main)) {
        Restore_With_Viewer();
        return true;
    }
    Minimize_With_Viewer();
    return false;
}

// Moves routine in only when the entry is empty, so an entry set earlier stays and a second call
// changes nothing.
template <typename F>
void keep_or_fill(F& entry, F routine)
{
    if (!entry)
        entry = std::move(routine);
}

}  // namespace

void Toggle_Linking()
{
    Set_Client_Activate_Linking(flipped(ClientPref::ActivateLinking));
    refresh_indicators();
}

void Toggle_Capitalization()
{
    // With the general option off, the client's flag stays as it is and nothing is redrawn.
    if (!preferences().auto_capitals)
        return;
    Set_Client_Enable_Caps(flipped(ClientPref::EnableCaps));
    refresh_indicators();
}

void Toggle_Spacing()
{
    if (!preferences().auto_spaces)
        return;
    Set_Client_Enable_Spacing(flipped(ClientPref::EnableSpacing));
    refresh_indicators();
}

void Cmd_Toggle_Minimize()
{
    toggle_minimized();
    Return_Focus();
}

void Cmd_Toggle_Minimize_Client()
{
    const bool restored = toggle_minimized();
    // Outside the lower layout only the program toggles and the client window is left alone.
    if (current_layout() != kLowerLayout)
        return;
    // The program was just minimised, so the client is maximised over its work area.
    if (!restored) {
        call_service(window_services().maximize_client);
        return;
    }
    const plat::Hwnd top = Client_Top_Context().window;
    // With manual positioning or docking off, the client's top window is only restored; otherwise
    // it is fitted beside the program.
    if (Client_Flag(ClientPref::PositionQuillexManually) || !Client_Flag(ClientPref::AutomaticDocking)) {
        if (plat::is_window(top))
            plat::show_window(top, plat::SW_RESTORE);
    }
    else {
        call_service(window_services().fit_beside_maximized_client);
    }
}

void Cmd_Switch_Foreground()
{
    const plat::Hwnd main = engine_services().main_window;
    // Acts only in the lower layout, with a main window that exists and is not minimised.
    if (current_layout() != kLowerLayout || !plat::is_window(main) || plat::is_iconic(main))
        return;
    if (Client_Top_Context().window == plat::foreground_window())
        plat::set_foreground_window(main);
    else
        Return_Focus();
}

void Connect_Window_Commands()
{
    EngineServices& e = engine_services();
    keep_or_fill(e.toggle_auto_caps, std::function<void()>(Toggle_Capitalization));
    keep_or_fill(e.toggle_auto_spacing, std::function<void()>(Toggle_Spacing));
    WindowServices& w = window_services();
    keep_or_fill(w.toggle_linking, std::function<void()>(Toggle_Linking));
    keep_or_fill(w.cmd_toggle_minimize, std::function<void()>(Cmd_Toggle_Minimize));
    keep_or_fill(w.cmd_toggle_minimize_client, std::function<void()>(Cmd_Toggle_Minimize_Client));
    keep_or_fill(w.cmd_switch_foreground, std::function<void()>(Cmd_Switch_Foreground));
}

}  // namespace qx
