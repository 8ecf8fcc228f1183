// The converter of AutoCorrect lists on any bytes (see foreign_converter_fuzz.h). A run that says the glossary was
// written whole read the list to its end: no record broke its rules and none was cut off.
#include "foreign_converter_fuzz.h"
#include "importer/converters/autocorrect_list.h"
#include "importer/converters/correction_converters.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const qx::imp::ConversionResult result =
        qxfuzz::fuzz_foreign_converter(&qx::imp::Convert_AutoCorrect_File, data, size);
    if (result.status == qx::imp::ConversionStatus::Written) {
        qx::imp::AutoCorrectReader list(qxfuzz::source_bytes(data, size));
        qx::imp::AutoCorrectEntry entry;
        while (list.Next(entry)) {
        }
        if (list.End() != qx::imp::AutoCorrectEnd::End_Of_Input)
            std::abort();
    }
    return 0;
}
