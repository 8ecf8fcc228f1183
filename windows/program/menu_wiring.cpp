/*
 * Fills the window_services() and engine_services() entries with the editor accessors, the menu
 * and popup creators, the popup openers and the command routines, and installs the editor's
 * shortcut handler. Connect_Menus is meant to run once; keep_or_fill leaves any entry that is
 * already set. The lambdas drop the routines' -1/0 answers because the entries return nothing. The
 * editor's keys go first to the main menu, only while it is attached, and then to the main form.
 */
#include "windows/program/menu_wiring.h"

#include "core/dialogs/dialogs_module.h"
#include "engine/engine_services.h"
#include "windows/editor/editor.h"
#include "windows/program/main_form.h"
#include "windows/program/menu_commands.h"
#include "windows/program/menu_module.h"
#include "windows/program/popups_module.h"
#include "windows/program/window_commands.h"
#include "windows/program/window_services.h"

namespace qx {
namespace {

// F is the entry's function wrapper type; constructing it from the routine accepts both function
// names and lambdas.
template <typename F, typename R>
void keep_or_fill(F& entry, R routine)
{
    if (!entry)
        entry = F(std::move(routine));
}

// The editor's rich edit for the find and replace dialogs.
RichEdit* editor_text()
{
    // Null when no editor exists yet, so the dialogs must be ready for a missing target.
    TQXRichedit* r = Editor_Rich_Edit();
    return r ? &r->Control() : nullptr;
}

// A key on the editor that one of the menus takes: the main menu's shortcuts, then the main window's.
bool menu_key(int vk, bool ctrl, bool shift, bool alt)
{
    // Keys with Alt never reach the menus, so Alt combinations stay with the editor.
    if (alt)
        return false;
    if (TQXMenuModule* menu = QXMenu(); menu && menu->Shortcut_Key(vk, ctrl, shift))
        return true;
    TQXMainForm* form = main_form();
    // A form that is already destroyed is skipped, so keys arriving during shutdown do not reach
    // its shortcuts.
    return form && !form->Destroyed() && form->Shortcut_Key(vk, ctrl, shift);
}

}  // namespace

void Connect_Menus()
{
    WindowServices& w = window_services();
    keep_or_fill(w.create_editor_form, Create_Editor_Form);
    keep_or_fill(w.editor_window, [] {
        TQXRichedit* r = Editor_Rich_Edit();
        return r ? r->Handle() : plat::Hwnd{0};
    });
    keep_or_fill(w.editor_exists, [] { return Editor_Rich_Edit() != nullptr; });
    keep_or_fill(w.editor_document_name, Editor_Document_Name);
    keep_or_fill(w.show_editor, Show_Editor);
    keep_or_fill(w.focus_editor, Focus_Editor);
    keep_or_fill(w.editor_modified, Editor_Modified);
    keep_or_fill(w.save_editor, Editor_Save);
    keep_or_fill(w.create_menu_module, [](plat::Hwnd owner) {
        Create_Menu_Module(owner);
        // The dialogs' hook is set only when the dialogs module already exists at the time the
        // menu module is created, and only when nothing has set it before.
        if (TQXDialogsModule* dialogs = QXDialogs(); dialogs && !dialogs->editor_rich_edit)
            dialogs->editor_rich_edit = editor_text;
    });
    keep_or_fill(w.create_popups_module, [](plat::Hwnd owner) { Create_Popups_Module(owner); });
    keep_or_fill(w.show_main_menu, [](bool shown) {
        if (TQXMenuModule* menu = QXMenu())
            menu->Show_Main_Menu(shown);
    });
    keep_or_fill(w.popup_phrase_menu, Popup_Phrase_Menu);
    keep_or_fill(w.popup_word_lines_menu, Popup_Word_Lines_Menu);
    keep_or_fill(w.popup_glossary_menu, Popup_Glossary_Menu);
    keep_or_fill(w.toggle_docking, Toggle_Docking);
    keep_or_fill(w.cmd_file_new, [] { Cmd_File_New(); });
    keep_or_fill(w.cmd_file_open, [] { Cmd_File_Open(); });
    keep_or_fill(w.cmd_file_save, [] { Cmd_File_Save(); });
    keep_or_fill(w.cmd_view_words, [] { Cmd_View_Words(); });
    keep_or_fill(w.cmd_view_phrases, [] { Cmd_View_Phrases(); });
    keep_or_fill(w.cmd_view_glossary_list, [] { Cmd_View_Glossary_List(); });
    keep_or_fill(w.cmd_set_advisory_alignment, [](int alignment) { Cmd_Set_Advisory_Alignment(alignment); });
    keep_or_fill(w.cmd_alt_equal_entry, [] { Cmd_Alt_Equal_Entry(); });
    keep_or_fill(w.cmd_view_current_glossary, [](bool choice) { Cmd_View_Current_Glossary(choice); });
    keep_or_fill(w.cmd_enrich_now, [] { Cmd_Enrich_Now(); });
    keep_or_fill(w.cmd_enrich_copy_failed, [](int why) { Cmd_Enrich_Copy_Failed(why); });

    EngineServices& e = engine_services();
    keep_or_fill(e.editor_has_focus, Editor_Has_Focus);
    keep_or_fill(e.lines_popup, [](int list, plat::Point at) {
        // Any id other than the phrase and glossary list ids opens the word lines menu.
        if (list == kPhraseListId)
            Popup_Phrase_Lines_Menu(at.x, at.y);
        else if (list == kGlossaryListId)
            Popup_Glossary_Lines_Menu(at.x, at.y);
        else
            Popup_Word_Lines_Menu(at.x, at.y);
    });
    keep_or_fill(e.phrase_popup, [](plat::Point at) { Popup_Phrase_Menu(at.x, at.y); });
    keep_or_fill(e.glossary_popup, [](plat::Point at) { Popup_Glossary_Menu(at.x, at.y); });
    keep_or_fill(e.set_hor_advisory_lines, [](int lines) { Cmd_Set_Hor_Advisory_Lines(lines); });
    keep_or_fill(e.close_current_glossary, [] { Cmd_Close_Glossary(); });
    keep_or_fill(e.reopen_current_glossary, [] { Cmd_Reopen_Glossary(); });

    // Unlike the entries, the handler is set every time and replaces whatever handler was set
    // before.
    Set_Editor_Shortcut_Handler(menu_key);
}

}  // namespace qx
