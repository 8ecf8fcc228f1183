#pragma once
// The journal's text reader: the file's lines without the header and blank lines, and the TAB fields of a line.
//
// Contract:
// - `LoadFile` reads the named file whole into the reader's own memory, so later changes of the file are not seen
//   (false when it cannot be read, and then there are no lines). Lines end at CR LF or LF; a last line without a line end counts. Blank lines (only spaces and control characters) and
//   header lines (every TAB field begins with "#", spaces before it aside) are left out; a "#" anywhere else
//   belongs to the text ("Memo #2").
// - A file out of the journal's format is read as it is written, and `Format()` says how it differs: a UTF-16
//   text (its byte order mark FF FE or FE FF) and one that begins with the UTF-8 mark are read as such into
//   Windows-1252 ("?" for a character the code page lacks, counted); a mark the bytes then do not follow is
//   passed over and the rest read as Windows-1252. A file whose first line holds a CR alone before more text
//   has its lines end at CR as well as at CR LF and LF. A first line (blank lines aside) that is no header is
//   told. The file's own bytes are never changed.
// - `Load_Text` does the same for bytes already in memory.
// - `Next_Line` gives the lines in file order with their index (0 up), false after the last; each is found as it
//   is asked for (a year's journal has a million lines, and a list of them would be memory to fill for nothing).
//   `Most_Lines` bounds how many there are.
// - `GetField(line, n)`: the n-th TAB piece (1 up), empty when the line has fewer. `GetMoneyField`: the same,
//   but only the text after its first "$", if any.
// - The views given out point into the reader's copy of the text: valid until the next load.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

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
    // The bytes loaded, as the file held them when it was read (or the bytes handed in).
    std::string_view Bytes() const
    {
        return file_ ? std::string_view(file_.get(), file_size_) : std::string_view(bytes_);
    }
    const JournalFormat& Format() const { return format_; }
    std::size_t Most_Lines() const { return most_lines_; }
    bool Next_Line(int& index, std::string_view& text);

    static std::string_view GetField(std::string_view line, int n);
    static std::string_view GetMoneyField(std::string_view line, int n);

    // A line the loader passes over: blank, or the header.
    static bool Is_Skipped_Line(std::string_view line);

private:
    // The text the lines are read from: the bytes themselves, or their Windows-1252 reading.
    std::string_view Text_Of(std::string_view bytes);
    void Start_Lines(std::string_view all);
    // The line that starts at `start`, and where the next one starts.
    std::string_view Line_At(std::size_t start, std::size_t& next) const;

    std::string file_name_;
    // A file loaded from disk, read whole into memory of its own: another program may write over the journal in
    // place while it is shown (cut shorter, or other records), which a mapping of the file would show.
    std::unique_ptr<char[]> file_;
    std::size_t file_size_ = 0;
    std::string bytes_;        // bytes handed in
    std::string converted_;    // the text of a file in another encoding
    JournalFormat format_;
    std::string_view text_;    // what the lines are read from
    std::size_t cursor_ = 0;   // where the next line starts
    int index_ = 0;            // the next line's index
    std::size_t most_lines_ = 0;
    bool loaded_ = false;
};

}  // namespace qx
