#pragma once
// The Qt backend of the message-box service: real boxes for the programs. Each program calls
// install_qt_message_boxes() once after creating its QApplication. On Qt's offscreen platform (no screen) a box
// is written to standard error as "caption: text" and answered with its default button.
namespace plat {

void install_qt_message_boxes();

}  // namespace plat
