#include "glossary_tools/glossary_merge.h"

#include "core/glossary/active_glossaries.h"
#include "core/dialogs/file_dialogs.h"
#include "core/glossary/glossary_backup.h"
#include "core/glossary/glossary_files.h"
#include "core/glossary/glossary_line.h"
#include "core/glossary/glossary_writer.h"
#include "core/install/environment.h"
#include "core/minidos/file_routines.h"
#include "core/minidos/message_boxes.h"
#include "glossary_tools/wizard/folder_choice.h"
#include "platform/dialogs/message_box.h"
#include "platform/files/files.h"
#include "platform/settings/profile.h"

namespace qx {

namespace {

constexpr unsigned kExclamation = plat::MB_OK | plat::MB_ICONEXCLAMATION;

void not_written(plat::Hwnd owner, const std::string& path)
{
    Res_Path_Message_Box(owner, kStrMergeNotWritten, path, plat::MB_OK | plat::MB_ICONSTOP, kStrGlossaryMergeCaption);
}

// A merge loaded from memory whose file could not be written: the glossary is read again from the file as it
// stayed, or closed when there is none.
void forget_unwritten(const std::string& path)
{
    const int active = Find_Active_By_Path(path);
    if (active < 0)
        return;
    if (plat::file_exists(plat::to_native_path(path)))
        Reload_Active_Glossary(active, false);
    else
        Close_Glossary_By_Path(path);
    Refresh_Glossary_Views();
}

std::string with_final_separator(std::string folder)
{
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

}  // namespace

MergeLook Glossary_Merge_Look()
{
    using C = MergeControl;
    MergeLook look;
    look.caption = "Glossary Merge";
    look.save_caption = "&Save Merged Glossary";
    look.help_topic = kHelpGlossaryMerge;
    auto hint = [&look](C c, unsigned id) { look.hints[static_cast<size_t>(c)] = id; };
    hint(C::folder_button, 2051);
    hint(C::add_button, 2052);
    hint(C::back_button, 2053);
    hint(C::up_button, 2054);
    hint(C::down_button, 2055);
    hint(C::save_button, 2056);
    hint(C::input_list, 2060);
    hint(C::merge_list, 2061);
    hint(C::status_bar, 2062);

    MergeGeometry& g = look.design;
    g.client_width = 624;
    g.client_height = 369;
    g[C::folder_button] = {8, 40, 200, 30};
    g[C::hints_label] = {265, 4, 80, 16};
    g[C::note_panel] = {265, 22, 302, 48};
    g[C::input_list] = {8, 78, 200, 223};
    g[C::merge_list] = {265, 78, 302, 223};
    g[C::add_button] = {216, 130, 41, 57};
    g[C::back_button] = {216, 195, 41, 57};
    g[C::up_button] = {575, 130, 41, 57};
    g[C::down_button] = {575, 195, 41, 57};
    g[C::save_button] = {336, 311, 160, 28};
    g[C::close_button] = {8, 311, 75, 28};
    g[C::help_button] = {91, 311, 75, 28};
    g[C::status_bar] = {0, 349, 624, 20};
    g.status_split = 336;
    return look;
}

void Merge_dialog::Init_Paths()
{
    const InstallPaths& paths = installation();
    temporary_file_ = paths.Temp_Folder + "/" + kMergeTemporaryName;
    std::string folder = plat::to_native_path(
        plat::get_profile_string(paths.Main_Ini, kDirectoriesSection, kGlossaryDirectoryKey, paths.Glossary_Folder));
    if (!plat::folder_exists(folder))
        folder = paths.Glossary_Folder;
    folder_ = with_final_separator(folder);
}

void Merge_dialog::Change_Folder()
{
    const unsigned note = Last_Note();
    const MergeGeometry g = form_.Geometry();
    std::string chosen;
    const bool accepted = Choose_Glossary_Folder(form_.Handle(), g[MergeControl::input_list].rect(),
                                                 g[MergeControl::save_button].rect(), chosen);
    // The browser's note goes with the browser.
    if (note != 0)
        Note(note);
    if (!accepted)
        return;
    if (chosen.size() < 2)
        chosen = installation().Glossary_Folder;
    folder_ = with_final_separator(chosen);
    plat::write_profile_string(installation().Main_Ini, kDirectoriesSection, kGlossaryDirectoryKey, folder_);
    Fill_Input_List();
    Show_Folder();
}

void Merge_dialog::Save()
{
    Note(kStrNameMergedGlossary);
    std::string chosen;
    if (Save_Glossary_Dialog(form_.Handle(), "", "", chosen)) {
        int kind = 0;
        if (Is_Special_Glossary(chosen, kind))
            Res_Message_Box(form_.Handle(), kStrMergeCollides[kind], kStrGlossaryCannotBeOverwritten, kExclamation);
        else
            Merge_Into(chosen);
    }
    Erase_File(temporary_file_);
    Note(kStrMergeNoteAgain);
}

void Merge_dialog::Merge_Into(const std::string& path)
{
    const plat::Hwnd owner = form_.Handle();
    // Without its backup the file is not touched: the backup's box has said why.
    if (!Backup_Glossary(path))
        return;
    // The file beside the target that will replace it is made first, so that a target that cannot be replaced
    // is known before anything is loaded; it is written once, when its bytes are known.
    std::vector<std::string> missing;
    std::string joined;
    plat::FileReplacement replacement;
    if (!Join_Glossary_Texts(form_.Merge_List().paths(), joined, missing) ||
        !replacement.open(plat::to_native_path(path))) {
        not_written(owner, path);
        return;
    }
    // The joined sections load as one glossary straight from memory, and the file is their rewrite from the
    // loaded entries, which makes it one glossary too. When the merge is not the current glossary afterwards,
    // or its load was not whole (a box has said so), the file is the joined text.
    std::string rewritten;
    bool loaded = false;
    bool rewrite = false;
    {
        const HeldGlossaryText held(path, joined);
        loaded = Open_Glossary(path);
        rewrite = loaded && same_file_path(Current_Glossary_Path(), path) &&
                  Glossary_Rewrite_Text(*Current_Glossary(), rewritten);
    }
    if (!replacement.commit(rewrite ? rewritten : joined)) {
        not_written(owner, path);
        // What was loaded from memory is no file: the list goes back to what the disk holds.
        if (loaded)
            forget_unwritten(path);
        return;
    }
    merged_file_ = path;
    Show_Merged_File();
    if (!missing.empty()) {
        std::string names;
        for (const std::string& name : missing)
            names += "\n" + name;
        Res_Path_Message_Box(owner, kStrMergeFilesGone, names, kExclamation, kStrGlossaryMergeCaption);
    }
}

namespace {

// Appends a glossary's bytes as they are, but for a title an older version wrote in UTF-8, which goes in in
// Windows-1252 as the rest of the glossary.
void append_glossary_text(std::string& joined, std::string_view bytes)
{
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t end = bytes.find('\r', at);
        if (end == std::string_view::npos)
            end = bytes.size();
        const std::string_view line = bytes.substr(at, end - at);
        if (!line.empty() && line[0] == '[')
            joined += Line_To_Write(line);
        else
            joined += line;
        at = end;
        if (at < bytes.size())
            joined += bytes[at++];
        if (at < bytes.size() && bytes[at] == '\n')
            joined += bytes[at++];
    }
}

}  // namespace

bool Join_Glossary_Texts(const std::vector<std::string>& paths, std::string& joined,
                         std::vector<std::string>& missing)
{
    joined.clear();
    bool any = false;
    for (const std::string& path : paths) {
        const std::optional<std::string> bytes = plat::read_whole_file(plat::to_native_path(path));
        if (!bytes) {
            missing.push_back(path);
            continue;
        }
        any = true;
        append_glossary_text(joined, *bytes);
        // The reader ends a line at CR only: without one the next file's first line would be glued on.
        if (!bytes->empty() && !bytes->ends_with('\r') && !bytes->ends_with("\r\n"))
            joined += "\r\n";
    }
    return any;
}

bool Join_Glossary_Files(const std::vector<std::string>& paths, const std::string& destination,
                         std::vector<std::string>& missing)
{
    std::string joined;
    if (!Join_Glossary_Texts(paths, joined, missing) || destination.empty())
        return false;
    return plat::replace_file_atomically(plat::to_native_path(destination), joined);
}

}  // namespace qx
