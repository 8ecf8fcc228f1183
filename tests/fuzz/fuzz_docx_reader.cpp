// Word 2007 documents: ZIP headers, central directories and deflate data from the input.
#include "document_fuzz.h"
#include "glossary_tools/documents/docx_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qx::Read_Docx_Text(qxfuzz::input_file(data, size), qxfuzz::target_file());
    return 0;
}
