/*
 * Provides the menu tree primitives: node builders, depth-first lookup by name or by shortcut,
 * running an item, the shortcut text, and filling the five history items from a path list. Lookups
 * return the first match in item order and can report the node that holds it. Run_Menu_Item calls
 * that holder's on_popup before checking the item, so the states a drop-down would set decide
 * whether a key or a Click runs.
 */
#include "windows/program/menus.h"

#include "platform/files/files.h"
#include "platform/input/vk.h"

namespace qx {
namespace {

std::string key_name(int vk)
{
    // F1 to F24 become "F1" to "F24"; for example vk = kVkF1 + 11 gives "F12".
    if (vk >= plat::kVkF1 && vk <= plat::kVkF24)
        return "F" + std::to_string(vk - plat::kVkF1 + 1);
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return std::string(1, static_cast<char>(vk));
    // Keys that are not function keys, letters or digits show their number, as "#" followed by the
    // code.
    return "#" + std::to_string(vk);
}

MenuNode* find_in(MenuNode& menu, std::string_view name, MenuNode** parent)
{
    for (MenuNode& item : menu.items) {
        if (item.name == name) {
            // The holder is reported only on a match, so a failed search leaves the caller's
            // pointer as it was.
            if (parent)
                *parent = &menu;
            return &item;
        }
        if (MenuNode* found = find_in(item, name, parent))
            return found;
    }
    return nullptr;
}

MenuNode* shortcut_in(MenuNode& menu, const Shortcut& shortcut, MenuNode** parent)
{
    for (MenuNode& item : menu.items) {
        // A hidden item and its whole subtree are skipped, so hidden history items and a hidden
        // shorts item never answer a key.
        if (!item.visible)
            continue;
        // Only leaf items can match, which keeps a submenu node from taking a key.
        if (item.items.empty() && item.shortcut == shortcut) {
            if (parent)
                *parent = &menu;
            return &item;
        }
        if (MenuNode* found = shortcut_in(item, shortcut, parent))
            return found;
    }
    return nullptr;
}

std::string file_name_of(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    // Both separators count: "C:\\docs/notes.txt" gives "notes.txt", and a path with no separator
    // is returned whole.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string Shortcut_Text(const Shortcut& s)
{
    if (s.empty())
        return {};
    std::string text;
    // Shift comes before Ctrl, so Shortcut{'A', true, true} reads "Shift+Ctrl+A".
    if (s.shift)
        text += "Shift+";
    if (s.ctrl)
        text += "Ctrl+";
    return text + key_name(s.vk);
}

MenuNode Menu_Item(std::string name, std::string caption, int help_context, Shortcut shortcut,
                   std::function<void(MenuNode&)> on_click)
{
    MenuNode n;
    n.name = std::move(name);
    n.caption = std::move(caption);
    n.help_context = help_context;
    n.shortcut = shortcut;
    n.on_click = std::move(on_click);
    return n;
}

MenuNode Menu_Separator(std::string name)
{
    MenuNode n;
    n.name = std::move(name);
    // A separator is just a node with the caption "-"; it has no handler, so Run_Menu_Item refuses
    // it.
    n.caption = "-";
    return n;
}

MenuNode* Find_Menu_Item(MenuNode& root, std::string_view name, MenuNode** parent)
{
    // The root has no holder, so running the root itself skips on_popup.
    if (root.name == name) {
        if (parent)
            *parent = nullptr;
        return &root;
    }
    return find_in(root, name, parent);
}

MenuNode* Find_Menu_Shortcut(MenuNode& root, const Shortcut& shortcut, MenuNode** parent)
{
    // An empty shortcut finds nothing.
    if (shortcut.empty())
        return nullptr;
    return shortcut_in(root, shortcut, parent);
}

bool Run_Menu_Item(MenuNode& root, std::string_view name)
{
    MenuNode* parent = nullptr;
    MenuNode* item = Find_Menu_Item(root, name, &parent);
    if (!item)
        return false;
    // The drop-down handler runs first, so, for example, SearchItemClick can disable Find in an
    // empty editor before the check just below.
    if (parent && parent->on_popup)
        parent->on_popup();
    if (!item->visible || !item->enabled || !item->on_click)
        return false;
    item->on_click(*item);
    return true;
}

bool Is_Network_Path(const std::string& path)
{
    auto sep = [](char c) { return c == '\\' || c == '/'; };
    // A leading pair of separators followed by a name counts as a network path: "\\\\host\\share"
    // qualifies, while "\\\\\\x" and "\\\\" do not.
    return path.size() > 2 && sep(path[0]) && sep(path[1]) && !sep(path[2]);
}

void Fill_History_Items(MenuNode& menu, const std::string& separator, const std::string& item_prefix,
                        const std::vector<std::string>& paths)
{
    MenuNode* sep = Find_Menu_Item(menu, separator);
    std::vector<MenuNode*> items;
    for (int i = 1; i <= 5; ++i) {
        MenuNode* item = Find_Menu_Item(menu, item_prefix + std::to_string(i) + "Item");
        // If any of the five items is missing, the routine returns before changing anything else,
        // leaving the separator as it was.
        if (!item)
            return;
        item->visible = false;
        items.push_back(item);
    }
    if (sep)
        sep->visible = false;
    std::size_t used = 0;
    for (const std::string& path : paths) {
        if (used >= items.size())
            break;
        // Local paths that no longer exist are skipped and the remaining ones move up. With ["a",
        // missing "b", "c"], items 1 and 2 show a and c, and items 3 to 5 stay hidden. Network
        // paths are kept without a check.
        if (!Is_Network_Path(path) && !plat::file_exists(plat::to_native_path(path)))
            continue;
        MenuNode& item = *items[used++];
        item.visible = true;
        item.caption = file_name_of(path);  // shown as it is written: see MenuNode
        item.path = path;                   // the name as the file system has it, which the item opens
    }
    if (sep)
        sep->visible = used > 0;
}

}  // namespace qx
