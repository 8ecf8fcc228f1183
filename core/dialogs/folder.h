#pragma once
// The folder browser fitted into a window (unit `Folder`): the dialog that shows the folder tree inside the
// right-hand part of its owner, beside a column of the owner's controls and above a control at the bottom.
//
// Contract:
// - `Set_Folder_Dialog_Area` takes the rectangles (owner client coordinates) of the left control and of the
//   bottom control; the browser then covers the owner right of the left control and down to the bottom control.
// - `Browse_Folder_Dialog` runs the browser through the common-dialog service, titled "Choose a Folder" and
//   captioned "Select Folder", with the start folder preselected when it exists; true when a folder was chosen.
//   It is fitted into its owner only once an area was set; otherwise it opens at a size of its own.
// - `Chosen_Folder_Path` and `Chosen_Folder_Display_Name` give the last choice (empty after a cancel).
// - The state is one object (`folder_state()`); `reset_folder_state()` gives a fresh one for tests.
#include "platform/dialogs/common_dialogs.h"

#include <string>

namespace qx {

constexpr const char* kFolderBrowserTitle = "Choose a Folder";
constexpr const char* kFolderBrowserCaption = "Select Folder";

struct FolderState {
    int left = 0;    // the left control's left edge
    int width = 0;   // its width
    int height = 0;  // its height
    int bottom_top = 0;  // the bottom control's top
    std::string chosen_path;
    std::string chosen_name;
};

FolderState& folder_state();
void reset_folder_state();

void Set_Folder_Dialog_Area(const plat::Rect& left_control, const plat::Rect& bottom_control);
// Where the browser goes for an owner window at `owner_rect` (screen coordinates) and where its parts go.
plat::FittedFolderLayout Fitted_Folder_Layout(const plat::Rect& owner_rect);
bool Browse_Folder_Dialog(plat::Hwnd owner, const std::string& start_folder);
std::string Chosen_Folder_Path();
std::string Chosen_Folder_Display_Name();

}  // namespace qx
