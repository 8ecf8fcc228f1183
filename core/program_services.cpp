/*
 * Keeps the one ProgramServices record in a function-local static, created on first use; resetting
 * assigns a fresh empty record.
 */
#include "core/program_services.h"

namespace qx {
namespace {

ProgramServices& storage()
{
    static ProgramServices services;
    return services;
}

}  // namespace

ProgramServices& program_services() { return storage(); }

void reset_program_services() { storage() = ProgramServices{}; }

int current_layout()
{
    const auto& layout = program_services().layout;
    return layout ? layout() : kFullScreenLayout;
}

}  // namespace qx
