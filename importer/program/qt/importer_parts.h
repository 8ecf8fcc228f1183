#pragma once
// The parts of the Importer's entry that need the windowing system: the application's name, and the main window
// with Qt's event loop driving the window layer's queue.
//
// Contract: main thread, after the QApplication exists.
#include "importer/program/program.h"

namespace qx::imp {

ImporterParts Qt_Importer_Parts();

// Makes the main window (importer/program/qt/main_window.h) over a new TMainForm, shows it on the "Importing" page and
// runs the event loop until it closes; a second start finds its handle (class "QX3_Importer") and is told to
// bring it forward. The answer is 1 when an error reached the form after its close, else the loop's code.
int Run_Importer_Main_Window();

}  // namespace qx::imp
