#pragma once
// Command text: expansions that press keys, wait, paste or steer the program, written as names in braces or
// angle brackets ({Ctrl Alt Delete}, <ShortDate>, {PasteText}Dear Sir{/PasteText}) between runs of plain text.
// Next_Command splits such text into units for the output engine; the Format_ routines write tags for the
// dialogs that insert commands.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace qx {

struct CommandPair {
    int code = 0;
    int parameter = 0;
};

// One unit of command text: the pairs of a tag in the order written, or a text run (the single code
// kCmdText, parameter 0, the text as argument).
struct CommandRecord {
    static constexpr int kMaxPairs = 32;
    std::array<CommandPair, kMaxPairs> pairs{};
    int count = 0;
    bool has_argument = false;
    std::string argument;  // the text between a tag and its closing tag, or a text run
};

// Reads the unit that starts at `position` and moves `position` past it. False at the end of the text.
// Anything that is not a valid tag (an RTF group, a lone brace, a tag without its closing tag) is text.
bool Next_Command(std::string_view text, std::size_t& position, CommandRecord& record);

// {Name}, or {Name}argument{/Name} when there is an argument (an empty one included).
std::string Format_Brace_Command(std::string_view name, std::optional<std::string_view> argument = std::nullopt);
// <Name>, or <Name>argument</Name>.
std::string Format_Angle_Command(std::string_view name, std::optional<std::string_view> argument = std::nullopt);
// A key combination: the modifiers that are set, always in the order Ctrl, Alt, WinL, Shift, then the key,
// as in {Ctrl Alt WinL Shift F5}.
std::string Format_Shortcut_Command(bool ctrl, bool alt, bool win, std::string_view key_name, bool shift);

}  // namespace qx
