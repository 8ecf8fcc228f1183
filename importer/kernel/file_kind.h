#pragma once
// File kinds: every file the Importer asks the user for is asked through one. A kind owns the titles, filter and
// extension of one kind of file and remembers, per kind name, the folder and file last chosen in the main
// settings file.
//
// Contract:
// - Settings (main settings file, `installation().Main_Ini`), each key the kind name followed by a fixed word:
//   [Directories] "<kind> Directory" - read at every dialog (default the data root + "/" + kind name), written
//   after every dialog ended with OK: the chosen file's folder (without its trailing separator, except a root
//   such as "/" or "C:\"); [Directories] "<kind> Name" - read at every dialog (default "*." + extension),
//   never written; [Last Use] "<kind> Name" - written after every OK: the chosen file's full path. Kinds of the
//   same name share their keys. Nothing is cut: a path of any length is kept as it was chosen.
// - `Reset` (at creation and before every dialog): filter index 1, the one-time save title cleared, the initial
//   folder and the remembered name read again; the current file becomes the remembered name ("" when that is
//   "*.", a kind without extension).
// - `Execute_Open`: existing files only, the remembered name in the file box (so "*.glo" acts as a pattern);
//   `Execute_Save(proposed)`: the proposed name, else "*." + extension, asking before an existing file is
//   overwritten, titled with the one-time title of `Set_Save_Title` when one was set, else the save-as title.
//   OK sets the current file and the chosen filter and remembers them (above); Cancel answers false and leaves
//   the settings and the reset's values as they are.
// - `Copy_From(source)` copies the source over the current file (`Overwrite_File`); true on success.
// - The dialogs are run by the program's file-kind runner: the Qt one in the Importer
//   (importer/program/qt/file_kind_dialog.h), else the common-dialog service (scripted under test).
#include "platform/dialogs/common_dialogs.h"
#include "platform/window/messages.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qx::imp {

constexpr const char* kDirectorySuffix = " Directory";
constexpr const char* kNameSuffix = " Name";
constexpr const char* kKindDirectoriesSection = "Directories";
constexpr const char* kKindLastUseSection = "Last Use";

// One row of the kinds' table: names, extension ("" for none), three title strings and a filter string.
struct FileKindSpec {
    const char* kind_name;
    const char* extension;
    unsigned open_title;
    unsigned save_title;
    unsigned save_as_title;
    unsigned filter;
};

// The runner of a file kind's dialogs.
class FileKindRunner {
public:
    virtual ~FileKindRunner() = default;
    virtual plat::DialogAnswer Run(const plat::FileDialogRequest& request, bool save) = 0;
};

// Not owned; nullptr goes back to the common-dialog service.
void set_file_kind_runner(FileKindRunner* runner);

class Base_File {
public:
    virtual ~Base_File() = default;
    virtual bool Execute_Open() = 0;
    virtual bool Execute_Save(const std::string& proposed_name) = 0;
    virtual std::string Get_File_Name() const = 0;
    virtual bool Copy_From(const std::string& source) = 0;
    // An empty title sets nothing.
    virtual void Set_Save_Title(std::string_view title) = 0;
    virtual bool First_Filter_Chosen() const = 0;
};

class Full_Base_file : public Base_File {
public:
    Full_Base_file(plat::Hwnd owner, unsigned save_as_title, unsigned save_title, unsigned open_title,
                   std::string extension, std::string kind_name, unsigned filter_id);
    Full_Base_file(plat::Hwnd owner, const FileKindSpec& spec);

    bool Execute_Open() override;
    bool Execute_Save(const std::string& proposed_name) override;
    std::string Get_File_Name() const override { return current_file_; }
    bool Copy_From(const std::string& source) override;
    void Set_Save_Title(std::string_view title) override;
    bool First_Filter_Chosen() const override { return filter_index_ == 1; }
    virtual bool Run_Open_Dialog();
    virtual bool Run_Save_Dialog();

    void Reset();

    const std::string& Kind_Name() const { return kind_name_; }
    const std::string& Extension() const { return extension_; }
    const std::string& Open_Title() const { return open_title_; }
    const std::string& Save_Title() const { return save_title_; }
    const std::string& Save_As_Title() const { return save_as_title_; }
    const std::string& Filter_Text() const { return filter_text_; }
    const std::string& Initial_Folder() const { return initial_folder_; }
    const std::string& Remembered_Name() const { return remembered_name_; }
    int Filter_Index() const { return filter_index_; }
    // The last open dialog ended with OK.
    bool Chosen() const { return chosen_; }
    // The request of the last dialog.
    const plat::FileDialogRequest& Dialog() const { return dialog_; }

private:
    void prepare();
    void remember();

    plat::Hwnd owner_ = 0;
    plat::FileDialogRequest dialog_;
    unsigned filter_id_ = 0;
    int filter_index_ = 1;
    bool chosen_ = false;
    std::string kind_name_;
    std::string default_extension_;
    std::string extension_;
    std::string open_title_;
    std::string save_title_;
    std::string save_as_title_;
    std::string next_save_title_;
    std::string current_file_;
    std::string remembered_name_;
    std::string initial_folder_;
    std::string filter_text_;
};

// The main window's 24 kinds, in the order of its fields, and the Word import window's template kind.
constexpr std::size_t kMainWindowKinds = 24;
const std::array<FileKindSpec, kMainWindowKinds>& main_window_file_kinds();
constexpr FileKindSpec kTemplateFileKind{"Templates", "dot", 139, 124, 124, 14};

std::vector<std::unique_ptr<Full_Base_file>> Make_Main_Window_File_Kinds(plat::Hwnd owner);

// The folder a chosen file remembers: without its trailing separator, except a root ("/", "C:\").
std::string Remembered_Folder(const std::string& path);

}  // namespace qx::imp
