#pragma once
// The main window on the screen: a Qt widget that stands for the form's window handle, applies the layout's
// size limits, reports the window system's minimise, maximise, restore, close and end of a resize to the form,
// carries the seven shortcuts and the application's activation and modal events, and holds the hidden rich
// edit `Coulisses`.
//
// Contract: main thread; hand the result to qx::Create_Main_Form.
#include "windows/program/main_form.h"

#include <memory>

namespace qx {

std::unique_ptr<MainFormView> Make_Main_Widget();

}  // namespace qx
