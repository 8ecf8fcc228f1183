/*
 * Splits part of a command entry into coloured runs: the marker's characters form one run, and
 * each unit that the command tokenizer reads from the rest forms one run coloured by its kind.
 */
#include "windows/glossary/command_colouring.h"

#include "engine/expansion/command_table.h"
#include "engine/expansion/command_text.h"

#include <algorithm>

namespace qx {

namespace {

int unit_colour(const CommandRecord& unit)
{
    if (unit.count >= 2)
        return kColourKeyCombination;
    const int code = unit.pairs[0].code;
    if (code == kCmdText)
        return kColourPlainText;
    return Is_Key_Command(code) ? kColourKey : kColourOperation;
}

}  // namespace

std::vector<ColourRun> Command_Colour_Runs(std::string_view text, std::size_t from, std::size_t to)
{
    std::vector<ColourRun> runs;
    to = std::min(to, text.size());
    if (from >= to)
        return runs;
    // A range that starts inside the marker is painted from 0, not from `from`. With from 3 on a
    // 20-character text, the run is {0, 9}.
    if (from < kCommandMarkerLength) {
        const std::size_t marker_end = std::min(kCommandMarkerLength, text.size());
        runs.push_back({0, marker_end, kColourCommandMarker});
        from = marker_end;
    }
    if (from >= to)
        return runs;
    const std::string_view range = text.substr(from, to - from);
    std::size_t position = 0;
    CommandRecord unit;
    // Next_Command reports positions within `range`, so each run adds `from` back.
    for (std::size_t start = 0; Next_Command(range, position, unit); start = position)
        runs.push_back({from + start, position - start, unit_colour(unit)});
    return runs;
}

}  // namespace qx
