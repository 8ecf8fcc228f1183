#pragma once
// The parts of the Importer's entry that need the windowing system: the application's name, and the main window
// with Qt's event loop driving the window layer's queue.
//
// Contract: main thread, after the QApplication exists.
#include "importer/program.h"

class QWidget;

namespace qx::imp {

ImporterParts Qt_Importer_Parts();

// The window shown until the Importer's pages are built: of class "QX3_Importer", captioned "Importer ", it
// tells what the program does today and comes forward when a second start asks (WM_SYSCOMMAND SC_RESTORE).
// Owned by the caller.
QWidget* Make_Stand_In_Main_Window();

}  // namespace qx::imp
