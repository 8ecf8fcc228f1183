#pragma once
// The programs' choice of desktop driver: on Qt's xcb platform the X11 driver (platform/x11/x11_driver.h)
// with the program's own top-level widgets known by their X ids; elsewhere the simulated desktop stays.
//
// Contract: call on the main thread after the QApplication is made. `start_x11_desktop` answers false (and
// why, in `error`) when Qt does not run on xcb or the driver cannot start. QX_X11_TRACE=1 in the environment
// makes the driver name its foreground changes and the windows it takes on standard error; 2 adds every key.
//
// When the X server goes away (the person logs out, the display server restarts), Qt ends the process from inside
// its event loop with exit(1), as it ends every program of the session; the program hears of it no other way, and
// the process's static clean-up would then destroy the program's windows under a live application object. While
// the driver runs, that end first stops the driver's threads in order (none of them ends the process or touches
// the gone server), then calls the hook set by `on_x11_display_gone` (the program writes what it keeps until its
// close and stops its own threads), and ends the process with exit code 1 before any of that clean-up. It comes
// before the clean-up of everything made until `x11_desktop_loop_starting` (the program calls it as its message
// loop starts) and, as a rule, of everything made until the driver met the server's end. An ordinary end, which
// stops the driver first, is not touched.
#include <functional>
#include <string>

namespace plat {

bool start_x11_desktop(std::string* error = nullptr);
void stop_x11_desktop();
void on_x11_display_gone(std::function<void()> hook);
void x11_desktop_loop_starting();

}  // namespace plat
