#pragma once
// The program entry of the Reporter ("Countbook"): one instance per user, the configuration check, and the
// main window until it closes.
//
// Contract:
// - `Run_Reporter(args, parts)` (the arguments after the program name) does all of it and answers the exit
//   code; it never ends the process itself. It installs the Reporter's string table first.
// - When another Reporter runs and shows its window (guard "Countbook_Running", window class "Countbook"),
//   that window is told to come forward and the answer is 0 (core/only_one.h).
// - A failed configuration check (core's `Check_Configuration`) shows "Quillex is not correctly installed"
//   captioned "Countbook" (no owner, error icon, task-modal, foreground) and answers 1.
// - Otherwise the application gets its title "Countbook" and its help pages, and the main window part runs:
//   it makes the main window and runs the loop only when the window's creation succeeded (its ready flag);
//   a creation that failed ends the program with 1.
// - The parts that need the windowing system come in `ReporterParts` (reporter/qt/reporter_parts.h fills them;
//   tests fake them); an empty part does nothing.
#include "core/help/help_books.h"

#include <functional>
#include <string>
#include <vector>

namespace qx {

constexpr const char* kReporterTitle = "Countbook";
constexpr const char* kReporterNotInstalledText = "Quillex is not correctly installed";

struct ReporterParts {
    // Empty: core's Check_Configuration.
    std::function<bool()> check_configuration;
    std::function<void(const std::string& title)> set_up_application;
    // Makes the main window and, when it is ready, runs the message loop until it closes; the exit code.
    std::function<int()> run_main_window;
};

int Run_Reporter(const std::vector<std::string>& args, const ReporterParts& parts);

// The Reporter's help pages: the "reporter" book of the program folder's help.
const HelpBook& Reporter_Help_Book();

}  // namespace qx
