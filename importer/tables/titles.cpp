/*
 * Replaces the title list with the lines of titles.txt when that file exists, split by
 * Split_Text_Lines; a missing file leaves the list as it was, and an empty list gets six defaults.
 */
#include "importer/tables/titles.h"

#include "core/install/environment.h"
#include "importer/tables/text_lines.h"
#include "platform/files/files.h"

namespace qx::imp {

void Load_Titles(std::vector<std::string>& titles)
{
    const std::string path = plat::to_native_path(installation().Data_Root + "/Importer/titles.txt");
    if (plat::file_exists(path)) {
        titles.clear();
        if (auto text = plat::read_whole_file(path))
            titles = Split_Text_Lines(*text);
    }
    if (titles.empty())
        titles = {"Mr.", "Dr.", "Mrs.", "Ms.", "MD", "M.D."};
}

}  // namespace qx::imp
