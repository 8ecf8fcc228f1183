#pragma once
// The entry editor's menu bar: every command of the command language inserted at the caret (with its argument
// asked for in a small dialog where it needs one), the long form's Clear, Find and Replace, and the switch
// between formatted and unformatted entries.
//
// Contract:
// - `Create_Maintain_Glossary_Menu(form)` makes the module for an entry editor in add or edit mode; the form
//   owns it. The menu is a tree of plain items (windows/glossary/qt/entry_editor_view.h builds the menu bar from it);
//   `menu_opening` brings a drop-down's captions and enabling up to date before it shows, `click` runs an item.
// - `Insert_Command_Text` is the one insertion routine: with the marker, "{command}" is put first when the long
//   form lacks it and the insertion never lands inside it; the text replaces the selection; the caret is
//   scrolled into view and the long form focused; the form's change handling then runs.
// - An item whose dialog or chooser is cancelled inserts nothing, not even the marker. An argument that holds
//   its own command's closing tag is refused with a box (it would end the argument early and turn the rest
//   into live commands).
// - The destruction stops recording in the client. Main thread only.
#include "core/dialogs/dialogs_module.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qx {

class TMaintainGlossaryForm;

struct EntryMenuItem {
    std::string name;  // the component name, e.g. "waitMenuItem"
    std::string caption;
    std::string shortcut;  // as Qt reads it: "Ctrl+F", "F3"
    int help = 0;
    bool enabled = true;
    bool separator = false;
    std::vector<EntryMenuItem> items;
    std::function<void()> action;
};

// String number of the refused argument's box.
constexpr unsigned kStrArgumentHoldsClosingTag = 4722;

class TMaintainGlossaryMenuModule {
public:
    explicit TMaintainGlossaryMenuModule(TMaintainGlossaryForm& form);
    ~TMaintainGlossaryMenuModule();
    TMaintainGlossaryMenuModule(const TMaintainGlossaryMenuModule&) = delete;
    TMaintainGlossaryMenuModule& operator=(const TMaintainGlossaryMenuModule&) = delete;

    // The menu bar's drop-downs, in order.
    std::vector<EntryMenuItem> menu;
    // The item of that component name anywhere in the tree, or null.
    EntryMenuItem* find(const std::string& name);
    // Runs a leaf item's action; false when there is no such item or it is disabled.
    bool click(const std::string& name);
    // A drop-down (by component name) is about to open.
    void menu_opening(const std::string& name);
    // Format menu enabled when the entry is no command, Command menu when it is not formatted.
    void update_enabling();

    void Insert_Command_Text(const std::optional<std::string>& text, bool with_marker);

    // The find and replace dialogs of the long form (a dialogs module of its own, searching the long form).
    TQXDialogsModule& find_module() { return find_module_; }

    TMaintainGlossaryForm& form() { return form_; }

private:
    void build();
    // Runs a dialog with the editor's stay-on-top style lifted.
    template <class F>
    auto with_dialog(F&& run);
    void brace_item(const std::string& name);
    void brace_with_argument(const std::string& name, const std::optional<std::string>& argument);
    void clear_entry();
    void toggle_formatting();
    void record_in_client();
    bool record_in_client_allowed() const;

    TMaintainGlossaryForm& form_;
    TQXDialogsModule find_module_;
};

std::unique_ptr<TMaintainGlossaryMenuModule> Create_Maintain_Glossary_Menu(TMaintainGlossaryForm& form);

}  // namespace qx
