/*
 * Builds documents byte by byte for the reader tests: little-endian field writers, padding, and
 * one header builder per format that places the text right after a fixed header whose offsets
 * point at it. zip_file packs entries with zlib's raw deflate and crc32 into local records, a
 * central directory and an end record. run_reader writes the bytes to a scratch folder, runs one
 * reader, and reads back its target. expect_texts drives run_reader over a table of cases.
 */
#include "glossary_tools/documents/document_fixtures.h"

#include <gtest/gtest.h>

#include "glossary_tools/documents/documents_state.h"
#include "platform/dialogs/message_box.h"

#include <cstdlib>
#include <zlib.h>

namespace qxtest {

// Lowest byte first; bits above 16 are dropped, so 0x1234 gives the bytes 34 12.
std::string le16(unsigned v)
{
    return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}

// Three bytes, lowest first: 256 gives 00 01 00.
std::string le24(unsigned v)
{
    return le16(v & 0xFFFF) + static_cast<char>((v >> 16) & 0xFF);
}

std::string le32(std::uint32_t v)
{
    return le16(v & 0xFFFF) + le16(v >> 16);
}

// Only ever lengthens; a string already at or past `size` comes back unchanged.
std::string pad_to(std::string bytes, std::size_t size, char fill)
{
    if (bytes.size() < size)
        bytes.append(size - bytes.size(), fill);
    return bytes;
}

namespace {
// Grows the string with zeros up to offset + size if needed, then overwrites the bytes there, so
// fields can be placed past the current end.
std::string put_at(std::string bytes, std::size_t offset, const std::string& value)
{
    bytes = pad_to(std::move(bytes), offset + value.size());
    bytes.replace(offset, value.size(), value);
    return bytes;
}

// A 128-byte header opening with `first` and five fixed bytes, with byte 96 set to 1 for Write and
// 0 for DOS. The text end goes at offset 14; for "abc" it is 128 + 3 = 131.
std::string dos_family(char first, bool byte96, const std::string& text)
{
    std::string h = pad_to(std::string(1, first) + std::string("\xBE\0\0\0\xAB", 5), 128);
    h[96] = byte96 ? 1 : 0;
    h = put_at(h, 14, le24(static_cast<unsigned>(128 + text.size())));
    return h + text;
}
}  // namespace

std::string word_dos_document(const std::string& text)
{
    return dos_family('1', false, text);
}

std::string write_document(const std::string& text)
{
    return dos_family('1', true, text);
}

std::string winword_document(int version, const std::string& text)
{
    // Version 1 takes a three-byte mark and every other version a four-byte one. The header is
    // padded to 256 bytes, with text start 256 at 24 and text end 256 + length at 28.
    std::string h = version == 1 ? std::string("\x9B\xA5\x21", 3) : std::string("\xDB\xA5\x2D\x00", 4);
    h = pad_to(h, 256);
    h = put_at(h, 24, le24(256));
    h = put_at(h, 28, le24(static_cast<unsigned>(256 + text.size())));
    return h + text;
}

std::string winword97_document(const std::string& text)
{
    // The text range at +24 and +28 of the block is written as 512 and 512 + length. The text
    // itself follows a 1024-byte head padded with 0x01 bytes.
    std::string h("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\x00", 9);
    h = put_at(h, 512, "\xEC\xA5\xC1");
    h = put_at(h, 512 + 24, le24(512));
    h = put_at(h, 512 + 28, le24(static_cast<unsigned>(512 + text.size())));
    return pad_to(h, 1024, '\x01') + text;
}

std::string works_document(const std::string& text)
{
    std::string h("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\x00", 9);
    // The range at +34 and +38 is stored relative to the mark at 64, so 256 - 64 = 192 puts the
    // start at 256, where the text follows the 0x01 padding.
    h = put_at(h, 64, le16(0xFE06));
    h = put_at(h, 64 + 34, le24(256 - 64));
    h = put_at(h, 64 + 38, le24(static_cast<unsigned>(256 - 64 + text.size())));
    return pad_to(h, 256, '\x01') + text;
}

std::string wordperfect_document(int version, const std::string& area)
{
    // Signature (4 bytes), area offset 16 (4), two fixed bytes, the version pair (00 00 for 5.1,
    // 02 01 for 6) and four zero bytes make up exactly 16 bytes, so the area starts at 16.
    std::string h("\xFFWPC", 4);
    h += le32(16);
    h += '\x01';
    h += '\x0A';
    h += version == 5 ? std::string("\x00\x00", 2) : std::string("\x02\x01", 2);
    h += std::string(4, '\0');
    return h + area;
}

namespace {
std::string deflate_raw(const std::string& data)
{
    // Negative window bits give raw deflate without a zlib header, which is the form ZIP entries
    // store. The output is sized by deflateBound with some slack, compressed in a single Z_FINISH
    // call and cut to total_out.
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&z, data.size()) + 16, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}
}  // namespace

