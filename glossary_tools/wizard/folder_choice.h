#pragma once
// The choice of a source folder in the folder browser fitted into a window: the browser starts at a remembered
// folder, and a folder that cannot be entered or holds no file is refused with a box, after which the browser
// opens again at that folder. The compile wizard chooses the folder of its documents this way, the glossary
// merge the folder of its glossaries.
//
// Contract:
// - While the browser is up the program's note label shows note 160.
// - The start folder is the [section] key value of the main settings file; a value that is missing, shorter
//   than 2 characters or no folder gives the default folder.
// - A refused folder: box 42 "No folder selected" (caption 41) when it cannot be entered, box 190 (caption 189)
//   when it holds no file (a folder holds a file when any entry in it is not a folder). Both are owned by the
//   given window, with the exclamation icon.
// - A valid choice is stored under the store key when one is given; Cancel answers false and stores nothing.
#include "platform/window/messages.h"

#include <string>

namespace qx {

constexpr unsigned kStrFolderSelectionCaption = 41;
constexpr unsigned kStrNoFolderSelected = 42;
constexpr unsigned kStrFolderHasNoFilesCaption = 189;
constexpr unsigned kStrFolderHasNoFiles = 190;
constexpr unsigned kStrSelectFolderNote = 160;

struct FolderChoice {
    std::string start_section;
    std::string start_key;
    std::string default_folder;
    std::string store_section;  // empty: the choice is not stored
    std::string store_key;
};

// `left_control` and `bottom_control` (client coordinates of `owner`) place the browser beside the one and
// above the other.
bool Choose_Folder(plat::Hwnd owner, const plat::Rect& left_control, const plat::Rect& bottom_control,
                   const FolderChoice& choice, std::string& folder);

// Starts at [Directories] "Glossary Directory" (else the Glossary folder) and stores nothing.
bool Choose_Glossary_Folder(plat::Hwnd owner, const plat::Rect& left_control, const plat::Rect& bottom_control,
                            std::string& folder);

}  // namespace qx
