/*
 * Builds and opens the module's three popup menus, which live in one function-local state next to
 * the runner that shows them. Create_Popups_Module makes the single TQXPopupsModule and fills its
 * menus once through DataModuleCreate, QXPopups hands it out (null outside that span), and
 * Free_Popups_Module drops it. Each Popup_* entry refreshes the state of its menu first: check
 * marks, the enabled item or the glossary entries. It then goes through Popup_At, which asks the
 * runner for the chosen name and runs that item afterwards. The lines menu keeps the list it
 * opened for in lines_kind, which LinesItemClick reads when an item is chosen.
 */
#include "windows/program/popups_module.h"

#include "core/program_services.h"
#include "engine/client/client_context.h"
#include "engine/client/client_link.h"
#include "engine/client/context_changed.h"
#include "engine/engine_services.h"
#include "windows/layouts/layouts.h"
#include "windows/program/menu_commands.h"
#include "windows/program/menu_module.h"
#include "windows/program/window_services.h"

namespace qx {
namespace {

struct PopupsState {
    std::unique_ptr<TQXPopupsModule> module;
    PopupRunner runner;
};

PopupsState& state()
{
    // A function-local static is built on first use, so the state exists before any other static
    // needs it.
    static PopupsState s;
    return s;
}

constexpr int kLinesHelpContext = 2180;

// The captions of the lines menu, 20 lines first, with their accelerators.
constexpr const char* kLinesCaptions[20] = {
    "20 Lines",  "19 Lines",  "18 Lines",  "17 Lines",  "16 Lines",  "15 Line&s", "14 Lin&es",
    "13 Li&nes", "12 L&ines", "11 &Lines", "1&0 Lines", "&9 Lines",  "&8 Lines",  "&7 Lines",
    "&6 Lines",  "&5 Lines",  "&4 Lines",  "&3 Lines",  "&2 Lines",  "&1 Line",
};

void popup_lines(int kind, int x, int y)
{
    TQXPopupsModule* m = QXPopups();
    if (!m)
        return;
    // Stored before the menu opens because the click arrives later, in LinesItemClick, which
    // decides from it which list's count to set.
    m->lines_kind = kind;
    // The count the list shows now carries the check mark: the shared one across, the list's own down the side.
    const ActiveLayout& a = Active_Layout();
    int current = a.horizontal_lines;
    // Example: alignment 3 with kind kLinesForPhrases and phrase_lines 7 checks the item tagged 7
    // ("&7 Lines"); in any other alignment horizontal_lines decides.
    if (a.alignment == 3 || a.alignment == 4)
        current = kind == kLinesForWords ? a.word_lines : kind == kLinesForPhrases ? a.phrase_lines : a.glossary_lines;
    // One item is checked when the count lies between 1 and 20; otherwise none is.
    for (MenuNode& item : m->LinesMenu.items)
        item.checked = item.tag == current;
    Popup_At(m->LinesMenu, x, y);
}

}  // namespace

void Set_Popup_Runner(PopupRunner runner) { state().runner = std::move(runner); }

TQXPopupsModule::TQXPopupsModule(plat::Hwnd owner_window) : owner(owner_window) {}

void TQXPopupsModule::DataModuleCreate()
{
    LinesMenu = MenuNode{};
    LinesMenu.name = "LinesMenu";
    for (int i = 0; i < 20; ++i) {
        const int lines = 20 - i;
        // Zero-padded so every name has two digits: i 0 gives "Lines20item" with tag 20, and i 13
        // gives 7 and "Lines07item", matching the caption table's order.
        const std::string number = lines < 10 ? "0" + std::to_string(lines) : std::to_string(lines);
        MenuNode item = Menu_Item("Lines" + number + "item", kLinesCaptions[i], kLinesHelpContext, {},
                                  [this](MenuNode& chosen) { LinesItemClick(chosen); });
        item.tag = lines;
        LinesMenu.items.push_back(std::move(item));
    }

    PhraseMenu = MenuNode{};
    PhraseMenu.name = "PhraseMenu";
    // The service member is read at click time, not when the menu is built, so a service set up
    // later is still reached.
    auto service = [](std::function<void()> WindowServices::*entry) {
        return [entry](MenuNode&) { call_service(window_services().*entry); };
    };
    MenuNode options;
    options.name = "OptionsMenuItem";
    options.caption = "Options";
    options.help_context = 2320;
    options.items = Options_Menu_Items();
    PhraseMenu.items = {
        Menu_Item("ToolsImporterItem", "&Importer", 2100, {}, service(&WindowServices::start_importer)),
        Menu_Separator("PhraseN1"),
        Menu_Item("ToolsClipboardStatisticsItem", "&Clipboard Statistics", 1220, {},
                  [](MenuNode&) { Cmd_Clipboard_Statistics(); }),
        Menu_Item("ToolsDocumentStatisticItem", "&Document Statistics", 1560, {},
                  [](MenuNode&) { Cmd_Document_Statistics(); }),
        Menu_Item("ToolsCountbookItem", "&Countbook", 2160, {}, service(&WindowServices::start_reporter)),
        Menu_Separator("PhraseN2"),
        Menu_Item("ToolsProductivityItem", "&Productivity", 2250, {}, service(&WindowServices::cmd_productivity)),
        Menu_Separator("PhraseN3"),
        std::move(options),
    };

    GlossaryMenu = MenuNode{};
    GlossaryMenu.name = "GlossaryMenu";
    GlossaryMenu.items = Glossary_Menu_Items(true);
}

void TQXPopupsModule::LinesItemClick(MenuNode& item)
{
    const int lines = item.tag;
    // Alignments 1 and 2 share one count whatever lines_kind says; any other alignment sets
    // nothing.
    switch (Active_Layout().alignment) {
    case 1:
    case 2: Cmd_Set_Hor_Advisory_Lines(lines); break;
    case 3:
    case 4:
        if (lines_kind == kLinesForWords)
            Cmd_Set_Ver_Word_Lines(lines);
        else if (lines_kind == kLinesForPhrases)
            Cmd_Set_Ver_Phrase_Lines(lines);
        else
            Cmd_Set_Ver_Glossary_Lines(lines);
        break;
    default: break;
    }
}

TQXPopupsModule* QXPopups() { return state().module.get(); }

TQXPopupsModule& Create_Popups_Module(plat::Hwnd owner)
{
    PopupsState& s = state();
    // A later call keeps the existing module and ignores the new owner.
    if (!s.module) {
        s.module = std::make_unique<TQXPopupsModule>(owner);
        s.module->DataModuleCreate();
    }
    return *s.module;
}

void Free_Popups_Module() { state().module.reset(); }

void Popup_Word_Lines_Menu(int x, int y) { popup_lines(kLinesForWords, x, y); }
void Popup_Phrase_Lines_Menu(int x, int y) { popup_lines(kLinesForPhrases, x, y); }
void Popup_Glossary_Lines_Menu(int x, int y) { popup_lines(kLinesForGlossaries, x, y); }

void Popup_Phrase_Menu(int x, int y)
{
    TQXPopupsModule* m = QXPopups();
    if (!m)
        return;
    // A count needs a client whose document can be copied: in the lower layout a linked client that allows it.
    const bool count = current_layout() != kLowerLayout || (Client_Linked() && Client_Flag(ClientPref::EnableCount));
    // Set on every opening, so the item follows the link's state at that moment; without such an
    // item nothing changes.
    if (MenuNode* item = Find_Menu_Item(m->PhraseMenu, "ToolsDocumentStatisticItem"))
        item->enabled = count;
    Popup_At(m->PhraseMenu, x, y);
}

void Popup_Glossary_Menu(int x, int y)
{
    TQXPopupsModule* m = QXPopups();
    if (!m)
        return;
    Prepare_Glossary_Menu(m->GlossaryMenu, true);
    Popup_At(m->GlossaryMenu, x, y);
}

void Popup_At(MenuNode& menu, int x, int y)
{
    const PopupRunner& runner = state().runner;
    // Without a runner the input is left attached and nothing runs.
    if (!runner)
        return;
    // The menu takes the keyboard only while the program's input is its own.
    Detach_Client_Input();
    const std::string chosen = runner(menu, plat::Point{x, y});
    Attach_Client_Input();
    // An empty name means the menu closed without a choice.
    if (!chosen.empty())
        Run_Menu_Item(menu, chosen);
}

}  // namespace qx
