/*
 * Holds the hint timing in one static value. Readers get a copy, and setting replaces the whole
 * value.
 */
#include "platform/dialogs/hint_pauses.h"

namespace plat {

namespace {
HintPauses& current()
{
    static HintPauses pauses;
    return pauses;
}
}  // namespace

HintPauses hint_pauses()
{
    return current();
}

void set_hint_pauses(HintPauses pauses)
{
    current() = pauses;
}

}  // namespace plat
