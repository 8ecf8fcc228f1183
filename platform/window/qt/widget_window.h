#pragma once
// A Qt widget that needs a window handle registers one here: the layer's window then stands for the widget
// (class name, title, rectangle and visibility follow the widget; its native slot holds the widget) and the
// handle goes when the widget goes.
//
// Contract: call on the main thread; `proc` answers the messages sent or posted to the handle.
#include "platform/window/window.h"

#include <QWidget>
#include <string>

namespace plat {

Hwnd register_widget(QWidget* widget, const std::string& class_name, WindowProc proc, Hwnd parent = 0);
// The widget behind a handle (the native slot), or null.
QWidget* widget_of(Hwnd hwnd);

// Widgets follow their windows: a window that the program moves, shows, hides or gives another parent takes
// its widget along (a top-level widget only moves; showing it stays the window system's business). A widget
// given with `owned` goes when its window is destroyed. Installed once for the process; every widget that
// stands for a window (registered ones, tables, panels) is in it.
void follow_native_widgets();
void attach_widget(Hwnd hwnd, QWidget* widget, bool owned);

}  // namespace plat
