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

// A widget whose keys take the road of every program's (the low-level chain, then its window's key messages)
// instead of Qt's own handling: the full-screen editor. Where a desktop driver records the real keyboard, the
// widget reads none of its own key events; the driver hands the chain the keys it records while the widget has
// the focus of the active top-level window (`chain_keyed_focus` of that window's X id: the widget's window then,
// else 0). The focus is the one the window keeps for its next activation, so a key typed as the window comes
// back to the front goes where the window will put it.
void take_keys_through_chain(QWidget* widget, Hwnd hwnd);
Hwnd chain_keyed_focus(unsigned long xid);

}  // namespace plat
