#pragma once
// The splash window on the screen: a borderless black frame around a white panel with the picture and the
// status line, in the centre of the screen.
#include "windows/program/splash.h"

#include <memory>

namespace qx {

std::unique_ptr<SplashView> Make_Splash_View();

}  // namespace qx
