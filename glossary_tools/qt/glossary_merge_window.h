#pragma once
// The glossary merge window on the screen: `Show_Merge_Glossaries` opens it modally over the main window and
// returns when it closes. One at a time: while it is open a second call does nothing.
//
// Contract: main thread. While the window is open its note label is the program's note label and long hint
// pauses are set. `help` answers F1 and the Help button (the program passes its help-topic routine).
#include <functional>

namespace qx {

class TMergeForm;

void Show_Merge_Glossaries(const std::function<void(int topic)>& help);
// The open window, or null.
TMergeForm* Merge_Glossaries_Form();

}  // namespace qx
