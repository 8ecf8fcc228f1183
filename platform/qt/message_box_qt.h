#pragma once
// The Qt backend of the message-box service: real boxes for the programs. Each program calls
// install_qt_message_boxes() once after creating its QApplication. On Qt's offscreen platform (no screen) a box
// is written to standard error as "caption: text" and answered with its default button.
class QMessageBox;

namespace plat {

struct MessageBoxCall;

void install_qt_message_boxes();

// The box of a call, built but not run: its text with every CR LF, lone CR and lone LF as a line break, its
// buttons (each carrying its answer id in the property "qx_answer"), default and escape buttons.
QMessageBox* make_message_box(const MessageBoxCall& call);

}  // namespace plat
