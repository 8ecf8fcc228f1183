// Word for DOS and Word for Windows documents of every version, in both the main program's and the
// Importer's reading; for Word 97 and later the compound file and its piece table, then the byte loop.
#include "document_fuzz.h"
#include "glossary_tools/documents/word_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string source = qxfuzz::input_file(data, size);
    std::string target = qxfuzz::target_file();
    qx::ReaderVariant importer;
    importer.leading_spaces = false;
    importer.zero_skips_to_boundary = true;
    qx::Word_Dos_To_Text(source, target);
    qx::WinWord_V1_To_Text(source, target);
    qx::WinWord_V2_To_Text(source, target, importer);
    qx::WinWord_V6_To_Text(source, target);
    qx::WinWord_V6_To_Text(source, target, importer);
    return 0;
}
