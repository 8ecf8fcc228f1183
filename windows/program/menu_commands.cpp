/*
 * Carries the program's menu commands: file commands on the editor, search and statistics, the
 * window's line counts and alignment, the view toggles and the glossary commands. Each Cmd_
 * routine returns kActed when it handled the command and kNotActed when it did nothing. The
 * glossary commands usually ask refused_while_modal first, so an open modal dialog is only brought
 * forward. Most commands end by handing the focus back through Return_Focus or focus_editor. They
 * share the active layout, the preferences and the current glossary through the routines they
 * call.
 */
#include "windows/program/menu_commands.h"

#include "core/glossary/active_glossaries.h"
#include "core/dialogs/dialogs_module.h"
#include "core/dialogs/file_dialogs.h"
#include "core/glossary/glossary.h"
#include "core/glossary/glossary_writer.h"
#include "core/minidos/file_routines.h"
#include "core/minidos/message_boxes.h"
#include "core/preferences.h"
#include "core/strings/string_table.h"
#include "engine/advisories/advisory_tables.h"
#include "engine/client/client_context.h"
#include "engine/client/context_changed.h"
#include "engine/engine_services.h"
#include "engine/output/output_engine.h"
#include "platform/clipboard/clipboard.h"
#include "platform/dialogs/message_box.h"
#include "platform/files/files.h"
#include "platform/text/screen_text.h"
#include "windows/layouts/docking.h"
#include "windows/editor/editor.h"
#include "windows/layouts/layout_forms.h"
#include "windows/layouts/layouts.h"
#include "windows/program/main_form.h"
#include "windows/program/window_services.h"

#include <cctype>

