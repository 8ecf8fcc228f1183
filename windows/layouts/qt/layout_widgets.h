#pragma once
// The layouts on the screen: the widgets of the panels and splitters (they follow their windows; a splitter
// reports the user's drag to its window), the views of the mini and maxi windows (the caption strip with its
// pictures and owner-drawn glossary combo, the tool bar with its buttons and combo), the pictures themselves,
// drawn by the program, and the hidden widget that holds the advisory tables until the stations show them.
//
// Contract: `Install_Layout_Widgets()` sets the factories (panels, mini and maxi views, the advisory tables'
// hidden host); call it on the main thread before the main window is made.
#include "windows/layouts/layout_forms.h"

#include <QPixmap>

namespace qx {

void Install_Layout_Widgets();

// The pictures: a mini window picture (MiniPicture) and a tool bar image by its index.
QPixmap Mini_Picture(int picture);
QPixmap Tool_Image(int index);

}  // namespace qx
