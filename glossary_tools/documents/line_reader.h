#pragma once
// Line reader and text writer over the buffered stream: the Ami Pro reader reads its document line by line, and
// the compiler writes glossary text through the writer.
#include "glossary_tools/documents/buffered_stream.h"

#include <cstdio>
#include <string>

namespace qx {

class Line_Reader : public Buffered_Stream_Object {
public:
    static constexpr std::size_t kMaxLine = 19999;

    Line_Reader(const std::string& path, std::uint16_t buffer_size);

    // True when a line was read. A byte of class "other" (Ctrl-Z, say) or a line of 19999 characters ends the
    // file after that line. The last line is read even when no line end follows it.
    bool Read_Line();
    const std::string& Line_Text() const { return line_; }
    bool Line_Is_Blank() const { return blank_; }

private:
    std::string line_;
    unsigned char last_ = 0;
    bool at_end_ = false;
    bool blank_ = false;
};

class Text_Writer : public Buffered_Stream_Object {
public:
    static constexpr std::size_t kFormatBuffer = 20000;

    // Appends to an existing file, or creates (replaces) the file.
    Text_Writer(const std::string& path, std::uint16_t buffer_size, bool append);

    void Write_Line_End() { write("\r\n", 2); }
    void Write_Text(const std::string& text) { write(text); }
    void Write_Two_Texts(const std::string& first, const std::string& second)
    {
        write(first);
        write(second);
    }
    // printf-style formatting of one argument; the format is always the program's own, never read from a file.
    template <typename T>
    void Write_Formatted(const char* format, T argument)
    {
        char buffer[kFormatBuffer];
        int n = std::snprintf(buffer, sizeof buffer, format, argument);
        if (n > 0)
            write(buffer, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buffer - 1));
    }
};

}  // namespace qx
