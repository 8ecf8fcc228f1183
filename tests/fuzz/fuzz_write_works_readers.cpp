// Write and Works documents: text ranges, picture and object sizes come from the input.
#include "document_fuzz.h"
#include "glossary_tools/documents/write_works_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string source = qxfuzz::input_file(data, size);
    qx::Write_31_To_Text(source, qxfuzz::target_file());
    qx::Works_To_Text(source, qxfuzz::target_file());
    return 0;
}
