// Format detection, then the reader it chooses, and the plain-text readers.
#include "document_fuzz.h"
#include "glossary_tools/documents/document_format.h"
#include "glossary_tools/documents/line_reader.h"
#include "glossary_tools/documents/parser.h"
#include "platform/dialogs/message_box.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string source = qxfuzz::input_file(data, size);
    std::string target = qxfuzz::target_file();
    plat::scripted_message_boxes().reset();  // a file of under 20 bytes is reported each time
    qx::DocumentFormat format = qx::Detect_Document_Format(source);
    qx::Extract_Document_Text(source, target, format);
    qx::Oem_Text_To_Text(source, target);
    qx::Line_Reader lines(source, 1024);
    while (lines.Read_Line())
        if (lines.Line_Text().size() > qx::Line_Reader::kMaxLine)
            __builtin_trap();
    return 0;
}
