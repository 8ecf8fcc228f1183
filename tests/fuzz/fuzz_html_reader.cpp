// HTML and XML: tags, references and UTF-8 sequences cut anywhere.
#include "document_fuzz.h"
#include "glossary_tools/documents/html_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qx::Html_To_Text(qxfuzz::input_file(data, size), qxfuzz::target_file());
    return 0;
}
