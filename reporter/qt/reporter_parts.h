#pragma once
// The parts of the Reporter's entry that need the windowing system: the application's name, and the main
// window with the wizard and the preview, with Qt's event loop driving the window layer's queue.
//
// Contract: main thread, after the QApplication exists.
#include "reporter/program.h"

namespace qx {

ReporterParts Qt_Reporter_Parts();

}  // namespace qx
