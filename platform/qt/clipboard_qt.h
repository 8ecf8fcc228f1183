#pragma once
// The Qt backend of the clipboard: the system clipboard as text/plain (CF_TEXT) and text/rtf ("Rich Text
// Format"). Each program calls install_qt_clipboard() once after creating its QApplication.
namespace plat {

void install_qt_clipboard();

}  // namespace plat
