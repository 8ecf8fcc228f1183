#pragma once
// A glossary file held as a list of text lines, so that the editors can change single lines in place and save
// the file again in one go.
#include <string>
#include <utility>
#include <vector>

namespace qx {

// Cuts file bytes into lines as the glossary reader does: a CR ends a line, a LF right after it belongs to the
// line end, a LF alone stays inside the line, and the last line counts whether or not a line end follows it.
std::vector<std::string> split_glossary_lines(const std::string& bytes);

class lineEditorT {
public:
    lineEditorT() = default;

    // The line before which the next entry line is to be inserted (0 at creation).
    void Set_Insert_Line(int line) { insert_line_ = line; }
    int Insert_Line() const { return insert_line_; }

    // The text of a line; empty for a line number outside the list.
    const std::string& Line_Text(int line) const;
    void Delete_Line(int line);
    // Inserts before `line`; a line number past the end appends.
    void Insert_Text(int line, const std::string& text);
    void Insert_Blank(int line) { Insert_Text(line, std::string()); }
    void Append_Text(const std::string& text) { lines_.push_back(text); }
    void Append_Blank() { lines_.emplace_back(); }

    // Thins out runs of empty lines (n empty lines keep n/2, rounded up) and saves.
    bool Save_Condensed(const std::string& path);

    int count() const { return static_cast<int>(lines_.size()); }
    const std::vector<std::string>& lines() const { return lines_; }
    void clear() { lines_.clear(); }
    // The list handed out whole (leaving this one empty) and back, for edits that move many lines at once.
    std::vector<std::string> take_lines() { return std::exchange(lines_, {}); }
    void set_lines(std::vector<std::string> lines) { lines_ = std::move(lines); }

    // Loads the file's lines in place of the list's; false (and an empty list) when it cannot be read.
    bool load(const std::string& path);
    // The lines, each followed by CR LF.
    std::string text() const;
    // Saves the lines to `path`, replacing the file atomically; a read-only file is never replaced.
    bool save(const std::string& path) const;

private:
    std::vector<std::string> lines_;
    int insert_line_ = 0;
};

}  // namespace qx
