#pragma once
// The common dialogs: open and save a file, choose a folder, a font, a printer. One service, two backends, as
// for the message boxes.
//
// Contract:
// - Each call takes a request (owner, title, start folder, proposed name, filters, options) and answers whether
//   the user pressed OK; on OK the answer holds the chosen path (file dialogs), the folder and its display name
//   (folder dialog) or the font (font dialog). Titles and filter captions are Windows-1252 bytes; folders, file
//   names, paths and display names are the system's bytes (UTF-8), as the file system takes them; paths use '/'.
// - The default backend is the scripted one (tests get it without doing anything): it records every request
//   and answers from a queue pushed in advance (a path, a folder, a font, a plain OK or a cancel); with the
//   queue empty it answers cancel, as closing the dialog would.
// - The programs install the Qt backend at start (platform/qt/common_dialogs_qt.h); `set_common_dialog_backend`
//   with nullptr goes back to the scripted one. Dialogs run from the main thread, modal to their owner.
#include "platform/text/screen_text.h"
#include "platform/window/gdi.h"
#include "platform/window/messages.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace plat {

// Options of the file dialogs, with the design's values.
constexpr unsigned OFN_OVERWRITEPROMPT = 0x2;
constexpr unsigned OFN_HIDEREADONLY = 0x4;
constexpr unsigned OFN_PATHMUSTEXIST = 0x800;
constexpr unsigned OFN_FILEMUSTEXIST = 0x1000;
constexpr unsigned OFN_ENABLESIZING = 0x800000;

// One entry of a filter list: the caption shown and the patterns it lists ("*.glo", "*.*").
struct FileFilter {
    std::string caption;
    std::string pattern;
    bool operator==(const FileFilter&) const = default;
};

// Parses a filter text of the form "Caption|pattern|Caption|pattern".
std::vector<FileFilter> parse_file_filter(const std::string& filter);

// Where a file dialog fitted beside its owner's controls stands (screen pixels), and how far its parts give way
// to fit there: the file list keeps from `list_min_percent` to 100 % of the width the dialog has, each other
// control from `control_min_percent` to 100 % of the width its row leaves it.
struct FittedFileLayout {
    Rect dialog{};
    int list_min_percent = 75;
    int control_min_percent = 70;
    bool operator==(const FittedFileLayout&) const = default;
};

struct FileDialogRequest {
    Hwnd owner = 0;
    std::string title;
    ScreenText screen_title;  // a title that names a file, as the screen shows it; empty: `title`
    std::string folder;     // where the dialog starts
    std::string file_name;  // the name it proposes ("*.glo" lists that kind)
    std::string default_extension;  // added to a typed name without extension
    std::vector<FileFilter> filters;
    int filter_index = 1;  // the filter shown first (1 = the first)
    unsigned options = 0;
    // Lists only files that may be run (the program chooser): on this system an executable file has an execute
    // permission, whatever its name.
    bool executables_only = false;
    // Set: the dialog stands there, without a places bar, its controls narrowed to fit.
    std::optional<FittedFileLayout> fitted;
};

// Where a folder browser fitted into its owner window stands, in screen pixels, and where its parts go inside
// it (dialog coordinates).
struct FittedFolderLayout {
    Rect dialog{};
    std::string caption;
    Rect ok{};
    Rect cancel{};
    Rect tree{};
};

struct FolderDialogRequest {
    Hwnd owner = 0;
    std::string title;
    std::string start_folder;  // preselected when it exists
    std::optional<FittedFolderLayout> fitted;
};

struct FontDialogRequest {
    Hwnd owner = 0;
    LogFont font;
};

struct PrintDialogRequest {
    Hwnd owner = 0;
};

struct DialogAnswer {
    bool ok = false;
    std::string path;          // file or folder
    std::string display_name;  // folder dialog: the folder's display name
    int filter_index = 0;      // file dialogs: the filter chosen (1 = the first; 0 = not told)
    LogFont font;
};

enum class DialogKind { open_file, save_file, folder, font, print };

// What the scripted backend recorded of one dialog.
struct DialogCall {
    DialogKind kind = DialogKind::open_file;
    FileDialogRequest file;  // open_file, save_file
    FolderDialogRequest folder;
    FontDialogRequest font;
    PrintDialogRequest print;
};

class CommonDialogBackend {
public:
    virtual ~CommonDialogBackend() = default;
    virtual DialogAnswer open_file(const FileDialogRequest& request) = 0;
    virtual DialogAnswer save_file(const FileDialogRequest& request) = 0;
    virtual DialogAnswer browse_folder(const FolderDialogRequest& request) = 0;
    virtual DialogAnswer choose_font(const FontDialogRequest& request) = 0;
    virtual DialogAnswer print_setup(const PrintDialogRequest& request) = 0;
};

class ScriptedCommonDialogs : public CommonDialogBackend {
public:
    DialogAnswer open_file(const FileDialogRequest& request) override;
    DialogAnswer save_file(const FileDialogRequest& request) override;
    DialogAnswer browse_folder(const FolderDialogRequest& request) override;
    DialogAnswer choose_font(const FontDialogRequest& request) override;
    DialogAnswer print_setup(const PrintDialogRequest& request) override;

    void push_answer(DialogAnswer answer) { answers_.push_back(std::move(answer)); }
    // OK with a file or folder path (and the folder's display name).
    void push_path(const std::string& path, const std::string& display_name = {});
    void push_font(const LogFont& font);
    void push_ok();
    void push_cancel();

    const std::vector<DialogCall>& calls() const { return calls_; }
    // Forgets recorded calls and queued answers.
    void reset();

private:
    DialogAnswer next();
    DialogAnswer record(DialogCall call);

    std::deque<DialogAnswer> answers_;
    std::vector<DialogCall> calls_;
};

// The extension a name typed into a save dialog without one takes while filter `filter_index` (1 = the first) is
// chosen: the filter's own when it lists one kind ("*.txt" gives "txt"), else the request's default extension.
std::string extension_for_filter(const FileDialogRequest& request, int filter_index);
// The filter (1 = the first) that lists the name's kind by its extension (letters compared without regard to
// case); 0 when none does.
int filter_for_name(const std::vector<FileFilter>& filters, const std::string& name);

DialogAnswer open_file_dialog(const FileDialogRequest& request);
// A name chosen without an extension takes the chosen filter's (extension_for_filter): the kind chosen is the
// kind written, whichever backend asked.
DialogAnswer save_file_dialog(const FileDialogRequest& request);
DialogAnswer browse_folder_dialog(const FolderDialogRequest& request);
DialogAnswer font_dialog(const FontDialogRequest& request);
DialogAnswer print_dialog(const PrintDialogRequest& request);

// The scripted backend (always exists; the default).
ScriptedCommonDialogs& scripted_common_dialogs();
// Installs a backend (not owned; it must outlive its use); nullptr restores the scripted one.
void set_common_dialog_backend(CommonDialogBackend* backend);

}  // namespace plat
