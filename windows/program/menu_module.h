#pragma once
// `TQXMenuModule`: the main menu of the full-screen layout, every item with its caption, shortcut, help context
// and command, the drop-down handlers that show the histories and set the items' states, and the shortcuts that
// reach the menu from the editor's keys. The Glossary and Options items are shared with the popup menus.
//
// Contract:
// - One module per program: `Create_Menu_Module(owner)` makes it (a second call keeps the first), `QXMenu()`
//   reaches it (null before and after `Free_Menu_Module`).
// - The menu is attached to the main window only in full screen (`Show_Main_Menu`); a view (set with
//   `Set_Menu_Bar_View_Factory`, windows/program/qt/menu_views.h) shows it as a menu bar at the top of the maxi window,
//   which then keeps the bar's height above its tool bar. Without a view the menu works alone (tests).
// - `Shortcut_Key` runs the item whose shortcut the key is, only while the menu is attached.
// - Main thread only.
#include "platform/window/messages.h"
#include "windows/program/menus.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace qx {

class TQXMenuModule;

class MenuBarView {
public:
    virtual ~MenuBarView() = default;
    virtual void show(bool shown) = 0;
    // The height of the bar while shown, in pixels.
    virtual int height() const = 0;
};
using MenuBarViewFactory = std::function<std::unique_ptr<MenuBarView>(TQXMenuModule& module)>;
void Set_Menu_Bar_View_Factory(MenuBarViewFactory factory);

class TQXMenuModule {
public:
    explicit TQXMenuModule(plat::Hwnd owner);
    ~TQXMenuModule();

    plat::Hwnd owner = 0;
    MenuNode MainMenu;
    bool attached = false;

    void DataModuleCreate();

    // Drop-down handlers.
    void FileItemClick();
    void EditItemClick();
    void SearchItemClick();
    void GlossaryItemClick();
    void ViewItemClick();
    // The file history items' handler (the glossary history's is shared with the popup).
    void FileOpenHistoryClick(MenuNode& item);

    // An item chosen (by its name).
    bool Click(std::string_view item) { return Run_Menu_Item(MainMenu, item); }
    bool Shortcut_Key(int vk, bool ctrl, bool shift);
    void Show_Main_Menu(bool shown);
    MenuBarView* View() const { return view_.get(); }
    void Set_View(std::unique_ptr<MenuBarView> view) { view_ = std::move(view); }

private:
    std::unique_ptr<MenuBarView> view_;
};

TQXMenuModule* QXMenu();
TQXMenuModule& Create_Menu_Module(plat::Hwnd owner);
void Free_Menu_Module();

// The Glossary menu's items (the popup's view-current item is named without the main menu's third 's'), and
// the fourteen Options items, as the main menu and the popups list them.
std::vector<MenuNode> Glossary_Menu_Items(bool popup);
std::vector<MenuNode> Options_Menu_Items();
// The Glossary menu's states and history as it drops down: the special glossaries' view items by the
// glossaries loaded (the shorts item shown only when a key takes phrases), then the glossary history.
void Prepare_Glossary_Menu(MenuNode& menu, bool popup);

}  // namespace qx
