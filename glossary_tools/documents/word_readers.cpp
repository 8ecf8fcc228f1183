#include "glossary_tools/documents/word_readers.h"

#include "core/text/letters.h"
#include "glossary_tools/documents/document_chars.h"
#include "platform/text/oem_codepage.h"

namespace qx {

void MSWord_Parser::Convert_Chunk()
{
    for (std::int32_t i = 0; i < chunk_length; ++i)
        chunk[i] = static_cast<char>(plat::oem_to_char(static_cast<unsigned char>(chunk[i])));
    output.reserve(static_cast<std::size_t>(chunk_length) * 3);
    for (std::int32_t i = 0; i < chunk_length; ++i) {
        auto c = static_cast<unsigned char>(chunk[i]);
        switch (c) {
        case '\t': output += ' '; break;
        case '\n': break;
        case 12:
        case '\r': output += ".\r\n"; break;
        default:
            if (class_of(c) == kControlClass)
                output += '.';
            else
                output += static_cast<char>(c);
        }
    }
}

void V6_WinWord_Parser::Find_File_Info_Block()
{
    for (std::int64_t offset = 0;; offset += 128) {
        unsigned char mark[4];
        if (!Read_Bytes_At(*this, offset, mark, sizeof mark)) {
            file_info_offset = 0;
            return;
        }
        if (Is_Word_File_Info_Mark(mark)) {
            file_info_offset = offset;
            return;
        }
    }
}

bool WinWord_Parser::Convert(const std::string& source_path, const std::string& target_path)
{
    bool opened = open_source(source_path);
    if (!create_target(target_path)) {
        close_streams();
        return false;
    }
    if (variant.leading_spaces)
        put("                ", 16);
    if (!opened) {
        return close_streams();
    }
    if (version == 6 && convert_pieces(source_path)) {
        return close_streams();
    }
    Find_File_Info_Block();
    std::int32_t start = Read_Triple_At(*this, file_info_offset + 24);
    std::int32_t end = Read_Triple_At(*this, file_info_offset + 28);
    if (start < 0 || end < 0) {
        text_start = 0;
        text_end = -1;
    } else {
        text_start = file_info_offset + start;
        text_end = file_info_offset + end;
    }
    remaining = static_cast<std::int32_t>(text_end - text_start);
    source->seek(text_start);
    if (source->status() != kStreamOk) {
        return close_streams();
    }
    while (!error_flag && remaining > 0) {
        unsigned char byte = 0;
        if (!read_byte(byte))
            break;
        handle_byte(byte);
        --remaining;
    }
    return close_streams();
}

// The piece table is read through a stream of its own, so that whatever it meets leaves the byte loop's
// stream as it was for the fallback.
bool WinWord_Parser::convert_pieces(const std::string& source_path)
{
    std::unique_ptr<SourceStream> own = open_document_source(variant, source_path);
    Word97Text text;
    if (!own || own->status() != kStreamOk || !Read_Word97_Pieces(*own, text))
        return false;
    own.reset();
    fields_.clear();
    instructions_ = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.word_document.data());
    for (const Word97Piece& piece : text.pieces) {
        const unsigned char* p = bytes + piece.offset;
        for (std::uint32_t i = 0; i < piece.length; ++i) {
            std::uint32_t c = piece.eight_bit ? p[i] : static_cast<std::uint32_t>(p[2 * i] | (p[2 * i + 1] << 8));
            handle_piece_char(c, piece.eight_bit);
        }
    }
    return true;
}

// As the byte loop, except that a field is followed through nested fields and across pieces: the text of an
// instruction is dropped, a space stands for it, and the result is read.
void WinWord_Parser::handle_piece_char(std::uint32_t c, bool eight_bit)
{
    switch (c) {
    case 19:
        fields_.push_back(false);
        ++instructions_;
        return;
    case 20:
        if (!fields_.empty() && !fields_.back()) {
            fields_.back() = true;
            end_instruction();
        }
        return;
    case 21:
        if (!fields_.empty()) {
            if (!fields_.back())
                end_instruction();
            fields_.pop_back();
        }
        return;
    default:
        break;
    }
    if (instructions_ > 0)
        return;
    if (c < 32) {
        put_control(static_cast<unsigned char>(c));
    } else if (eight_bit) {
        put(static_cast<char>(c));
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
        // The second half of a pair: its first half has written the '?'.
    } else {
        // A character beyond 16 bits comes as a pair of halves; the first half stands for it.
        int byte = c >= 0xD800 && c <= 0xDBFF ? '?' : Document_Char_Byte(c);
        if (byte >= 0)
            put(static_cast<char>(byte));
    }
}

