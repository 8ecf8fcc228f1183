#include "importer/strings/importer_strings.h"

#include <iterator>

namespace qx::imp {

namespace {

// Every .inc file of importer/strings, gathered by the build into one include.
const StringEntry kEntries[] = {
#include "importer_string_tables.inc"
};

}  // namespace

const StringTable& importer_string_table()
{
    static const StringTable table(std::begin(kEntries), std::end(kEntries));
    return table;
}

}  // namespace qx::imp
