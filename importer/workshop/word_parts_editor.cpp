/*
 * Keeps a "short=part" file as editable rows, plus the lines that give no row, each of those
 * remembered with the number of rows before it. Load fills both lists. Add, Delete and Set_Cell
 * change the rows and mark the editor changed. Save writes the rows and kept lines back,
 * interleaved in their old order. Edit_Word_Parts loads the file, shows the editor through its
 * window runner and saves only when something changed.
 */
#include "importer/workshop/word_parts_editor.h"

#include "importer/kernel/streams.h"
#include "importer/tables/text_lines.h"

#include <cstdint>

namespace qx::imp {

namespace {

bool is_blank_text(const std::string& text)
{
    // An empty text counts as blank too.
    return text.find_first_not_of(" \t") == std::string::npos;
}

std::string trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// "short=part" of a row whose part is not blank.
void add_row_line(const WordPartsEditor::Row& row, std::vector<std::string>& lines)
{
    if (is_blank_text(row[1]))
        return;
    // A part without its short text stands for its own first letter.
    const std::string short_text = is_blank_text(row[0]) ? trimmed(row[1]).substr(0, 1) : row[0];
    // The part is written as stored, leading blanks included; e.g. a blank short with part " pre"
    // gives "p= pre".
    lines.push_back(short_text + "=" + row[1]);
}

}  // namespace

bool WordPartsEditor::Load(const std::string& file)
{
    TTextStream stream;
    if (!stream.Load_From_File(file))
        return false;
    // Rows and kept lines are cleared only after the file has loaded, so a failed Load leaves the
    // editor as it was.
    rows_.clear();
    kept_.clear();
    // The user's file is theirs: the limit only says how far "=" is looked for, and nothing is cut or dropped.
    for (std::string& line : Split_Text_Lines(stream.Bytes())) {
        const std::size_t equal = line.find('=');
        if (equal == std::string::npos || equal >= kLookedAt) {
            // rows_before is the number of rows read so far; e.g. with lines "# note", "a=anti",
            // "", "b=bi", "# note" is kept before 0 rows and the empty line before 1.
            kept_.push_back({rows_.size(), std::move(line)});
            continue;
        }
        std::string part = line.substr(equal + 1);
        // Only trailing spaces are removed, not tabs; a part made only of spaces becomes empty,
        // because npos + 1 wraps to 0.
        part.erase(part.find_last_not_of(' ') + 1);
        rows_.push_back({line.substr(0, equal), std::move(part)});
    }
    if (rows_.empty())
        rows_.emplace_back();
    selected_ = 0;
    changed_ = false;
    return true;
}

void WordPartsEditor::Add()
{
    rows_.emplace_back();
    selected_ = static_cast<int>(rows_.size()) - 1;
    changed_ = true;
}

void WordPartsEditor::Delete()
{
    if (rows_.size() <= 1) {
        // Deleting the only row empties it, and this counts as a change only when that row held
        // text.
        changed_ = changed_ || rows_.empty() || rows_[0] != Row{};
        rows_.assign(1, Row{});
        selected_ = 0;
        return;
    }
    if (selected_ < 0 || selected_ >= static_cast<int>(rows_.size()))
        return;
    rows_.erase(rows_.begin() + selected_);
    changed_ = true;
    // The kept lines after the deleted row stay after the row before it.
    for (KeptLine& kept : kept_)
        if (kept.rows_before > static_cast<std::size_t>(selected_))
            --kept.rows_before;
    // When the last row was deleted, the selection moves to the new last row.
    if (selected_ >= static_cast<int>(rows_.size()))
        selected_ = static_cast<int>(rows_.size()) - 1;
}

void WordPartsEditor::Set_Cell(std::size_t row, int column, std::string text)
{
    if (row >= rows_.size() || (column != 0 && column != 1))
        return;
    std::string& cell = rows_[row][static_cast<std::size_t>(column)];
    // Writing the same text again does not mark the editor changed.
    if (cell == text)
        return;
    cell = std::move(text);
    changed_ = true;
}

void WordPartsEditor::Select(int row)
{
    if (row >= 0 && row < static_cast<int>(rows_.size()))
        selected_ = row;
}

std::vector<std::string> WordPartsEditor::Lines() const
{
    std::vector<std::string> lines;
    for (const Row& row : rows_)
        add_row_line(row, lines);
    return lines;
}

bool WordPartsEditor::Save(const std::string& file) const
{
    std::vector<std::string> lines;
    auto kept = kept_.begin();
    auto keep_up_to = [&](std::size_t rows_before) {
        // The kept iterator only moves forward, which relies on kept_ staying in rising
        // rows_before order, as Load builds it and Delete keeps it.
        for (; kept != kept_.end() && kept->rows_before <= rows_before; ++kept)
            lines.push_back(kept->text);
    };
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        keep_up_to(i);
        // Rows with a blank part are left out of the saved file.
        add_row_line(rows_[i], lines);
    }
    // SIZE_MAX flushes the kept lines that came after the last row.
    keep_up_to(SIZE_MAX);
    return Save_Strings_To_File(lines, file);
}

bool Edit_Word_Parts(const std::string& file, plat::Hwnd owner)
{
    if (file.empty())
        return false;
    WordPartsEditor editor;
    if (!editor.Load(file))
        return false;
    editor.owner = owner;
    window_runner<WordPartsEditor>().Show(editor);
    // Every way of closing keeps the edits; a file nobody changed is not written at all.
    return editor.Changed() && editor.Save(file);
}

}  // namespace qx::imp
