/*
 * Runs the open and save dialogs for each kind of file and keeps each kind's last folder and file
 * in the main settings file. Every dialog starts with prepare, which calls Reset to reread the
 * settings and then rebuilds the request. The Execute methods add the title, options and file
 * name, and the Run methods pass the request to the installed runner, or to the platform dialogs
 * when none is installed. On OK, remember writes the chosen path and its folder back, so the next
 * dialog of any kind with the same name starts in that folder.
 */
#include "importer/kernel/file_kind.h"

#include "core/install/environment.h"
#include "core/minidos/file_routines.h"
#include "core/strings/string_table.h"
#include "platform/files/files.h"
#include "platform/settings/profile.h"

#include <limits>

namespace qx::imp {

namespace {

// The settings hold whole paths: nothing read back is cut.
constexpr std::size_t kWholeValue = std::numeric_limits<std::size_t>::max();

// A function-local static, so the pointer exists and is null before anything installs a runner; it
// is not owned.
FileKindRunner*& installed_runner()
{
    static FileKindRunner* runner = nullptr;
    return runner;
}

plat::DialogAnswer run_dialog(const plat::FileDialogRequest& request, bool save)
{
    if (FileKindRunner* runner = installed_runner())
        return runner->Run(request, save);
    // With no runner installed, `save` chooses between the platform's save dialog and its open
    // dialog.
    return save ? plat::save_file_dialog(request) : plat::open_file_dialog(request);
}

std::string read_setting(const std::string& key, const std::string& fallback)
{
    // kWholeValue is passed as the length limit, so a stored path of any length comes back whole.
    return plat::get_profile_string(installation().Main_Ini, kKindDirectoriesSection, key, fallback, kWholeValue);
}

bool is_separator(char c)
{
    return c == '/' || c == '\\';
}

}  // namespace

void set_file_kind_runner(FileKindRunner* runner)
{
    installed_runner() = runner;
}

std::string Remembered_Folder(const std::string& path)
{
    std::string folder, name, extension;
    Split_File_Name(path, folder, name, extension);
    // "C:\" counts as a drive root: its size is 3, ':' is at index 1 and a separator is at index
    // 2.
    const bool drive_root = folder.size() == 3 && folder[1] == ':' && is_separator(folder[2]);
    // "/data/" becomes "/data". "/" (size 1) and "C:\" (a drive root) keep their separator.
    if (folder.size() > 1 && !drive_root && is_separator(folder.back()))
        folder.pop_back();
    return folder;
}

Full_Base_file::Full_Base_file(plat::Hwnd owner, unsigned save_as_title, unsigned save_title, unsigned open_title,
                               std::string extension, std::string kind_name, unsigned filter_id)
    : owner_(owner),
      filter_id_(filter_id),
      kind_name_(std::move(kind_name)),
      extension_(std::move(extension)),
      open_title_(res_string(open_title)),
      save_title_(res_string(save_title)),
      save_as_title_(res_string(save_as_title))
{
    // Loading the settings here lets the getters show the stored folder and name before any dialog
    // has run.
    Reset();
}

// The spec's titles go in as save-as, save, open, which is the parameter order and not the order
// of the spec's fields.
Full_Base_file::Full_Base_file(plat::Hwnd owner, const FileKindSpec& spec)
    : Full_Base_file(owner, spec.save_as_title, spec.save_title, spec.open_title, spec.extension, spec.kind_name,
                     spec.filter)
{
}

void Full_Base_file::Reset()
{
    default_extension_ = extension_;
    next_save_title_.clear();
    filter_index_ = 1;
    initial_folder_ = plat::stored_path(
        read_setting(kind_name_ + kDirectorySuffix, installation().Data_Root + "/" + kind_name_));
    // The default is "*." plus the extension, for example "*.glo"; a kind with no extension gets
    // just "*.".
    remembered_name_ = read_setting(kind_name_ + kNameSuffix, "*." + default_extension_);
    // "*." comes from a kind without an extension, so it stands for no file at all.
    current_file_ = remembered_name_ == "*." ? std::string() : remembered_name_;
    filter_text_ = res_string(filter_id_);
}

void Full_Base_file::prepare()
{
    Reset();
    // A fresh request, so no option, title or file name from the previous dialog carries over.
    dialog_ = plat::FileDialogRequest();
    dialog_.owner = owner_;
    dialog_.filters = plat::parse_file_filter(filter_text_);
    dialog_.filter_index = filter_index_;
    dialog_.folder = initial_folder_;
    dialog_.default_extension = extension_;
}

bool Full_Base_file::Execute_Open()
{
    prepare();
    dialog_.title = open_title_;
    dialog_.options = plat::OFN_FILEMUSTEXIST | plat::OFN_PATHMUSTEXIST | plat::OFN_HIDEREADONLY;
    // A pattern such as "*.txt" in the file box filters the listing; "*." leaves the box empty.
    dialog_.file_name = remembered_name_ == "*." ? std::string() : remembered_name_;
    return Run_Open_Dialog();
}

bool Full_Base_file::Execute_Save(const std::string& proposed_name)
{
    // The one-time title outlives the reset that every dialog starts with.
    const std::string title = next_save_title_.empty() ? save_as_title_ : next_save_title_;
    prepare();
    // An empty proposal becomes a pattern, for example "*.glo" for the glossary kind.
    dialog_.file_name = proposed_name.empty() ? "*." + default_extension_ : proposed_name;
    dialog_.title = title;
    dialog_.options = plat::OFN_OVERWRITEPROMPT | plat::OFN_HIDEREADONLY;
    const bool ok = Run_Save_Dialog();
    // Cleared after OK and after Cancel alike, so a title set with Set_Save_Title applies to one
    // save dialog only.
    next_save_title_.clear();
    return ok;
}

bool Full_Base_file::Run_Open_Dialog()
{
    // Cleared before the dialog runs, so after Cancel Chosen() reports false; the save dialog
    // never changes it.
    chosen_ = false;
    const plat::DialogAnswer answer = run_dialog(dialog_, false);
    if (!answer.ok)
        return false;
    current_file_ = answer.path;
    // An index of 0 or less falls back to 1, which First_Filter_Chosen reports as the first
    // filter.
    filter_index_ = answer.filter_index > 0 ? answer.filter_index : 1;
    chosen_ = true;
    remember();
    return true;
}

bool Full_Base_file::Run_Save_Dialog()
{
    const plat::DialogAnswer answer = run_dialog(dialog_, true);
    if (!answer.ok)
        return false;
    current_file_ = answer.path;
    filter_index_ = answer.filter_index > 0 ? answer.filter_index : 1;
    remember();
    return true;
}

void Full_Base_file::remember()
{
    const std::string& ini = installation().Main_Ini;
    // The full path is stored under Last Use, while Reset reads its name key from the Directories
    // section.
    plat::write_profile_string(ini, kKindLastUseSection, kind_name_ + kNameSuffix, current_file_);
    // The member is also updated, though the next prepare rereads the folder from the settings
    // anyway.
    initial_folder_ = Remembered_Folder(current_file_);
    plat::write_profile_string(ini, kKindDirectoriesSection, kind_name_ + kDirectorySuffix, initial_folder_);
}

bool Full_Base_file::Copy_From(const std::string& source)
{
    // Success only when Overwrite_File answers 1; any other result gives false.
    return Overwrite_File(current_file_, source) == 1;
}

void Full_Base_file::Set_Save_Title(std::string_view title)
{
    // An empty title is ignored, so any one-time title already set stays in place.
    if (!title.empty())
        next_save_title_ = title;
}

const std::array<FileKindSpec, kMainWindowKinds>& main_window_file_kinds()
{
    // The fields are kind name, extension, open, save and save-as title ids, then the filter id.
    // Rows with the same name, such as the four Glossary rows, share their settings keys.
    static const std::array<FileKindSpec, kMainWindowKinds> kinds = {{
        {"Glossary", "glo", 119, 120, 121, 2},      // target of every import, Condense, Save As
        {"Text", "txt", 122, 123, 123, 3},          // (made, not used)
        {"Document", "doc", 127, 124, 124, 1},      // Extract Text source
        {"Email", "txt", 126, 124, 124, 7},         // Reduce Email
        {"PRD", "pp2", 128, 124, 124, 4},           // PRD+ source
        {"Smartype", "", 132, 124, 124, 5},         // Smartype source
        {"Text", "txt", 122, 123, 123, 7},          // Text File import, Extract Text target
        {"Flash", "ff1", 131, 124, 124, 10},        // Flash Forward source
        {"AC", "acl", 129, 124, 124, 8},            // AutoCorrect list source
        {"QC", "uwl", 130, 124, 124, 9},            // QuickCorrect source
        {"Formula", "txt", 135, 124, 124, 7},       // formula source
        {"ShortCut", "sc", 136, 124, 124, 11},      // ShortCut source
        {"Abbreviate", "abr", 137, 124, 124, 12},   // Abbreviate source
        {"ShortHand", "spf", 138, 124, 124, 13},    // ShortHand source
        {"Glossary", "glo", 140, 120, 121, 2},      // glossary to export from
        {"Export", "txt", 141, 124, 124, 3},        // export target
        {"Glossary", "glo", 142, 120, 121, 2},      // glossary to open in the workshop
        {"QuickScript", "at1", 143, 124, 124, 15},  // QuickScript source
        {"Glossary", "glo", 144, 120, 121, 2},      // (made, not used)
        {"Address", "", 146, 124, 124, 19},         // address source
        {"Dictaphone", "esp", 147, 124, 124, 18},   // Dictaphone source
        {"DocQscribe", "aco", 149, 124, 124, 21},   // DocQscribe source
        {"SoftMed", "abr", 150, 124, 124, 22},      // SoftMed source
        {"DBF", "dbf", 145, 124, 124, 16},          // dBASE glossary source
    }};
    return kinds;
}

std::vector<std::unique_ptr<Full_Base_file>> Make_Main_Window_File_Kinds(plat::Hwnd owner)
{
    std::vector<std::unique_ptr<Full_Base_file>> kinds;
    // One object for each table row, in table order, all owned by the same window.
    for (const FileKindSpec& spec : main_window_file_kinds())
        kinds.push_back(std::make_unique<Full_Base_file>(owner, spec));
    return kinds;
}

}  // namespace qx::imp
