#include "glossary_tools/documents/docx_reader.h"

#include "glossary_tools/documents/buffered_stream.h"
#include "glossary_tools/documents/documents_state.h"
#include "glossary_tools/documents/html_reader.h"
#include "glossary_tools/documents/little_endian.h"

#include <algorithm>
#include <vector>
#include <zlib.h>

namespace qx {

namespace {

constexpr std::uint32_t kLocalSignature = 0x04034B50;
constexpr std::uint32_t kCentralSignature = 0x02014B50;
constexpr std::uint32_t kEndSignature = 0x06054B50;
constexpr std::uint16_t kDataDescriptorFlag = 0x0008;

bool read_local_header(Buffered_Stream_Object& in, TLocalFile& h)
{
    unsigned char b[26];
    if (!in.read(b, sizeof b))
        return false;
    h.version_needed = le16(b);
    h.flags = le16(b + 2);
    h.compression_method = le16(b + 4);
    h.modification_time = le16(b + 6);
    h.modification_date = le16(b + 8);
    h.crc32 = le32(b + 10);
    h.compressed_size = le32(b + 14);
    h.uncompressed_size = le32(b + 18);
    h.name_length = le16(b + 22);
    h.extra_length = le16(b + 24);
    return true;
}

// The main part is found by the last part of its name, whatever the letter case.
bool is_main_part(const std::string& name)
{
    std::size_t slash = name.rfind('/');
    std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
    static const char kName[] = "document.xml";
    if (last.size() != sizeof kName - 1)
        return false;
    for (std::size_t i = 0; i < last.size(); ++i) {
        char c = last[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != kName[i])
            return false;
    }
    return true;
}

// Inflates the raw deflate data at the stream's position for exactly `expected` bytes of output. A stream that
// breaks, ends early or gives bytes whose CRC-32 is not the one recorded for the entry is damaged.
bool inflate_to(Buffered_Stream_Object& in, std::uint32_t compressed, std::uint32_t expected, std::uint32_t crc,
                Buffered_Stream_Object& out)
{
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return false;
    std::vector<unsigned char> input(16384);
    std::vector<unsigned char> output(65536);
    std::uint32_t input_left = compressed;
    std::uint32_t produced = 0;
    uLong sum = crc32(0, Z_NULL, 0);
    bool ok = true;
    while (produced < expected) {
        if (z.avail_in == 0 && input_left > 0) {
            auto take = static_cast<uInt>(std::min<std::uint32_t>(input_left, static_cast<std::uint32_t>(input.size())));
            if (!in.read(input.data(), take)) {
                ok = false;
                break;
            }
            input_left -= take;
            z.next_in = input.data();
            z.avail_in = take;
        }
        z.next_out = output.data();
        z.avail_out = static_cast<uInt>(std::min<std::uint32_t>(expected - produced, static_cast<std::uint32_t>(output.size())));
        uInt room = z.avail_out;
        int rc = inflate(&z, Z_NO_FLUSH);
        uInt got = room - z.avail_out;
        out.write(output.data(), got);
        sum = crc32(sum, output.data(), got);
        produced += got;
        if (rc == Z_STREAM_END) {
            ok = produced == expected;
            break;
        }
        if (rc != Z_OK && !(rc == Z_BUF_ERROR && got > 0)) {
            ok = false;
            break;
        }
        if (got == 0 && z.avail_in == 0 && input_left == 0) {
            ok = false;  // the data ran out before the size it promised
            break;
        }
    }
    inflateEnd(&z);
    return ok && sum == crc && out.status() == kStreamOk;
}

// Streaming writers leave the sizes of the local headers to a data descriptor after the data; the central
// directory at the end of the file holds them all.
bool find_in_central_directory(Buffered_Stream_Object& in, std::int64_t& data_offset, std::uint32_t& compressed,
                               std::uint32_t& uncompressed, std::uint32_t& crc)
{
    std::int64_t size = in.size();
    std::int64_t tail = std::min<std::int64_t>(size, 22 + 65535);
    if (tail < 22 || !in.seek(size - tail))
        return false;
    std::vector<unsigned char> end(static_cast<std::size_t>(tail));
    if (!in.read(end.data(), end.size()))
        return false;
    std::int64_t at = -1;
    for (std::int64_t i = tail - 22; i >= 0; --i) {
        if (le32(&end[static_cast<std::size_t>(i)]) == kEndSignature) {
            at = i;
            break;
        }
    }
    if (at < 0)
        return false;
    const unsigned char* e = &end[static_cast<std::size_t>(at)];
    std::uint16_t entries = le16(e + 10);
    std::uint32_t directory = le32(e + 16);
    if (!in.seek(directory))
        return false;
    for (std::uint16_t n = 0; n < entries; ++n) {
        unsigned char c[46];
        if (!in.read(c, sizeof c) || le32(c) != kCentralSignature)
            return false;
        std::uint32_t entry_crc = le32(c + 16);
        std::uint32_t csize = le32(c + 20);
        std::uint32_t usize = le32(c + 24);
        std::uint16_t name_length = le16(c + 28);
        std::uint16_t extra_length = le16(c + 30);
        std::uint16_t comment_length = le16(c + 32);
        std::uint32_t local = le32(c + 42);
        std::string name(name_length, '\0');
        if (name_length > 0 && !in.read(name.data(), name_length))
            return false;
        if (is_main_part(name)) {
            unsigned char l[30];
            if (!in.seek(local) || !in.read(l, sizeof l) || le32(l) != kLocalSignature)
                return false;
            data_offset = static_cast<std::int64_t>(local) + 30 + le16(l + 26) + le16(l + 28);
            compressed = csize;
            uncompressed = usize;
            crc = entry_crc;
            return true;
        }
        if (!in.seek(in.position() + extra_length + comment_length))
            return false;
    }
    return false;
}

}  // namespace

bool Read_Docx_Text(const std::string& source, const std::string& target)
{
    const std::string intermediate = target + "___";
    bool extracted = false;
    {
        Buffered_Stream_Object in(source, kStreamOpenRead, 1024);
        if (in.status() != kStreamOk)
            return false;
        Buffered_Stream_Object mid(intermediate, kStreamCreate, 1024);
        if (!Text_File_Created(mid))
            return false;
        const std::int64_t size = in.size();
        for (;;) {
            unsigned char sig[4];
            if (!in.read(sig, 4) || in.position() >= size)
                break;
            if (le32(sig) != kLocalSignature)
                continue;
            TLocalFile header;
            if (!read_local_header(in, header))
                break;
            std::string name(header.name_length, '\0');
            if (header.name_length > 0 && !in.read(name.data(), header.name_length))
                break;
            if (!in.seek(in.position() + header.extra_length))
                break;
            if (header.flags & kDataDescriptorFlag) {
                std::int64_t data = 0;
                std::uint32_t compressed = 0, uncompressed = 0, crc = 0;
                extracted = find_in_central_directory(in, data, compressed, uncompressed, crc) && in.seek(data) &&
                            inflate_to(in, compressed, uncompressed, crc, mid);
                break;
            }
            if (is_main_part(name)) {
                extracted = inflate_to(in, header.compressed_size, header.uncompressed_size, header.crc32, mid);
                break;
            }
            if (!in.seek(in.position() + header.compressed_size))
                break;
        }
        // XML cut short by a full disk would read as a shorter document.
        extracted = Text_File_Written(mid) && extracted;
    }
    return extracted && Word_Xml_To_Text(intermediate, target);
}

}  // namespace qx
