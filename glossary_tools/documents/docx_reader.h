#pragma once
// Word 2007 documents: the main document part ("document.xml") is taken out of the ZIP container, inflated and
// handed to the HTML reader's reading of Word XML. The inflated XML lies beside the target, named as it with "___" added.
#include <cstdint>
#include <string>

namespace qx {

// The ZIP local file header after its signature 0x04034B50.
struct TLocalFile {
    std::uint16_t version_needed = 0;
    std::uint16_t flags = 0;
    std::uint16_t compression_method = 0;
    std::uint16_t modification_time = 0;
    std::uint16_t modification_date = 0;
    std::uint32_t crc32 = 0;
    std::uint32_t compressed_size = 0;
    std::uint32_t uncompressed_size = 0;
    std::uint16_t name_length = 0;
    std::uint16_t extra_length = 0;
};

// Format 4. True when the target was written; false when the document has no readable main part (no
// "document.xml" entry, a damaged deflate stream, a source that cannot be read): no target is written then.
bool Read_Docx_Text(const std::string& source, const std::string& target);

}  // namespace qx
