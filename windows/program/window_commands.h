#pragma once
// The window commands that the hot keys, the caption strip and the tool bar give and that need nothing but the
// client context and the main window: the client's linking, automatic capitals and automatic spacing switched
// on and off, the program minimised or restored, and the foreground switched between the client and the
// program.
//
// Contract:
// - Each toggle flips the client's value in the client context (and its settings file) and then asks the mini
//   and maxi windows to redraw their indicators. `Toggle_Capitalization` and `Toggle_Spacing` act only while
//   the general option ("Auto Capitals", "Auto Spaces") is on.
// - `Connect_Window_Commands()` makes them the routines of the Ctrl+9 and Ctrl+0 hot keys (engine_services)
//   and of Ctrl+L, Alt+'-', Alt+'\' and Ctrl with the slash key (window_services). An entry already set is
//   kept: a stand-in a test set, or a window unit built later that takes the command over.
// - Main thread only.

namespace qx {

void Toggle_Linking();
void Toggle_Capitalization();
void Toggle_Spacing();
// Alt+'-': restores the program when it is minimised, else minimises it; then the focus goes back.
void Cmd_Toggle_Minimize();
// Alt+'\': the same, and in the lower layout the client follows (restored beside the program, or maximised
// while the program is minimised).
void Cmd_Toggle_Minimize_Client();
// Ctrl with the slash key: in the lower layout, from the client to the program and back.
void Cmd_Switch_Foreground();

void Connect_Window_Commands();

}  // namespace qx
