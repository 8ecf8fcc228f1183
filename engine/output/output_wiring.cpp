#include "engine/output/output_wiring.h"

#include "core/glossary/active_glossaries.h"
#include "engine/engine_services.h"
#include "engine/keys/input_playback.h"
#include "engine/keys/key_hooks.h"
#include "engine/output/output_engine.h"
#include "engine/trace.h"
#include "platform/input/input_driver.h"

#include <utility>

namespace qx {

void Connect_Output_Engine(plat::Hwnd main_window)
{
    OutputHost& host = output_engine().host;
    host.main_window = main_window;
    host.start_playback = [](std::function<void()> done) {
        Set_Input_Done_Callback(std::move(done));
        Start_Input_Playback();
    };
    host.playback_active = [] { return Input_Active(); };
    host.playback_blocks_left = [] { return Input_Blocks_Left(); };
    // Esc ends a playback the way the watchdog does, so the trace shows an interrupted playback either way.
    host.end_playback = [] {
        Post_Trace(kTracePlaybackTimeout, 0, 0);
        End_Input_Playback();
    };
    host.synchronise = [](std::function<void()> done) {
        Set_Input_Done_Callback(std::move(done));
        Send_Sync_Marker();
    };
    host.modal_open = [] { return modal_dialog_open(); };
    // Looked up at each call: the expansion engine fills the record after this.
    host.reset_typing_state = [] { call_service(engine_services().reset_typing_state); };
    // A desktop driver that can keep the person's keyboards from the client holds them for the output.
    host.busy_changed = [](bool busy) {
        Set_Output_Running(busy);
        plat::hold_person_input(busy);
    };
    host.drop_unsent = [](bool give_back_key) { return plat::drop_unsent_output(give_back_key); };
    // The glossary commands of command text act on the active glossaries as the menu commands do.
    host.close_current_glossary = [] {
        if (engine_services().close_current_glossary)
            engine_services().close_current_glossary();
        else if (Current_Glossary())
            Close_Current_Active_Glossary();
    };
    host.load_glossary = [](const std::string& path) {
        if (Find_Active_By_Path(path) >= 0)
            Activate_Glossary_Path(path);
        else
            Open_Glossary(path);
    };
    // Only the current glossary has a viewer to open so far; a glossary named by its file waits for one.
    host.view_glossary = [](const std::string& path) {
        if (path.empty())
            call_service(engine_services().view_current_glossary);
    };

    EngineServices& s = engine_services();
    if (!s.main_window)
        s.main_window = main_window;
    // Alt+'=' in the client: copy its selection, then ask the main window to add it as an entry.
    s.start_copy_and_add_entry = [] { Queue_Copy_And_Add_Entry(); };
    s.end_output = [] { End_Output(); };
    s.cancel_output = [] { Cancel_Output(); };
    s.next_output_step = [] { Run_Next_Output_Step(); };
    s.defer_key = [](const plat::KeyInput& key) { Defer_User_Key(key.vk, key.scan, key.flags, key.time); };
}

}  // namespace qx
