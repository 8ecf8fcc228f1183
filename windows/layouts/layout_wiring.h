#pragma once
// The layouts, stations, mini and maxi windows and docking as the rest of the program reaches them: their
// routines become the entries of window_services(), engine_services() and program_services() that the main
// window, the key road and the glossary core call, and the advisory look hands its row height to the layouts.
//
// Contract: `Connect_Layouts()` keeps an entry already set (a stand-in a test set, or a unit that takes a
// routine over); the main window calls it at its creation. Main thread only.
namespace qx {

void Connect_Layouts();

}  // namespace qx
