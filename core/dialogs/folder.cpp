#include "core/dialogs/folder.h"

#include "platform/window/gdi.h"
#include "platform/window/window.h"

namespace qx {

FolderState& folder_state()
{
    static FolderState state;
    return state;
}

void reset_folder_state() { folder_state() = FolderState{}; }

void Set_Folder_Dialog_Area(const plat::Rect& left_control, const plat::Rect& bottom_control)
{
    FolderState& s = folder_state();
    s.left = left_control.left;
    s.width = left_control.width();
    s.height = left_control.height();
    s.bottom_top = bottom_control.top;
}

plat::FittedFolderLayout Fitted_Folder_Layout(const plat::Rect& owner_rect)
{
    const FolderState& s = folder_state();
    const int caption = plat::caption_height();
    const int border = plat::border_height();
    plat::FittedFolderLayout layout;
    layout.caption = kFolderBrowserCaption;
    const int x = owner_rect.left + s.left + s.width + 7;
    const int y = owner_rect.top + caption + border + 3;
    const int width = owner_rect.width() - (s.left + s.width) - 14;
    const int height = s.bottom_top - 3;
    layout.dialog = {x, y, x + width, y + height};
    // The buttons stand in a column at the right, as tall as the owner's left controls; the tree takes the rest.
    const int b = (width - 10) / 5;
    const int h = s.height;
    layout.ok = {4 * b, 2 * h, 5 * b, 3 * h};
    layout.cancel = {4 * b, 4 * h, 5 * b, 5 * h};
    layout.tree = {0, border, 4 * b - 10, border + height - caption * 3 / 2};
    return layout;
}

bool Browse_Folder_Dialog(plat::Hwnd owner, const std::string& start_folder)
{
    FolderState& s = folder_state();
    plat::FolderDialogRequest request;
    request.owner = owner;
    request.title = kFolderBrowserTitle;
    request.start_folder = start_folder;
    // Fitted only into an owner that said where (Set_Folder_Dialog_Area): any other owner gets the browser at a
    // size of its own, never one made of an area nobody set.
    if (s.height > 0 && s.bottom_top > 0)
        request.fitted = Fitted_Folder_Layout(owner ? plat::window_rect(owner) : plat::Rect{});
    const plat::DialogAnswer answer = plat::browse_folder_dialog(request);
    s.chosen_path = answer.ok ? answer.path : std::string();
    s.chosen_name = answer.ok ? answer.display_name : std::string();
    return answer.ok;
}

std::string Chosen_Folder_Path() { return folder_state().chosen_path; }
std::string Chosen_Folder_Display_Name() { return folder_state().chosen_name; }

}  // namespace qx
