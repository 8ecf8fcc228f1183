// The word-parts file read by its editor, on arbitrary bytes: there is always a row, and what the editor saves
// reads back to the same lines (unless a part without its short text begins with "=": its first character then
// stands for the short text, and the line reads back differently).
#include "importer/workshop/word_parts_editor.h"
#include "workshop_fuzz.h"

#include <cstdint>

namespace {

const std::string& parts_file()
{
    static const std::string path = workshop_fuzz::scratch("word_parts");
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    workshop_fuzz::fresh_input();
    if (!workshop_fuzz::write_bytes(parts_file(), std::string_view(reinterpret_cast<const char*>(data), size)))
        return 0;
    qx::imp::WordPartsEditor editor;
    if (!editor.Load(parts_file()) || editor.rows().empty())
        std::abort();
    const std::vector<std::string> lines = editor.Lines();
    for (const std::string& line : lines)
        if (line.find('=') == std::string::npos)
            std::abort();
    for (const auto& row : editor.rows())
        if (row[0].find_first_not_of(" \t") == std::string::npos && row[1].find_first_not_of(" \t") != std::string::npos &&
            row[1][row[1].find_first_not_of(" \t")] == '=')
            return 0;
    if (!editor.Save(parts_file()))
        std::abort();
    qx::imp::WordPartsEditor again;
    if (!again.Load(parts_file()) || again.Lines() != lines)
        std::abort();
    return 0;
}
