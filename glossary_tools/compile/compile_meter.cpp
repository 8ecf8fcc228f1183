/*
 * Starts and advances the compile progress meter: in enrich mode a phase shows the enrich caption
 * with a plain message, otherwise the numbered message; a step that the meter refuses records the
 * cancel error.
 */
#include "glossary_tools/compile/compile_meter.h"

#include "glossary_tools/compile/compile_state.h"
#include "glossary_tools/wizard/progress_meter.h"

namespace qx {

void Compile_Meter_Phase(std::int64_t total, unsigned message_id, const char* enrich_message)
{
    if (compile_options().enrich)
        Meter_Phase(static_cast<std::int32_t>(total), enrich_message, kEnrichCaption);
    else
        Meter_Phase_Res(static_cast<std::int32_t>(total), message_id);
}

bool Compile_Meter_Step(std::int64_t position)
{
    if (Meter_Step(position))
        return true;
    Set_Compile_Error(kCompileCancelled);
    return false;
}

}  // namespace qx
