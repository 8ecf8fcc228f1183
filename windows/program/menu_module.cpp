/*
 * Builds the full-screen main menu as a tree of MenuNode and keeps the one TQXMenuModule that owns
 * it in a static state, together with the factory for its bar view. Create_Menu_Module makes the
 * module, has DataModuleCreate fill the tree, then asks the factory for a view; a factory set
 * afterwards does not reach a module that already exists. Each item's OnClick calls a command
 * routine, a window_services() entry or an options page. The drop-down handlers hooked on five of
 * the top menus refresh histories, checks and enabled states; Run_Menu_Item calls them before it
 * reads an item's state, so a shortcut sees the same states as a click. Shortcut_Key reaches the
 * tree only while Show_Main_Menu has it attached.
 */
#include "windows/program/menu_module.h"

#include "core/glossary/active_glossaries.h"
#include "core/dialogs/dialogs_module.h"
#include "core/history_lists.h"
#include "core/text/letters.h"
#include "core/preferences.h"
#include "engine/client/context_changed.h"
#include "engine/engine_services.h"
#include "platform/input/vk.h"
#include "windows/editor/editor.h"
#include "windows/layouts/layout_forms.h"
#include "windows/program/main_form.h"
#include "windows/program/menu_commands.h"
#include "windows/program/window_services.h"

