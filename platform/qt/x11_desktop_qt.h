#pragma once
// The programs' choice of desktop driver: on Qt's xcb platform the X11 driver (platform/x11/x11_driver.h)
// with the program's own top-level widgets known by their X ids; elsewhere the simulated desktop stays.
//
// Contract: call on the main thread after the QApplication is made. `start_x11_desktop` answers false (and
// why, in `error`) when Qt does not run on xcb or the driver cannot start. QX_X11_TRACE=1 in the environment
// makes the driver name its foreground changes and the windows it takes on standard error; 2 adds every key.
#include <string>

namespace plat {

bool start_x11_desktop(std::string* error = nullptr);
void stop_x11_desktop();

}  // namespace plat
