#pragma once
// The editor, the main menu, the popup menus and the command routines as the rest of the program reaches them:
// their routines become the entries of window_services() and engine_services() that the main window, the maxi
// window, the key road and the message API call, and the editor's keys reach the menus' shortcuts.
//
// Contract: `Connect_Menus()` keeps an entry already set (a stand-in a test set, or a unit that takes a routine
// over); the main window calls it at its creation. Main thread only.
namespace qx {

void Connect_Menus();

}  // namespace qx
