#pragma once
// `TQXPopupsModule`: the three popup menus through which the lower layout reaches the commands the main menu
// holds in full screen: the lines menu (how many lines an advisory list shows), the phrase menu (tools and the
// options pages) and the glossary menu. They open from the main window's shortcuts, from clicks on the advisory
// tables and from the mini window's glossary combo.
//
// Contract:
// - One module per program (`Create_Popups_Module`, `QXPopups`, `Free_Popups_Module`).
// - A popup opens through `Popup_At`: the program's input is detached from the client's while the menu is open
//   (so the menu gets the keyboard) and attached again when it closes; the chosen item runs after that.
// - The runner that shows a menu and answers the chosen item's name (empty: none) is the view's
//   (`Set_Popup_Runner`, windows/program/qt/menu_views.h); without one no popup opens.
// - Main thread only.
#include "platform/window/messages.h"
#include "windows/program/menus.h"

#include <functional>
#include <memory>
#include <string>

namespace qx {

using PopupRunner = std::function<std::string(MenuNode& menu, plat::Point at)>;
void Set_Popup_Runner(PopupRunner runner);

// The list a lines menu is for.
enum LinesMenuKind : int { kLinesForWords = 0, kLinesForPhrases = 1, kLinesForGlossaries = 2 };

class TQXPopupsModule {
public:
    explicit TQXPopupsModule(plat::Hwnd owner);

    plat::Hwnd owner = 0;
    MenuNode LinesMenu;
    MenuNode PhraseMenu;
    MenuNode GlossaryMenu;
    int lines_kind = kLinesForWords;

    void DataModuleCreate();
    void LinesItemClick(MenuNode& item);
};

TQXPopupsModule* QXPopups();
TQXPopupsModule& Create_Popups_Module(plat::Hwnd owner);
void Free_Popups_Module();

void Popup_Word_Lines_Menu(int x, int y);
void Popup_Phrase_Lines_Menu(int x, int y);
void Popup_Glossary_Lines_Menu(int x, int y);
void Popup_Phrase_Menu(int x, int y);
void Popup_Glossary_Menu(int x, int y);
void Popup_At(MenuNode& menu, int x, int y);

}  // namespace qx
