#pragma once
// Menus as plain models: a tree of items with their captions, shortcuts, help contexts, states and handlers,
// which the main menu and the popup menus fill and change, and which a thin view shows (windows/program/qt/menu_views.h
// builds Qt menus from them).
//
// Contract:
// - An item whose caption is "-" is a separator. An item with items is a menu; its `on_popup` is its drop-down
//   handler, run each time it opens (and before one of its items runs, so that the item's state is current).
// - `Run_Menu_Item` is how every choice of an item arrives, by click, key or shortcut: the drop-down handler of
//   its menu first, then the item's `on_click` when the item is visible and enabled.
// - Shortcuts are a virtual key with Ctrl and Shift; their text is the one the menus show ("Ctrl+N",
//   "Shift+Ctrl+A", "F3").
// - Main thread only.
#include "platform/window/messages.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qx {

struct Shortcut {
    int vk = 0;
    bool ctrl = false;
    bool shift = false;
    bool empty() const { return vk == 0; }
    bool operator==(const Shortcut&) const = default;
};

std::string Shortcut_Text(const Shortcut& shortcut);

struct MenuNode {
    std::string name;
    std::string caption;
    Shortcut shortcut;
    int help_context = 0;
    int tag = 0;
    bool visible = true;
    bool enabled = true;
    bool checked = false;
    std::string hint;
    // A file the item opens, as the system's bytes: its caption is then that file's name, the system's bytes too,
    // and its hint the path (not `hint`).
    std::string path;
    std::function<void(MenuNode& item)> on_click;
    std::function<void()> on_popup;
    std::vector<MenuNode> items;

    bool is_separator() const { return caption == "-"; }
};

MenuNode Menu_Item(std::string name, std::string caption, int help_context = 0, Shortcut shortcut = {},
                   std::function<void(MenuNode&)> on_click = {});
MenuNode Menu_Separator(std::string name = {});

// The item of that name anywhere below the root (the root itself included), or null; `parent` gets its menu.
MenuNode* Find_Menu_Item(MenuNode& root, std::string_view name, MenuNode** parent = nullptr);
// The visible item with that shortcut, searched as the menu's items are listed; null when none.
MenuNode* Find_Menu_Shortcut(MenuNode& root, const Shortcut& shortcut, MenuNode** parent = nullptr);
// True when the item ran.
bool Run_Menu_Item(MenuNode& root, std::string_view name);

// The five history items of a menu after its separator (named prefix + "1Item" to prefix + "5Item"): each path in order, while fewer than five show, that is
// a network path or an existing file shows the next item with the file name as its caption and the full path as
// its `path` (its hint). The separator shows when any item does.
void Fill_History_Items(MenuNode& menu, const std::string& separator, const std::string& item_prefix,
                        const std::vector<std::string>& paths);
// A path that names a file on another machine ("\\server\share\..."), shown without being looked at.
bool Is_Network_Path(const std::string& path);

}  // namespace qx
