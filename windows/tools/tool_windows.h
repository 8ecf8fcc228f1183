#pragma once
// The Help and Tools commands and their small windows, connected to the routines the main window, its menus
// and popups and the engine call: help contents and topics, the About box, the tip of the day, the Importer
// and Reporter launchers, the productivity count and window, and the client configurator.
//
// Contract: `Connect_Tool_Windows()` fills their window_services() entries and the engine's productivity
// count; the main window's creation calls it. The windows' Qt views are installed apart
// (windows/tools/qt/tool_window_views.h). Main thread only.
namespace qx {

void Connect_Tool_Windows();

}  // namespace qx
