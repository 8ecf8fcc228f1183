#include "glossary_tools/documents/parser.h"

#include "glossary_tools/documents/document_chars.h"
#include "platform/richtext/rich_edit_file.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/text/codepage.h"
#include "platform/text/oem_codepage.h"

#include <algorithm>

namespace qx {

bool TParser::open_source(const std::string& path)
{
    source = open_document_source(variant, path);
    return source && source->status() == kStreamOk;
}

bool TParser::create_target(const std::string& path)
{
    target = std::make_unique<Buffered_Stream_Object>(path, kStreamCreate, 1024);
    return Text_File_Created(*target);
}

bool TParser::close_streams()
{
    source.reset();
    if (!target)
        return false;
    const bool written = Text_File_Written(*target);
    target.reset();
    return written;
}

bool Read_Bytes_At(TParser& parser, std::int64_t offset, unsigned char* bytes, std::size_t count)
{
    if (!parser.source || !parser.source->seek(offset) || !parser.source->read(bytes, count)) {
        parser.error_flag = true;
        return false;
    }
    return true;
}

std::int32_t Read_Word_At(TParser& parser, std::int64_t offset)
{
    unsigned char b[2];
    if (!Read_Bytes_At(parser, offset, b, 2))
        return -1;
    return b[0] | (b[1] << 8);
}

std::int32_t Read_Triple_At(TParser& parser, std::int64_t offset)
{
    unsigned char b[3];
    if (!Read_Bytes_At(parser, offset, b, 3))
        return -1;
    return b[0] | (b[1] << 8) | (b[2] << 16);
}

void Read_Triple_Pair_At(TParser& parser, std::int64_t offset, std::int32_t& low_word, std::int32_t& triple)
{
    triple = Read_Triple_At(parser, offset);
    low_word = triple < 0 ? -1 : (triple & 0xFFFF);
}

bool Buffered_Parser::Convert(const std::string& source_path, const std::string& target_path)
{
    if (!open_source(source_path)) {
        close_streams();
        return false;
    }
    std::int64_t start = Text_Start();
    std::int64_t length = Text_End() - start;
    remaining = static_cast<std::int32_t>(std::max<std::int64_t>(std::min<std::int64_t>(length, INT32_MAX), -1));
    source->seek(start);
    if (source->status() != kStreamOk) {
        close_streams();
        return false;
    }
    if (!create_target(target_path)) {
        close_streams();
        return false;
    }
    while (remaining >= 1) {
        chunk_length = std::min<std::int32_t>(remaining, kChunkSize);
        source->read(chunk, static_cast<std::size_t>(chunk_length));
        if (source->status() != kStreamOk)
            break;
        chunk[chunk_length] = 0;
        output.clear();
        Convert_Chunk();
        put(output.data(), output.size());
        remaining -= chunk_length;
    }
    return close_streams();
}

namespace {
constexpr unsigned char kUtf8Mark[3] = {0xEF, 0xBB, 0xBF};
}  // namespace

std::int64_t Ansi_Parser::Text_Start()
{
    utf8_ = false;
    pending_.clear();
    unsigned char start[3] = {};
    std::int64_t size = source->size();
    if (size >= 3 && source->seek(0) && source->read(start, 3) && std::equal(start, start + 3, kUtf8Mark)) {
        utf8_ = true;
        return 3;
    }
    // Valid UTF-8 throughout, with a character beyond ASCII: a text written on a system whose texts are UTF-8.
    // A text in the ANSI code page almost never passes, as its letters beyond ASCII stand alone.
    bool beyond_ascii = false;
    std::string block(64 * 1024 + 4, '\0');
    std::size_t carried = 0;
    if (!source->seek(0))
        return 0;
    for (std::int64_t left = size; left > 0;) {
        auto take = static_cast<std::size_t>(std::min<std::int64_t>(left, 64 * 1024));
        if (!source->read(block.data() + carried, take))
            return 0;
        left -= static_cast<std::int64_t>(take);
        std::size_t have = carried + take;
        const auto* p = reinterpret_cast<const unsigned char*>(block.data());
        std::size_t at = 0;
        while (at < have) {
            char32_t cp = 0;
            int n = plat::decode_utf8(p + at, have - at, cp);
            if (n < 0 || (n == 0 && left == 0))
                return 0;
            if (n == 0)
                break;
            beyond_ascii = beyond_ascii || n > 1;
            at += static_cast<std::size_t>(n);
        }
        carried = have - at;
        // A sequence that the block cuts in two moves to the front of the next.
        std::copy(block.begin() + static_cast<std::ptrdiff_t>(at), block.begin() + static_cast<std::ptrdiff_t>(have),
                  block.begin());
    }
    utf8_ = beyond_ascii;
    return 0;
}

void Ansi_Parser::Convert_Chunk()
{
    if (!utf8_) {
        output.assign(chunk, static_cast<std::size_t>(chunk_length));
        return;
    }
    // The loop takes the chunk off what is left only after this, so the last chunk is the one that is all of it.
    const bool last = chunk_length >= remaining;
    pending_.append(chunk, static_cast<std::size_t>(chunk_length));
    const auto* p = reinterpret_cast<const unsigned char*>(pending_.data());
    std::size_t at = 0;
    while (at < pending_.size()) {
        char32_t cp = 0;
        int n = plat::decode_utf8(p + at, pending_.size() - at, cp);
        if (n == 0 && !last)
            break;
        if (n <= 0) {
            // A text with the mark may still hold a stray byte: it stands for a character, unknown.
            output += '?';
            ++at;
            continue;
        }
        int byte = n == 1 ? static_cast<int>(cp) : Document_Char_Byte(cp);
        if (byte >= 0)
            output += static_cast<char>(byte);
        at += static_cast<std::size_t>(n);
    }
    pending_.erase(0, at);
}

void OEM_Parser::Convert_Chunk()
{
    output.resize(static_cast<std::size_t>(chunk_length));
    for (std::int32_t i = 0; i < chunk_length; ++i)
        output[static_cast<std::size_t>(i)] = static_cast<char>(plat::oem_to_char(static_cast<unsigned char>(chunk[i])));
}

bool Ansi_Text_To_Text(const std::string& source, const std::string& target, const ReaderVariant& variant)
{
    Ansi_Parser parser(variant);
    return parser.Convert(source, target);
}

bool Oem_Text_To_Text(const std::string& source, const std::string& target, const ReaderVariant& variant)
{
    OEM_Parser parser(variant);
    return parser.Convert(source, target);
}

bool Rtf_File_To_Text(const std::string& source, const std::string& target)
{
    // Loaded as a rich edit loads rich text (a file that is not RTF comes in as plain text), then saved line by
    // line with one more line holding a single space.
    std::string rtf;
    if (!plat::read_file_bytes(source, rtf))
        return false;
    Buffered_Stream_Object out(target, kStreamCreate, 1024);
    if (!Text_File_Created(out))
        return false;
    std::string text = plat::with_crlf_line_ends(plat::rtf_to_plain_text(rtf));
    text += "\r\n \r\n";
    out.write(text);
    return Text_File_Written(out);
}

}  // namespace qx
