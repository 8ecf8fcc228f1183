#include "engine/expansion/command_text.h"

#include "engine/expansion/command_table.h"

namespace qx {

namespace {

// Names compare without case, but only the letters A to Z fold: accented letters are never part of a name.
char fold_ascii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool ends_tag(char c)
{
    return c == '}' || c == '>';
}

bool opens_tag(char c)
{
    return c == '{' || c == '<';
}

// The first row whose name stands at `at` and is followed by a space or a tag end; nullptr when none.
const CommandRow* match_name(std::string_view text, std::size_t at)
{
    const CommandRow* rows = Command_Table();
    for (std::size_t r = 0; r < kCommandRowCount; ++r) {
        std::string_view name = rows[r].name;
        // The character after the name must exist, so the name ends before the text does.
        if (text.size() - at <= name.size())
            continue;
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i)
            same = fold_ascii(text[at + i]) == fold_ascii(name[i]);
        if (!same)
            continue;
        char after = text[at + name.size()];
        if (after == ' ' || ends_tag(after))
            return &rows[r];
    }
    return nullptr;
}

bool add_pair(CommandRecord& record, int code, int parameter)
{
    if (record.count >= CommandRecord::kMaxPairs)
        return false;
    record.pairs[record.count++] = {code, parameter};
    return true;
}

// Reads the tag that opens at text[start] into `record`; `end` is then just past the tag, or past its closing
// tag when the tag takes an argument. False when the text there is no valid tag.
bool read_tag(std::string_view text, std::size_t start, CommandRecord& record, std::size_t& end)
{
    record.count = 0;
    record.has_argument = false;
    record.argument.clear();

    const char open = text[start];
    std::size_t at = start + 1;
    const CommandRow* first = nullptr;
    std::size_t first_name_at = 0;
    for (;;) {
        const CommandRow* row = match_name(text, at);
        if (row == nullptr) {
            // After at least one name, one character closed by the tag end is a character key ({Ctrl c}).
            if (record.count == 0 || text.size() - at < 2 || !ends_tag(text[at + 1]))
                return false;
            if (!add_pair(record, kCmdCharacterKey, static_cast<unsigned char>(fold_ascii(text[at]))))
                return false;
            at += 2;
            break;
        }
        if (row->takes_argument && record.count > 0)
            return false;
        if (!add_pair(record, row->code, row->parameter))
            return false;
        if (first == nullptr) {
            first = row;
            first_name_at = at;
        }
        at += std::string_view(row->name).size();
        const char after = text[at++];
        if (ends_tag(after))
            break;
    }

    if (!first->takes_argument) {
        end = at;
        return true;
    }
    // The closing tag repeats the name exactly as written, with the opening character of the tag.
    std::string closing;
    closing += open;
    closing += '/';
    closing += text.substr(first_name_at, std::string_view(first->name).size());
    closing += open == '{' ? '}' : '>';
    const std::size_t close_at = text.find(closing, at);
    if (close_at == std::string_view::npos)
        return false;
    record.has_argument = true;
    record.argument.assign(text.substr(at, close_at - at));
    end = close_at + closing.size();
    return true;
}

std::string format_tag(char open, char close, std::string_view name, std::optional<std::string_view> argument)
{
    std::string out;
    out += open;
    out += name;
    out += close;
    if (argument) {
        out += *argument;
        out += open;
        out += '/';
        out += name;
        out += close;
    }
    return out;
}

}  // namespace

bool Next_Command(std::string_view text, std::size_t& position, CommandRecord& record)
{
    if (position >= text.size())
        return false;
    std::size_t end = 0;
    if (opens_tag(text[position]) && read_tag(text, position, record, end)) {
        position = end;
        return true;
    }
    // A text run reaches up to the next character that opens a valid tag.
    std::size_t run_end = position + 1;
    for (; run_end < text.size(); ++run_end) {
        if (opens_tag(text[run_end]) && read_tag(text, run_end, record, end))
            break;
    }
    record.count = 1;
    record.pairs[0] = {kCmdText, 0};
    record.has_argument = true;
    record.argument.assign(text.substr(position, run_end - position));
    position = run_end;
    return true;
}

std::string Format_Brace_Command(std::string_view name, std::optional<std::string_view> argument)
{
    return format_tag('{', '}', name, argument);
}

std::string Format_Angle_Command(std::string_view name, std::optional<std::string_view> argument)
{
    return format_tag('<', '>', name, argument);
}

std::string Format_Shortcut_Command(bool ctrl, bool alt, bool win, std::string_view key_name, bool shift)
{
    std::string out = "{";
    if (ctrl)
        out += "Ctrl ";
    if (alt)
        out += "Alt ";
    if (win)
        out += "WinL ";
    if (shift)
        out += "Shift ";
    out += key_name;
    out += '}';
    return out;
}

}  // namespace qx
