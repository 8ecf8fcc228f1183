#include "glossary_tools/documents/document_chars.h"

#include "platform/text/codepage.h"

namespace qx {

int Document_Char_Byte(char32_t code_point)
{
    if (code_point == 0xFEFF || code_point == 0x00AD)
        return -1;
    // The C1 controls are no Windows-1252 characters, though the code page's five gaps carry their numbers.
    if (code_point >= 0x80 && code_point <= 0x9F)
        return '?';
    unsigned char byte = 0;
    return plat::unicode_to_cp1252(code_point, byte) ? byte : '?';
}

}  // namespace qx
