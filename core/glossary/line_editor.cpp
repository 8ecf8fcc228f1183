/*
 * Holds a glossary file as a vector of lines. load cuts the bytes at each CR, with a CR LF counted
 * as one end; the edit calls change lines by index and clamp or ignore numbers outside the list.
 * text joins the lines again, each ending in CR LF, and save writes that text over the file in one
 * atomic replace.
 */
#include "core/glossary/line_editor.h"

#include "core/glossary/glossary_files.h"
#include "core/glossary/glossary_line.h"
#include "platform/files/files.h"

namespace qx {

// Trace: "a\r\nb\rc" gives "a", "b", "c"; "a\r" gives only "a", since a final line end adds no
// empty line; empty bytes give no lines.
std::vector<std::string> split_glossary_lines(const std::string& bytes)
{
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t cr = bytes.find('\r', pos);
        if (cr == std::string::npos) {
            lines.push_back(bytes.substr(pos));
            break;
        }
        lines.push_back(bytes.substr(pos, cr - pos));
        pos = cr + 1;
        if (pos < bytes.size() && bytes[pos] == '\n')
            ++pos;
    }
    return lines;
}

const std::string& lineEditorT::Line_Text(int line) const
{
    static const std::string kNone;
    if (line < 0 || line >= count())
        return kNone;
    return lines_[static_cast<size_t>(line)];
}

void lineEditorT::Delete_Line(int line)
{
    if (line >= 0 && line < count())
        lines_.erase(lines_.begin() + line);
}

void lineEditorT::Insert_Text(int line, const std::string& text)
{
    if (line < 0)
        line = 0;
    if (line > count())
        line = count();
    lines_.insert(lines_.begin() + line, text);
}

bool lineEditorT::Save_Condensed(const std::string& path)
{
    bool below_was_empty = false;
    // Walking upward means Delete_Line(i) shifts only lines already visited. Within a run, every
    // second empty line counted from the bottom goes: a run of 3 keeps 2.
    for (int i = count() - 1; i >= 0; --i) {
        if (!lines_[static_cast<size_t>(i)].empty())
            below_was_empty = false;
        else if (!below_was_empty)
            below_was_empty = true;
        else {
            Delete_Line(i);
            below_was_empty = false;
        }
    }
    return save(path);
}

bool lineEditorT::load(const std::string& path)
{
    std::string bytes;
    lines_.clear();
    if (read_regular_file(path, bytes) != FileReadStatus::ok)
        return false;
    lines_ = split_glossary_lines(bytes);
    return true;
}

std::string lineEditorT::text() const
{
    std::string out;
    size_t size = 0;
    for (const auto& line : lines_)
        size += line.size() + 2;
    out.reserve(size);
    for (const auto& line : lines_) {
        // Only lines that start with '[' pass through Line_To_Write; every other line is written
        // exactly as stored.
        out += line.empty() || line[0] != '[' ? line : Line_To_Write(line);
        out += "\r\n";
    }
    return out;
}

bool lineEditorT::save(const std::string& path) const
{
    if (plat::is_read_only(path))
        return false;
    return plat::replace_file_atomically(path, text());
}

}  // namespace qx
