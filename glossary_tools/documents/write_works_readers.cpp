/*
 * Turns Write and Works documents into text. MSWrite_Parser copies the bytes from 128 up to the
 * end named at header byte 14. It writes a full-stop break for each 12 or 13 byte, and after a
 * paragraph end it passes over any picture or object. Works_Parser finds its header at the first
 * 64-byte boundary carrying a Works mark and copies that header's text range block by block,
 * unchanged. Both create the target even when the source does not open; in that case they return
 * whatever close_streams gives.
 */
#include "glossary_tools/documents/write_works_readers.h"

namespace qx {

bool MSWrite_Parser::Convert(const std::string& source_path, const std::string& target_path)
{
    bool opened = open_source(source_path);
    if (!create_target(target_path)) {
        close_streams();
        return false;
    }
    if (!opened) {
        return close_streams();
    }
    std::int32_t text_end = Read_Triple_At(*this, 14);
    // For example, a text end of 1128 leaves 1000 bytes; a negative or small end makes the count
    // zero or below, and the loop does not run.
    remaining = text_end - 128;
    source->seek(128);
    while (!error_flag && remaining > 0) {
        unsigned char byte = 0;
        if (!read_byte(byte))
            break;
        if (byte == 12)
            put_full_stop_break();
        else if (byte == 13)
            paragraph_end();
        else
            put(static_cast<char>(byte));
        // This takes off only the byte just read; paragraph_end takes off the bytes it consumed
        // itself.
        --remaining;
    }
    return close_streams();
}

// After CR LF either the text goes on, or (a zero second byte) a picture or an OLE object follows, which is
// skipped by the sizes in its header.
void MSWrite_Parser::paragraph_end()
{
    put_full_stop_break();
    unsigned char lf = 0;
    // The byte after CR is taken as the LF and dropped unchecked.
    if (!read_byte(lf)) {
        error_flag = true;
        return;
    }
    std::int64_t p = source->position();
    unsigned char b[2] = {0, 0};
    if (!source->read(b, 2)) {
        error_flag = true;
        return;
    }
    // A nonzero second byte means text goes on: both bytes are written, and 3 (LF plus the two)
    // comes off remaining; the loop takes off the CR.
    if (b[1] != 0) {
        put(reinterpret_cast<const char*>(b), 2);
        remaining -= 3;
        return;
    }
    std::int32_t header_size = Read_Word_At(*this, p + 30);
    // The data size sits at p + 16 when the first byte is 0xE4, otherwise at p + 32. If either
    // size is negative, the stream stays just after the two bytes and remaining is left unchanged.
    std::int32_t data_size = Read_Triple_At(*this, b[0] == 0xE4 ? p + 16 : p + 32);
    if (header_size < 0 || data_size < 0)
        return;
    source->seek(p + header_size + data_size);
    // The 1 counts the LF; header and data are counted from p.
    remaining -= 1 + header_size + data_size;
}

bool Is_Works_Header_Mark(std::int32_t word)
{
    return word == 0xFE06 || word == 0xFE04 || word == 0xFE01;
}

bool Works_Parser::Convert(const std::string& source_path, const std::string& target_path)
{
    bool opened = open_source(source_path);
    if (!create_target(target_path)) {
        close_streams();
        return false;
    }
    put("                ", 16);
    if (!opened) {
        return close_streams();
    }
    header_offset = 0;
    // Stops at the first mark or failed read; with no mark, header_offset stays 0.
    for (std::int64_t offset = 0;; offset += 64) {
        std::int32_t word = Read_Word_At(*this, offset);
        if (word < 0)
            break;
        if (Is_Works_Header_Mark(word)) {
            header_offset = offset;
            break;
        }
    }
    std::int32_t start = Read_Triple_At(*this, header_offset + 34);
    std::int32_t end = Read_Triple_At(*this, header_offset + 38);
    // Start 0 and end -1 make `left` negative, so nothing is copied.
    if (start < 0 || end < 0) {
        text_start = 0;
        text_end = -1;
    } else {
        text_start = header_offset + start;
        text_end = header_offset + end;
    }
    if (!source->seek(text_start)) {
        return close_streams();
    }
    // A range that runs past the end of the file gives what is there.
    std::int64_t left = std::min<std::int64_t>(text_end, source->size()) - text_start;
    char block[1024];
    while (left > 0) {
        auto take = static_cast<std::size_t>(std::min<std::int64_t>(left, sizeof block));
        if (!source->read(block, take))
            break;
        put(block, take);
        left -= static_cast<std::int64_t>(take);
    }
    return close_streams();
}

namespace {
bool write_to_text(const std::string& source, const std::string& target)
{
    MSWrite_Parser parser;
    return parser.Convert(source, target);
}
}  // namespace

// Both Write forms share the same parser.
bool Write_31_To_Text(const std::string& source, const std::string& target)
{
    return write_to_text(source, target);
}

bool Write_Ole_To_Text(const std::string& source, const std::string& target)
{
    return write_to_text(source, target);
}

bool Works_To_Text(const std::string& source, const std::string& target)
{
    Works_Parser parser;
    return parser.Convert(source, target);
}

}  // namespace qx
