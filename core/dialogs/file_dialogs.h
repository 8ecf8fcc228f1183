#pragma once
// The common open and save dialogs with remembered folders, and the folder browsers of the program.
//
// Contract:
// - Every routine answers true on OK, with the chosen full path in `path`; on cancel it answers false and writes
//   nothing to the settings.
// - Remembered folders are [Directories] keys of the main settings file, remembered files [Last Use] keys. A
//   remembered folder that no longer exists is passed over for the routine's default folder.
// - A title text, when not empty, replaces the dialog's title from the string table.
// - The dialogs come from `TQXDialogsModule` when it exists, else from a module of defaults (the `Importer` and
//   tests run without the main window).
#include "core/dialogs/dialogs_module.h"
#include "platform/text/screen_text.h"

#include <string>

namespace qx {

// [Directories] and [Last Use] keys.
constexpr const char* kDirectoriesSection = "Directories";
constexpr const char* kLastUseSection = "Last Use";
constexpr const char* kTextDirectoryKey = "Text Directory";
constexpr const char* kTextNameKey = "Text Name";
constexpr const char* kGlossaryDirectoryKey = "Glossary Directory";
constexpr const char* kGlossaryNameKey = "Glossary name";
constexpr const char* kLaunchProgramDirectoryKey = "Launch Program Directory";
constexpr const char* kLaunchProgramNameKey = "Launch Program Name";
constexpr const char* kLaunchFileDirectoryKey = "Launch File Directory";
constexpr const char* kLaunchFileNameKey = "Launch File Name";
constexpr const char* kLaunchBrowseFolderKey = "Launch Browse Folder Directory";
// The kind last chosen in the editor's open dialog (1 = the first), so that one who opens text files keeps
// seeing them.
constexpr const char* kTextFilterKey = "Text Filter";

// Titles in the string table.
constexpr unsigned kStrSelectGlossary = 32;
constexpr unsigned kStrSelectTextFile = 33;
constexpr unsigned kStrSaveEditorText = 34;
constexpr unsigned kStrSaveGlossary = 35;
constexpr unsigned kStrSelectProgram = 50;
constexpr unsigned kStrSelectFile = 51;

// The initial folder is the remembered folder when it exists, else the default; the name starts empty. On OK
// the chosen file's folder (no trailing separator) and the file are remembered. With a filter key ([Last Use])
// the kind chosen is remembered too and shown first the next time.
// A title text (empty: the string `title_id`) may name a file: it is shown as it is written.
bool Execute_Open_Dialog(plat::Hwnd owner, const FileDialogSpec& dialog, const std::string& default_folder,
                         std::string& path, const std::string& file_key, const std::string& folder_key,
                         unsigned title_id, const plat::ScreenText& title_text, const std::string& filter_key = {});
// With a proposed name the dialog starts in its folder with its name, showing first the kind its extension
// names; without one as for opening, with the name "*." + the default extension. A name chosen without an
// extension takes the chosen kind's. On OK the same two keys are written.
bool Execute_Save_Dialog(plat::Hwnd owner, const FileDialogSpec& dialog, const std::string& default_folder,
                         std::string& path, const std::string& proposed_name, const std::string& file_key,
                         const std::string& folder_key, unsigned title_id, const plat::ScreenText& title_text);

bool Select_Text_File(plat::Hwnd owner, const std::string& title, std::string& path);
bool Save_Editor_Text_Dialog(plat::Hwnd owner, const std::string& title, const std::string& proposed_name,
                             std::string& path);
bool Select_Glossary_File(plat::Hwnd owner, const std::string& title, std::string& path);
bool Save_Glossary_Dialog(plat::Hwnd owner, const std::string& title, const std::string& proposed_name,
                          std::string& path);
// A title that names the glossary saved.
bool Save_Glossary_Dialog(plat::Hwnd owner, const plat::ScreenText& title, const std::string& proposed_name,
                          std::string& path);
// Lists the files that may be run, starting in the folder of installed programs.
bool Select_Program_File(plat::Hwnd owner, const std::string& title, std::string& path);
// Any file, starting in the user's documents folder.
bool Select_Launch_File(plat::Hwnd owner, const std::string& title, std::string& path);

// The folder browser preselecting the remembered folder (when it exists); on OK the chosen folder is remembered.
bool Browse_For_Folder(plat::Hwnd owner, const std::string& title, const std::string& folder_key, std::string& path);
bool Select_Launch_Folder(plat::Hwnd owner, const std::string& title, std::string& path);

}  // namespace qx
