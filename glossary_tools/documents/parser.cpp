#include "glossary_tools/documents/parser.h"

#include "platform/richtext/rich_edit_file.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/text/oem_codepage.h"

namespace qx {

bool TParser::open_source(const std::string& path)
{
    source = open_document_source(variant, path);
    return source && source->status() == kStreamOk;
}

bool TParser::create_target(const std::string& path)
{
    target = std::make_unique<Buffered_Stream_Object>(path, kStreamCreate, 1024);
    return target->status() == kStreamOk;
}

void TParser::close_streams()
{
    source.reset();
    target.reset();  // flushes and closes
}

namespace {
bool read_at(TParser& parser, std::int64_t offset, unsigned char* bytes, std::size_t count)
{
    if (!parser.source || !parser.source->seek(offset) || !parser.source->read(bytes, count)) {
        parser.error_flag = true;
        return false;
    }
    return true;
}
}  // namespace

std::int32_t Read_Word_At(TParser& parser, std::int64_t offset)
{
    unsigned char b[2];
    if (!read_at(parser, offset, b, 2))
        return -1;
    return b[0] | (b[1] << 8);
}

std::int32_t Read_Triple_At(TParser& parser, std::int64_t offset)
{
    unsigned char b[3];
    if (!read_at(parser, offset, b, 3))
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
    close_streams();
    return true;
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
    if (out.status() != kStreamOk)
        return false;
    std::string text = plat::with_crlf_line_ends(plat::rtf_to_plain_text(rtf));
    text += "\r\n \r\n";
    out.write(text);
    return true;
}

}  // namespace qx
