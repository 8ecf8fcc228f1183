#pragma once
// The editor on the screen: the form's widget and a QTextEdit for its rich edit, each following its window. The
// text edit hands a person's keys and mouse presses to the window layer's input path, so that the key road (and
// its hooks) sees them before the rich edit's window applies them; its own key handling, shortcuts, context
// menu and drops are not used.
//
// Contract: `Install_Qt_Editor()` sets the editor's control factory; call it on the main thread before the main
// window is made. `Make_Qt_Editor_Control` makes one control for windows that already exist (tests).
#include "windows/editor/editor.h"

#include <memory>

class QTextEdit;

namespace qx {

void Install_Qt_Editor();
std::unique_ptr<EditorControl> Make_Qt_Editor_Control(plat::Hwnd form, plat::Hwnd edit);
// The text edit behind the editor's rich edit window, or null.
QTextEdit* Editor_Text_Edit();

}  // namespace qx
