#pragma once
// How a command entry is painted so that the user sees how it will be read: the "{command}" marker, plain
// text, keys, operations and key combinations each in a colour of their own. The runs are computed here; the
// entry editor's rich edit applies them (windows/glossary/qt/rich_edit_commands.h).
#include <cstddef>
#include <string_view>
#include <vector>

namespace qx {

// Colours as the settings and the rich edit's formats hold them: 0x00BBGGRR.
constexpr int kColourCommandMarker = 0x000080;  // maroon: "{command}"
constexpr int kColourPlainText = 0x000000;      // black
constexpr int kColourKeyCombination = 0x800080; // purple: a tag of two or more commands, {Ctrl C}
constexpr int kColourKey = 0xFF0000;            // blue: one key, {Enter}
constexpr int kColourOperation = 0x008080;      // olive: any other command, <ShortDate>

// The marker's length: the first nine characters of a command entry.
constexpr std::size_t kCommandMarkerLength = 9;

struct ColourRun {
    std::size_t start = 0;
    std::size_t length = 0;
    int colour = kColourPlainText;

    bool operator==(const ColourRun&) const = default;
};

// The runs that paint the characters from `from` up to `to` (cut at the text's end). A range that starts
// within the first nine characters paints those nine as the marker and goes on after them; the rest is split
// into units by the command language's tokenizer, each unit one run.
std::vector<ColourRun> Command_Colour_Runs(std::string_view text, std::size_t from, std::size_t to);

}  // namespace qx
