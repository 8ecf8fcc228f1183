#pragma once
// The command routines behind the main menu, the popup menus, the tool bar, the hot keys and the message API:
// File (with the editor's save questions), Search, Tools, View, Glossary and the window commands that set
// lines, alignment and docking. The window commands of windows/program/window_commands.h stay there.
//
// Contract:
// - A routine answers -1 when it acted and 0 when it did not (the message API and the advisory choice read it).
// - The Glossary commands, except Condense, Enrich Now and Alt+=, first look at the modal flag: while one of the
//   program's modal dialogs is up they only bring it to the front and answer 0.
// - After acting a routine gives the focus back (`Return_Focus`) unless said otherwise: the File commands give
//   it to the editor, the viewer commands leave it to the viewer.
// - Windows that other units build are reached through their window_services() entries; an empty entry does
//   nothing, so a command of a window that is not there yet acts as far as it can.
// - Main thread only.
#include "platform/text/screen_text.h"

#include <string>

namespace qx {

// String numbers of the commands' boxes.
constexpr unsigned kStrDocumentChanged = 80;
constexpr unsigned kStrSaveChanges = 81;
constexpr unsigned kStrSaveBeforeOpening = 82;
constexpr unsigned kStrSaveGlossaryAsTitle = 90;
constexpr unsigned kStrGlossaryReadOnly = 832;
constexpr unsigned kStrGlossaryCannotBeOverwritten = 835;
constexpr unsigned kStrEnrichFails = 45;
constexpr unsigned kStrCondenseFails = 48;
constexpr unsigned kStrGlossarySaveAsFails = 9505;
constexpr unsigned kStrGlossarySaveAsFailsCaption = 9506;
// The collision texts by special glossary kind (1 pick list, 2 singles, 3 shorts, 4 typo).
constexpr unsigned Collision_Text(int kind) { return 830 + 10 * static_cast<unsigned>(kind); }

// The compile wizard's modes.
constexpr int kCompileSingleFile = 22;
constexpr int kCompileMultipleFiles = 21;
// The add-entry source of the clipboard.
constexpr int kAddFromClipboard = 3;

// File.
int Ask_Save_Editor_Changes(unsigned caption_id, unsigned text_id);
bool Editor_Save();
bool Editor_Save_As();
int Cmd_File_New();
int Cmd_File_Open();
int Cmd_File_Open_Named(const std::string& path);
int Cmd_File_Save();
int Cmd_File_Save_As();
int Cmd_File_Print();

// Search and Tools.
int Cmd_Find();
int Cmd_Replace();
int Cmd_Find_Next();
int Cmd_Clipboard_Statistics();
int Cmd_Document_Statistics();

// Window.
int Cmd_Set_Hor_Advisory_Lines(int lines);
int Cmd_Set_Ver_Word_Lines(int lines);
int Cmd_Set_Ver_Phrase_Lines(int lines);
int Cmd_Set_Ver_Glossary_Lines(int lines);
int Cmd_Set_Advisory_Alignment(int alignment);
void Toggle_Docking();

// View.
int Cmd_View_Words();
int Cmd_View_Phrases();
int Cmd_View_Glossary_List();
int Cmd_View_Icon_Bar();
int Cmd_View_Refresh();

// Glossary.
int Cmd_New_Glossary();
int Cmd_Open_Glossary();
int Cmd_Open_Glossary_File(const std::string& path);
int Cmd_Reopen_Glossary();
int Cmd_Save_Glossary_As();
int Cmd_Close_Glossary();
int Cmd_Reorder_Glossaries();
int Cmd_Merge_Glossaries();
int Cmd_Enrich_Glossary();
int Cmd_Enrich_Now();
int Cmd_Condense_Glossary();
int Cmd_View_Current_Glossary(bool advisory_choice);
int Cmd_View_Singles();
int Cmd_View_Shorts();
int Cmd_View_Typo();
int Cmd_View_Pick_List();
int Cmd_View_Word_Choice();
int Cmd_View_Phrase_Choice();
int Cmd_Compile_Single();
int Cmd_Compile_Multiple();
int Cmd_Alt_Equal_Entry();

// Options: the options dialog at a page (1 to 13).
int Cmd_Options_Page(int page);

// The condense box's text for a glossary file.
plat::ScreenText Condense_Success_Text(const std::string& path);

}  // namespace qx
