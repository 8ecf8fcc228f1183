#include "importer/tables/glossary_target.h"

#include "importer/kernel/file_kind.h"

namespace qx::imp {

std::optional<std::string> Save_Glossary_Dialog(plat::Hwnd owner, const std::string& proposed)
{
    // A glossary kind of its own, as the main window's first: it shares that kind's remembered folder.
    Full_Base_file kind(owner, main_window_file_kinds()[0]);
    if (!kind.Execute_Save(proposed))
        return std::nullopt;
    return kind.Get_File_Name();
}

}  // namespace qx::imp
