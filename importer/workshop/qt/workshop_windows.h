#pragma once
// Makes the workshop's windows appear on the screen: each runner of a plain window (window_runner.h) gets its Qt
// window, shown modally over the active window, and the "How to Condense" question its dialog. The Importer's
// entry calls this once, before any window is asked for.
namespace qx::imp {

void Install_Workshop_Windows();

}  // namespace qx::imp