namespace qx {
namespace {

// kActed is -1, so a caller that tests a result as a truth value goes on only when the command
// acted; kNotActed is 0.
constexpr int kActed = -1;
constexpr int kNotActed = 0;
constexpr const char* kNewGlossaryTitle = "Create a New Empty Glossary";
constexpr const char* kNoClipboardText = "You need to copy text to the clipboard before calling Clipboard Statistics.";
constexpr const char* kLineCountsCaption = "Line Counts";

WindowServices& ws() { return window_services(); }
plat::Hwnd main_window() { return engine_services().main_window; }

// While one of the program's modal dialogs is up a command only brings it to the front.
bool refused_while_modal()
{
    // With no modal dialog up, the command may run; otherwise the service brings the dialog
    // forward and the caller returns kNotActed.
    if (!Modal_Flag())
        return false;
    call_service(engine_services().bring_active_form_forward);
    return true;
}

void focus_editor() { call_service(ws().focus_editor); }

// Compares byte by byte with tolower, so "C:\X.GLO" equals "c:\x.glo", but "a/b" and "a\b" differ
// because separators are not normalised.
bool same_path(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool has_rtf_extension(const std::string& path)
{
    // An extension counts only when its dot comes after the last slash: "notes.RTF" is rich,
    // "dir.rtf\file" is not, and neither is "a.rtf.txt".
    const std::size_t dot = path.find_last_of('.');
    const std::size_t slash = path.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return false;
    return same_path(path.substr(dot), ".rtf");
}

// "x.glo" as "x.~glo": the copy the condense keeps of the file it rewrote.
std::string condense_copy_of(const std::string& path)
{
    const std::size_t dot = path.find_last_of('.');
    const std::size_t slash = path.find_last_of("/\\");
    // "c:\g\x.glo" gives "c:\g\x.~glo"; "c:\g.d\x" has no extension after its last slash and gives
    // "c:\g.d\x.~glo".
    const bool has_extension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (has_extension ? path.substr(0, dot) : path) + ".~glo";
}

// True (after its box) when the name is that of a special glossary.
bool collides_with_special(const std::string& path)
{
    // Only kinds 1 to 4 count as a collision; any other kind lets the name through without a box.
    int kind = 0;
    if (!Is_Special_Glossary(path, kind) || kind < 1 || kind > 4)
        return false;
    Res_Message_Box(main_window(), Collision_Text(kind), kStrGlossaryCannotBeOverwritten, plat::MB_ICONEXCLAMATION);
    return true;
}

void arrange_stations() { call_service(engine_services().arrange_stations); }

// A missing special glossary still returns kActed, with no viewer shown.
int view_special(glossaryT* glossary)
{
    if (refused_while_modal())
        return kNotActed;
    if (glossary)
        call_service(ws().show_view_glossary, main_window(), glossary);
    return kActed;
}

// Inverts one list's visibility, keeps it as the client's preference (1 shown, 2 hidden) and arranges again.
int flip_list(bool ActiveLayout::*visible, void (*store)(int), bool refresh_glossaries)
{
    // The layout is copied, changed and stored back. For example, visible words turn hidden and
    // the preference stored is 2. Only the glossary list also refreshes the glossary views.
    ActiveLayout a = Active_Layout();
    a.*visible = !(a.*visible);
    Set_Active_Layout(a);
    store(a.*visible ? 1 : 2);
    arrange_stations();
    if (refresh_glossaries)
        Refresh_Glossary_Views();
    Return_Focus();
    return kActed;
}

// The setter stores the count; Apply_Line_Count_Change then lays the stations out with it before
// the focus goes back.
int set_lines(void (*setter)(int), int lines)
{
    setter(lines);
    Apply_Line_Count_Change();
    Return_Focus();
    return kActed;
}

}  // namespace

// ---- File ----

int Ask_Save_Editor_Changes(unsigned caption_id, unsigned text_id)
{
    // An unchanged editor gives kActed with no box. Yes acts only if the save succeeds, No acts
    // without saving, and Cancel or a closed box gives kNotActed, which stops New and Open.
    if (!Editor_Modified())
        return kActed;
    switch (Res_Message_Box(main_window(), text_id, caption_id, plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION)) {
    case plat::ID_YES: return Editor_Save() ? kActed : kNotActed;
    case plat::ID_NO: return kActed;
    default: return kNotActed;
    }
}

// Without a rich edit nothing is saved. A text that already has a file name is written in place;
// otherwise the Save As dialog asks for one.
bool Editor_Save()
{
    TQXRichedit* r = Editor_Rich_Edit();
    if (!r)
        return false;
    if (!r->file_name.empty())
        return Editor_Save_Current();
    return Editor_Save_As();
}

// A cancelled dialog leaves the editor untouched. The format is chosen before writing by whether
// the chosen path ends in ".rtf".
bool Editor_Save_As()
{
    TQXRichedit* r = Editor_Rich_Edit();
    if (!r)
        return false;
    std::string path;
    if (!Save_Editor_Text_Dialog(main_window(), "", r->file_name, path))
        return false;
    const bool was_plain = r->plain_text;
    Set_Editor_Format(has_rtf_extension(path));
    if (Editor_Save_To(path))
        return true;
    // The text stays what it was, in the form it had.
    r->plain_text = was_plain;
    return false;
}

// The focus goes to the editor and kActed is returned even when the user cancelled the save
// question.
int Cmd_File_New()
{
    if (Ask_Save_Editor_Changes(kStrDocumentChanged, kStrSaveChanges))
        Editor_New();
    focus_editor();
    return kActed;
}

int Cmd_File_Open()
{
    if (Ask_Save_Editor_Changes(kStrDocumentChanged, kStrSaveBeforeOpening)) {
        std::string path;
        if (Select_Text_File(main_window(), "", path))
            Editor_Load(path);
    }
    focus_editor();
    return kActed;
}

int Cmd_File_Open_Named(const std::string& path)
{
    if (Ask_Save_Editor_Changes(kStrDocumentChanged, kStrSaveBeforeOpening))
        Editor_Load(path);
    focus_editor();
    return kActed;
}

int Cmd_File_Save()
{
    Editor_Save();
    focus_editor();
    return kActed;
}

int Cmd_File_Save_As()
{
    Editor_Save_As();
    focus_editor();
    return kActed;
}

// Printing needs both the dialogs module and a confirmed print dialog.
int Cmd_File_Print()
{
    if (TQXDialogsModule* d = QXDialogs(); d && d->Execute_Print_Dialog())
        Editor_Print();
    focus_editor();
    return kActed;
}

// ---- Search and Tools ----

int Cmd_Find()
{
    if (TQXDialogsModule* d = QXDialogs())
        d->Show_Find_Dialog();
    return kActed;
}

int Cmd_Replace()
{
    if (TQXDialogsModule* d = QXDialogs())
        d->Show_Replace_Dialog();
    return kActed;
}

int Cmd_Find_Next()
{
    // Searches again with the find dialog's current state; nothing happens without the dialogs
    // module or the rich edit.
    TQXDialogsModule* d = QXDialogs();
    TQXRichedit* r = Editor_Rich_Edit();
    if (d && r)
        Find_In_Rich_Edit(r->Control(), d->FindDialog, false);
    return kActed;
}

int Cmd_Clipboard_Statistics()
{
    // The check is for any clipboard format, not text alone. When none is there, the box is shown
    // and the focus is not handed back.
    if (plat::count_clipboard_formats() > 0) {
        call_service(ws().document_statistics);
        Return_Focus();
        return kActed;
    }
    plat::message_box(main_window(), kNoClipboardText, kLineCountsCaption, plat::MB_OK);
    return kActed;
}

int Cmd_Document_Statistics()
{
    // The focus goes back first; the statistics run later from the queue.
    Return_Focus();
    Queue_Clipboard_Statistics();
    return kActed;
}

// ---- Window ----

int Cmd_Set_Hor_Advisory_Lines(int lines) { return set_lines(Set_Hor_Lines, lines); }
int Cmd_Set_Ver_Word_Lines(int lines) { return set_lines(Set_Ver_Word_Lines, lines); }
int Cmd_Set_Ver_Phrase_Lines(int lines) { return set_lines(Set_Ver_Phrase_Lines, lines); }
int Cmd_Set_Ver_Glossary_Lines(int lines) { return set_lines(Set_Ver_Glossary_Lines, lines); }

int Cmd_Set_Advisory_Alignment(int alignment)
{
    // The alignment is kept both in the active layout and as the client's preference, and the
    // glossary views are refreshed after the arrange.
    ActiveLayout a = Active_Layout();
    a.alignment = alignment;
    Set_Active_Layout(a);
    Set_Client_Advisory_Alignment(alignment);
    arrange_stations();
    Refresh_Glossary_Views();
    Return_Focus();
    return kActed;
}

void Toggle_Docking()
{
    // Inverts the client's automatic-docking preference (1 on, 0 off). On docks the window to the
    // client, off moves it to its undocked position, and the mini indicators are refreshed either
    // way.
    const bool on = !Client_Flag(ClientPref::AutomaticDocking);
    Set_Client_Automatic_Docking(on ? 1 : 0);
    if (on)
        Dock_To_Client();
    else
        Place_At_Undocked_Position();
    call_service(engine_services().refresh_mini_indicators);
}

// ---- View ----

int Cmd_View_Words() { return flip_list(&ActiveLayout::words_visible, Set_Client_Word_Advisory_Visibility, false); }
int Cmd_View_Phrases()
{
    return flip_list(&ActiveLayout::phrases_visible, Set_Client_Phrase_Advisory_Visibility, false);
}
int Cmd_View_Glossary_List()
{
    return flip_list(&ActiveLayout::glossary_visible, Set_Client_Glossary_Advisory_Visibility, true);
}

int Cmd_View_Icon_Bar()
{
    // For this session only: the option keeps its stored value.
    Preferences& p = preferences();
    p.toolbar_visible = !p.toolbar_visible;
    // Without the maxi form only the preference flips; the toolbar shows the new state when that
    // form applies it.
    if (TQXMaxiForm* maxi = Maxi_Form())
        maxi->Set_Tool_Bar_Visible(p.toolbar_visible);
    Return_Focus();
    return kActed;
}

int Cmd_View_Refresh()
{
    // The focus is left where it is.
    arrange_stations();
    Refresh_Glossary_Views();
    return kActed;
}

// ---- Glossary ----

int Cmd_New_Glossary()
{
    if (refused_while_modal())
        return kNotActed;
    std::string path;
    // A cancelled dialog returns kActed without handing the focus back.
    if (!Save_Glossary_Dialog(main_window(), kNewGlossaryTitle, "", path))
        return kActed;
    // The glossary is opened only when the name is not a special one and the empty file was
    // created.
    if (!collides_with_special(path) && Create_Empty_Glossary(path))
        Open_Glossary(path);
    Return_Focus();
    return kActed;
}

int Cmd_Open_Glossary()
{
    if (refused_while_modal())
        return kNotActed;
    std::string path;
    if (Select_Glossary_File(main_window(), "", path))
        Open_Glossary(path);
    Return_Focus();
    return kActed;
}

int Cmd_Open_Glossary_File(const std::string& path)
{
    if (refused_while_modal())
        return kNotActed;
    Open_Glossary(path);
    Return_Focus();
    return kActed;
}

int Cmd_Reopen_Glossary()
{
    if (refused_while_modal())
        return kNotActed;
    Reload_Current_Glossary();
    call_service(ws().viewer_refresh);
    Return_Focus();
    return kActed;
}

int Cmd_Save_Glossary_As()
{
    if (refused_while_modal())
        return kNotActed;
    const std::string name = Current_Active_Short_Name();
    const std::string old_path = Current_Glossary_Path();
    // Without a current glossary, or without its path, nothing is asked.
    if (name.empty() || old_path.empty()) {
        Return_Focus();
        return kActed;
    }
    // The resource text is cut to 100 characters before the shown name and " -  As:" are added.
    const plat::ScreenText title =
        res_string(kStrSaveGlossaryAsTitle).substr(0, 100) + plat::shown_name(name) + " -  As:";
    std::string path;
    // A cancel, a path equal to the old one apart from letter case, or a special glossary's name
    // ends the command with nothing written.
    if (!Save_Glossary_Dialog(main_window(), title, old_path, path) || same_path(path, old_path) ||
        collides_with_special(path)) {
        Return_Focus();
        return kActed;
    }
    // A copy that failed leaves the list as it was: the new name would stand for a file that is not there.
    if (!Copy_File(path, old_path)) {
        Res_Path_Message_Box(main_window(), kStrGlossarySaveAsFails, path, plat::MB_OK | plat::MB_ICONEXCLAMATION,
                             kStrGlossarySaveAsFailsCaption);
        Return_Focus();
        return kActed;
    }
    // Any glossary already open under the new path is closed before the current one takes that
    // path.
    Close_Glossary_By_Path(path);
    Replace_Current_Glossary(path);
    Return_Focus();
    return kActed;
}

int Cmd_Close_Glossary()
{
    if (refused_while_modal())
        return kNotActed;
    if (Current_Glossary())
        Close_Current_Active_Glossary();
    Return_Focus();
    return kActed;
}

int Cmd_Reorder_Glossaries()
{
    if (refused_while_modal())
        return kNotActed;
    call_service(ws().show_reorder_list);
    Return_Focus();
    return kActed;
}

int Cmd_Merge_Glossaries()
{
    if (refused_while_modal())
        return kNotActed;
    call_service(ws().show_merge_glossaries);
    Return_Focus();
    return kActed;
}

int Cmd_Enrich_Glossary()
{
    if (refused_while_modal())
        return kNotActed;
    const std::string path = Current_Glossary_Path();
    // Without a current glossary path the command returns kNotActed and leaves the focus where it
    // is.
    if (path.empty())
        return kNotActed;
    if (plat::is_read_only(plat::to_native_path(path))) {
        Res_Message_Box(main_window(), kStrGlossaryReadOnly, kStrEnrichFails, plat::MB_ICONEXCLAMATION);
        Return_Focus();
        return kActed;
    }
    // The focus goes back before the copy and enrich is queued, so the queued work runs
    // afterwards.
    Return_Focus();
    Queue_Copy_And_Enrich();
    return kActed;
}

int Cmd_Enrich_Now()
{
    call_service(ws().enrich_glossary);
    Return_Focus();
    return kActed;
}

plat::ScreenText Condense_Success_Text(const std::string& path)
{
    return plat::shown_name(path) +
           " has been successfully condensed.\r\n\r\nA copy of the original glossary was saved under:\r\n\r\n\t" +
           plat::shown_name(condense_copy_of(path));
}

int Cmd_Condense_Glossary()
{
    // Without a current glossary nothing is checked or written.
    glossaryT* glossary = Current_Glossary();
    if (!glossary)
        return kNotActed;
    const std::string path = glossary->path();
    if (plat::is_read_only(plat::to_native_path(path))) {
        Res_Message_Box(main_window(), kStrGlossaryReadOnly, kStrCondenseFails, plat::MB_ICONEXCLAMATION);
        Return_Focus();
        return kActed;
    }
    // The writer says itself why a rewrite did not happen; success is told only after it.
    if (Write_Glossary_Text(*glossary, true))
        plat::message_box(main_window(), Condense_Success_Text(path), "Condense", plat::MB_OK);
    Return_Focus();
    return kActed;
}

int Cmd_View_Current_Glossary(bool advisory_choice)
{
    if (refused_while_modal())
        return kNotActed;
    // With advisory_choice, the phrase list's choice is tried first and then the word list's;
    // either one showing the viewer ends the command. Otherwise the current glossary is shown
    // whole.
    if (advisory_choice && (Cmd_View_Phrase_Choice() != kNotActed || Cmd_View_Word_Choice() != kNotActed))
        return kActed;
    glossaryT* glossary = Current_Glossary();
    if (!glossary)
        return kNotActed;
    call_service(ws().show_view_glossary, main_window(), glossary);
    return kActed;
}

int Cmd_View_Singles() { return view_special(Singles_Glossary()); }
int Cmd_View_Shorts() { return view_special(Shorts_Glossary()); }
int Cmd_View_Typo() { return view_special(Typo_Glossary()); }
int Cmd_View_Pick_List() { return view_special(Pick_List_Glossary()); }

int Cmd_View_Word_Choice()
{
    if (refused_while_modal())
        return kNotActed;
    const Candidate c = Word_List_Choice();
    // Without a chosen entry the viewer is not opened.
    if (!c.entry)
        return kNotActed;
    call_service(ws().show_view_glossary_word, main_window(), const_cast<glossaryT*>(c.glossary), c.entry);
    return kActed;
}

int Cmd_View_Phrase_Choice()
{
    if (refused_while_modal())
        return kNotActed;
    const Candidate c = Phrase_List_Choice();
    // Nothing is shown only when there is neither a candidate nor an entry; an entry without a
    // candidate kind falls to the current glossary.
    if (c.kind == kNoCandidate && !c.entry)
        return kNotActed;
    auto* glossary = const_cast<glossaryT*>(c.glossary);
    const plat::Hwnd owner = main_window();
    switch (c.kind) {
    case kNoCandidate:
    case kTypedWordCandidate: {
        glossaryT* current = Current_Glossary();
        if (!current)
            return kNotActed;
        call_service(ws().show_view_glossary, owner, current);
        break;
    }
    case kSingleCandidate: call_service(ws().show_view_glossary_word, owner, glossary, c.entry); break;
    case kPhraseCandidate: call_service(ws().show_view_glossary_phrase, owner, glossary, c.entry); break;
    // A pick with position 0 opens at the phrase; a nonzero position opens the viewer at that
    // place in the text.
    case kPickCandidate:
        if (!c.position)
            call_service(ws().show_view_glossary_phrase, owner, glossary, c.entry);
        else
            call_service(ws().show_view_glossary_at_text, owner, glossary, c.position, c.entry);
        break;
    case kContinuationCandidate:
        call_service(ws().show_view_glossary_at_text, owner, glossary, c.position, c.entry);
        break;
    default: break;
    }
    return kActed;
}

int Cmd_Compile_Single()
{
    if (refused_while_modal())
        return kNotActed;
    call_service(ws().run_compile_wizard, kCompileSingleFile);
    return kActed;
}

int Cmd_Compile_Multiple()
{
    if (refused_while_modal())
        return kNotActed;
    call_service(ws().run_compile_wizard, kCompileMultipleFiles);
    return kActed;
}

int Cmd_Alt_Equal_Entry()
{
    // A minimised program is restored with its viewer before the entry is added.
    if (main_window_minimized())
        Restore_With_Viewer();
    glossaryT* glossary = Current_Glossary();
    if (!glossary)
        return kNotActed;
    const WindowServices& w = ws();
    // With the viewer open, the glossary is set in it, it comes forward, and it adds an entry
    // taken from the clipboard; without the viewer the entry dialog does the same for the
    // glossary.
    if (w.viewer_exists && w.viewer_exists()) {
        call_service(w.viewer_set_glossary, glossary);
        call_service(w.viewer_bring_forward);
        call_service(w.viewer_add_entry, kAddFromClipboard, std::string());
    }
    else {
        call_service(w.maintain_entry_add, main_window(), glossary, kAddFromClipboard, nullptr);
    }
    Return_Focus();
    return kActed;
}

int Cmd_Options_Page(int page)
{
    // The options service's own result is returned; without that service the command does nothing.
    if (ws().show_options_page)
        return ws().show_options_page(page);
    return kNotActed;
}

}  // namespace qx
