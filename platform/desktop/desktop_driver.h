#pragma once
// A desktop driver: a real window system behind the desktop model. The model keeps the state the programs read
// (window records, foreground, focus, z-order, events); the driver tells it what the window system did, and
// carries out the requests that concern the windows it owns, which writing the model alone cannot change.
//
// Contract:
// - One driver at a time (`set_desktop_driver`, null: the simulated desktop alone; `reset_desktop` drops it).
// - `set_foreground_window` on a window the driver owns asks the driver to activate it and then updates the
//   model at once; the window system's own answer arrives later through `note_foreground_window`.
// - `note_foreground_window` changes the model as `set_foreground_window` does (with its window events and
//   listeners) without asking the driver back.
#include "platform/window/messages.h"

namespace plat {

class DesktopDriver {
public:
    virtual ~DesktopDriver() = default;
    virtual bool owns(Hwnd hwnd) const = 0;
    virtual void activate(Hwnd hwnd) = 0;
};

void set_desktop_driver(DesktopDriver* driver);
DesktopDriver* desktop_driver();

void note_foreground_window(Hwnd hwnd);

}  // namespace plat
