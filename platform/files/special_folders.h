#pragma once
// The special folders the dialogs start in, as this system lays them out.
//
// Contract:
// - `home_folder()`: HOME, else the account's own home folder from the user database, else "/nonexistent"
//   (never a folder every user may write to).
// - `program_files_folder()`: where installed programs lie, "/usr/bin".
// - `documents_folder()`: the user's documents folder as the desktop names it (XDG_DOCUMENTS_DIR in
//   user-dirs.dirs of the configuration folder) when that folder exists, else ~/Documents when it exists, else the
//   home folder. No trailing '/'.
#include <string>

namespace plat {

std::string home_folder();
std::string program_files_folder();
std::string documents_folder();

}  // namespace plat
