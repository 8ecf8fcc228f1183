#pragma once
// The desktop's monitors from the window system's screens: their geometry and available geometry (the work
// area), the primary screen first, kept up to date as screens come and go.
//
// Contract: call once on the main thread after the QApplication exists.
namespace plat {

void use_qt_screens();

}  // namespace plat
