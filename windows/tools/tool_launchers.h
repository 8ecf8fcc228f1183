#pragma once
// The Tools commands that start the suite's other two programs from the program folder.
//
// Contract:
// - The file is `Program_Folder` + "/Importer" (or "/Reporter"). A missing file is told in a box without
//   owner: the path followed by " is missing", caption "Quillex".
// - Otherwise exactly that file is started by its path, with itself as its only argument (no shell, no PATH
//   search, nothing appended), and is not waited for; it finds its settings itself. When it does not begin to
//   run (not executable, not a program) the box "Starting Importer Failed." (or "Starting Countbook Failed.")
//   is shown, caption "Quillex". quillex goes on in every case.
// - Main thread only.
#include <string>

namespace qx {

constexpr const char* kImporterFile = "Importer";
constexpr const char* kReporterFile = "Reporter";
constexpr const char* kImporterFailed = "Starting Importer Failed.";
constexpr const char* kReporterFailed = "Starting Countbook Failed.";

// True when the program began to run.
bool Start_Tool_Program(const std::string& path, const std::string& failure_text);
void Start_Importer();
void Start_Reporter();

}  // namespace qx
