#include "engine/client/glossary_wiring.h"

#include "core/glossary/active_glossaries.h"
#include "core/program_services.h"
#include "engine/client/client_context.h"
#include "engine/engine_services.h"
#include "engine/keys/input_playback.h"

namespace qx {

void Connect_Glossary_Core()
{
    program_services().set_client_glossary = [](const std::string& path) { Set_Client_Glossary(path); };
    program_services().mark_time = Mark_Time;
    program_services().log_elapsed_time = Log_Elapsed_Time;
    EngineServices& s = engine_services();
    // A relinked client only moves the current index: the context change compares the glossary number
    // before and after and refreshes the views itself when it moved.
    s.make_glossary_current = [](const std::string& path) { Set_Current_By_Path(path); };
    s.current_glossary_number = [] { return Current_Glossary_Position(); };
    s.refresh_glossary_views = [] { Refresh_Glossary_Views(); };
}

}  // namespace qx
