#pragma once
// The windows, modules and routines that the main window creates, frees and calls but that are built by their
// own units: the mini and maxi windows, the stations and panes, the layouts, the editor, the viewer, the
// dialogs, menu and popup modules, the productivity window and the command routines. Each unit fills its
// entries when it is built; an entry left empty does nothing and a question left empty answers its default,
// so the main window runs (and is tested) with any of them missing.
//
// Contract:
// - `window_services()` is the one record; `reset_window_services()` empties it (tests).
// - Main thread only.
// - Routines that the key road calls too (arranging the stations, the mini window's indicators, docking) live
//   in engine_services(); the main window calls them there.
#include "platform/window/messages.h"
#include "windows/layouts/sizing_rules.h"

#include <functional>
#include <string>

namespace qx {

class glossaryT;
struct pairT;

struct WindowServices {
    // Creation, in the main window's order.
    std::function<void(plat::Hwnd owner)> create_maxi_form;
    std::function<void(plat::Hwnd owner)> create_mini_form;
    std::function<void(plat::Hwnd owner)> create_api_form;
    std::function<void()> init_layout_metrics;
    std::function<void(plat::Hwnd owner)> create_dialogs_module;
    std::function<void(plat::Hwnd owner)> create_menu_module;
    std::function<void(plat::Hwnd owner)> create_popups_module;
    std::function<void(plat::Hwnd owner)> create_stations;

    // Shutdown.
    std::function<void()> save_productivity_history;
    std::function<void()> free_viewer;  // the viewer closed, its glossaries released
    std::function<void()> free_stations;
    std::function<void()> free_dialogs_module;

    // Layouts (windows/layouts/layouts.h fills them; Set_Lower_Layout and Set_Full_Screen are its own routines).
    std::function<SizeLimits(int layout)> layout_limits;  // default: no limits
    std::function<void(int layout, int left, int top, int width, int height)> save_layout_rect;
    std::function<void()> horizontal_pane_size_changed;  // the line count follows the new height
    std::function<int()> station_height;                 // default: the window's height stays
    // The child form of a layout (mini for the lower one, maxi for full screen) takes the given bounds.
    std::function<void(int layout, const plat::Rect& bounds)> place_layout_form;
    std::function<void(bool active)> set_mini_active_colour;
    std::function<void()> fit_beside_maximized_client;
    std::function<void()> maximize_client;  // Maximize_Client: the client's top window over its work area

    // The main menu shown (full screen) or taken away (lower layout).
    std::function<void(bool shown)> show_main_menu;

    // The editor.
    // Makes the editor form as a child of the maxi window's window and answers its window (the editor pane
    // moves it into its station).
    std::function<plat::Hwnd(plat::Hwnd maxi_window)> create_editor_form;
    // The editor's rich edit window (the window that holds the focus in full screen); 0: none.
    std::function<plat::Hwnd()> editor_window;
    std::function<bool()> editor_exists;
    // The file name (without folder) of the editor's document; empty for an untitled text or without an editor.
    std::function<std::string()> editor_document_name;
    std::function<void()> show_editor;
    std::function<void()> focus_editor;
    std::function<bool()> editor_modified;
    std::function<bool()> save_editor;  // Cmd_File_Save: true when saved

    // The glossary viewer.
    std::function<bool()> viewer_exists;
    std::function<void()> hide_viewer;
    std::function<void()> show_viewer;
    std::function<void()> minimize_with_viewer;  // default: hide the viewer, then minimise the program
    std::function<void()> restore_with_viewer;   // default: restore the program, then show the viewer
    // Show_View_Glossary_File: the viewer on a glossary file of its own (a general glossary).
    std::function<void(plat::Hwnd owner, const std::string& path)> show_view_glossary_file;
    // Viewer_Refresh: the open viewer shows its glossary again (after the glossaries were loaded again).
    std::function<void()> viewer_refresh;
    // Show_View_Glossary: the viewer on a loaded glossary; the _Word and _Phrase forms at one of its entries,
    // the _At_Text form at the phrase whose long form holds the text position (of an advisory item).
    std::function<void(plat::Hwnd owner, glossaryT* glossary)> show_view_glossary;
    std::function<void(plat::Hwnd owner, glossaryT* glossary, const pairT* entry)> show_view_glossary_word;
    std::function<void(plat::Hwnd owner, glossaryT* glossary, const pairT* entry)> show_view_glossary_phrase;
    std::function<void(plat::Hwnd owner, glossaryT* glossary, const char* position, const pairT* item)>
        show_view_glossary_at_text;
    std::function<void(glossaryT* glossary)> viewer_set_glossary;  // the open viewer shows this glossary
    std::function<void()> viewer_bring_forward;                 // the open viewer in front, unless minimised
    std::function<void(int source, const std::string& data)> viewer_add_entry;  // Viewer_Add_Entry

