#pragma once
// The personal titles that the address imports recognise before a name.
//
// Contract: `Load_Titles(list)` replaces the list with the lines of "titles.txt" in the folder "Importer" of the
// data root, when that file exists (CR LF, LF or CR line ends); a list that then has no line gets "Mr.", "Dr.",
// "Mrs.", "Ms.", "MD" and "M.D.".
#include <string>
#include <vector>

namespace qx::imp {

void Load_Titles(std::vector<std::string>& titles);

}  // namespace qx::imp
