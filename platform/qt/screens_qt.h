#pragma once
// The desktop's monitors from the window system's screens: their geometry and available geometry (the work
// area), the primary screen first, kept up to date as screens come and go.
//
// Contract: call once on the main thread after the QApplication exists.
namespace plat {

void use_qt_screens();
// From now on a desktop driver gives the monitors (the X11 driver reads each monitor's work area itself, which
// Qt on X11 does not do when there are several); the screens' changes no longer replace them.
void leave_screens_to_driver();

}  // namespace plat
