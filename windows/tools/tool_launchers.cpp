#include "windows/tools/tool_launchers.h"

#include "core/install/environment.h"
#include "platform/dialogs/message_box.h"
#include "platform/files/files.h"
#include "platform/process/start_program.h"
#include "platform/text/screen_text.h"

namespace qx {

namespace {

constexpr const char* kCaption = "Quillex";

std::string tool_path(const char* file)
{
    const std::string& folder = installation().Program_Folder;
    return (folder.empty() ? plat::program_folder() : folder) + "/" + file;
}

}  // namespace

bool Start_Tool_Program(const std::string& path, const std::string& failure_text)
{
    // Checked first so a missing file gets its own message, distinct from a failed start.
    if (!plat::file_exists(path)) {
        plat::message_box(0, plat::shown_name(path) + " is missing", kCaption, plat::MB_OK);
        return false;
    }
    // Only the started flag is looked at, and the program is not waited for.
    if (plat::start_program({path}).started)
        return true;
    plat::message_box(0, failure_text, kCaption, plat::MB_OK);
    return false;
}

void Start_Importer() { Start_Tool_Program(tool_path(kImporterFile), kImporterFailed); }
void Start_Reporter() { Start_Tool_Program(tool_path(kReporterFile), kReporterFailed); }

}  // namespace qx
