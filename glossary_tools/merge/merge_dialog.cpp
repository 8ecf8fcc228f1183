/*
 * Shared controller of the merge windows, working only through `MergeForm`: it lists the folder's
 * files, moves rows between and within the two lists, shows notes and status text, and lays the
 * controls out. `Fit` sizes the lists from the client area but never below `Minimum_Sizes`, then
 * places the buttons and the status bar around the merge list.
 */
#include "glossary_tools/merge/merge_dialog.h"

#include "core/hints/note_label.h"
#include "core/text/letters.h"
#include "platform/files/files.h"
#include "platform/text/screen_text.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace qx {

namespace {

plat::ScreenText cut(const plat::ScreenText& text, std::size_t limit) { return text.prefix(limit); }

// Compares the last bytes through `lower_char`, so "Notes.GLO" matches ".glo"; a text shorter than
// the tail never matches.
bool ends_with_no_case(const std::string& text, const std::string& tail)
{
    if (text.size() < tail.size())
        return false;
    const size_t from = text.size() - tail.size();
    for (size_t i = 0; i < tail.size(); ++i)
        if (lower_char(static_cast<unsigned char>(text[from + i])) != lower_char(static_cast<unsigned char>(tail[i])))
            return false;
    return true;
}

}  // namespace

// The status bar names the folder and the file as they are written.
void Base_Merge_dialog::Show_Folder()
{
    form_.Set_Status(0, cut("Folder: " + plat::shown_name(folder_), kMergeStatusLimit));
}

void Base_Merge_dialog::Show_Merged_File()
{
    form_.Set_Status(1, cut(Merged_File_Label() + plat::shown_name(merged_file_), kMergeStatusLimit));
}

std::string Base_Merge_dialog::Path_In_Folder(const std::string& name) const
{
    // An empty folder or one ending in '/' takes the name directly: "g/" + "a.glo" gives
    // "g/a.glo".
    if (folder_.empty() || folder_.back() == '/')
        return folder_ + name;
    return folder_ + "/" + name;
}

bool Base_Merge_dialog::Offers_File(const std::string& name, const std::string&, std::uint64_t size) const
{
    // The caption is not used here; a zero size also covers a file whose size could not be read
    // (see `value_or(0)` below).
    return size > 0 && !name.empty() && name.front() != '.';
}

void Base_Merge_dialog::Fill_Input_List()
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::directory_iterator it(fs::path(plat::to_native_path(folder_)), error);
    if (error)
        return;  // the list keeps what it showed
    MergeListModel& input = form_.Input_List();
    input.clear();
    const std::string extension = File_Extension();
    // A failed step sets `error`, and the check at the top ends the listing with the rows found so
    // far.
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error)
            break;
        // A folder named like a glossary is no file to merge; a link to a file is that file.
        if (!it->is_regular_file(error))
            continue;
        const std::string name = it->path().filename().string();
        // The `<=` leaves out a file named just ".glo"; "a.b.glo" gives the caption "a.b".
        if (name.size() <= extension.size() || !ends_with_no_case(name, extension))
            continue;
        // Only the extension goes: a caption keeps every other dot, so that it names one file.
        const std::string caption = name.substr(0, name.size() - extension.size());
        const std::string path = Path_In_Folder(name);
        if (Offers_File(name, caption, plat::file_size(path).value_or(0)))
            input.add(caption, path);
    }
}

void Base_Merge_dialog::Add_Selected()
{
    MergeListModel& input = form_.Input_List();
    MergeListModel& merge = form_.Merge_List();
    for (int row : input.selected_rows()) {
        input.set_selected(row, false);
        const std::string path = input.path(row);
        // Read again for each row, so a path added in this loop counts as listed for the next
        // selected row.
        const std::vector<std::string> listed = merge.captions();
        if (std::find(listed.begin(), listed.end(), path) == listed.end())
            merge.add(path, path);
    }
    Note(kStrMergeNoteOrder);
}

void Base_Merge_dialog::Remove_Selected()
{
    MergeListModel& merge = form_.Merge_List();
    const std::vector<int> rows = merge.selected_rows();
    // Removing from the highest index down keeps the lower indices valid, e.g. rows {1, 3}: row 3
    // goes, then row 1.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        merge.remove(*it);
    if (merge.count() == 0) {
        Note(kStrMergeNoteStart);
        return;
    }
    if (rows.empty())
        return;
    // The rows before the last deleted one that went too have moved what followed it up by as many places.
    const int place = rows.back() - static_cast<int>(rows.size() - 1);
    merge.select_only(std::min(place, merge.count() - 1));
}

