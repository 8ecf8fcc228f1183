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
// its widget along (a top-level widget only moves; showing it stays the window system's business). What the
// widget does itself (shown or hidden with its parent, moved by its layout) is told to its window and not handed
// back: a widget hidden with its tab page stays free to come back with it. A widget
// given with `owned` goes when its window is destroyed. Installed once for the process; every widget that
// stands for a window (registered ones, tables, panels) is in it.
void follow_native_widgets();
void attach_widget(Hwnd hwnd, QWidget* widget, bool owned);

// A widget whose keys take the road of every program's (the low-level chain, then its window's key messages)
// instead of Qt's own handling: the full-screen editor. Where a desktop driver records the real keyboard, the
// widget reads none of its own key events; the driver hands the chain the keys it records while the widget has
// Qt's focus, or, while no widget has it, is the focus the top-level window of the server's keyboard focus keeps
// for its activation (`chain_keyed_focus` of that window's X id: the widget's window then, else 0), so a key typed
// as the window comes back to the front goes where the window will put it.
// Qt may hand a key to another widget before the driver reads it (a dialog's nested loop holds the driver's
// reading back): each key another widget reads, or a window behind a modal dialog drops, is noted, and
// `key_read_by_widget` answers whether the key of this keycode, press or release and server time was read so,
// true as many times as such a key was read (equal keys typed within one millisecond share their time).
// `key_handled` answers where Qt has put the key (asked once for each key, in order): read (by a widget that reads its own keys, a shortcut, a pop-up
// or a window behind a modal dialog), handed to a widget that takes its keys through the chain (its window then),
// or not yet handled (`passed`: a later key has been, so this one will not be); `on_key_handled` is called each
// time Qt has handled a key (after this call returns, its answer may have changed).
void take_keys_through_chain(QWidget* widget, Hwnd hwnd);
Hwnd chain_keyed_focus(unsigned long xid);
bool key_read_by_widget(unsigned keycode, bool down, unsigned long time);
struct KeyHandled {
    enum Kind { unhandled, read, chained } kind = unhandled;
    Hwnd hwnd = 0;
    bool passed = false;
};
KeyHandled key_handled(unsigned keycode, bool down, unsigned long time);
// A key Qt may handle that `key_handled` will not be asked after (a grabbed press the driver handed on).
void key_not_asked(unsigned keycode, bool down, unsigned long time);
void on_key_handled(void (*hook)());

}  // namespace plat
