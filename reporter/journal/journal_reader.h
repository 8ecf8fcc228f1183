#pragma once
// The journal's text reader: the file's lines without the header and blank lines, and the TAB fields of a line.
//
// Contract:
// - `LoadFile` reads the named file whole (false when it cannot be read, and then there are no lines). Lines end
//   at CR LF or LF; a last line without a line end counts. Blank lines (only spaces and control characters) and
//   header lines (every TAB field begins with "#", spaces before it aside) are left out; a "#" anywhere else
//   belongs to the text ("Memo #2").
// - A file out of the journal's format is read as it is written, and `Format()` says how it differs: a UTF-16
//   text (its byte order mark FF FE or FE FF) and one that begins with the UTF-8 mark are read as such into
//   Windows-1252 ("?" for a character the code page lacks, counted); a mark the bytes then do not follow is
//   passed over and the rest read as Windows-1252. A file whose first line holds a CR alone before more text
//   has its lines end at CR as well as at CR LF and LF. A first line (blank lines aside) that is no header is
//   told. The file's own bytes are never changed.
// - `Load_Text` does the same for bytes already in memory.
// - `Next_Line` gives the lines in file order with their index (0 up), false after the last.
// - `GetField(line, n)`: the n-th TAB piece (1 up), empty when the line has fewer. `GetMoneyField`: the same,
//   but only the text after its first "$", if any.
// - The views given out point into the reader's copy of the text: valid until the next load.
#include "platform/files/mapped_file.h"
#include "platform/system/large_arrays.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qx {

// How a journal's file differs from the journal's format (nothing, for a journal the programs wrote).
struct JournalFormat {
    enum class Encoding { Windows1252, Utf8Marked, Utf16, Utf8MarkNotFollowed, Utf16MarkNotFollowed };
    Encoding encoding = Encoding::Windows1252;
    std::size_t unheld = 0;     // characters Windows-1252 has none for, read as "?"
    bool cr_line_ends = false;  // lines that end in CR alone
    bool no_header = false;     // the first line is a record, not the header

    bool in_format() const { return encoding == Encoding::Windows1252 && !cr_line_ends && !no_header; }
};

class TMemoImport {
public:
    void Set_File_Name(std::string path) { file_name_ = std::move(path); }
    const std::string& File_Name() const { return file_name_; }

    bool LoadFile();
    void Load_Text(std::string bytes);

    bool Loaded() const { return loaded_; }
    // The bytes loaded, as the file holds them (the file's bytes as they were mapped, or the bytes handed in).
    std::string_view Bytes() const { return bytes_.empty() ? mapped_.bytes() : std::string_view(bytes_); }
    const JournalFormat& Format() const { return format_; }
    bool At_End() const { return cursor_ < 0 || cursor_ >= static_cast<int>(lines_.size()); }
    using LineList = std::vector<std::string_view, plat::ArrayAllocator<std::string_view>>;
    const LineList& Lines() const { return lines_; }
    bool Next_Line(int& index, std::string_view& text);

    static std::string_view GetField(std::string_view line, int n);
    static std::string_view GetMoneyField(std::string_view line, int n);

    // A line the loader passes over: blank, or the header.
    static bool Is_Skipped_Line(std::string_view line);

private:
    // The text the lines are read from: the bytes themselves, or their Windows-1252 reading.
    std::string_view Text_Of(std::string_view bytes);
    void Split_Lines(std::string_view all);

    std::string file_name_;
    plat::MappedFile mapped_;  // a file loaded from disk
    std::string bytes_;        // bytes handed in
    std::string converted_;    // the text of a file in another encoding
    JournalFormat format_;
    LineList lines_;
    int cursor_ = -1;
    bool loaded_ = false;
};

}  // namespace qx
