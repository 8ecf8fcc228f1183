#pragma once
// What a command of the test machine writes to its standard output (pdftotext, pdfinfo), read whole.
#include <string>

namespace qxtest {

// The command runs through the shell; empty output when it cannot be started.
std::string command_output(const std::string& command);

}  // namespace qxtest
