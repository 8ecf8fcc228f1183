// HTML and XML, and the XML of a Word 2007 document: tags, comments, references and UTF-8 sequences cut
// anywhere.
#include "document_fuzz.h"
#include "glossary_tools/documents/html_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string source = qxfuzz::input_file(data, size);
    qx::Html_To_Text(source, qxfuzz::target_file());
    qx::Word_Xml_To_Text(source, qxfuzz::target_file());
    return 0;
}
