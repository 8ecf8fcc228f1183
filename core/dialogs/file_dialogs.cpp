/*
 * Runs the open, save and folder dialogs and remembers the user's choices in the main ini file.
 * Each request starts from a spec in the dialogs module, or in a default module before one exists.
 * Its folder comes from the remembered directory when that still exists, and from a per-dialog
 * default otherwise. On OK, `take_answer` stores the chosen path and its folder, and the text-open
 * dialog also stores the chosen file kind. The named wrappers only pick the spec, default folder,
 * ini keys and title for each use.
 */
#include "core/dialogs/file_dialogs.h"

#include "core/install/environment.h"
#include "core/minidos/file_routines.h"
#include "core/strings/string_table.h"
#include "platform/files/files.h"
#include "platform/files/special_folders.h"
#include "platform/settings/profile.h"

namespace qx {
namespace {

// Returned for an absent key, so that "not remembered" is told apart from any stored folder.
constexpr const char* kMissing = "###";
constexpr int kPathBuffer = 261;

const TQXDialogsModule& module()
{
    if (TQXDialogsModule* created = QXDialogs())
        return *created;
    // A module built with owner 0 supplies the constructor's default specs when no module has been
    // created or it has been freed.
    static const TQXDialogsModule defaults(0);
    return defaults;
}

const std::string& main_ini() { return installation().Main_Ini; }

std::string remembered_folder(const std::string& folder_key, const std::string& default_folder)
{
    const std::string folder =
        plat::to_native_path(plat::get_profile_string(main_ini(), kDirectoriesSection, folder_key, kMissing, kPathBuffer));
    // A remembered folder is used only if it is non-empty and still exists, so a deleted folder
    // falls back to the default.
    return folder != kMissing && !folder.empty() && plat::folder_exists(folder) ? folder : default_folder;
}

std::string folder_of(const std::string& path)
{
    std::string folder, name, extension;
    Split_File_Name(path, folder, name, extension);
    // Trailing slashes are dropped but a lone "/" is kept: "/a/b/" gives "/a/b", while "/" stays
    // "/".
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::string name_of(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    // Everything after the last '/', or the whole path when it has none.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

plat::FileDialogRequest request_for(plat::Hwnd owner, const FileDialogSpec& dialog, unsigned title_id,
                                    const plat::ScreenText& title_text)
{
    plat::FileDialogRequest request;
    request.owner = owner;
    // An empty title text means the string-table title for `title_id` is used.
    request.title = title_text.empty() ? res_string(title_id) : title_text.ansi();
    request.screen_title = title_text;
    request.default_extension = dialog.default_extension;
    request.filters = plat::parse_file_filter(dialog.filter);
    request.options = dialog.options;
    request.executables_only = dialog.executables_only;
    return request;
}

// The remembered kind, when it is one of the dialog's.
int remembered_filter(const std::string& filter_key, const plat::FileDialogRequest& request)
{
    const int index = plat::get_profile_int(main_ini(), kLastUseSection, filter_key, 1);
    // Filter indexes are 1-based. A stored value outside 1..count, for example 5 with three
    // filters, falls back to 1.
    return index >= 1 && index <= static_cast<int>(request.filters.size()) ? index : 1;
}

bool take_answer(const plat::DialogAnswer& answer, std::string& path, const std::string& file_key,
                 const std::string& folder_key)
{
    // On Cancel, neither `path` nor the ini file is touched.
    if (!answer.ok)
        return false;
    path = answer.path;
    // The folder of the chosen file is remembered under `folder_key`, and the full path is
    // remembered under `file_key`.
    plat::write_profile_string(main_ini(), kDirectoriesSection, folder_key, folder_of(path));
    plat::write_profile_string(main_ini(), kLastUseSection, file_key, path);
    return true;
}

}  // namespace

bool Execute_Open_Dialog(plat::Hwnd owner, const FileDialogSpec& dialog, const std::string& default_folder,
                         std::string& path, const std::string& file_key, const std::string& folder_key,
                         unsigned title_id, const plat::ScreenText& title_text, const std::string& filter_key)
{
    plat::FileDialogRequest request = request_for(owner, dialog, title_id, title_text);
    request.folder = remembered_folder(folder_key, default_folder);
    // Only callers that pass a `filter_key` remember the kind; of the wrappers below, only
    // `Select_Text_File` does.
    if (!filter_key.empty())
        request.filter_index = remembered_filter(filter_key, request);
    const plat::DialogAnswer answer = plat::open_file_dialog(request);
    if (!take_answer(answer, path, file_key, folder_key))
        return false;
    if (!filter_key.empty() && answer.filter_index > 0)
        plat::write_profile_string(main_ini(), kLastUseSection, filter_key, std::to_string(answer.filter_index));
    return true;
}

bool Execute_Save_Dialog(plat::Hwnd owner, const FileDialogSpec& dialog, const std::string& default_folder,
                         std::string& path, const std::string& proposed_name, const std::string& file_key,
                         const std::string& folder_key, unsigned title_id, const plat::ScreenText& title_text)
{
    plat::FileDialogRequest request = request_for(owner, dialog, title_id, title_text);
    const std::string proposed = plat::to_native_path(proposed_name);
    if (!proposed.empty()) {
        // A proposed name with a folder opens in that folder; a bare name uses the remembered
        // folder instead.
        request.folder = folder_of(proposed);
        if (request.folder.empty())
            request.folder = remembered_folder(folder_key, default_folder);
        request.file_name = name_of(proposed);
        // The kind whose pattern matches the proposed name is preselected, for example the .txt
        // kind for "notes.txt". When no kind matches, the request keeps its default.
        if (const int kind = plat::filter_for_name(request.filters, request.file_name); kind > 0)
            request.filter_index = kind;
    } else {
        request.folder = remembered_folder(folder_key, default_folder);
        // With no proposed name, the name box shows the spec's pattern, for example "*.rtf" for
        // text.
        request.file_name = "*." + dialog.default_extension;
    }
    return take_answer(plat::save_file_dialog(request), path, file_key, folder_key);
}

bool Select_Text_File(plat::Hwnd owner, const std::string& title, std::string& path)
{
    return Execute_Open_Dialog(owner, module().TextOpenDialog, installation().Text_Folder, path, kTextNameKey,
                               kTextDirectoryKey, kStrSelectTextFile, plat::ScreenText(title), kTextFilterKey);
}

bool Save_Editor_Text_Dialog(plat::Hwnd owner, const std::string& title, const std::string& proposed_name,
                             std::string& path)
{
    return Execute_Save_Dialog(owner, module().TextSaveDialog, installation().Text_Folder, path, proposed_name,
                               kTextNameKey, kTextDirectoryKey, kStrSaveEditorText, plat::ScreenText(title));
}

bool Select_Glossary_File(plat::Hwnd owner, const std::string& title, std::string& path)
{
    return Execute_Open_Dialog(owner, module().GlossaryOpenDialog, installation().Glossary_Folder, path,
                               kGlossaryNameKey, kGlossaryDirectoryKey, kStrSelectGlossary, plat::ScreenText(title));
}

bool Save_Glossary_Dialog(plat::Hwnd owner, const std::string& title, const std::string& proposed_name,
                          std::string& path)
{
    // Wraps the plain title as a screen text and uses the overload below.
    return Save_Glossary_Dialog(owner, plat::ScreenText(title), proposed_name, path);
}

bool Save_Glossary_Dialog(plat::Hwnd owner, const plat::ScreenText& title, const std::string& proposed_name,
                          std::string& path)
{
    return Execute_Save_Dialog(owner, module().GlossarySaveDialog, installation().Glossary_Folder, path,
                               proposed_name, kGlossaryNameKey, kGlossaryDirectoryKey, kStrSaveGlossary, title);
}

bool Select_Program_File(plat::Hwnd owner, const std::string& title, std::string& path)
{
    return Execute_Open_Dialog(owner, module().LaunchProgramOpenDialog, plat::program_files_folder(), path,
                               kLaunchProgramNameKey, kLaunchProgramDirectoryKey, kStrSelectProgram,
                               plat::ScreenText(title));
}

bool Select_Launch_File(plat::Hwnd owner, const std::string& title, std::string& path)
{
    return Execute_Open_Dialog(owner, module().LaunchFileOpenDialog, plat::documents_folder(), path,
                               kLaunchFileNameKey, kLaunchFileDirectoryKey, kStrSelectFile, plat::ScreenText(title));
}

bool Browse_For_Folder(plat::Hwnd owner, const std::string& title, const std::string& folder_key, std::string& path)
{
    plat::FolderDialogRequest request;
    request.owner = owner;
    request.title = title;
    // Starts in the remembered folder, or with no start folder (empty default) when none is
    // remembered.
    request.start_folder = remembered_folder(folder_key, "");
    const plat::DialogAnswer answer = plat::browse_folder_dialog(request);
    if (!answer.ok)
        return false;
    path = answer.path;
    // Unlike `take_answer`, this stores the chosen folder itself, and no file key is written.
    plat::write_profile_string(main_ini(), kDirectoriesSection, folder_key, path);
    return true;
}

bool Select_Launch_Folder(plat::Hwnd owner, const std::string& title, std::string& path)
{
    return Browse_For_Folder(owner, title, kLaunchBrowseFolderKey, path);
}

}  // namespace qx
