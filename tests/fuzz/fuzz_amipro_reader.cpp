// Ami Pro documents: codes, tags and style names at every place of a line, data sections of any numbers.
#include "document_fuzz.h"
#include "glossary_tools/documents/amipro_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qx::Ami_Pro_To_Text(qxfuzz::input_file(data, size), qxfuzz::target_file());
    return 0;
}
