// The converter of Flash Forward and QuickScript files on any bytes (see foreign_converter_fuzz.h). A run that says
// the glossary was written whole read every byte after the 512-byte header as records, one after the other: none
// passed over, none cut off by the end.
#include "foreign_converter_fuzz.h"
#include "importer/converters/flash_forward_converter.h"

namespace {

bool records_to_the_end(std::string_view bytes)
{
    std::size_t at = 512;
    if (bytes.size() < at)
        return false;
    while (at < bytes.size()) {
        if (bytes.size() - at < 9)
            return false;
        auto byte = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[at + i])); };
        const unsigned expansion = byte(3) | byte(4) << 8;
        const unsigned short_form = byte(5);
        if (byte(0) >= 10 || byte(1) || byte(2) || expansion > 31917 || short_form > 55 || byte(6) || byte(7) ||
            byte(8))
            return false;
        at += 9;
        if (bytes.size() - at < std::size_t{expansion} + short_form)
            return false;
        at += expansion + short_form;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const qx::imp::ConversionResult result =
        qxfuzz::fuzz_foreign_converter(&qx::imp::Convert_Flash_Forward_File, data, size);
    if (result.status == qx::imp::ConversionStatus::Written && !records_to_the_end(qxfuzz::source_bytes(data, size)))
        std::abort();
    return 0;
}
