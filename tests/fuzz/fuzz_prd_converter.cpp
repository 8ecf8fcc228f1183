// The converter of PRD+ files on any bytes (see foreign_converter_fuzz.h).
#include "foreign_converter_fuzz.h"
#include "importer/converters/flash_forward_converter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qxfuzz::fuzz_foreign_converter(&qx::imp::Convert_PRD_File, data, size);
    return 0;
}
