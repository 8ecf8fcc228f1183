#pragma once
// The table-control library "dtbl32.so": loaded by bare name from the program folder while the main window
// is created; while it is loaded the "DataTbl32" window class exists.
//
// Contract:
// - `load_table_library(owner)` loads it once (a second call while loaded does nothing and succeeds). When it
//   cannot be loaded: the box "Table DLL not loaded!" captioned "Quillex" (stop icon, task-modal, set to the
//   foreground) owned by `owner`, then the application is told to terminate (WM_QUIT is posted to the calling
//   thread, so its message loop ends as soon as it runs); the result is false and the caller goes on.
// - `release_table_library()` unloads it; harmless when it is not loaded.
// - The state is one object per program (`table_library_loaded`); tests release it to start afresh.
#include "platform/window/messages.h"

namespace qx {

bool load_table_library(plat::Hwnd owner);
void release_table_library();
bool table_library_loaded();

}  // namespace qx