void Base_Merge_dialog::Move_Up()
{
    MergeListModel& merge = form_.Merge_List();
    const int row = merge.first_selected();
    if (row < 0)
        return;
    merge.deselect_all();
    // At row 0 nothing is exchanged, but the row is still reselected after `deselect_all`.
    const int target = row > 0 ? row - 1 : row;
    if (target != row)
        merge.exchange(row, target);
    merge.select_only(target);
}

void Base_Merge_dialog::Move_Down()
{
    MergeListModel& merge = form_.Merge_List();
    const int row = merge.first_selected();
    if (row < 0)
        return;
    merge.deselect_all();
    const int target = row + 1 < merge.count() ? row + 1 : row;
    if (target != row)
        merge.exchange(row, target);
    merge.select_only(target);
}

void Base_Merge_dialog::Note(unsigned text_id)
{
    // Kept for `Last_Note`, which lets a caller put back the note a folder browser replaced.
    note_id_ = text_id;
    form_.Set_Note(Note_Text(text_id));
}

void Base_Merge_dialog::Layout() { form_.Apply_Geometry(Fit(form_.Geometry())); }

MergeMinimum Base_Merge_dialog::Minimum_Sizes(const MergeGeometry& g, int caption_height) const
{
    using C = MergeControl;
    MergeMinimum m;
    // Room for the two button stacks beside the lists: with 57-pixel buttons, 138; a 160-wide Save
    // gives a minimum merge width of 180.
    m.list_height = 2 * g[C::up_button].height + 24;
    m.merge_width = g[C::save_button].width + 20;
    m.window_height = g[C::input_list].top + m.list_height + 10 + g[C::close_button].height + 10 +
                      g[C::status_bar].height + caption_height;
    m.window_width = g[C::merge_list].left + m.merge_width + 8 + g[C::down_button].width + 8;
    return m;
}

Box Base_Merge_dialog::Minimum_Client_Size(int caption_height) const
{
    const MergeMinimum m = Minimum_Sizes(form_.Geometry(), caption_height);
    // The caption bar is not client area, so only the height loses it.
    return Box{0, 0, m.window_width, m.window_height - caption_height};
}

MergeGeometry Base_Merge_dialog::Fit(const MergeGeometry& now) const
{
    using C = MergeControl;
    MergeGeometry g = now;
    // Caption height 0, because geometry is in client pixels.
    const MergeMinimum minimum = Minimum_Sizes(now, 0);
    Box& input = g[C::input_list];
    Box& merge = g[C::merge_list];
    // Client height less the list top, 20 pixels of margins, the button row and the status bar:
    // 369 - 78 - 20 - 28 - 20 = 223 for the glossary design; the width likewise gives 624 - 265 -
    // 16 - 41 = 302. The input list keeps its width.
    const int list_height = std::max(minimum.list_height, g.client_height - merge.top - 20 -
                                                              g[C::save_button].height - g[C::status_bar].height);
    const int merge_width =
        std::max(minimum.merge_width, g.client_width - merge.left - 16 - g[C::down_button].width);
    input.height = list_height;
    merge.height = list_height;
    merge.width = merge_width;
    g[C::note_panel].width = merge_width;

    // Centres the two stacked buttons and their 8-pixel gap along the list: (223 - 8 - 114) / 2 =
    // 50.
    const int offset = (list_height - 8 - 2 * g[C::down_button].height) / 2;
    Box& add = g[C::add_button];
    add.top = merge.top + offset;
    g[C::back_button].top = add.bottom() + 8;
    g[C::up_button].top = add.top;
    g[C::down_button].top = g[C::back_button].top;
    g[C::up_button].left = merge.right() + 8;
    g[C::down_button].left = merge.right() + 8;

    // Ten pixels below the lists: 78 + 223 + 10 = 311.
    for (C c : {C::save_button, C::close_button, C::help_button})
        g[c].top = merge.bottom() + 10;
    Box& save = g[C::save_button];
    // Centred under the merge list: 265 + (302 - 160) / 2 = 336, which also becomes the status
    // bar's left panel width.
    save.left = merge.left + (merge.width - save.width) / 2;

    Box& status = g[C::status_bar];
    status = Box{0, g.client_height - status.height, g.client_width, status.height};
    g.status_split = save.left;
    return g;
}

}  // namespace qx
