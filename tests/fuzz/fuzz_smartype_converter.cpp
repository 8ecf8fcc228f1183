// The Smartype import on any bytes (see text_converter_fuzz.h), binary and text vocabularies alike; block
// references name blocks that are not there, so each becomes a marked entry.
#include "importer/documents/smartype_converter.h"
#include "text_converter_fuzz.h"

namespace {

qx::imp::ConversionResult convert(const std::string& source, const std::string& target)
{
    return qx::imp::Convert_Smartype_File(source, target, qxfuzz::memory_folder() + "/no blocks/", "", false,
                                          false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qxfuzz::fuzz_converter(&convert, data, size);
    return 0;
}
