#pragma once
// Window placement on the desktop's screens: a top-level window whose saved or first position would put its
// title bar, or any part of its frame, off every screen is brought back inside one.
//
// Contract: main thread, after the QApplication exists.
// - `keep_frame_on_screen` works on the widget's top-level window. It takes the screen that holds the frame's
//   centre (the nearest screen when none does) and moves the window, shrinking it first when it is larger,
//   so that its whole frame lies inside that screen's available geometry (the work area, without panels). A
//   window already inside is left alone. Before the window manager has framed the window (not yet shown), a
//   title bar and borders of the style's size stand in for the frame it will get, and its position is taken
//   as its frame's corner: place such a window with QWidget::move (which places the frame), not setGeometry.
// - `centre_frame_on` places the window's frame centred on the given screen's available geometry (the
//   primary screen when `screen` is null), then keeps it on that screen.
// - `keep_frames_on_screen` gives every top-level window of the program `keep_frame_on_screen` when it first
//   comes on the screen after being shown (once the window manager has framed it). Call it once after making
//   the QApplication.
// - `wait_until_exposed` returns once the shown widget's window is exposed on the screen, answering the
//   window system meanwhile but no user input; it gives up after a second for a server that never says. For
//   a window that must be seen before the caller blocks the thread (a splash) or places others beside it.
class QScreen;
class QWidget;

namespace plat {

void keep_frame_on_screen(QWidget* widget);
void centre_frame_on(QWidget* widget, QScreen* screen);
void keep_frames_on_screen();
void wait_until_exposed(QWidget& widget);

}  // namespace plat
