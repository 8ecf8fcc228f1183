// Word templates: ZIP headers, relationships and the glossary document's XML from the input. Whatever the bytes,
// the reader answers a status; the entries it gives have names and values without NULs and rich text that the
// RTF writer can write.
#include "importer/documents/word_template.h"
#include "platform/richtext/rtf_writer.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<qx::imp::AutoTextEntry> entries;
    const auto status =
        qx::imp::Read_Template_Bytes(std::string_view(reinterpret_cast<const char*>(data), size), entries);
    if (status != qx::imp::TemplateStatus::Read && !entries.empty())
        std::abort();
    for (const auto& entry : entries) {
        if (entry.name.find('\0') != std::string::npos || entry.value.find('\0') != std::string::npos)
            std::abort();
        (void)plat::write_rtf(entry.text);
    }
    return 0;
}
