#include "glossary_tools/documents/docx_reader.h"

#include "glossary_tools/documents/buffered_stream.h"
#include "glossary_tools/documents/documents_state.h"
#include "glossary_tools/documents/html_reader.h"
#include "glossary_tools/documents/zip_package.h"

#include <cstddef>

namespace qx {

namespace {

// The main part of a document of some thousand pages is a few tens of megabytes; a part that claims more is no
// document this reader takes into memory.
constexpr std::size_t kMaxMainPartBytes = std::size_t{256} << 20;

// The main part is found by the last part of its name, whatever the letter case.
bool is_main_part(const std::string& name)
{
    std::size_t slash = name.rfind('/');
    std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
    static const char kName[] = "document.xml";
    if (last.size() != sizeof kName - 1)
        return false;
    for (std::size_t i = 0; i < last.size(); ++i) {
        char c = last[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != kName[i])
            return false;
    }
    return true;
}

}  // namespace

bool Read_Docx_Text(const std::string& source, const std::string& target)
{
    const Zip_Package package = Zip_Package::From_File(source);
    long long main = -1;
    for (std::size_t i = 0; i < package.Entry_Count() && main < 0; ++i)
        if (is_main_part(package.Entry_Name(i)))
            main = static_cast<long long>(i);
    // Not a package libzip can read, or one without a main part: no text, never the file's own bytes.
    const std::optional<std::string> xml = package.Part(main, kMaxMainPartBytes);
    if (!xml)
        return false;
    const std::string intermediate = target + "___";
    {
        Buffered_Stream_Object mid(intermediate, kStreamCreate, 1024);
        if (!Text_File_Created(mid))
            return false;
        mid.write(xml->data(), xml->size());
        // XML cut short by a full disk would read as a shorter document.
        if (!Text_File_Written(mid))
            return false;
    }
    return Word_Xml_To_Text(intermediate, target);
}

}  // namespace qx
