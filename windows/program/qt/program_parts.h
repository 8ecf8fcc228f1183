#pragma once
// The parts of the program entry that need the windowing system: the main window's widget, the splash on the
// screen, Qt's event loop driving the window layer's queue, and a main window that comes forward on the screen
// when a second start asks.
//
// Contract: main thread, after the QApplication exists.
#include "windows/program/program.h"

namespace qx {

ProgramParts Qt_Program_Parts();

}  // namespace qx
