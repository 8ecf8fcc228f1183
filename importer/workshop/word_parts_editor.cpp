#include "importer/workshop/word_parts_editor.h"

#include "importer/streams.h"

namespace qx::imp {

namespace {

constexpr std::size_t kLineChars = 20000;

bool is_blank_text(const std::string& text)
{
    return text.find_first_not_of(" \t") == std::string::npos;
}

std::string trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

bool WordPartsEditor::Load(const std::string& file)
{
    TTextStream stream;
    if (!stream.Load_From_File(file))
        return false;
    rows_.clear();
    std::string line;
    while (!stream.At_End()) {
        line.clear();
        Read_Stream_Line(stream, line, kLineChars);
        if (line.size() > kLookedAt)
            line.resize(kLookedAt);
        const std::size_t equal = line.find('=');
        if (equal == std::string::npos)
            continue;
        std::string part = line.substr(equal + 1);
        part.erase(part.find_last_not_of(' ') + 1);
        rows_.push_back({line.substr(0, equal), std::move(part)});
    }
    if (rows_.empty())
        rows_.emplace_back();
    selected_ = 0;
    return true;
}

void WordPartsEditor::Add()
{
    rows_.emplace_back();
    selected_ = static_cast<int>(rows_.size()) - 1;
}

void WordPartsEditor::Delete()
{
    if (rows_.size() <= 1) {
        rows_.assign(1, Row{});
        selected_ = 0;
        return;
    }
    if (selected_ < 0 || selected_ >= static_cast<int>(rows_.size()))
        return;
    rows_.erase(rows_.begin() + selected_);
    if (selected_ >= static_cast<int>(rows_.size()))
        selected_ = static_cast<int>(rows_.size()) - 1;
}

void WordPartsEditor::Set_Cell(std::size_t row, int column, std::string text)
{
    if (row < rows_.size() && (column == 0 || column == 1))
        rows_[row][static_cast<std::size_t>(column)] = std::move(text);
}

void WordPartsEditor::Select(int row)
{
    if (row >= 0 && row < static_cast<int>(rows_.size()))
        selected_ = row;
}

std::vector<std::string> WordPartsEditor::Lines() const
{
    std::vector<std::string> lines;
    for (const Row& row : rows_) {
        if (is_blank_text(row[1]))
            continue;
        // A part without its short text stands for its own first letter.
        const std::string short_text = is_blank_text(row[0]) ? trimmed(row[1]).substr(0, 1) : row[0];
        lines.push_back(short_text + "=" + row[1]);
    }
    return lines;
}

bool WordPartsEditor::Save(const std::string& file) const
{
    return Save_Strings_To_File(Lines(), file);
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
    // Every way of closing keeps the edits.
    return editor.Save(file);
}

}  // namespace qx::imp
