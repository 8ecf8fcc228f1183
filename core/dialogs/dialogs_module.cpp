/*
 * Keeps the program's single dialogs module and routes its find, replace, font and print actions.
 * The module lives in a function-local slot that is created on demand and freed on request. The
 * constructor sets the default records for each dialog. Find and Replace reach the editor through
 * the `editor_rich_edit` callback, then run `Find_In_Rich_Edit` and `Replace_In_Rich_Edit`, which
 * search forward from the selection.
 */
#include "core/dialogs/dialogs_module.h"

#include "platform/dialogs/message_box.h"

#include <memory>

namespace qx {
namespace {

std::unique_ptr<TQXDialogsModule>& module_slot()
{
    // Being function-local, the slot is built on its first use, and `QXDialogs` can test it before
    // any module exists.
    static std::unique_ptr<TQXDialogsModule> module;
    return module;
}

constexpr const char* kTextFilter = "Rich Text Format(*.rtf)|*.rtf|Text Only(*.txt)|*.txt|All Files(*.*)|*.*";
constexpr const char* kGlossaryFilter = "Glossary Files(*.glo)|*.glo|All Files(*.*)|*.*";
constexpr unsigned kOpenOptions =
    plat::OFN_HIDEREADONLY | plat::OFN_PATHMUSTEXIST | plat::OFN_FILEMUSTEXIST | plat::OFN_ENABLESIZING;
constexpr unsigned kSaveOptions = plat::OFN_OVERWRITEPROMPT | plat::OFN_HIDEREADONLY | plat::OFN_ENABLESIZING;

}  // namespace

TQXDialogsModule::TQXDialogsModule(plat::Hwnd owner_window) : owner(owner_window)
{
    ReplaceDialog.replace_dialog = true;
    FontDialogFont.set_face("MS Sans Serif");
    FontDialogFont.height = -13;
    // Field order is save, default extension, filter, options, executables only. Open dialogs
    // require existing paths, and save dialogs ask before overwriting.
    TextOpenDialog = {false, "rtf", kTextFilter, kOpenOptions, false};
    TextSaveDialog = {true, "rtf", kTextFilter, kSaveOptions, false};
    GlossaryOpenDialog = {false, "glo", kGlossaryFilter, kOpenOptions, false};
    GlossarySaveDialog = {true, "glo", kGlossaryFilter, kSaveOptions, false};
    LaunchProgramOpenDialog = {false, "exe", "Exe files(*.exe)|*.exe", kOpenOptions, true};
    LaunchFileOpenDialog = {false, "", "All Files(*.*)|*.*", kOpenOptions, false};
}

void TQXDialogsModule::FindDialogFind(bool from_replace_dialog)
{
    // Find Next in the replace dialog searches as that dialog is set: its text and its options, its boxes
    // owned by it.
    plat::Hwnd box_owner = FindDialog.handle;
    if (from_replace_dialog) {
        // The replace dialog's text and options are copied into `FindDialog` itself, so they
        // remain there for the next find.
        FindDialog.find_text = ReplaceDialog.find_text;
        FindDialog.match_case = ReplaceDialog.match_case;
        FindDialog.whole_word = ReplaceDialog.whole_word;
        box_owner = ReplaceDialog.handle;
    }
    RichEdit* edit = editor_rich_edit ? editor_rich_edit() : nullptr;
    if (!edit)
        return;
    // Searching with a copy keeps `FindDialog.handle` unchanged while the "Cannot find" box is
    // owned by the calling dialog.
    FindReplaceDialog search = FindDialog;
    search.handle = box_owner;
    Find_In_Rich_Edit(*edit, search, false);
}

void TQXDialogsModule::ReplaceDialogReplace()
{
    RichEdit* edit = editor_rich_edit ? editor_rich_edit() : nullptr;
    if (edit)
        Replace_In_Rich_Edit(*edit, ReplaceDialog);
}

void TQXDialogsModule::Show_Find_Dialog()
{
    if (show_find_replace)
        show_find_replace(FindDialog, false);
}

void TQXDialogsModule::Show_Replace_Dialog()
{
    if (show_find_replace)
        show_find_replace(ReplaceDialog, true);
}

bool TQXDialogsModule::Execute_Font_Dialog()
{
    plat::FontDialogRequest request;
    request.owner = owner;
    request.font = FontDialogFont;
    const plat::DialogAnswer answer = plat::font_dialog(request);
    if (answer.ok)
        FontDialogFont = answer.font;
    return answer.ok;
}

bool TQXDialogsModule::Execute_Print_Dialog()
{
    plat::PrintDialogRequest request;
    request.owner = owner;
    return plat::print_dialog(request).ok;
}

TQXDialogsModule* QXDialogs() { return module_slot().get(); }

TQXDialogsModule& Create_Dialogs_Module(plat::Hwnd owner)
{
    // A later call returns the existing module and ignores its `owner`.
    if (!module_slot())
        module_slot() = std::make_unique<TQXDialogsModule>(owner);
    return *module_slot();
}

void Free_Dialogs_Module() { module_slot().reset(); }

bool Find_In_Rich_Edit(RichEdit& edit, const FindReplaceDialog& dialog, bool quiet)
{
    const FindOptions options{dialog.match_case, dialog.whole_word};
    // The search runs from the selection end to the end of the text (-1), so repeated finds step
    // through the occurrences.
    const int at = edit.find(dialog.find_text, edit.selection_end(), -1, options);
    if (at >= 0) {
        edit.set_selection(at, at + static_cast<int>(dialog.find_text.size()));
        return true;
    }
    if (!quiet)
        plat::message_box(dialog.handle, "Cannot find \"" + dialog.find_text + "\"", "Quillex",
                          plat::MB_OK | plat::MB_ICONINFORMATION);
    return false;
}

void Replace_In_Rich_Edit(RichEdit& edit, const FindReplaceDialog& dialog)
{
    if (edit.has_selection()) {
        const int start = edit.selection_start();
        const int end = edit.selection_end();
        // Collapsing to the selection start makes the search find the selected occurrence if the
        // selection holds one, otherwise the next one after it. When nothing is found, the old
        // selection is put back.
        edit.set_selection(start, start);
        if (!Find_In_Rich_Edit(edit, dialog, false)) {
            edit.set_selection(start, end);
            return;
        }
        edit.replace_selection(dialog.replace_text);
        if (!dialog.replace_all) {
            // For a single Replace, the next occurrence is then selected quietly, with no box when
            // there is none.
            Find_In_Rich_Edit(edit, dialog, true);
            return;
        }
    } else {
        // Without a selection, the first press only selects the next occurrence. Replace All also
        // replaces that occurrence, then continues with the loop.
        if (!Find_In_Rich_Edit(edit, dialog, false) || !dialog.replace_all)
            return;
        edit.replace_selection(dialog.replace_text);
    }
    // Each search starts after the text just put in, so a replacement that contains the find text ("a" by
    // "aa") is never searched again and the loop ends with the text.
    while (Find_In_Rich_Edit(edit, dialog, true))
        edit.replace_selection(dialog.replace_text);
}

}  // namespace qx