namespace qx {
namespace {

// The module and the view factory live side by side, so the factory can be set before the module
// exists.
struct MenuModuleState {
    std::unique_ptr<TQXMenuModule> module;
    MenuBarViewFactory factory;
};

// A function-local static, built on the first call; QXMenu, Create_Menu_Module and
// Free_Menu_Module all go through it.
MenuModuleState& state()
{
    static MenuModuleState s;
    return s;
}

// The fields follow the order Shortcut_Key uses (vk, ctrl, shift), so ctrl('N') matches Ctrl+N
// without Shift.
constexpr Shortcut ctrl(int vk) { return Shortcut{vk, true, false}; }
constexpr Shortcut key(int vk) { return Shortcut{vk, false, false}; }

using Click = std::function<void(MenuNode&)>;

// An item's OnClick that runs a command routine.
template <typename F>
Click run(F f)
{
    // The routine's -1/0 answer and the clicked node are both dropped; a menu click has no caller
    // that reads them.
    return [f](MenuNode&) { f(); };
}

// The member pointer is read when the item is clicked, not when it is built, so an entry that
// Connect_Menus or another unit fills later still takes effect.
Click service(std::function<void()> WindowServices::*entry)
{
    return [entry](MenuNode&) { call_service(window_services().*entry); };
}

Click options_page(int page)
{
    return [page](MenuNode&) { Cmd_Options_Page(page); };
}

// Builds a submenu node: its items make it a branch, so Find_Menu_Shortcut never matches the node
// itself.
MenuNode menu(std::string name, std::string caption, std::vector<MenuNode> items)
{
    MenuNode m;
    m.name = std::move(name);
    m.caption = std::move(caption);
    m.items = std::move(items);
    return m;
}

// The names must be prefix+"SeparatorItem" and prefix+"1Item" to "5Item", because
// Fill_History_Items looks them up that way. Everything starts hidden, so an empty history shows
// neither a separator nor items until a drop-down fills them.
void add_history(std::vector<MenuNode>& items, const std::string& prefix, int help_context, const Click& click)
{
    items.push_back(Menu_Separator(prefix + "SeparatorItem"));
    items.back().visible = false;
    for (int i = 1; i <= 5; ++i) {
        items.push_back(Menu_Item(prefix + std::to_string(i) + "Item", "History " + std::to_string(i), help_context, {},
                                  click));
        items.back().visible = false;
    }
}

// A missing name is skipped without error, which lets one caller name items that exist in only one
// of the menus.
void set_checked(MenuNode& menu, std::string_view name, bool on)
{
    if (MenuNode* item = Find_Menu_Item(menu, name))
        item->checked = on;
}

void set_enabled(MenuNode& menu, std::string_view name, bool on)
{
    if (MenuNode* item = Find_Menu_Item(menu, name))
        item->enabled = on;
}

// Searches the whole tree and returns the first node with that name. The drop-down handlers
// dereference the result unchecked, so they need DataModuleCreate to have built the top menus
// first.
MenuNode* top_menu(TQXMenuModule& m, std::string_view name) { return Find_Menu_Item(m.MainMenu, name); }

}  // namespace

// The order follows the captions, not the pages. Spacing and Capitalization both open page 6 with
// the same help context, and all fourteen items share one routine, options_page.
std::vector<MenuNode> Options_Menu_Items()
{
    return {
        Menu_Item("OptionsAdvisoriesItem", "&Advisories...", 1100, {}, options_page(3)),
        Menu_Item("OptionsAdvisoryColorsItem", "Advisory &Colors...", 1070, {}, options_page(9)),
        Menu_Item("OptionsAdvisoryFontsItem", "Advisory &Fonts...", 1090, {}, options_page(10)),
        Menu_Item("OptionsAdvisoryDetailsItem", "Advisory &Details...", 1080, {}, options_page(11)),
        Menu_Separator("OptionsN1"),
        Menu_Item("OptionsUsageItem", "&Usage...", 2890, {}, options_page(4)),
        Menu_Item("OptionsScreenElementsItem", "Screen &Elements...", 2550, {}, options_page(1)),
        Menu_Item("OptionsScreenLayoutItem", "Screen &Layout...", 2560, {}, options_page(2)),
        Menu_Separator("OptionsN2"),
        Menu_Item("OptionsMarkerSelectionItem", "&Marker selection...", 2230, {}, options_page(5)),
        Menu_Item("OptionsAutomaticSpacingItem", "Automatic S&pacing...", 2710, {}, options_page(6)),
        Menu_Item("OptionsAutomaticCapitalizationItem", "Automatic Capitali&zation...", 2710, {}, options_page(6)),
        Menu_Item("OptionsContinuationsItem", "Con&tinuations...", 1400, {}, options_page(13)),
        Menu_Separator("OptionsN3"),
        Menu_Item("OptionsSinglesItem", "&Singles...", 2680, {}, options_page(8)),
        Menu_Item("OptionsSpecialKeysItem", "Special &Keys...", 2730, {}, options_page(12)),
        Menu_Item("OptionsGlossaryCompilationItem", "&Glossary Compilation...", 1340, {}, options_page(7)),
    };
}

// The popup flag changes only the view-current item's name; the main menu gets "Glosssary...", the
// popup gets "Glossary...".
std::vector<MenuNode> Glossary_Menu_Items(bool popup)
{
    std::vector<MenuNode> items{
        Menu_Item("GlossaryOpenItem", "&Open...", 1980, {}, run(Cmd_Open_Glossary)),
        Menu_Item("GlossaryReopenCurrentGlossaryItem", "&Reopen current glossary", 2500, {}, run(Cmd_Reopen_Glossary)),
        Menu_Item("GlossaryCloseCurrentglossaryItem", "&Close current glossary", 1230, {}, run(Cmd_Close_Glossary)),
        Menu_Item("GlossarySaveAsItem", "Save &As...", 1990, {}, run(Cmd_Save_Glossary_As)),
        Menu_Separator("GlossaryN1"),
        Menu_Item(popup ? "GlossaryViewCurrentGlossaryItem" : "GlosssaryViewCurrentGlossaryItem",
                  "&View current glossary", 2980, {}, [](MenuNode&) { Cmd_View_Current_Glossary(false); }),
        Menu_Item("GlossaryViewSinglesGlossaryItem", "View &singles glossary", 3050, {}, run(Cmd_View_Singles)),
        Menu_Item("GlossaryViewShortsGlossaryItem", "View shorts glossary", 3040, {}, run(Cmd_View_Shorts)),
        Menu_Item("GlossaryViewTypoGlossaryItem", "View &typo glossary", 3060, {}, run(Cmd_View_Typo)),
        Menu_Item("GlossaryViewPickListGlossaryItem", "View &pick list glossary", 3025, {}, run(Cmd_View_Pick_List)),
        Menu_Separator("GlossaryN2"),
        Menu_Item("GlossaryEnrichItem", "&Enrich current glossary", 1870, {}, run(Cmd_Enrich_Glossary)),
        Menu_Item("GlossaryCondenseCurrentGlossaryItem", "Con&dense current glossary", 1390, {},
                  run(Cmd_Condense_Glossary)),
        Menu_Separator("GlossaryN3"),
        Menu_Item("GlossaryNewItem", "&New...", 1970, {}, run(Cmd_New_Glossary)),
        Menu_Item("GlossarySingleFileCompilationItem", "Single &File compilation...", 2670, {}, run(Cmd_Compile_Single)),
        Menu_Item("GlossaryMultipleCompilationItem", "&Multiple compilation...", 2300, {}, run(Cmd_Compile_Multiple)),
        Menu_Item("GlossaryMergeItem", "&Glossary merge...", 1960, {}, run(Cmd_Merge_Glossaries)),
        Menu_Separator("GlossaryN4"),
        Menu_Item("GlossaryReorderGlossaryListItem", "Reorder active glossary &list", 2510, {},
                  run(Cmd_Reorder_Glossaries)),
    };
    // GlossaryOpenHistoryClick: the glossary the item names.
    // GlossaryOpenHistoryClick, for the five items: the glossary the item names.
    add_history(items, "GlossaryHistory", 1900, [](MenuNode& item) { Cmd_Open_Glossary_File(item.path); });
    // The five history items share one handler, which opens the path Fill_History_Items stored in
    // the clicked node.
    return items;
}

// The second parameter is ignored. Listing both spellings of the view-current item lets this one
// routine serve the main menu and the popup.
void Prepare_Glossary_Menu(MenuNode& menu, bool)
{
    // Without a current glossary these commands would have nothing to act on.
    const bool current = Current_Glossary() != nullptr;
    // Seven items depend on having a current glossary; set_enabled skips whichever spelling this
    // menu lacks.
    for (const char* name : {"GlossaryReopenCurrentGlossaryItem", "GlossaryCloseCurrentglossaryItem", "GlossarySaveAsItem",
                             "GlossaryViewCurrentGlossaryItem", "GlosssaryViewCurrentGlossaryItem", "GlossaryEnrichItem",
                             "GlossaryCondenseCurrentGlossaryItem"})
        set_enabled(menu, name, current);
    set_enabled(menu, "GlossaryViewSinglesGlossaryItem", Singles_Glossary() != nullptr);
    // The shorts item depends on two separate tests: it is shown only when the markers in
    // preferences accept phrases by key, and enabled only when a shorts glossary is loaded.
    if (MenuNode* shorts = Find_Menu_Item(menu, "GlossaryViewShortsGlossaryItem")) {
        shorts->visible = Phrases_Accepted_By_Key(preferences().markers);
        shorts->enabled = Shorts_Glossary() != nullptr;
    }
    set_enabled(menu, "GlossaryViewTypoGlossaryItem", Typo_Glossary() != nullptr);
    set_enabled(menu, "GlossaryViewPickListGlossaryItem", Pick_List_Glossary() != nullptr);
    // The history is read again at every drop-down, so a glossary opened since the last drop-down
    // shows at once.
    Fill_History_Items(menu, "GlossaryHistorySeparatorItem", "GlossaryHistory", Read_Glossary_History());
}

// Only stores the owner; the tree stays empty until DataModuleCreate runs.
TQXMenuModule::TQXMenuModule(plat::Hwnd owner_window) : owner(owner_window) {}

TQXMenuModule::~TQXMenuModule() = default;

// Builds the eight top menus in bar order and hooks the drop-down handlers. It must run before any
// handler, Click or Shortcut_Key, since all of them look up top menus by name.
void TQXMenuModule::DataModuleCreate()
{
    std::vector<MenuNode> file{
        Menu_Item("FileNewItem", "&New", 1780, ctrl('N'), run(Cmd_File_New)),
        Menu_Item("FileOpenItem", "&Open...", 1790, ctrl('O'), run(Cmd_File_Open)),
        Menu_Item("FileSaveItem", "&Save", 1810, ctrl('S'), run(Cmd_File_Save)),
        Menu_Item("FileSaveAsItem", "Save &As...", 1820, {}, run(Cmd_File_Save_As)),
        Menu_Separator("FileN1"),
        Menu_Item("FilePrintItem", "&Print...", 1800, {}, run(Cmd_File_Print)),
        Menu_Separator("FileN2"),
        Menu_Item("FileExitItem", "E&xit ", 1760, {}, [](MenuNode&) {
            // Exit does nothing when there is no main form.
            if (TQXMainForm* form = main_form())
                form->Close();
        }),
    };
    // The file history uses help context 0 and goes through a member handler, unlike the glossary
    // history's free lambda.
    add_history(file, "FileHistory", 0, [this](MenuNode& item) { FileOpenHistoryClick(item); });

    std::vector<MenuNode> edit{
        Menu_Item("EditUndoItem", "&Undo", 1670, ctrl('Z'), run(Editor_Undo)),
        Menu_Separator("EditN1"),
        Menu_Item("EditCutItem", "Cu&t", 1610, ctrl('X'), run(Editor_Cut)),
        Menu_Item("EditCopyItem", "&Copy", 1590, ctrl('C'), run(Editor_Copy)),
        Menu_Item("EditPasteItem", "&Paste", 1640, ctrl('V'), run(Editor_Paste)),
        Menu_Separator("EditN2"),
        Menu_Item("EditSelectAllItem", "&Select All", 1650, ctrl('A'), [](MenuNode&) {
            // These two call Return_Focus themselves; the routines passed through run() are left
            // to do whatever their own code does.
            Editor_Select_All();
            Return_Focus();
        }),
        Menu_Item("EditCopyAllItem", "Copy &All", 1600, Shortcut{'A', true, true}, [](MenuNode&) {
            Editor_Copy_All();
            Return_Focus();
        }),
        Menu_Separator("EditN3"),
        Menu_Item("EditBoldItem", "&Bold", 1570, ctrl('B'), run(Editor_Toggle_Bold)),
        Menu_Item("EditItalicItem", "&Italic", 1620, ctrl('I'), run(Editor_Toggle_Italic)),
        Menu_Item("EditUnderLineItem", "Un&derline", 1660, ctrl('U'), run(Editor_Toggle_Underline)),
        Menu_Separator("EditN4"),
        Menu_Item("EditChangeFontItem", "Change &Font", 1580, {}, run(Editor_Change_Font)),
    };
    std::vector<MenuNode> search{
        Menu_Item("SearchFindItem", "&Find...", 2580, ctrl('F'), run(Cmd_Find)),
        Menu_Item("SearchReplaceItem", "&Replace...", 2620, ctrl('H'), run(Cmd_Replace)),
        Menu_Item("SearchFindNextItem", "Find &Next", 2590, key(plat::kVkF1 + 2), run(Cmd_Find_Next)),
    };
    std::vector<MenuNode> tools{
        Menu_Item("ToolsImporterItem", "&Importer", 2100, {}, service(&WindowServices::start_importer)),
        Menu_Separator("ToolsN1"),
        Menu_Item("ToolsClipboardStatisticsItem", "&Clipboard Statistics", 2820, {}, run(Cmd_Clipboard_Statistics)),
        Menu_Item("ToolsDocumentStatisticItem", "&Document Statistics", 2830, {}, run(Cmd_Document_Statistics)),
        Menu_Item("ToolsCountbookItem", "&Countbook", 2160, {}, service(&WindowServices::start_reporter)),
        Menu_Separator("ToolsN2"),
        Menu_Item("ToolsProductivityItem", "&Productivity", 2250, {}, service(&WindowServices::cmd_productivity)),
    };
    std::vector<MenuNode> view{
        Menu_Item("ViewWordsItem", "&Words", 3070, {}, run(Cmd_View_Words)),
        Menu_Item("ViewPhrasesItem", "&Phrases", 3020, {}, run(Cmd_View_Phrases)),
        Menu_Item("ViewGlossaryListItem", "&Glossary List", 2990, {}, run(Cmd_View_Glossary_List)),
        Menu_Item("ViewIconBarItem", "&Icon Bar   ", 3000, {}, run(Cmd_View_Icon_Bar)),
        Menu_Separator("ViewN1"),
        Menu_Item("ViewRefreshItem", "&Refresh", 3030, {}, run(Cmd_View_Refresh)),
    };
    std::vector<MenuNode> help{
        Menu_Item("HelpContentsItem", "&Contents", 2040, key(plat::kVkF1), service(&WindowServices::help_contents)),
        Menu_Item("HelpTipDuJourItem", "Tip du &Jour", 2060, {}, service(&WindowServices::cmd_tip_of_day)),
        Menu_Separator("HelpN1"),
        Menu_Item("HelpAboutQuillexItem", "&About Quillex...", 2020, {}, service(&WindowServices::cmd_about)),
    };

    // The root node has no caption; only its children appear on the bar.
    MainMenu = menu("MainMenu", "", {});
    MainMenu.items.push_back(menu("FileItem", "&File", std::move(file)));
    MainMenu.items.push_back(menu("EditItem", "&Edit", std::move(edit)));
    MainMenu.items.push_back(menu("SearchItem", "&Search", std::move(search)));
    MainMenu.items.push_back(menu("ToolsItem", "&Tools", std::move(tools)));
    MainMenu.items.push_back(menu("GlossaryItem", "&Glossary", Glossary_Menu_Items(false)));
    MainMenu.items.push_back(menu("OptionsItem", "&Options", Options_Menu_Items()));
    MainMenu.items.push_back(menu("ViewItem", "&View", std::move(view)));
    MainMenu.items.push_back(menu("HelpItem", "&Help", std::move(help)));

    // Tools, Options and Help get no drop-down handler, so their items keep the states set here.
    top_menu(*this, "FileItem")->on_popup = [this] { FileItemClick(); };
    top_menu(*this, "EditItem")->on_popup = [this] { EditItemClick(); };
    top_menu(*this, "SearchItem")->on_popup = [this] { SearchItemClick(); };
    top_menu(*this, "GlossaryItem")->on_popup = [this] { GlossaryItemClick(); };
    top_menu(*this, "ViewItem")->on_popup = [this] { ViewItemClick(); };
}

void TQXMenuModule::FileItemClick()
{
    // Refreshed on every drop-down, and before a File shortcut runs, through Run_Menu_Item.
    Fill_History_Items(*top_menu(*this, "FileItem"), "FileHistorySeparatorItem", "FileHistory", Read_File_History());
}

void TQXMenuModule::EditItemClick()
{
    MenuNode& edit = *top_menu(*this, "EditItem");
    TQXRichedit* r = Editor_Rich_Edit();
    // With no editor, all three checks are cleared.
    set_checked(edit, "EditBoldItem", r && r->Control().selection_style(TextStyle::bold));
    set_checked(edit, "EditItalicItem", r && r->Control().selection_style(TextStyle::italic));
    set_checked(edit, "EditUnderLineItem", r && r->Control().selection_style(TextStyle::underline));
}

void TQXMenuModule::SearchItemClick()
{
    MenuNode& search = *top_menu(*this, "SearchItem");
    TQXRichedit* r = Editor_Rich_Edit();
    // Find and Replace need at least one character in the editor. Find Next needs a search text
    // left in the find dialog. With an empty editor, Ctrl+F is refused because Run_Menu_Item sees
    // the item disabled.
    const bool text = r && r->Control().character_count() > 0;
    set_enabled(search, "SearchFindItem", text);
    set_enabled(search, "SearchReplaceItem", text);
    const TQXDialogsModule* d = QXDialogs();
    set_enabled(search, "SearchFindNextItem", d && !d->FindDialog.find_text.empty());
}

void TQXMenuModule::GlossaryItemClick() { Prepare_Glossary_Menu(*top_menu(*this, "GlossaryItem"), false); }

void TQXMenuModule::ViewItemClick()
{
    MenuNode& view = *top_menu(*this, "ViewItem");
    // The checks mirror the layout in use and the tool bar preference; nothing here changes them.
    const ActiveLayout& a = Active_Layout();
    set_checked(view, "ViewWordsItem", a.words_visible);
    set_checked(view, "ViewPhrasesItem", a.phrases_visible);
    set_checked(view, "ViewGlossaryListItem", a.glossary_visible);
    set_checked(view, "ViewIconBarItem", preferences().toolbar_visible);
}

void TQXMenuModule::FileOpenHistoryClick(MenuNode& item) { Cmd_File_Open_Named(item.path); }

bool TQXMenuModule::Shortcut_Key(int vk, bool ctrl_down, bool shift_down)
{
    // A detached menu takes no keys, so menu_key passes them on to the main form's shortcuts.
    if (!attached)
        return false;
    MenuNode* parent = nullptr;
    // The match is found by key, but the item is then run by name, so the parent's drop-down
    // handler runs and the item's refreshed enabled state decides.
    MenuNode* item = Find_Menu_Shortcut(MainMenu, Shortcut{vk, ctrl_down, shift_down}, &parent);
    return item && Run_Menu_Item(MainMenu, item->name);
}

void TQXMenuModule::Show_Main_Menu(bool shown)
{
    // Recorded even without a view, so the shortcuts follow the full-screen state in tests too.
    attached = shown;
    if (view_)
        view_->show(shown);
    // The bar takes its height at the top of the maxi window.
    if (TQXMaxiForm* maxi = Maxi_Form())
        maxi->Set_Menu_Height(shown && view_ ? view_->height() : 0);
}

// Only a module created after this call gets a view from it.
void Set_Menu_Bar_View_Factory(MenuBarViewFactory factory) { state().factory = std::move(factory); }

TQXMenuModule* QXMenu() { return state().module.get(); }

TQXMenuModule& Create_Menu_Module(plat::Hwnd owner)
{
    MenuModuleState& s = state();
    // A second call returns the first module and ignores the new owner.
    if (!s.module) {
        s.module = std::make_unique<TQXMenuModule>(owner);
        s.module->DataModuleCreate();
        // Without a factory the module has no view and Show_Main_Menu reports a height of 0.
        if (s.factory)
            s.module->Set_View(s.factory(*s.module));
    }
    return *s.module;
}

// QXMenu answers null afterwards; a later Create_Menu_Module builds a new tree and asks for a new
// view.
void Free_Menu_Module() { state().module.reset(); }

}  // namespace qx
