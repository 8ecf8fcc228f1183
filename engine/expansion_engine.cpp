/*
 * Holds the single process-wide ExpansionEngine record; reset_expansion_engine replaces it with a
 * default-constructed one.
 */
#include "engine/expansion_engine.h"

namespace qx {

namespace {
ExpansionEngine& engine_record()
{
    static ExpansionEngine engine;
    return engine;
}
}  // namespace

ExpansionEngine& expansion_engine()
{
    return engine_record();
}

void reset_expansion_engine()
{
    engine_record() = ExpansionEngine{};
}

}  // namespace qx
