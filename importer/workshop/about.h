#pragma once
// The Importer's About window: what the program is, its release and the date of its build.
//
// Contract:
// - `Importer_About_Texts()`: caption "About the Importer for Quillex  7 Pro" (two blanks before the 7), the
//   fixed lines "The Importer and Glossary Workshop", "Version 7" and "for Quillex 7 Pro", then "Release " + the
//   build's release and "Built " + the build's date (cmake -DQX_RELEASE=..., -DQX_BUILD_DATE=...; the date of
//   configuring when none is given).
// - `Show_About()` shows the window modally through `window_runner<ImporterAboutTexts>()` (window_runner.h); the
//   Importer installs the Qt window (importer/workshop/qt/about_window.h).
#include "importer/workshop/window_runner.h"

#include <array>
#include <string>

namespace qx::imp {

struct ImporterAboutTexts {
    std::string caption;
    std::array<std::string, 5> lines;  // title, version, product, release, build date
    std::string ok = "OK";
};

ImporterAboutTexts Importer_About_Texts();

void Show_About();

}  // namespace qx::imp