void WinWord_Parser::end_instruction()
{
    if (--instructions_ == 0)
        put(' ');
}

void WinWord_Parser::put_control(unsigned char c)
{
    switch (c) {
    case 7:
    case 12:
    case 13:
    case 14:
        if (variant.word_breaks_plain)
            put("\r\n", 2);
        else
            put_full_stop_break();
        break;
    case 9:
    case 11:
        put(' ');
        break;
    default:
        break;
    }
}

void WinWord_Parser::handle_byte(unsigned char byte)
{
    if (byte >= 32) {
        put(static_cast<char>(byte));
        return;
    }
    switch (byte) {
    case 0:
        if (variant.zero_skips_to_boundary)
            skip_to_boundary();
        else
            skip_zero_blocks();
        // The skip has set what is left from the clean block on; the loop still takes this zero byte off.
        if (remaining <= 0)
            error_flag = true;
        break;
    case 19:
        skip_field();
        break;
    default:
        put_control(byte);
        break;
    }
}

// Fast-saved and padded documents fill the rest of a 256-byte block with zero (or 255) bytes; the text goes on
// at the first block that holds neither, and the text range grows by the blocks skipped.
void WinWord_Parser::skip_zero_blocks()
{
    std::int64_t p = source->position();
    std::int64_t boundary = (p / 256 + 1) * 256;
    if (!source->seek(boundary)) {
        error_flag = true;
        return;
    }
    std::int64_t blocks = 0;
    unsigned char block[256];
    for (;;) {
        if (!source->read(block, sizeof block)) {
            error_flag = true;
            return;
        }
        ++blocks;
        bool clean = true;
        for (unsigned char b : block) {
            if (b == 0 || b == 255) {
                clean = false;
                break;
            }
        }
        if (clean)
            break;
    }
    std::int64_t clean_start = boundary + (blocks - 1) * 256;
    source->seek(clean_start);
    text_end += blocks * 256;
    remaining = static_cast<std::int32_t>(text_end - clean_start);
}

// The Importer's reading: on to the next 256-byte boundary whose first byte is not 0; the text end stays.
void WinWord_Parser::skip_to_boundary()
{
    std::int64_t p = source->position();
    std::int64_t boundary = (p / 256 + 1) * 256;
    for (;;) {
        unsigned char first = 0;
        if (!source->seek(boundary) || !source->read(&first, 1)) {
            error_flag = true;
            return;
        }
        if (first != 0)
            break;
        boundary += 256;
    }
    source->seek(boundary);
    remaining = static_cast<std::int32_t>(text_end - boundary);
}

// A field's instruction is dropped up to its separator (the result follows and is read as text) or its end.
void WinWord_Parser::skip_field()
{
    for (;;) {
        unsigned char b = 0;
        if (remaining <= 1 || !read_byte(b)) {
            error_flag = true;
            return;
        }
        --remaining;
        if (b == 20 || b == 21)
            break;
    }
    put(' ');
}

namespace {
template <typename Parser>
bool run_winword(const std::string& source, const std::string& target, const ReaderVariant& variant)
{
    Parser parser(variant);
    return parser.Convert(source, target);
}
}  // namespace

bool Word_Dos_To_Text(const std::string& source, const std::string& target)
{
    MSWord_Parser parser;
    return parser.Convert(source, target);
}

bool WinWord_V1_To_Text(const std::string& source, const std::string& target, const ReaderVariant& variant)
{
    return run_winword<V1_WinWord_Parser>(source, target, variant);
}

bool WinWord_V2_To_Text(const std::string& source, const std::string& target, const ReaderVariant& variant)
{
    return run_winword<V2_WinWord_Parser>(source, target, variant);
}

bool WinWord_V6_To_Text(const std::string& source, const std::string& target, const ReaderVariant& variant)
{
    return run_winword<V6_WinWord_Parser>(source, target, variant);
}

}  // namespace qx
