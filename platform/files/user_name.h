#pragma once
// The name of the user who runs the program (what a "%username%" in a settings path stands for).
//
// Contract:
// - The login name of the effective user from the user database; when it has none, the USER environment
//   value; "" when neither is known. Never throws.
#include <string>

namespace plat {

std::string user_name();

}  // namespace plat
