#pragma once
// The Qt backends of the cursor and the hint timing. Each program calls install_qt_cursor() and
// install_qt_hint_style() once after creating its QApplication.
namespace plat {

void install_qt_cursor();
void install_qt_hint_style();

}  // namespace plat
