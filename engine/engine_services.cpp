/*
 * Keeps the one EngineServices record in a function-local static and answers the engine's
 * questions and actions through it. Each routine calls the installed std::function when it is set.
 * When it is not, the routine falls back to what the engine can do alone, using the main window
 * handle or the glossary core.
 */
#include "engine/engine_services.h"

#include "core/glossary/active_glossaries.h"
#include "platform/desktop/desktop.h"
#include "platform/window/window.h"

namespace qx {

namespace {
EngineServices& services_record()
{
    static EngineServices services;
    return services;
}
}  // namespace

EngineServices& engine_services()
{
    return services_record();
}

void reset_engine_services()
{
    // Assigning a default-built record empties every routine and sets main_window back to 0 and
    // the hook pointers back to null.
    services_record() = EngineServices{};
}

bool modal_dialog_open()
{
    const auto& s = engine_services();
    return s.modal_open && s.modal_open();
}

bool main_window_minimized()
{
    const auto& s = engine_services();
    if (s.main_minimized)
        return s.main_minimized();
    // With no main window (handle 0) the answer is false.
    return s.main_window && plat::is_iconic(s.main_window);
}

void activate_glossary(int number)
{
    const auto& s = engine_services();
    if (s.activate_glossary)
        s.activate_glossary(number);
    else
        Activate_Glossary_By_Number(number);
}

void set_main_topmost(bool on)
{
    const auto& s = engine_services();
    if (s.set_main_topmost) {
        s.set_main_topmost(on);
        return;
    }
    // Without a valid main window the call does nothing.
    if (!plat::is_window(s.main_window))
        return;
    const std::uint32_t style = plat::window_ex_style(s.main_window);
    plat::set_window_ex_style(s.main_window, on ? (style | plat::WS_EX_TOPMOST) : (style & ~plat::WS_EX_TOPMOST));
}

}  // namespace qx
