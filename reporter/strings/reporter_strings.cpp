#include "reporter/strings/reporter_strings.h"

#include <iterator>

namespace qx {

namespace {

// Every .inc file of reporter/strings, gathered by the build into one include.
const StringEntry kEntries[] = {
#include "reporter_string_tables.inc"
};

}  // namespace

const StringTable& reporter_string_table()
{
    static const StringTable table(std::begin(kEntries), std::end(kEntries));
    return table;
}

}  // namespace qx
