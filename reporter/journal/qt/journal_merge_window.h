#pragma once
// The journal merge window on the screen: `Run_Journal_Merge` opens it modally over the main window and
// returns when it closes. One at a time: while it is open a second call does nothing.
//
// Contract: main thread. `help` answers F1 and the Help button.
#include <functional>

class QWidget;

namespace qx {

class TMergeForm;

void Run_Journal_Merge(QWidget* owner, const std::function<void(int topic)>& help);
// The open window, or null.
TMergeForm* Journal_Merge_Form();

}  // namespace qx
