/*
 * Builds the journal merge window and runs its merge. `Journal_Merge_Look` fixes the caption,
 * labels, hint ids and design geometry. The dialog sets its paths to the Temp and Log folders,
 * narrows the files offered, and recomputes control boxes on every resize from `Minimum_Sizes` and
 * `Fit`. `Save` picks the target and confirms and backs up an existing file. It then calls
 * `Append_Files` to join the merge list into the temporary file, and `Copy_File_Blocks` to move
 * those bytes into the target. Both free functions report failures through `Show_File_Error`.
 */
#include "reporter/journal/journal_merge.h"

#include "core/install/environment.h"
#include "platform/dialogs/common_dialogs.h"
#include "platform/dialogs/message_box.h"
#include "platform/files/files.h"
#include "platform/files/locked_files.h"
#include "platform/text/screen_text.h"
#include "reporter/journal/journal_files.h"
#include "reporter/main_form.h"

#include <cstdio>
#include <fstream>
#include <optional>

namespace qx {

namespace {

// Caption of the error box that `Append_Files` and `Copy_File_Blocks` show when a file cannot be
// read or written.
constexpr const char* kOpeningFails = "Opening File Fails";

}  // namespace

MergeLook Journal_Merge_Look()
{
    using C = MergeControl;
    MergeLook look;
    look.caption = "Journal Merge";
    look.save_caption = "&Save Merged Journal";
    look.input_label = "All Journals";
    look.merge_label = "Merge List";
    look.folder_button = false;
    look.hints_label = false;
    look.help_topic = kMergeHelpContext;
    // Stores a hint id in the slot indexed by the control's enum value.
    auto hint = [&look](C c, unsigned id) { look.hints[static_cast<size_t>(c)] = id; };
    hint(C::add_button, 2052);
    hint(C::back_button, 2053);
    hint(C::up_button, 2054);
    hint(C::down_button, 2055);
    hint(C::save_button, 2056);
    hint(C::input_list, 2060);
    hint(C::merge_list, 2061);
    hint(C::status_bar, 2062);

    MergeGeometry& g = look.design;
    g.client_width = 603;
    g.client_height = 369;
    // Each box is left, top, width, height in the 603 x 369 design; `Fit` later moves and resizes
    // them.
    g[C::note_panel] = {8, 4, 538, 48};
    g[C::input_label] = {8, 58, 233, 16};
    g[C::merge_label] = {290, 58, 256, 16};
    g[C::input_list] = {8, 78, 233, 223};
    g[C::merge_list] = {290, 78, 256, 223};
    g[C::add_button] = {249, 130, 41, 57};
    g[C::back_button] = {249, 195, 41, 57};
    g[C::up_button] = {554, 130, 41, 57};
    g[C::down_button] = {554, 195, 41, 57};
    g[C::save_button] = {338, 311, 160, 28};
    g[C::close_button] = {8, 311, 75, 28};
    g[C::help_button] = {91, 311, 75, 28};
    g[C::status_bar] = {0, 349, 603, 20};
    g.status_split = 307;
    return look;
}

void Journal_Merge_dialog::Init_Paths()
{
    // `Save` joins the parts into this file before copying them over the chosen target.
    temporary_file_ = installation().Temp_Folder + "/" + kJournalMergeTemporaryName;
    folder_ = installation().Log_Folder;
}

bool Journal_Merge_dialog::Offers_File(const std::string& name, const std::string& caption, std::uint64_t size) const
{
    // On top of the base rules, a file is also refused when its caption is empty or starts with
    // '$'.
    return Base_Merge_dialog::Offers_File(name, caption, size) && !caption.empty() && caption.front() != '$';
}

MergeMinimum Journal_Merge_dialog::Minimum_Sizes(const MergeGeometry& g, int caption_height) const
{
    using C = MergeControl;
    MergeMinimum m;
    // Two stacked buttons plus 24 pixels of gaps; with the design's 57-pixel buttons that is 138.
    m.list_height = 2 * g[C::up_button].height + 24;
    m.merge_width = g[C::save_button].width;
    // Caption height is added so the result is a window height, not a client height; with the
    // design boxes that is 78 + 138 + 28 + 20 + 20 = 284 plus the caption.
    m.window_height = g[C::input_list].top + m.list_height + g[C::close_button].height + g[C::status_bar].height +
                      caption_height + 20;
    // With the design boxes: 290 + 160 + 41 + 36 = 527.
    m.window_width = g[C::merge_list].left + g[C::save_button].width + g[C::down_button].width + 36;
    return m;
}

MergeGeometry Journal_Merge_dialog::Fit(const MergeGeometry& now) const
{
    using C = MergeControl;
    MergeGeometry g = now;
    // Caption height 0, because only the client-area list minimum is used here.
    const MergeMinimum minimum = Minimum_Sizes(now, 0);
    Box& input = g[C::input_list];
    Box& merge = g[C::merge_list];
    // The lists fill the height above the bottom buttons, the status bar and a 20-pixel margin,
    // but never shrink below the minimum; at 369 high: 369 - 78 - 28 - 20 - 20 = 223.
    const int list_height = std::max(minimum.list_height, g.client_height - merge.top - g[C::save_button].height -
                                                              g[C::status_bar].height - 20);
    input.height = list_height;
    merge.height = list_height;
    // Width left for both lists after the left margin, the two button columns and 32 pixels of
    // gaps; at 603 wide: 603 - 8 - 82 - 32 = 481, giving 216 and 265.
    const int free = g.client_width - input.left - 2 * g[C::down_button].width - 32;
    input.width = free * 45 / 100;
    merge.width = free - input.width;

    Box& add = g[C::add_button];
    Box& back = g[C::back_button];
    // Columns are chained left to right, 8 pixels apart: input list, add/back buttons, merge list,
    // up/down buttons.
    add.left = input.right() + 8;
    back.left = add.left;
    merge.left = add.right() + 8;
    g[C::up_button].left = merge.right() + 8;
    g[C::down_button].left = merge.right() + 8;

    // Centres the two buttons and their 8-pixel gap beside the lists; for 223: (223 - 114 - 8) / 2
    // = 50.
    const int offset = (list_height - 2 * g[C::down_button].height - 8) / 2;
    add.top = input.top + offset;
    back.top = add.bottom() + 8;
    g[C::up_button].top = add.top;
    g[C::down_button].top = back.top;

    // The bottom row sits 10 pixels below the lists.
    for (C c : {C::close_button, C::help_button, C::save_button})
        g[c].top = input.bottom() + 10;
    Box& save = g[C::save_button];
    // The save button is centred under the merge list.
    save.left = merge.left + (merge.width - save.width) / 2;

    Box& status = g[C::status_bar];
    status = Box{0, g.client_height - status.height, g.client_width, status.height};
    // The status bar splits where the save button starts.
    g.status_split = save.left;
    Box& note = g[C::note_panel];
    note.width = merge.right() - note.left;
    g[C::input_label].left = input.left;
    g[C::input_label].width = input.width;
    g[C::merge_label].left = merge.left;
    g[C::merge_label].width = merge.width;
    return g;
}

void Journal_Merge_dialog::Save()
{
    plat::FileDialogRequest request;
    request.owner = form_.Handle();
    request.folder = installation().Log_Folder;
    request.default_extension = "txt";
    request.filters = plat::parse_file_filter("Text files (*.txt;*.log)|*.txt;*.log|All files|*.*");
    const plat::DialogAnswer answer = plat::save_file_dialog(request);
    if (!answer.ok) {
        Note(kStrMergeNoteAgain);
        return;
    }
    const std::string target = answer.path;
    const bool exists = plat::file_exists(target);
    // Any answer other than Yes ends the save with the file untouched.
    if (exists && plat::message_box(form_.Handle(),
                                    "Replace existing journal file " + plat::shown_name(target) + "?", "Confirm",
                                    plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::ID_YES) {
        Note(kStrMergeNoteAgain);
        return;
    }
    // The chosen target is kept from here on, even if the backup below fails.
    merged_file_ = target;
    if (exists && !Backup_Journal(target, form_.Handle())) {
        Note(kStrMergeNoteAgain);
        return;
    }
    // Joined first, so that a part may be the target itself (merging B into A reads A before A is replaced).
    if (Append_Files(form_.Merge_List().captions(), temporary_file_) && Copy_File_Blocks(target, temporary_file_)) {
        Show_Merged_File();
        Delete_File_Quietly(temporary_file_);
    }
    // The note is shown on every path out of `Save` except the earlier returns, which show it
    // themselves.
    Note(kStrMergeNoteAgain);
}

void Show_File_Error(const std::string& name, const std::string& caption)
{
    // No owner window; task-modal and foreground keep the box in front.
    plat::message_box(0, "Error in file: " + plat::shown_name(name), caption,
                      plat::MB_OK | plat::MB_ICONWARNING | plat::MB_TASKMODAL | plat::MB_SETFOREGROUND);
}

bool Append_Files(const std::vector<std::string>& list, const std::string& target)
{
    // Neither an empty target nor an empty list creates the target.
    if (target.empty() || list.empty())
        return false;
    // The whole merge is built in memory and written once, so the target is only replaced after
    // all parts are read.
    std::string joined;
    for (const std::string& path : list) {
        if (!plat::file_exists(path))
            continue;  // gone since it was listed
        const std::optional<std::string> bytes = plat::read_whole_file(path);
        if (!bytes) {
            Show_File_Error(path, kOpeningFails);
            continue;
        }
        // A part whose last line has no line end would run into the next part's header.
        if (!joined.empty() && joined.back() != '\n')
            joined += "\r\n";
        joined += *bytes;
    }
    // Written even when every part was skipped, which leaves an empty target.
    if (!plat::replace_file_atomically(target, joined)) {
        Show_File_Error(target, kOpeningFails);
        return false;
    }
    return true;
}

bool Copy_File_Blocks(const std::string& target, const std::string& source)
{
    if (target.empty() || source.empty())
        return false;
    // The whole source is read before the lock is taken.
    const std::optional<std::string> bytes = plat::read_whole_file(source);
    if (!bytes) {
        Show_File_Error(source, kOpeningFails);
        return false;
    }
    // The merged journal appears whole or not at all, under the lock every writer of a journal holds.
    const plat::FileLock lock(target);
    if (!lock.held() || !plat::replace_file_atomically(target, *bytes)) {
        Show_File_Error(target, kOpeningFails);
        return false;
    }
    return true;
}

bool Delete_File_Quietly(const std::string& path)
{
    if (path.empty())
        return false;
    // The result of the removal is ignored.
    std::remove(path.c_str());
    return true;
}

}  // namespace qx
