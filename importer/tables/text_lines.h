#pragma once
// Lines of the text, formula, address and CSV imports. These sources come from every kind of editor, so a line
// ends at CR LF, at a lone CR or at a lone LF, whichever the file uses (or mixes).
//
// Contract:
// - `Split_Text_Lines(text)`: the lines of a whole text; a last line without its line end counts, an empty text
//   has none.
// - `Read_Text_Line(file_name)`: the next line of the current input (import_state().input) into the line buffer,
//   without its line end. A line that reaches kMaxInputLine bytes is the input error "Improper file format"
//   captioned with `file_name`, and false; otherwise true, also at the end of the input (with an empty line).
#include <string>
#include <string_view>
#include <vector>

namespace qx::imp {

std::vector<std::string> Split_Text_Lines(std::string_view text);
bool Read_Text_Line(const std::string& file_name);
// The next line of the current input into the line buffer, without its line end; false when no line is left. A
// line of kMaxInputLine bytes or more is passed over: its number (counting from 1, in
// import_state().records.lines_read) is noted in import_state().records.long_lines and the next line is read.
bool Next_Text_Line();

}  // namespace qx::imp
