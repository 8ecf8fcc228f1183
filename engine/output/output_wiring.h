#pragma once
// Joins the output engine to the rest of the key road: the keystroke playback that sends its queued input
// block by block, the keyboard hook that holds the user's keys back while an output runs, and the engine-side
// record through which the hooks and timers reach the output (Esc cancels, held-back keys, the wait timer).
//
// Contract:
// - `Connect_Output_Engine(main_window)` fills the output host's playback, synchronisation, modal, typing and
//   glossary-command entries (close, load, view the current glossary) and the engine-side record's
//   start_copy_and_add_entry (Alt+'='), end_output, cancel_output, next_output_step and defer_key. Entries a
//   caller set before (a test's stand-in) are replaced; entries the call does not name are left alone.
// - From then on the output's busy flag is what the keyboard hook sees as "output running".
// - Call it once the main window exists (its handle is where 0x8208, 0x8209 and timer 2 arrive) and again
//   after `reset_output_engine`.
#include "platform/window/messages.h"

namespace qx {

void Connect_Output_Engine(plat::Hwnd main_window);

}  // namespace qx
