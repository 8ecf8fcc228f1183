#pragma once
// The find and replace dialogs of `TQXDialogsModule` as non-modal Qt dialogs. Each button copies the dialog's
// texts and options into the module's record and runs the module's routine; the dialogs have window handles, so
// the "Cannot find" box is owned by the dialog that searched.
//
// Contract: `Install_Qt_Find_Replace_Dialogs(module)` gives the module its show routine; the dialogs are made on
// first show and go with the module. `Find_Replace_Window(module, replace)` is the dialog once shown (else null),
// for tests.
#include "core/dialogs/dialogs_module.h"

class QDialog;

namespace qx {

void Install_Qt_Find_Replace_Dialogs(TQXDialogsModule& module);
QDialog* Find_Replace_Window(TQXDialogsModule& module, bool replace);

}  // namespace qx
