#pragma once
// The style every program runs with. Each program calls install_qt_style() once after creating its QApplication.
//
// Contract:
// - A tool tip waits and stays as the layer's hint pauses say (platform/dialogs/hint_pauses.h).
// - Every label shows its text as written, never as rich text: a name holding "<b>" or "&lt;" is shown so, in a
//   caption line, a status bar panel, a box's line or a tool tip alike. A label that is meant to show rich text
//   says so with setTextFormat(Qt::RichText) and keeps it.
namespace plat {

void install_qt_style();

}  // namespace plat
