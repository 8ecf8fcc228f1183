#pragma once
// The string numbers a program's sources use, read from the sources themselves, so that a test can check that
// its table has a text under each: a number without one shows an empty box.
//
// A number counts as used when it is the value of a constant named kStr... or of a constant in a namespace whose
// name ends in "_str", or when it is written as a literal in a call of res_string, has_res_string or (as text or
// caption) Res_Message_Box. 0 stands for no text and is passed over.
#include <map>
#include <string>
#include <vector>

namespace qxtest {

// Each number used under the given folders of the sources (relative to QX_SOURCE_DIR), with the first place that
// uses it ("path: name").
std::map<unsigned, std::string> string_numbers_used(const std::vector<std::string>& folders);

}  // namespace qxtest
