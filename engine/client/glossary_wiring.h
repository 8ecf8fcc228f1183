#pragma once
// Joins the active glossaries of the glossary core to the client context, so that each client keeps the
// glossary the user last made current in it: a glossary made current, opened, replaced or closed is recorded
// as the client's glossary, and a client that comes to the front with a glossary of its own makes that one
// current again, with the glossary views following the change.
//
// Contract:
// - `Connect_Glossary_Core()` fills program_services().set_client_glossary, mark_time and log_elapsed_time (the
//   engine's timing trace) and the engine-side
//   make_glossary_current, current_glossary_number and refresh_glossary_views; entries set before are
//   replaced, nothing else is touched.
// - The main window calls it once at its creation, beside the other connections of the engine.
// - Main thread only.

namespace qx {

void Connect_Glossary_Core();

}  // namespace qx
