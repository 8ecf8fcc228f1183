#pragma once
// Which Qt platform a program runs on: without a display named by DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM
// (an empty value names none, and Qt would abort trying to reach it) it runs on Qt's offscreen platform.
//
// Contract: call before the QApplication is made; true when it chose the offscreen platform.
namespace plat {

bool use_offscreen_without_display();

}  // namespace plat
