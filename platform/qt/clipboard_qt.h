#pragma once
// The Qt backend of the clipboard: the system clipboard as text/plain (CF_TEXT) and text/rtf ("Rich Text
// Format"). Each program calls install_qt_clipboard() once after creating its QApplication; from then on a change
// of the system clipboard by another program reaches the clipboard's change listeners.
namespace plat {

void install_qt_clipboard();

}  // namespace plat
