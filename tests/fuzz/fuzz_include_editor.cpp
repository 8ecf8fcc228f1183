// The include editor on arbitrary glossary files, without a window: whatever the bytes and whatever the user
// does with the rows (the last bytes choose Up, Down and Delete on rows), filling and rewriting end without a
// crash, and every non-blank line that is not an include keeps its place among the others.
#include "core/glossary/glossary_line.h"
#include "core/glossary/line_editor.h"
#include "glossary_tools/edits/include_editor.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<std::string> kept_lines(const std::vector<std::string>& lines)
{
    std::vector<std::string> out;
    for (const std::string& line : lines)
        if (!qx::Is_Blank_Line(line) && qx::Parse_Glossary_Line(line).kind != qx::kIncludeLine)
            out.push_back(line);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Up to eight trailing bytes are the user's edits; the rest is the file.
    const std::size_t edits = size > 16 ? 8 : 0;
    const std::string bytes(reinterpret_cast<const char*>(data), size - edits);
    const std::vector<std::string> lines = qx::split_glossary_lines(bytes);

    qx::IncludeRows rows;
    rows.Fill(lines, "fuzz");
    for (std::size_t i = size - edits; i < size; ++i) {
        const int rows_now = static_cast<int>(rows.rows().size());
        if (rows_now == 0)
            break;
        rows.Select(data[i] % rows_now);
        switch (data[i] >> 6) {
        case 0: rows.Up(); break;
        case 1: rows.Down(); break;
        case 2: rows.Delete(); break;
        default: rows.Add("added.glo"); break;
        }
    }

    qx::lineEditorT editor;
    editor.set_lines(lines);
    qx::Rewrite_Includes(editor, rows.rows());
    if (kept_lines(editor.lines()) != kept_lines(lines))
        std::abort();
    // Every include row is written once.
    std::size_t includes = 0;
    for (const std::string& line : editor.lines())
        includes += qx::Parse_Glossary_Line(line).kind == qx::kIncludeLine;
    std::size_t include_rows = 0;
    for (const qx::IncludeRow& row : rows.rows())
        include_rows += !row.marker;
    if (includes != include_rows)
        std::abort();
    return 0;
}
