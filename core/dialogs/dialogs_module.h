#pragma once
// `TQXDialogsModule`: the program's shared dialogs (find, replace, font, print and six file dialogs), made with
// the main window and freed with it, and the find and replace routines that work on the editor's rich edit.
//
// Contract:
// - One module per program: `Create_Dialogs_Module(owner)` makes it (a second call keeps the first),
//   `QXDialogs()` reaches it (null before creation and after `Free_Dialogs_Module`).
// - The find and replace dialogs are non-modal: a view (core/dialogs/qt/find_replace_dialogs.h) shows them and, when the
//   user presses a button, copies its texts and options into `FindDialog` / `ReplaceDialog` and calls
//   `FindDialogFind` or `ReplaceDialogReplace`. Without a view the show routines do nothing; tests set the
//   records and call the routines directly.
// - `editor_rich_edit` answers the editor window's rich edit, or null when the editor window does not exist (the
//   find and replace then do nothing).
// - The "Cannot find" box goes through the message-box service, owned by the dialog's window handle.
#include "core/dialogs/rich_edit.h"
#include "platform/dialogs/common_dialogs.h"

#include <functional>
#include <memory>
#include <string>

namespace qx {

// One common file dialog of the module, as its form sets it up.
struct FileDialogSpec {
    bool save = false;
    std::string default_extension;
    std::string filter;  // "Caption|pattern|Caption|pattern"
    unsigned options = 0;
    bool executables_only = false;
};

// The texts and options of the find or the replace dialog.
struct FindReplaceDialog {
    plat::Hwnd handle = 0;  // owner of its boxes, once shown
    std::string find_text;
    std::string replace_text;
    bool match_case = false;
    bool whole_word = false;
    bool replace_all = false;  // the replace dialog's Replace All button
    bool replace_dialog = false;
};

// Shows the find (replace false) or the replace dialog, non-modal.
using FindReplaceShower = std::function<void(FindReplaceDialog& dialog, bool replace)>;

class TQXDialogsModule {
public:
    explicit TQXDialogsModule(plat::Hwnd owner);

    plat::Hwnd owner = 0;
    FindReplaceDialog FindDialog;
    FindReplaceDialog ReplaceDialog;
    plat::LogFont FontDialogFont;  // the font dialog's font
    FileDialogSpec TextOpenDialog;
    FileDialogSpec TextSaveDialog;
    FileDialogSpec GlossaryOpenDialog;
    FileDialogSpec GlossarySaveDialog;
    FileDialogSpec LaunchProgramOpenDialog;
    FileDialogSpec LaunchFileOpenDialog;

    std::function<RichEdit*()> editor_rich_edit;
    FindReplaceShower show_find_replace;
    // What the view keeps for the module (its windows); released with the module.
    std::shared_ptr<void> views;

    // The find event of both dialogs and the replace event of the replace dialog.
    void FindDialogFind(bool from_replace_dialog);
    void ReplaceDialogReplace();

    void Show_Find_Dialog();
    void Show_Replace_Dialog();
    // The font dialog on `FontDialogFont`; true (and the font taken) on OK.
    bool Execute_Font_Dialog();
    // The print dialog on the program's printer; true on OK.
    bool Execute_Print_Dialog();
};

TQXDialogsModule* QXDialogs();
TQXDialogsModule& Create_Dialogs_Module(plat::Hwnd owner);
void Free_Dialogs_Module();

// The searches of the dialogs on a rich edit.
// The dialog's text from the end of the selection to the end of the text, with its match-case and whole-word
// options; a hit is selected. Not found and not quiet: the box `Cannot find "text"`.
bool Find_In_Rich_Edit(RichEdit& edit, const FindReplaceDialog& dialog, bool quiet);
// Replaces the selected occurrence (or selects the first one after the caret), then with Replace All every
// later one.
void Replace_In_Rich_Edit(RichEdit& edit, const FindReplaceDialog& dialog);

}  // namespace qx