// For each entry this writes a local record (header, name and data, plus a data descriptor when
// asked) and keeps a central directory record pointing back at that local header's offset. The
// central directory follows all the local records, and the end record gives the entry counts, the
// directory's size and its offset, which is the size of the body.
std::string zip_file(const std::vector<ZipEntry>& entries, bool descriptors, bool stored)
{
    std::string body, central;
    for (const auto& e : entries) {
        const std::string packed = stored ? e.data : deflate_raw(e.data);
        const unsigned method = stored ? 0 : 8;
        auto crc = static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(e.data.data()),
                                                    static_cast<uInt>(e.data.size())));
        auto offset = static_cast<std::uint32_t>(body.size());
        // With descriptors, flag bits 3 and 11 are set in both the local and the central headers.
        // Bit 3 tells a reader that the CRC and sizes come after the data.
        unsigned flags = descriptors ? 0x0808 : 0;
        body += le32(0x04034B50) + le16(20) + le16(flags) + le16(method) + le16(0) + le16(0);
        // With descriptors the local header carries zeros for the CRC and the sizes, and the real
        // values follow the data.
        body += descriptors ? le32(0) + le32(0) + le32(0)
                            : le32(crc) + le32(static_cast<std::uint32_t>(packed.size())) +
                                  le32(static_cast<std::uint32_t>(e.data.size()));
        body += le16(static_cast<unsigned>(e.name.size())) + le16(0) + e.name + packed;
        if (descriptors)
            body += le32(0x08074B50) + le32(crc) + le32(static_cast<std::uint32_t>(packed.size())) +
                    le32(static_cast<std::uint32_t>(e.data.size()));
        // The central record always carries the real CRC and sizes, whatever the local header
        // holds.
        central += le32(0x02014B50) + le16(20) + le16(20) + le16(flags) + le16(method) + le16(0) + le16(0) + le32(crc) +
                   le32(static_cast<std::uint32_t>(packed.size())) + le32(static_cast<std::uint32_t>(e.data.size())) +
                   le16(static_cast<unsigned>(e.name.size())) + le16(0) + le16(0) + le16(0) + le16(0) + le32(0) +
                   le32(offset) + e.name;
    }
    std::string end = le32(0x06054B50) + le16(0) + le16(0) + le16(static_cast<unsigned>(entries.size())) +
                      le16(static_cast<unsigned>(entries.size())) + le32(static_cast<std::uint32_t>(central.size())) +
                      le32(static_cast<std::uint32_t>(body.size())) + le16(0);
    return body + central + end;
}

std::string data_document(const std::string& name)
{
    // The data lives under QX_SOURCE_DIR, or under the current directory when that variable is
    // unset.
    const char* root = std::getenv("QX_SOURCE_DIR");
    return std::string(root ? root : ".") + "/tests/data/documents/" + name;
}

ReaderRun run_reader(const ReaderFn& reader, const std::string& bytes, const std::string& source_name)
{
    TempDir dir;
    // Each run gets a fresh scratch folder, so no target from an earlier case can be mistaken for
    // this one's.
    std::string source = dir.write(source_name, bytes);
    std::string target = dir.file("out.txt");
    ReaderRun run;
    run.result = reader(source, target);
    // `text` stays empty when no target was written, which tells a missing file apart from an
    // empty one.
    if (std::filesystem::exists(target))
        run.text = read_file(target);
    return run;
}

void install_reader_services()
{
    qx::reset_documents_state();
    plat::scripted_message_boxes().reset();
}

void expect_texts(const ReaderFn& reader, const std::vector<ReaderCase>& cases)
{
    for (const auto& c : cases) {
        auto run = run_reader(reader, c.document);
        // A missing target shows as "<no target>", so it fails against any expected text, even an
        // empty one, and the case name marks which row failed.
        EXPECT_EQ(run.text.value_or("<no target>"), c.text) << c.name;
    }
}

}  // namespace qxtest
