// WordPerfect 5.1 and 6 documents: function lengths and closing bytes come from the input.
#include "document_fuzz.h"
#include "glossary_tools/documents/wordperfect_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string source = qxfuzz::input_file(data, size);
    std::string target = qxfuzz::target_file();
    qx::ReaderVariant importer;
    importer.line_breaks = qx::LineBreakStyle::Plain;
    importer.stop_at_source_end = true;
    qx::WordPerfect_51_To_Text(source, target);
    qx::WordPerfect_60_To_Text(source, target);
    qx::WordPerfect_60_To_Text(source, target, importer);
    return 0;
}
