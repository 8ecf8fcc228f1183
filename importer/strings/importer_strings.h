#pragma once
// The Importer's string table: the texts of importer/strings/*.inc. Its numbers are the Importer's own; many carry
// other texts than the same numbers in quillex's table. The Importer's entry installs it
// (`qx::install_string_table(&importer_string_table())`) before anything reads a text.
#include "core/strings/string_table.h"

namespace qx::imp {

const StringTable& importer_string_table();

}  // namespace qx::imp
