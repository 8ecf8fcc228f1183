#pragma once
// The menus on the screen: the main menu as a QMenuBar at the top of the maxi window and the popup menus as
// QMenus at a screen point, built from the menu models (windows/program/menus.h). Each action is named after its item;
// a menu that opens runs its drop-down handler and takes the items' states again; F1 on a highlighted item opens
// its help topic.
//
// Contract: `Install_Qt_Menus()` sets the menu bar's view factory and the popup runner; call it on the main
// thread before the main window is made. `Build_Qt_Menu` fills a QMenu from a model (actions, submenus,
// separators) whose triggered actions call `chosen` with the item's name.
#include "windows/program/menus.h"

#include <functional>
#include <string>

class QMenu;

namespace qx {

void Install_Qt_Menus();
void Build_Qt_Menu(QMenu& menu, MenuNode& node, const std::function<void(const std::string&)>& chosen);
// The model's states (caption, visible, enabled, checked, hint) in the actions that `Build_Qt_Menu` made.
void Update_Qt_Menu(QMenu& menu, const MenuNode& node);

}  // namespace qx
