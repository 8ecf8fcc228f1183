/*
 * Saves the hint pauses in one static slot, then sets long ones; setting again before restoring
 * overwrites the saved pair.
 */
#include "core/hints/hint_pauses.h"

#include "platform/dialogs/hint_pauses.h"

namespace qx {

namespace {
plat::HintPauses& saved()
{
    static plat::HintPauses pauses;
    return pauses;
}
}  // namespace

void Set_Long_Hint_Pauses()
{
    saved() = plat::hint_pauses();
    plat::set_hint_pauses({500, 20000});
}

void Restore_Hint_Pauses()
{
    plat::set_hint_pauses(saved());
}

}  // namespace qx
