#pragma once
// Keeps a top-level window's frame (its title bar above all) inside the available area of its screen: the
// programs place windows by their inside, and a window placed at a screen's top edge would otherwise have its
// title bar above the screen, where it can be neither seen nor dragged.
class QWidget;

namespace plat {

// Moves `window` (a top-level widget) so that its frame's top-left lies inside the available geometry of the
// screen that holds most of it, and makes it smaller where the frame would still stand out at the right or the
// bottom (never below its minimum size). Nothing happens to a widget that is not a shown top-level window.
void keep_frame_on_screen(QWidget* window);

// From now on every top-level window of the program gets `keep_frame_on_screen` when it first comes on the
// screen after being shown (once the window manager has framed it). Call once after making the QApplication.
void keep_frames_on_screen();

}  // namespace plat
