/*
 * Loads the personal titles from the data root's titles.txt, splitting lines with its own CR, LF
 * and CR LF splitter; a missing file keeps the list as it was, and an empty list gets six
 * defaults.
 */
#include "importer/titles.h"

#include "core/install/environment.h"
#include "platform/files/files.h"

namespace qx::imp {

namespace {

std::vector<std::string> text_lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        // A CR LF pair is one line end, so "a\r\nb" gives "a" and "b" with no empty line between
        // them.
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return lines;
}

}  // namespace

void Load_Titles(std::vector<std::string>& titles)
{
    const std::string path = plat::to_native_path(installation().Data_Root + "/Importer/titles.txt");
    if (plat::file_exists(path)) {
        titles.clear();
        if (auto text = plat::read_whole_file(path))
            titles = text_lines(*text);
    }
    if (titles.empty())
        titles = {"Mr.", "Dr.", "Mrs.", "Ms.", "MD", "M.D."};
}

}  // namespace qx::imp
