#pragma once
// What keeps the programs of one desktop session apart from those of another session of the same user: the
// user's runtime folder together with the display they show on. Every object the programs share between
// processes is named within it: the single-instance guards and the windows' sockets are files of the runtime
// folder whose names carry the display, and the named shared memory carries a digest of both. Two programs of
// one user meet only when they share both, so a second quillex is either refused (the same session) or wholly
// apart from the first (another display, another login, a test's own runtime folder).
//
// Contract:
// - `session_display()`: the display as a part of a name: $DISPLAY without its screen number and without the
//   "unix" of a local connection (":0", ":0.0" and "unix:0" are one display, "0"; "localhost:10.0" gives
//   "localhost_10"); "wayland_0" for a session with $WAYLAND_DISPLAY "wayland-0" and no $DISPLAY; "none"
//   without either. Only letters, digits and '.' stay; every other character becomes '_', so the part never
//   holds '-' or '/'.
// - `session_scope()`: sixteen hexadecimal digits that digest the runtime folder (remote_window.h; resolved, so
//   two spellings of one folder agree) and `session_display()`; the same in every process of the session.
// - Both read the environment at each call (a program never changes its display while it runs).
#include <string>

namespace plat {

std::string session_display();
std::string session_scope();

}  // namespace plat
