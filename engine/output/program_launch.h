#pragma once
// Starting a program the way a person's double-click would: an executable runs with its arguments, anything
// else (a document, a folder, a web address) opens with the desktop's default handler (xdg-open).
//
// Contract:
// - Never through a shell: the parameters are split into arguments by the usual quoting rules (blanks
//   separate; '...' keeps everything; "..." keeps everything but \" \\ \$ \`; a backslash outside quotes
//   takes the next character as it is). An unclosed quote runs to the end of the text.
// - A bare program name (no '/') is looked for on PATH; a name with '/' is taken as a path.
// - The program is not waited for: it runs detached, and no child is left to reap.
// - Waiting until the new program is ready for input would mean seeing its first window; a program started
//   from here never shows one on the program's desktop layer, so there is nothing to wait for and the launch
//   returns at once (`wait_ms` bounds any wait a later desktop layer can make).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qx {

constexpr std::uint32_t kLaunchWaitMs = 1000;

std::vector<std::string> Split_Command_Arguments(std::string_view text);
// The executable a program name stands for, or empty when there is none.
std::string Find_Executable(std::string_view program);
// The argument vector that starts `program` with `parameters` (argv[0] is the file to run); empty for an
// empty program.
std::vector<std::string> Launch_Arguments(std::string_view program, std::string_view parameters);
// Starts it; false when it could not be started.
bool Launch_Program(const std::string& program, const std::string& parameters, std::uint32_t wait_ms);

}  // namespace qx
