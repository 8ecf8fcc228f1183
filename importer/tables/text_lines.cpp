/*
 * Splits text into lines at CR LF, a lone CR or a lone LF, either over a whole string or one line
 * at a time from the shared input stream. When reading from the stream, its position is moved past
 * each line end so that the next call starts at the following line.
 */
#include "importer/tables/text_lines.h"

#include "importer/kernel/import_kit.h"
#include "importer/kernel/import_state.h"

namespace qx::imp {

namespace {

// The end of the line that starts at `start`, and where the next line starts.
std::size_t line_end(std::string_view text, std::size_t start, std::size_t& next)
{
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
        next = text.size();
        return text.size();
    }
    next = end + 1;
    // A CR followed by LF is one line end: in "ab\r\ncd" the end is 2 and the next line starts at
    // 4; the size check keeps a CR at the very end from reading past it.
    if (text[end] == '\r' && next < text.size() && text[next] == '\n')
        ++next;
    return end;
}

}  // namespace

std::vector<std::string> Split_Text_Lines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // A text ending in a line end gives no empty last line: "a\n" yields only "a", while "a\n\nb"
    // yields "a", "", "b".
    while (start < text.size()) {
        std::size_t next = 0;
        const std::size_t end = line_end(text, start, next);
        lines.emplace_back(text.substr(start, end - start));
        start = next;
    }
    return lines;
}

bool Read_Text_Line(const std::string& file_name)
{
    ImportState& s = import_state();
    s.line_buffer.clear();
    if (!s.input)
        return true;
    TTextStream& input = *s.input;
    const std::string_view bytes = input.Bytes().substr(0, static_cast<std::size_t>(input.Get_Size()));
    const auto start = static_cast<std::size_t>(input.Get_Pos());
    if (start >= bytes.size())
        return true;
    std::size_t next = 0;
    const std::size_t end = line_end(bytes, start, next);
    if (end - start >= kMaxInputLine) {
        // The reading stops where the line reached the limit, as a byte-by-byte reader would.
        s.line_buffer.assign(bytes.substr(start, kMaxInputLine));
        // The position is set right after the kept bytes, so a later read returns the rest of that
        // line as a new line.
        input.Set_Position(static_cast<std::int64_t>(start + kMaxInputLine));
        s.current_file_name = file_name;
        Input_Error_Box(kImproperFileFormat);
        return false;
    }
    s.line_buffer.assign(bytes.substr(start, end - start));
    input.Set_Position(static_cast<std::int64_t>(next));
    return true;
}

}  // namespace qx::imp

namespace qx::imp {

bool Next_Text_Line()
{
    ImportState& s = import_state();
    s.line_buffer.clear();
    if (!s.input)
        return false;
    TTextStream& input = *s.input;
    const std::string_view bytes = input.Bytes().substr(0, static_cast<std::size_t>(input.Get_Size()));
    for (auto start = static_cast<std::size_t>(input.Get_Pos()); start < bytes.size();) {
        std::size_t next = 0;
        const std::size_t end = line_end(bytes, start, next);
        // The position passes the line end before the length check, so a long line is skipped
        // whole, and every line, long or not, is counted in lines_read.
        input.Set_Position(static_cast<std::int64_t>(next));
        ++s.records.lines_read;
        if (end - start < kMaxInputLine) {
            s.line_buffer.assign(bytes.substr(start, end - start));
            return true;
        }
        // One line too long for the main program is one line lost, not the whole list.
        s.records.long_lines.push_back(s.records.lines_read);
        start = next;
    }
    return false;
}

}  // namespace qx::imp