    // Windows of later units that the menus open, each through its named routine.
    // Maintain_Entry_Add (owner, glossary, source 0 to 3, prefill pair): 0, 1 or 2.
    std::function<int(plat::Hwnd owner, glossaryT* glossary, int source, const pairT* prefill)> maintain_entry_add;
    // Show_Edit_Popup_Menu on a rich edit's window at a screen point (paste mode -1 plain text, 0 normal).
    std::function<void(plat::Hwnd edit, int x, int y, int paste_mode)> show_edit_popup_menu;
    // The compile wizard owned by the main window, run in mode 22 (single file) or 21 (multiple files).
    std::function<void(int mode)> run_compile_wizard;
    std::function<void()> enrich_glossary;  // Enrich_Glossary

    // Commands of the shortcuts and the main window's messages.
    std::function<void()> cmd_client_config;
    std::function<void()> toggle_docking;
    std::function<void()> toggle_linking;
    std::function<void(int x, int y)> popup_phrase_menu;
    std::function<void(int x, int y)> popup_word_lines_menu;
    std::function<void(int x, int y)> popup_glossary_menu;
    std::function<void()> help_contents;
    std::function<void()> cmd_about;  // Cmd_About
    // The tool bar's commands: File New, Open and Save; the View commands that show or hide the word list,
    // the phrase list and the glossary list; Cmd_Set_Advisory_Alignment (1 to 4).
    std::function<void()> cmd_file_new;
    std::function<void()> cmd_file_open;
    std::function<void()> cmd_file_save;
    std::function<void()> cmd_view_words;
    std::function<void()> cmd_view_phrases;
    std::function<void()> cmd_view_glossary_list;
    std::function<void(int alignment)> cmd_set_advisory_alignment;
    std::function<void(int topic)> help_topic;  // a topic of the help file by number
    std::function<void()> return_focus;
    std::function<void()> show_tip_of_day;
    std::function<void()> cmd_alt_equal_entry;
    std::function<void()> cmd_toggle_minimize_client;
    std::function<void()> cmd_toggle_minimize;
    std::function<void()> cmd_switch_foreground;
    std::function<void(bool advisory_choice)> cmd_view_current_glossary;
    std::function<void()> cmd_enrich_now;
    std::function<void(int why)> cmd_enrich_copy_failed;  // the enrich's copy failed (a CopyFailure)
    std::function<void()> document_statistics;

    // The Glossary menu's windows: Show_Merge_Glossaries and Show_Reorder_List.
    std::function<void()> show_merge_glossaries;
    std::function<void()> show_reorder_list;

    // The Help and Tools commands (windows/tools/tool_windows.h fills them).
    std::function<void()> cmd_tip_of_day;      // Cmd_Tip_Of_Day
    std::function<void()> start_importer;      // Start_Importer
    std::function<void()> start_reporter;      // Start_Reporter
    std::function<void()> show_productivity;   // Show_Productivity
    std::function<void()> cmd_productivity;    // Cmd_Productivity: the window, then Return_Focus
    std::function<void()> show_client_configurator;  // Show_Client_Configurator owned by the main window

    // The options dialog on one of its pages, 1 to 13 (windows/options/options_dialog.h fills it).
    std::function<int(int page)> show_options_page;
};

WindowServices& window_services();
void reset_window_services();

}  // namespace qx
