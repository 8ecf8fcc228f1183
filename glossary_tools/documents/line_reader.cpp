/*
 * Reads a text file one line at a time on top of the buffered stream, and writes text either at
 * the end of an existing file or into a new one. Each Read_Line call clears the previous line;
 * once the reader has hit the end, it keeps returning false.
 */
#include "glossary_tools/documents/line_reader.h"

#include "core/text/letters.h"

namespace qx {

Line_Reader::Line_Reader(const std::string& path, std::uint16_t buffer_size)
    : Buffered_Stream_Object(path, kStreamOpenRead, buffer_size)
{
}

bool Line_Reader::Read_Line()
{
    line_.clear();
    if (status() != kStreamOk || at_end_)
        return false;
    blank_ = true;
    for (;;) {
        unsigned char c = 0;
        if (!read(&c, 1)) {
            // The end of the file also ends a last line that has no line end of its own.
            at_end_ = true;
            return !line_.empty();
        }
        last_ = c;
        unsigned char cls = class_of(c);
        // The byte that ends reading is dropped, and the line read so far is still returned as the
        // last line.
        if (cls == kControlClass || line_.size() >= kMaxLine) {
            at_end_ = true;
            return true;
        }
        if (cls != kBlankClass)
            blank_ = false;
        // Only CR ends a line and LF is dropped, so CR LF gives a single line end.
        if (c == '\n')
            continue;
        if (c == '\r')
            return true;
        line_ += static_cast<char>(c);
    }
}

Text_Writer::Text_Writer(const std::string& path, std::uint16_t buffer_size, bool append)
    : Buffered_Stream_Object(path, append ? kStreamOpenWrite : kStreamCreate, buffer_size)
{
    // Seeking to the current size makes later writes append instead of overwriting.
    if (append && status() == kStreamOk)
        seek(size());
}

}  // namespace qx
