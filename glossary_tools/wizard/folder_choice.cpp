/*
 * Runs a folder browser placed beside and above two controls of the owner window, starting at a
 * folder read from the main settings file. It loops until the user cancels or picks a folder that
 * can be listed and holds at least one entry that is not a folder. Each refused pick shows a box
 * and reopens the browser at that pick. An accepted folder is written back to the settings only
 * when the choice names a store section.
 */
#include "glossary_tools/wizard/folder_choice.h"

#include "core/dialogs/file_dialogs.h"
#include "core/dialogs/folder.h"
#include "core/hints/note_label.h"
#include "core/install/environment.h"
#include "core/minidos/message_boxes.h"
#include "platform/dialogs/message_box.h"
#include "platform/files/files.h"
#include "platform/settings/profile.h"

#include <filesystem>
#include <system_error>

namespace qx {

namespace {

constexpr unsigned kRefusalBox = plat::MB_OK | plat::MB_ICONEXCLAMATION;

// A folder counts as enterable when a directory iterator opens on it without error; an empty path
// is refused whatever the iterator reports.
bool can_enter(const std::string& folder)
{
    std::error_code error;
    std::filesystem::directory_iterator it(std::filesystem::path(plat::to_native_path(folder)), error);
    return !folder.empty() && !error;
}

bool holds_a_file(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::error_code error;
    // The walk uses the non-throwing overloads and stops at the first error. An entry whose type
    // check fails counts as a file, because is_directory then answers false.
    for (fs::directory_iterator it(fs::path(plat::to_native_path(folder)), error), end; !error && it != end;
         it.increment(error))
        if (!it->is_directory(error))
            return true;
    return false;
}

std::string start_folder(const FolderChoice& choice)
{
    const std::string stored = plat::to_native_path(
        plat::get_profile_string(installation().Main_Ini, choice.start_section, choice.start_key, ""));
    // A stored value of 0 or 1 characters, or one that names no existing folder, falls back to the
    // default folder.
    if (stored.size() < 2 || !plat::folder_exists(stored))
        return choice.default_folder;
    return stored;
}

}  // namespace

bool Choose_Folder(plat::Hwnd owner, const plat::Rect& left_control, const plat::Rect& bottom_control,
                   const FolderChoice& choice, std::string& folder)
{
    Show_Note(kStrSelectFolderNote);
    Set_Folder_Dialog_Area(left_control, bottom_control);
    std::string start = start_folder(choice);
    for (;;) {
        if (!Browse_Folder_Dialog(owner, start))
            return false;
        const std::string chosen = Chosen_Folder_Path();
        if (!can_enter(chosen)) {
            Res_Message_Box(owner, kStrNoFolderSelected, kStrFolderSelectionCaption, kRefusalBox);
        } else if (!holds_a_file(chosen)) {
            Res_Message_Box(owner, kStrFolderHasNoFiles, kStrFolderHasNoFilesCaption, kRefusalBox);
        } else {
            if (!choice.store_section.empty())
                plat::write_profile_string(installation().Main_Ini, choice.store_section, choice.store_key, chosen);
            folder = chosen;
            return true;
        }
        // A refused pick becomes the next start, so the browser reopens where the user left it.
        start = chosen;
    }
}

bool Choose_Glossary_Folder(plat::Hwnd owner, const plat::Rect& left_control, const plat::Rect& bottom_control,
                            std::string& folder)
{
    FolderChoice choice;
    choice.start_section = kDirectoriesSection;
    choice.start_key = kGlossaryDirectoryKey;
    choice.default_folder = installation().Glossary_Folder;
    return Choose_Folder(owner, left_control, bottom_control, choice, folder);
}

}  // namespace qx
