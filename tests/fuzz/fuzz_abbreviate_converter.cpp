// The converter of Abbreviate data files on any bytes (see text_converter_fuzz.h).
#include "importer/converters/text_converters.h"
#include "text_converter_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qxfuzz::fuzz_converter(&qx::imp::Convert_Abbreviate_File, data, size);
    return 0;
}
