/*
 * Turns a WordPerfect 5.1 or 6 document into text by walking its document area one byte at a time.
 * Convert finds and seeks to that area, then passes each byte to the version's Handle_Byte.
 * Handle_Byte either writes output or reads further bytes of a function code and checks its
 * closing byte. A failed read, a wrong closing byte or code 255 in version 6 sets error_flag, and
 * that ends the walk. V60_WP_Parser also keeps text_visible, which code 241 switches, and no byte
 * is written while it is off.
 */
#include "glossary_tools/documents/wordperfect_reader.h"

namespace qx {

namespace {

// WordPerfect's multinational character set (set 1), by character number, in ANSI.
constexpr unsigned char kSet1[90] = {
    '.', '.', '.', '.', '-', '/', '.', '.', '.', '.', '.', '.', '.', '.', '.', '.',
    '.', '.', '.', '.', '.', '.', '.', 0xDF, '.', '.',
    0xC1, 0xE1, 0xC2, 0xE2, 0xC4, 0xE4, 0xC0, 0xE0, 0xC5, 0xE5, 0xC6, 0xE6, 0xC7, 0xE7,
    0xC9, 0xE9, 0xCA, 0xEA, 0xCB, 0xEB, 0xC8, 0xE8, 0xCD, 0xED, 0xCE, 0xEE, 0xCF, 0xEF,
    0xCC, 0xEC, 0xD1, 0xF1, 0xD3, 0xF3, 0xD4, 0xF4, 0xD6, 0xF6, 0xD2, 0xF2, 0xDA, 0xFA,
    0xDB, 0xFB, 0xDC, 0xFC, 0xD9, 0xF9, 'Y', 0xFF, 0xC3, 0xE3, 0xD0, 'd', 0xD8, 0xF8,
    0xD5, 0xF5, 0xDD, 0xFD, 0xD0, 0xF0, 0xDE, 0xFE,
};

// The single-byte characters 1 to 32 of WordPerfect 6.
constexpr unsigned char kV6Low[32] = {
    0xE5, 0xC5, 0xE6, 0xC6, 0xE4, 0xC4, 0xE1, 0xE0, 0xE2, 0xE3, 0xC3, 0xE7, 0xC7, 0xEB, 0xE9, 0xC9,
    0xE8, 0xEA, 0xED, 0xF1, 0xD1, 0xF8, 0xD8, 0xF5, 0xD5, 0xF6, 0xD6, 0xFC, 0xDC, 0xFA, 0xF9, 0xDF,
};

}  // namespace

// The target is created only once the source has opened and its document area has been found, so a
// failure before that returns false without calling create_target.
bool WordPerfect_Parser::Convert(const std::string& source_path, const std::string& target_path)
{
    if (!open_source(source_path)) {
        close_streams();
        return false;
    }
    // The header's triple at byte 4 gives the offset of the document area; a negative result is
    // taken as failure before any seek is made.
    std::int32_t area = Read_Triple_At(*this, 4);
    if (area >= 0)
        source->seek(area);
    if (source->status() != kStreamOk || area < 0) {
        close_streams();
        return false;
    }
    if (!create_target(target_path)) {
        close_streams();
        return false;
    }
    // An end of -1 puts no bound on the walk, so only a failed read or the error flag stops it.
    std::int64_t end = variant.stop_at_source_end ? source->size() : -1;
    while (!error_flag) {
        if (end >= 0 && source->position() >= end)
            break;
        unsigned char byte = 0;
        if (!read_byte(byte))
            break;
        Handle_Byte(byte);
    }
    return close_streams();
}

void WordPerfect_Parser::line_break()
{
    // The style is copied from variant.line_breaks when the parser is built, so changing the
    // variant afterwards has no effect.
    if (line_break_style == LineBreakStyle::FullStop)
        put_full_stop_break();
    else
        put("\r\n", 2);
}

bool WordPerfect_Parser::read_checked(unsigned char& byte)
{
    // Once error_flag is set, every later call fails without reading, so a chain of read_checked
    // calls stops at the first failure.
    if (error_flag || !read_byte(byte)) {
        error_flag = true;
        return false;
    }
    return true;
}

void WordPerfect_Parser::skip_fixed_function(unsigned char function, int length)
{
    unsigned char closing = 0;
    // The opening byte has already been read and `length` counts the whole function. The closing
    // byte therefore lies at position + length - 2; for code 195 (length 3), opened at p - 1, it
    // is read at p + 1.
    if (!source->seek(source->position() + length - 2) || !read_checked(closing) || closing != function)
        error_flag = true;
}

void WordPerfect_Parser::extended_character(unsigned char closing_expected)
{
    unsigned char number = 0, set = 0, closing = 0;
    if (!read_checked(number) || !read_checked(set) || !read_checked(closing))
        return;
    if (closing != closing_expected) {
        error_flag = true;
        return;
    }
    // Set 1 numbers 0 to 89 go through kSet1, so number 23 gives 0xDF; any other set or number
    // gives '.'.
    put(set == 1 && number < 90 ? static_cast<char>(kSet1[number]) : '.');
}

void V51_WP_Parser::Handle_Byte(unsigned char byte)
{
    // Tab and printable ASCII are tested first, so the later control ranges only see the other
    // bytes below 32, along with 127.
    if (byte == 9 || (byte >= 32 && byte <= 126)) {
        put(static_cast<char>(byte));
    } else if (byte >= 10 && byte <= 12) {
        line_break();
    } else if (byte == 13) {
        put(' ');
    } else if (byte < 32 || byte == 127) {
        // codes without text
    } else if (byte == 140) {
        line_break();
    } else if (byte >= 169 && byte <= 171) {
        put('-');
    } else if ((byte >= 141 && byte <= 143) || (byte >= 147 && byte <= 149) || (byte >= 152 && byte <= 157) ||
               (byte >= 160 && byte <= 166)) {
        put(' ');
    } else if (byte < 192) {
        // 128 to 191 not named above: nothing
    } else if (byte == 192) {
        extended_character(192);
    } else if (byte <= 207) {
        // The table is indexed by byte - 193, so 193 skips 9 bytes and 207 skips 12; 193, 194 and
        // 198 also leave a space in place of the function.
        static constexpr int kLength[15] = {9, 11, 3, 3, 5, 6, 7, 4, 5, 6, 6, 8, 10, 10, 12};  // 193 to 207
        if (byte == 193 || byte == 194 || byte == 198)
            put(' ');
        skip_fixed_function(byte, kLength[byte - 193]);
    } else {
        unsigned char sub = 0, lo = 0, hi = 0, closing = 0;
        if (!read_checked(sub) || !read_checked(lo) || !read_checked(hi))
            return;
        // The length is 16 bits, low byte first. After hi has been read at q - 1, the closing byte
        // is read at q + length - 1.
        std::int64_t length = lo | (hi << 8);
        if (!source->seek(source->position() + length - 1) || !read_checked(closing) || closing != byte) {
            error_flag = true;
            return;
        }
        put(' ');
    }
}

void V60_WP_Parser::Handle_Byte(unsigned char byte)
{
    // Code 241 is handled before the visibility test, so hidden text can be switched back on. Type
    // 0 hides and type 1 shows; other types leave the state alone, and the function's two
    // remaining bytes are still skipped.
    if (byte == 241) {
        unsigned char type = 0, closing = 0;
        if (!read_checked(type))
            return;
        if (type == 0)
            text_visible = false;
        else if (type == 1)
            text_visible = true;
        if (!source->seek(source->position() + 2) || !read_checked(closing) || closing != 241)
            error_flag = true;
        return;
    }
    if (!text_visible)
        return;
    if (byte >= 1 && byte <= 32) {
        // Bytes 1 to 32 go through kV6Low at byte - 1, so byte 1 writes 0xE5.
        put(static_cast<char>(kV6Low[byte - 1]));
    } else if (byte >= 33 && byte <= 126) {
        put(static_cast<char>(byte));
    } else if (byte == 0 || byte == 127) {
        // nothing
    } else if (byte == 128 || byte == 129 || (byte >= 134 && byte <= 179) || (byte >= 205 && byte <= 207)) {
        put(' ');
    } else if (byte == 132) {
        put('-');
    } else if (byte >= 189 && byte <= 204) {
        line_break();
    } else if (byte < 189) {
        // 130, 131, 133, 180 to 188: nothing
    } else if (byte <= 239) {
        unsigned char sub = 0, lo = 0, hi = 0, closing = 0;
        if (!read_checked(sub) || !read_checked(lo) || !read_checked(hi))
            return;
        std::int64_t length = lo | (hi << 8);
        // The length covers the whole function, its own five bytes of head and closing included; anything
        // shorter is a broken document (and would send the reader back to the same byte for ever).
        if (length < 5) {
            error_flag = true;
            return;
        }
        // Opening, sub, lo and hi (four bytes) are already read, so for a length of 7 the closing
        // byte is read at q + 2, where q is the position after hi.
        if (!source->seek(source->position() + length - 5) || !read_checked(closing) || closing != byte) {
            error_flag = true;
            return;
        }
        // Code 208 with a sub-code of 4 or more becomes a line break, except for sub-codes 20 to
        // 22; every other variable-length function leaves a space.
        if (byte == 208 && sub >= 4 && sub != 20 && sub != 21 && sub != 22)
            line_break();
        else
            put(' ');
    } else if (byte == 240) {
        extended_character(240);
    } else if (byte == 255) {
        // Byte 255 ends the conversion through the error flag.
        error_flag = true;
    } else {
        static constexpr int kLength[13] = {3, 3, 3, 3, 4, 4, 4, 5, 5, 6, 6, 8, 8};  // 242 to 254
        // The table is indexed by byte - 242, so 242 skips 3 bytes and 254 skips 8.
        skip_fixed_function(byte, kLength[byte - 242]);
    }
}

bool WordPerfect_51_To_Text(const std::string& source, const std::string& target, const ReaderVariant& variant)
{
    V51_WP_Parser parser(variant);
    return parser.Convert(source, target);
}

bool WordPerfect_60_To_Text(const std::string& source, const std::string& target, const ReaderVariant& variant)
{
    V60_WP_Parser parser(variant);
    return parser.Convert(source, target);
}

}  // namespace qx
