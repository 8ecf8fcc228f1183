#pragma once
// The Qt backend of the cursor. Each program calls install_qt_cursor() once after creating its QApplication.
namespace plat {

void install_qt_cursor();

}  // namespace plat
