#pragma once
// The Reporter's string table: the texts of reporter/strings/*.inc. Its numbers are the Reporter's own; many carry
// other texts than the same numbers in quillex's table (2101 to 2104 are quillex's tool-bar hints, for one). The
// Reporter's entry installs it (`qx::install_string_table(&reporter_string_table())`) before anything reads a
// text; the Reporter's tests do the same.
#include "core/strings/string_table.h"

namespace qx {

const StringTable& reporter_string_table();

}  // namespace qx
