/*
 * Asks where a glossary should be saved through the platform's save dialog, offering .glo files.
 * It gives the chosen path, or nothing when the user cancels.
 */
#include "importer/glossary_target.h"

#include "platform/dialogs/common_dialogs.h"

namespace qx::imp {

std::optional<std::string> Save_Glossary_Dialog(plat::Hwnd owner, const std::string& proposed)
{
    plat::FileDialogRequest request;
    request.owner = owner;
    request.title = "Save Glossary As";
    // With no proposed name, the file name box shows the "*.glo" pattern.
    request.file_name = proposed.empty() ? "*.glo" : proposed;
    request.default_extension = "glo";
    request.filters = plat::parse_file_filter("Glossary Files (*.glo)|*.GLO|All Files (*.*)|*.*");
    request.options = plat::OFN_OVERWRITEPROMPT | plat::OFN_HIDEREADONLY;
    const plat::DialogAnswer answer = plat::save_file_dialog(request);
    if (!answer.ok)
        return std::nullopt;
    return answer.path;
}

}  // namespace qx::imp
