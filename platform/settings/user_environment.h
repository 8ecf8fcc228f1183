#pragma once
// Per-user environment values (QXCONFIG): one value store per user, shared by every program of the suite.
//
// Contract:
// - The values live in "environment.ini", section [Environment], in the Windows folder (see profile.h), so a
//   value written by one process is read by the next one that asks; names compare without case.
// - Reading a missing value (or from a missing store) gives "". Writing creates the store when needed and
//   replaces it atomically; false when it cannot be written.
#include <string>

namespace plat {

std::string read_user_environment_value(const std::string& name);
bool write_user_environment_value(const std::string& name, const std::string& value);

}  // namespace plat
