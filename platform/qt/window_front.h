#pragma once
// The program's windows in front when the person asks for them, on X11 with a window manager that keeps new and
// activated windows below the one in use unless their request is newer than the person's last action there
// (_NET_WM_USER_TIME and the timestamp of _NET_ACTIVE_WINDOW).
//
// Much of what the person does reaches the program through the X11 driver's own connection (the hot keys, the
// keys typed into its windows), so Qt's idea of the person's last action lags behind: the windows it maps and
// the activations it asks for would carry an older time than the window in use, and stay behind it.
//
// Contract (main thread, after the QApplication exists; everything does nothing off the xcb platform):
// - `x11_server_time()` is the X server's time now (one round trip); 0 off X11.
// - `take_user_time(t)` makes t the time of the person's last action for Qt (unless Qt has a later one): the
//   next window Qt maps carries it as its user time, and Qt's activations ask with it.
// - `bring_to_front(window, t)` brings a top-level widget forward for a request the person made at t (0: now):
//   shown and un-minimised, raised and focused. With a window manager (_NET_SUPPORTING_WM_CHECK) it is asked
//   with _NET_ACTIVE_WINDOW (source indication 1, an application, with the time t); without one the window is
//   mapped, raised and given the input focus directly.
// - `front_new_windows()` installs an application-wide filter: every top-level window or dialog the program
//   shows from then on (not popups, tool tips, tool windows, the splash, nor windows shown without activating)
//   carries the server's time of its showing as its user time, so the window manager puts it in front with the
//   focus; a second call does nothing.
class QWidget;

namespace plat {

unsigned long x11_server_time();
void take_user_time(unsigned long time);
void bring_to_front(QWidget* window, unsigned long time = 0);
void front_new_windows();

}  // namespace plat
