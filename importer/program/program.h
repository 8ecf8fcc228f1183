#pragma once
// The program entry of the Importer: one window-mode instance per user, the configuration check, and then either
// one conversion from the command line or the main window.
//
// Contract:
// - `Run_Importer(args, parts)` (the arguments after the program name) does all of it and answers the exit
//   code; it never ends the process itself. It installs the Importer's string table and the glossary sweep's
//   default line handlers first.
// - A non-empty first argument means command-line mode, whatever it holds: no window is made, the single-
//   instance step is skipped (a conversion runs while the window is open), and the exit code is the command
//   line's (importer/program/command_line.h).
// - Window mode: when another Importer runs and shows its window, that window is told to come forward and the
//   answer is 0 (core/only_one.h). Otherwise `Quiet_Mode` is cleared, the application gets its title
//   "Importer" and its help pages (the folder "help" in the program folder), and the main window part runs
//   until the window closes; its code is the answer.
// - Command-line mode checks the arguments first: a usage error answers 2 whatever the installation.
// - A failed configuration check (core's `Check_Configuration`, in both modes) shows "Quillex is not correctly
//   installed" captioned "Importer" (no owner, error icon, task-modal, foreground) and answers 1; the command
//   line says it in one line (`Not_Installed_Line`).
// - The parts that need the windowing system come in `ImporterParts` (importer/program/qt/importer_parts.h fills them;
//   tests fake them); an empty part does nothing.
#include "core/help/help_books.h"

#include <functional>
#include <string>
#include <vector>

namespace qx::imp {

constexpr const char* kImporterTitle = "Importer";
constexpr const char* kNotInstalledText = "Quillex is not correctly installed";
constexpr const char* kHelpFolderName = "help";

struct ImporterParts {
    // Empty: core's Check_Configuration.
    std::function<bool()> check_configuration;
    // The application's title and the folder of its help pages.
    std::function<void(const std::string& title, const std::string& help_folder)> set_up_application;
    // Makes and shows the main window and runs the message loop until it closes; answers the exit code.
    std::function<int()> run_main_window;
};

// The one line a command-line run says when the configuration check failed: the failure, the check's own boxes
// (`said`) in brackets, the full path of the main settings file it looked for and `scripts/install.sh`.
std::string Not_Installed_Line(const std::vector<std::string>& said);

int Run_Importer(const std::vector<std::string>& args, const ImporterParts& parts);

// The folder of the Importer's help pages once window mode has started ("" before).
const std::string& Importer_Help_Folder();

// The Importer's help: its pages in the help folder's "importer" folder, its own context numbers (10 the
// "Importing" page, 20 the "Workshop" page).
const HelpBook& Importer_Help_Book();

}  // namespace qx::imp
