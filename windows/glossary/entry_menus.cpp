/*
 * Builds the entry editor's menu tree out of plain `EntryMenuItem` values and runs the items'
 * actions against the form's long form. `build` fills `menu` once, using small factories whose
 * actions end in `Insert_Command_Text`, directly or through `brace_item` / `brace_with_argument`.
 * `with_dialog` wraps the argument dialogs and lifts the editor's stay-on-top state while they
 * show. `click` looks an item up by component name and refuses it if any menu above it is
 * disabled. `menu_opening` and `update_enabling` rewrite captions and enabled flags in place, so
 * `build` must run before either.
 */
#include "windows/glossary/entry_menus.h"

#include "core/dialogs/file_dialogs.h"
#include "core/collections/glossary_entry.h"
#include "core/text/letters.h"
#include "core/program_services.h"
#include "core/strings/string_table.h"
#include "engine/client/client_context.h"
#include "engine/client/client_link.h"
#include "engine/expansion/command_text.h"
#include "glossary_tools/date_texts.h"
#include "platform/dialogs/message_box.h"
#include "windows/glossary/command_inputs.h"
#include "windows/glossary/entry_editor.h"
#include "windows/glossary/keystroke_recorder.h"
#include "windows/program/window_services.h"

#include <algorithm>

namespace qx {

namespace {

// Help topic numbers handed to `sub` and `leaf`; a submenu passes its number on to its items that
// have none of their own.
constexpr int kHelpFormatMenu = 1030;
constexpr int kHelpCommandMenu = 1240;
constexpr int kHelpRecordInClient = 1250;
constexpr int kHelpRecordShortcut = 1260;
constexpr int kHelpSelectShortcut = 1270;
constexpr int kHelpQuillexMenu = 1280;
constexpr int kHelpLaunchMenu = 1290;
constexpr int kHelpPickMenu = 1295;
constexpr int kHelpSpacingMenu = 1296;
constexpr int kHelpStopResumeMenu = 1300;
constexpr int kHelpTextMenu = 1310;
constexpr int kHelpWaitMenu = 1320;
constexpr int kHelpWindowMenu = 1330;

// A separator is enabled and has no action and no children, so `click` on it always returns false.
EntryMenuItem separator() { return EntryMenuItem{"", "-", "", 0, true, true, {}, nullptr}; }

// A leaf has no children; help 0 means "no topic of its own", which `sub` may later overwrite.
EntryMenuItem leaf(std::string name, std::string caption, std::function<void()> action, int help = 0,
                   std::string shortcut = {})
{
    return EntryMenuItem{std::move(name), std::move(caption), std::move(shortcut), help, true, false, {},
                         std::move(action)};
}

// A submenu's action is null, so `click` never runs a submenu itself, only the leaves found under
// it.
EntryMenuItem sub(std::string name, std::string caption, int help, std::vector<EntryMenuItem> items)
{
    // The items of a submenu share its help topic unless they carry their own.
    for (EntryMenuItem& item : items)
        if (!item.help && !item.separator)
            item.help = help;
    return EntryMenuItem{std::move(name), std::move(caption), {}, help, true, false, std::move(items), nullptr};
}

// True when the item is found and it and every menu above it are enabled (a disabled menu cannot open).
bool reachable(const std::vector<EntryMenuItem>& items, const std::string& name, bool& found)
{
    // Depth-first in tree order; the first item whose name matches decides the result, so
    // duplicate names below it are never reached.
    for (const EntryMenuItem& item : items) {
        if (item.name == name) {
            found = true;
            // Returns false when the item is found but disabled, even if every menu above it is
            // enabled.
            return item.enabled;
        }
        // `found` only becomes true just before a return, so this test passes for every sibling
        // and each child list is searched.
        if (item.enabled || !found) {
            bool inner = false;
            const bool ok = reachable(item.items, name, inner);
            if (inner) {
                found = true;
                // A match deep in the tree is reachable only if every submenu on the way back up
                // is enabled; one disabled ancestor makes the whole result false.
                return ok && item.enabled;
            }
        }
    }
    // Not found here; the caller tells this apart from "found but disabled" by `found`.
    return false;
}

// Same pre-order search as `reachable`, ignoring enabling. The pointer points into the vectors of
// `menu` and goes stale if any of them is resized.
EntryMenuItem* find_in(std::vector<EntryMenuItem>& items, const std::string& name)
{
    for (EntryMenuItem& item : items) {
        if (item.name == name)
            return &item;
        if (EntryMenuItem* found = find_in(item.items, name))
            return found;
    }
    return nullptr;
}

// True when the text holds "{/name}" in any case: the command language ends the argument there.
bool holds_closing_tag(std::string_view text, std::string_view name)
{
    // Example: for name "Wait" and text "x{/WAIT}y" the tag is "{/Wait}" (7 characters), and the
    // window at offset 1 matches it without regard to case.
    const std::string tag = "{/" + std::string(name) + "}";
    // A text shorter than the tag cannot hold it; this also keeps `text.substr` within range.
    if (text.size() < tag.size())
        return false;
    for (std::size_t i = 0; i + tag.size() <= text.size(); ++i)
        if (same_text_no_case(text.substr(i, tag.size()), tag))
            return true;
    return false;
}

}  // namespace

// The find module is built with the same owner window as the argument dialogs.
TMaintainGlossaryMenuModule::TMaintainGlossaryMenuModule(TMaintainGlossaryForm& form)
    : form_(form), find_module_(entry_request().owner)
{
    // The long form is looked up each time the find dialogs need it, not stored, so they always
    // search the editor's current long form.
    find_module_.editor_rich_edit = [this]() -> RichEdit* { return form_.long_form(); };
    // `update_enabling` calls `find` on the Format and Command items without a null check, so the
    // tree must be built first.
    build();
    update_enabling();
}

// Stops any recording that `record_in_client` started, so it does not outlive the module that
// started it.
TMaintainGlossaryMenuModule::~TMaintainGlossaryMenuModule() { Stop_Record_In_Client(); }

template <class F>
auto TMaintainGlossaryMenuModule::with_dialog(F&& run)
{
    // The editor may stand on top while it records in the client; a dialog must not hide behind it.
    const bool on_top = form_.stay_on_top;
    // `fields_changed` is what applies the changed style to the window, so it runs both before the
    // dialog and after the flag is restored.
    form_.stay_on_top = false;
    form_.fields_changed();
    // The result type is whatever the dialog returns: a string, an optional string, or whatever
    // `ask` yields.
    auto result = run();
    form_.stay_on_top = on_top;
    form_.fields_changed();
    return result;
}

void TMaintainGlossaryMenuModule::Insert_Command_Text(const std::optional<std::string>& text, bool with_marker)
{
    EntryLongForm* edit = form_.long_form();
    if (!edit)
        return;
    // Length of the command prefix; the selection is shifted or clamped by this amount.
    const int marker = static_cast<int>(kCommandPrefix.size());
    int start = edit->selection_start();
    int end = edit->selection_end();
    if (with_marker) {
        // The prefix check ignores case, so a prefix already typed in another case is not added a
        // second time.
        if (!starts_with_nocase(edit->text(), kCommandPrefix)) {
            edit->set_selection(0, 0);
            edit->replace_selection(std::string(kCommandPrefix));
            // The prefix went in before the selection, so both ends move right by its length to
            // keep the same text selected.
            start += marker;
            end += marker;
        } else if (start < marker) {
            // Clamps a selection that starts inside the prefix so the insertion lands just after
            // it. With a 4-character prefix, a selection 2..6 becomes 4..6 and 1..3 becomes 4..4.
            start = marker;
            end = std::max(end, marker);
        }
    }
    edit->set_selection(start, end);
    // With no text only the selection moves; `record_in_client` uses this to place the prefix and
    // the caret without inserting anything.
    if (text)
        edit->replace_selection(*text);
    edit->scroll_caret_into_view();
    edit->focus();
    // The focus request and the two change calls let the form recompute its state (such as whether
    // the entry is a command) from the edited text.
    form_.focus_request = EntryFocus::long_form;
    form_.long_form_changed();
    form_.fields_changed();
}

void TMaintainGlossaryMenuModule::brace_item(const std::string& name)
{
    Insert_Command_Text(Format_Brace_Command(name), true);
}

void TMaintainGlossaryMenuModule::brace_with_argument(const std::string& name,
                                                      const std::optional<std::string>& argument)
{
    // An empty optional means the dialog or chooser was cancelled; returning here is why nothing,
    // not even the prefix, gets inserted.
    if (!argument)
        return;
    // Fixed arguments pass through this check too, so every braced command with an argument is
    // guarded in the same way.
    if (holds_closing_tag(*argument, name)) {
        // The box names the offending tag after the resource string, for example " {/Wait}" for
        // the Wait command.
        plat::message_box(entry_request().owner, res_string(kStrArgumentHoldsClosingTag) + " {/" + name + "}",
                          res_string(entry_str::kCaption), plat::MB_OK | plat::MB_ICONEXCLAMATION);
        return;
    }
    Insert_Command_Text(Format_Brace_Command(name, *argument), true);
}

void TMaintainGlossaryMenuModule::build()
{
    const plat::Hwnd owner = entry_request().owner;
    // An item whose argument comes from a dialog: `ask` runs with stay-on-top lifted, and its
    // result goes through the cancel and closing-tag checks.
    auto dialog_item = [this](std::string name, std::string caption, std::string command,
                              std::function<std::optional<std::string>()> ask) {
        return leaf(std::move(name), std::move(caption), [this, command, ask] {
            const std::optional<std::string> argument = with_dialog(ask);
            brace_with_argument(command, argument);
        });
    };
    auto plain_item = [this](std::string name, std::string caption, std::string command) {
        return leaf(std::move(name), std::move(caption), [this, command] { brace_item(command); });
    };
    // An item with a constant argument, e.g. "Wait" with "500" or "ScrollWheel" with "-1".
    auto fixed_item = [this](std::string name, std::string caption, std::string command, std::string argument) {
        return leaf(std::move(name), std::move(caption),
                    [this, command, argument] { brace_with_argument(command, argument); });
    };
    // Date and time items start with an empty caption, which `menu_opening` fills in. They use the
    // angle-bracket form and insert without the command prefix.
    auto date_item = [this](std::string name, std::string command, std::optional<std::string> argument) {
        return leaf(std::move(name), {}, [this, command, argument] {
            Insert_Command_Text(Format_Angle_Command(command, argument), false);
        });
    };
    // Adapts a chooser that reports success and fills a path into an `ask` that returns an empty
    // optional when the chooser returns false.
    auto file_item = [](std::function<bool(std::string&)> choose) {
        return [choose]() -> std::optional<std::string> {
            std::string path;
            if (!choose(path))
                return std::nullopt;
            return path;
        };
    };

    menu.push_back(sub("editMenuItem", "&Edit", 0,
                       {leaf("clearEntryMenuItem", "Clear Entry", [this] { clear_entry(); }), separator(),
                        leaf("findMenuItem", "Find...", [this] { find_module_.Show_Find_Dialog(); }, 0, "Ctrl+F"),
                        leaf("replaceMenuItem", "Replace...", [this] { find_module_.Show_Replace_Dialog(); }, 0,
                             "Ctrl+H"),
                        leaf("findNextMenuItem", "Find Next",
                             [this] {
                                 // Find Next does nothing when the long form is missing.
                                 if (EntryLongForm* edit = form_.long_form())
                                     Find_In_Rich_Edit(*edit, find_module_.FindDialog, false);
                             },
                             0, "F3")}));
    menu.push_back(sub("formatMenuItem", "&Format", kHelpFormatMenu,
                       {leaf("toggleFormattingMenuItem", "Toggle Formatting", [this] { toggle_formatting(); })}));

    // Leaves and submenus of the Command drop-down, gathered here and wrapped into one submenu at
    // the end so all of them inherit its help topic.
    std::vector<EntryMenuItem> command;
    command.push_back(leaf("recordKeyboardShortcutMenuItem", "Record keyboard shortcut",
                           [this, owner] {
                               const std::string keys =
                                   with_dialog([owner] { return Show_Record_Keyboard_Shortcut(owner); });
                               // An empty result from the recorder counts as cancelled and inserts
                               // nothing.
                               if (!keys.empty())
                                   Insert_Command_Text(keys, true);
                           },
                           kHelpRecordShortcut));
    command.push_back(leaf("selectKeyboardShortcutMenuItem", "Select keyboard shortcut",
                           [this, owner] {
                               const auto keys =
                                   with_dialog([owner] { return Show_Select_Keyboard_Shortcut(owner); });
                               // Cancelled (no value) and empty selections both insert nothing.
                               if (keys && !keys->empty())
                                   Insert_Command_Text(*keys, true);
                           },
                           kHelpSelectShortcut));
    command.push_back(
        leaf("recordInClientMenuItem", "Record in client", [this] { record_in_client(); }, kHelpRecordInClient));
    command.push_back(separator());
    // Load and View use the same glossary file chooser, and the chosen path becomes the command's
    // argument.
    command.push_back(sub(
        "quillexMenuItem", "Quillex", kHelpQuillexMenu,
        {dialog_item("loadGlossaryMenuItem", "Load glossary", "LoadGlossary",
                     file_item([owner](std::string& p) { return Select_Glossary_File(owner, {}, p); })),
         plain_item("closeCurrentGlossaryMenuItem", "Close current glossary", "CloseCurrentGlossary"), separator(),
         dialog_item("viewGlossaryMenuItem", "View glossary", "ViewGlossary",
                     file_item([owner](std::string& p) { return Select_Glossary_File(owner, {}, p); })),
         plain_item("viewCurrentGlossaryMenuItem", "View current glossary", "ViewCurrentGlossary"), separator(),
         plain_item("addGlossaryEntryMenuItem", "Add glossary entry", "AddGlossaryEntry")}));
    command.push_back(sub(
        "textMenuItem", "Text", kHelpTextMenu,
        {dialog_item("pasteTextMenuItem", "Paste text", "PasteText", [owner] { return Show_Paste_Text_Input(owner); }),
         // The rich-text dialog waits for a copy in another program, which the editor on top must not hide.
         leaf("pasteRichTextMenuItem", "Paste rich text",
              [this, owner] { brace_with_argument("PasteRichText", Show_Paste_Rich_Text_Input(owner)); }),
         separator(), plain_item("capitalizeSelectionMenuItem", "Capitalize selection", "Capitalize"),
         plain_item("lowercaseSelectionMenuItem", "Lowercase selection", "Lowercase"),
         plain_item("uppercaseSelectionMenuItem", "Uppercase selection", "Uppercase")}));
    command.push_back(sub("windowMenuItem", "Window", kHelpWindowMenu,
                          {plain_item("minimizeClientMenuItem", "Minimize client", "MinimizeClient"),
                           plain_item("maximizeClientMenuItem", "Maximize client", "MaximizeClient"),
                           plain_item("restoreClientMenuItem", "Restore client", "RestoreClient"), separator(),
                           plain_item("minimizeQuillexMenuItem", "Minimize Quillex", "MinimizeQuillex"),
                           plain_item("restoreQuillexMenuItem", "Restore Quillex", "RestoreQuillex"), separator(),
                           fixed_item("scrollWheelDownMenuItem", "Scroll wheel down", "ScrollWheel", "-1"),
                           fixed_item("scrollWheelUpMenuItem", "Scroll wheel up", "ScrollWheel", "+1"), separator(),
                           dialog_item("activateWindowMenuItem", "Activate window", "ActivateWindow",
                                       [owner] { return Show_Activate_Window_Input(owner); })}));
    command.push_back(sub("waitMenuItem", "Wait", kHelpWaitMenu,
                          {fixed_item("wait100MenuItem", "100 milliseconds", "Wait", "100"),
                           fixed_item("wait200MenuItem", "200 milliseconds", "Wait", "200"),
                           fixed_item("wait500MenuItem", "500 milliseconds", "Wait", "500"), separator(),
                           fixed_item("wait1000MenuItem", "1 second", "Wait", "1000"),
                           fixed_item("wait2000MenuItem", "2 seconds", "Wait", "2000"),
                           fixed_item("wait5000MenuItem", "5 seconds", "Wait", "5000"),
                           fixed_item("wait10000MenuItem", "10 seconds", "Wait", "10000")}));
    command.push_back(sub("pickMenuItem", "Pick", kHelpPickMenu,
                          {dialog_item("quickPickMenuItem", "Quick pick", "QuickPick",
                                       [owner] { return Show_Quick_Pick_Input(owner); }),
                           dialog_item("pickListMenuItem", "Pick list", "PickList",
                                       [owner] { return Show_Pick_List_Input(owner); })}));
    // In menu captions "&&" shows a single ampersand rather than marking a mnemonic key.
    command.push_back(sub("templateMenuItem", "Stop && Resume", kHelpStopResumeMenu,
                          {plain_item("stopMenuItem", "Stop", "Stop"), separator(),
                           plain_item("resumeMenuItem", "Resume", "Resume"),
                           plain_item("cancelResumeMenuItem", "Cancel resume", "CancelResume")}));
    // All four Launch items insert the same "Launch" command; only the source of the argument
    // differs: program input, file chooser, folder chooser or web page input.
    command.push_back(sub(
        "launchMenuItem", "Launch", kHelpLaunchMenu,
        {dialog_item("launchProgramMenuItem", "Launch a program", "Launch",
                     [owner] { return Show_Launch_Program_Input(owner); }),
         dialog_item("launchFileMenuItem", "Launch a file", "Launch",
                     file_item([owner](std::string& p) { return Select_Launch_File(owner, "Select a File", p); })),
         separator(),
         dialog_item("browseFolderMenuItem", "Browse a folder", "Launch", file_item([owner](std::string& p) {
                         return Select_Launch_Folder(owner, "Select the folder to browse:", p);
                     })),
         dialog_item("browseWebPageMenuItem", "Browse a web page", "Launch",
                     [owner] { return Show_Browse_Web_Input(owner); })}));
    command.push_back(separator());
    command.push_back(
        sub("spacingAndCapitalizationMenuItem", "Spacing && Capitalization", kHelpSpacingMenu,
            {plain_item("noSpacingMenuItem", "No spacing after expansion", "NoSpacing"),
             plain_item("noCapitalizationMenuItem", "No capitalization after expansion", "NoCapitalization")}));
    menu.push_back(sub("commandMenuItem", "&Command", kHelpCommandMenu, std::move(command)));

    // The offsets here are text arguments for the inserted command and must match the numeric
    // offsets in `menu_opening`'s table, which produce the captions.
    menu.push_back(sub("dateMenuItem", "&Date", 0,
                       {date_item("yesterdayShortDateMenuItem", "Short_Date", "-1"),
                        date_item("yesterdayLongDateMenuItem", "Long_Date", "-1"), separator(),
                        date_item("todayShortDateMenuItem", "Short_Date", "0"),
                        date_item("todayLongDateMenuItem", "Long_Date", "0"), separator(),
                        date_item("tomorrowShortDateMenuItem", "Short_Date", "+1"),
                        date_item("tomorrowLongDateMenuItem", "Long_Date", "+1")}));
    menu.push_back(sub("timeMenuItem", "&Time", 0,
                       {date_item("shortTimeMenuItem", "ShortTime", std::nullopt),
                        date_item("longTimeMenuItem", "LongTime", std::nullopt)}));
    // Fills the empty date and time captions at once; later calls update them to the current date
    // and time whenever the menus open.
    menu_opening("dateMenuItem");
    menu_opening("timeMenuItem");
}

EntryMenuItem* TMaintainGlossaryMenuModule::find(const std::string& name) { return find_in(menu, name); }

bool TMaintainGlossaryMenuModule::click(const std::string& name)
{
    EntryMenuItem* item = find(name);
    bool found = false;
    // Submenus and separators have no action, so only leaves can be clicked; a hidden (disabled)
    // ancestor blocks the click like a disabled item does.
    if (!item || !item->action || !reachable(menu, name, found))
        return false;
    // The action may rebuild nothing, but copy it: a dialog it runs may close the editor.
    const auto action = item->action;
    action();
    return true;
}

void TMaintainGlossaryMenuModule::update_enabling()
{
    // Both flags are recomputed from the form on each call, so callers run this after any change
    // to the entry's kind, as `clear_entry` and `toggle_formatting` do.
    find("formatMenuItem")->enabled = !form_.command_entry();
    find("commandMenuItem")->enabled = !form_.formatted_entry();
}

bool TMaintainGlossaryMenuModule::record_in_client_allowed() const
{
    // Recording needs the lower layout, a linked client and the client's activate-linking
    // preference; if any fails, the item stays disabled when the Command menu opens.
    return current_layout() == kLowerLayout && Client_Linked() && Client_Flag(ClientPref::ActivateLinking);
}

void TMaintainGlossaryMenuModule::menu_opening(const std::string& name)
{
    EntryLongForm* edit = form_.long_form();
    // A missing long form counts as empty text, which disables Find and Replace.
    const bool long_text = edit && !edit->text().empty();
    if (name == "editMenuItem") {
        // Clear Entry is enabled when there is anything to clear: a command or formatted flag,
        // long text, short text or display text.
        find("clearEntryMenuItem")->enabled = form_.command_entry() || form_.formatted_entry() || long_text ||
                                              !form_.short_text.empty() || !form_.display_text.empty();
        find("findMenuItem")->enabled = long_text;
        find("replaceMenuItem")->enabled = long_text;
        // Find Next needs a previous search text from the find dialog.
        find("findNextMenuItem")->enabled = !find_module_.FindDialog.find_text.empty();
    } else if (name == "formatMenuItem") {
        // The caption shows the state that toggling will switch to.
        find("toggleFormattingMenuItem")->caption = form_.formatted_entry() ? "No Format" : "Keep Format";
    } else if (name == "commandMenuItem") {
        find("recordInClientMenuItem")->enabled = record_in_client_allowed();
    } else if (name == "dateMenuItem") {
        struct Day {
            const char* item;
            const char* caption;
            long long offset;
            bool long_form;
        };
        constexpr Day days[] = {{"yesterdayShortDateMenuItem", "Yesterday Short Date", -1, false},
                                {"yesterdayLongDateMenuItem", "Yesterday Long Date", -1, true},
                                {"todayShortDateMenuItem", "Today Short Date", 0, false},
                                {"todayLongDateMenuItem", "Today Long Date", 0, true},
                                {"tomorrowShortDateMenuItem", "Tomorrow Short Date", 1, false},
                                {"tomorrowLongDateMenuItem", "Tomorrow Long Date", 1, true}};
        for (const Day& d : days) {
            const char* text = d.long_form ? Long_Date_Text(d.offset) : Short_Date_Text(d.offset);
            // A tab separates the label from the date text, which is left empty when the date
            // function returns null. Example: offset -1 with `long_form` false gives "Yesterday
            // Short Date\t" followed by the short date text.
            find(d.item)->caption = std::string(d.caption) + "\t" + (text ? text : "");
        }
    } else if (name == "timeMenuItem") {
        // Both time captions are read fresh each time the menu opens; a null text leaves only the
        // label.
        const char* short_time = Short_Time_Text();
        find("shortTimeMenuItem")->caption = std::string("Short Time\t") + (short_time ? short_time : "");
        const char* long_time = Long_Time_Text();
        find("longTimeMenuItem")->caption = std::string("Long Time\t") + (long_time ? long_time : "");
    }
}

void TMaintainGlossaryMenuModule::clear_entry()
{
    // Recording is stopped first so that it cannot write into the long form while it is being
    // emptied.
    Stop_Record_In_Client();
    EntryLongForm* edit = form_.long_form();
    if (edit) {
        edit->set_plain_text({});
        edit->reset_formatting();
    }
    form_.short_form_changed({});
    form_.display_text.clear();
    // Clearing the formatted flag before `update_enabling` is what re-enables the Command menu.
    form_.set_formatted_entry(false);
    form_.long_form_changed();  // the command flag follows the emptied text
    update_enabling();
    form_.update_entry_type();
    form_.focus_request = EntryFocus::long_form;
    if (edit)
        edit->focus();
    form_.fields_changed();
}

void TMaintainGlossaryMenuModule::toggle_formatting()
{
    // The flag changes first, so the change handling and `update_enabling` both see the new state.
    form_.set_formatted_entry(!form_.formatted_entry());
    form_.long_form_changed();
    update_enabling();
    form_.update_entry_type();
    form_.fields_changed();
}

void TMaintainGlossaryMenuModule::record_in_client()
{
    // Makes sure the prefix is there and moves the caret out of it, without inserting text, before
    // recording starts.
    Insert_Command_Text(std::nullopt, true);
    EntryLongForm* edit = form_.long_form();
    if (!edit)
        return;
    // Keeps the editor visible above the client while keys are recorded; `with_dialog` lifts this
    // only for the length of a dialog.
    form_.stay_on_top = true;
    form_.fields_changed();
    Start_Record_In_Client(edit->record_target());
    // Hands focus back through the window services, if a handler is set, so the recorded keys
    // reach the client and not the editor.
    if (window_services().return_focus)
        window_services().return_focus();
}

std::unique_ptr<TMaintainGlossaryMenuModule> Create_Maintain_Glossary_Menu(TMaintainGlossaryForm& form)
{
    // The caller takes ownership; the constructor builds the menu tree and sets the enabling
    // before returning.
    return std::make_unique<TMaintainGlossaryMenuModule>(form);
}

}  // namespace qx
