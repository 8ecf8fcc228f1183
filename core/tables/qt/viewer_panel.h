#pragma once
// The viewer table's panel as a Qt widget: a raised one-pixel frame holding the table control's widget and a
// 15-pixel vertical scroll bar whose requests reach the panel window as WM_VSCROLL.
//
// Contract: `Install_Qt_Viewer_Panels()` makes every viewer table made afterwards (with an owner that has a
// widget) use such a panel; `Viewer_Scroll_Bar(panel)` is the panel's scroll bar, for tests.
#include "platform/window/messages.h"

class QScrollBar;

namespace qx {

void Install_Qt_Viewer_Panels();
QScrollBar* Viewer_Scroll_Bar(plat::Hwnd panel);

}  // namespace qx
