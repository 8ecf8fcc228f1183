/*
 * Connects the Help and Tools routines into the engine's and main window's service tables, so
 * callers reach them through std::function entries. fill sets only entries that are still empty,
 * so anything installed earlier wins and a second call changes nothing. Routines whose shape
 * matches are stored directly; the others are wrapped in lambdas that fix their arguments or drop
 * their results.
 */
#include "windows/tools/tool_windows.h"

#include "engine/engine_services.h"
#include "windows/tools/about_box.h"
#include "windows/tools/client_configurator.h"
#include "windows/tools/help_commands.h"
#include "windows/tools/productivity.h"
#include "windows/tools/tip_of_day.h"
#include "windows/tools/tool_launchers.h"
#include "windows/program/window_services.h"

namespace qx {

namespace {

// An entry already set stays: a stand-in a test set, or a unit built later that takes the command over.
template <typename F, typename R>
void fill(std::function<F>& entry, R routine)
{
    if (!entry)
        entry = std::move(routine);
}

}  // namespace

void Connect_Tool_Windows()
{
    EngineServices& e = engine_services();
    // Counts a single keystroke; count_typing below adds a batch of keystrokes and the characters
    // they produced.
    fill(e.count_keystroke, [] { Add_Keystrokes_Typed(1); });
    fill(e.count_typing, [](int keystrokes, int characters) {
        Add_Keystrokes_Typed(keystrokes);
        Add_Characters_Obtained(characters);
    });
    WindowServices& s = window_services();
    fill(s.help_contents, [] { Cmd_Help_Contents(); });
    fill(s.help_topic, &Help_Topic);
    fill(s.save_productivity_history, &Save_Productivity_History);
    fill(s.show_productivity, &Show_Productivity);
    fill(s.cmd_productivity, [] { Cmd_Productivity(); });
    fill(s.show_tip_of_day, &Show_Tip_Of_Day);
    fill(s.cmd_tip_of_day, [] { Cmd_Tip_Of_Day(); });
    fill(s.cmd_about, [] { Cmd_About(); });
    fill(s.start_importer, &Start_Importer);
    fill(s.start_reporter, &Start_Reporter);
    fill(s.cmd_client_config, [] { Cmd_Client_Config(); });
    // The main window is read when the entry is called, not when it is connected.
    fill(s.show_client_configurator, [] { Show_Client_Configurator(engine_services().main_window); });
}

}  // namespace qx
