#pragma once
// The journal's text reader: the file's lines without the header and blank lines, and the TAB fields of a line.
//
// Contract:
// - `LoadFile` reads the named file whole (false when it cannot be read, and then there are no lines). Lines end
//   at CR LF or LF; a last line without a line end counts. Blank lines (only spaces and control characters) and
//   header lines (every TAB field begins with "#", spaces before it aside) are left out; a "#" anywhere else
//   belongs to the text ("Memo #2").
// - `Load_Text` does the same for bytes already in memory.
// - `Next_Line` gives the lines in file order with their index (0 up), false after the last.
// - `GetField(line, n)`: the n-th TAB piece (1 up), empty when the line has fewer. `GetMoneyField`: the same,
//   but only the text after its first "$", if any.
// - The views given out point into the reader's copy of the file: valid until the next load.
#include "platform/files/mapped_file.h"
#include "platform/system/large_arrays.h"

#include <string>
#include <string_view>
#include <vector>

namespace qx {

class TMemoImport {
public:
    void Set_File_Name(std::string path) { file_name_ = std::move(path); }
    const std::string& File_Name() const { return file_name_; }

    bool LoadFile();
    void Load_Text(std::string bytes);

    bool Loaded() const { return loaded_; }
    // The whole text loaded (the file's bytes as they were mapped, or the bytes handed in).
    std::string_view Bytes() const { return bytes_.empty() ? mapped_.bytes() : std::string_view(bytes_); }
    bool At_End() const { return cursor_ < 0 || cursor_ >= static_cast<int>(lines_.size()); }
    using LineList = std::vector<std::string_view, plat::ArrayAllocator<std::string_view>>;
    const LineList& Lines() const { return lines_; }
    bool Next_Line(int& index, std::string_view& text);

    static std::string_view GetField(std::string_view line, int n);
    static std::string_view GetMoneyField(std::string_view line, int n);

    // A line the loader passes over: blank, or the header.
    static bool Is_Skipped_Line(std::string_view line);

private:
    void Split_Lines(std::string_view all);

    std::string file_name_;
    plat::MappedFile mapped_;  // a file loaded from disk
    std::string bytes_;        // bytes handed in
    LineList lines_;
    int cursor_ = -1;
    bool loaded_ = false;
};

}  // namespace qx
