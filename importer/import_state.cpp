/*
 * Keeps one process-wide ImportState, which reset_import_state replaces with a fresh one.
 */
#include "importer/import_state.h"

namespace qx::imp {

namespace {

std::unique_ptr<ImportState>& state_holder()
{
    static std::unique_ptr<ImportState> state = std::make_unique<ImportState>();
    return state;
}

}  // namespace

ImportState& import_state()
{
    return *state_holder();
}

void reset_import_state()
{
    state_holder() = std::make_unique<ImportState>();
}

}  // namespace qx::imp
