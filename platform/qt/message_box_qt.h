#pragma once
// The Qt backend of the message-box service: real boxes for the programs. Each program calls
// install_qt_message_boxes() once after creating its QApplication.
namespace plat {

void install_qt_message_boxes();

}  // namespace plat
