/*
 * Keeps quillex's help book, a table from each help context number to its page in the help folder,
 * and the commands that open it, passing the main window from engine services as owner. Many
 * numbers share one page: every File menu number opens file-menu.html. Cmd_Help_Contents opens the
 * contents and answers -1; Help_Topic opens the page of one context.
 */
#include "windows/tools/help_commands.h"

#include "engine/engine_services.h"
#include "windows/program/main_form.h"
#include "windows/program/window_services.h"

namespace qx {

namespace {

// Looked up on each call, so the owner is whatever main window engine services hold at that
// moment.
plat::Hwnd main_window() { return engine_services().main_window; }

}  // namespace

const HelpBook& Quillex_Help_Book()
{
    // Built once on the first call and shared by every caller afterwards; the named entries use
    // the contexts declared for this folder's windows, the rest are bare numbers.
    static const HelpBook book{
        "",
        "Quillex",
        {
            // Main menu: File.
            {1780, "file-menu.html"}, {1790, "file-menu.html"}, {1810, "file-menu.html"},
            {1820, "file-menu.html"}, {1800, "file-menu.html"}, {1760, "file-menu.html"},
            // Edit.
            {1670, "edit-menu.html"}, {1610, "edit-menu.html"}, {1590, "edit-menu.html"},
            {1640, "edit-menu.html"}, {1650, "edit-menu.html"}, {1600, "edit-menu.html"},
            {1570, "edit-menu.html"}, {1620, "edit-menu.html"}, {1660, "edit-menu.html"},
            {1580, "edit-menu.html"},
            // Search.
            {2580, "search-menu.html"}, {2620, "search-menu.html"}, {2590, "search-menu.html"},
            // Tools, and the tools popup.
            {2100, "tools.html"}, {2320, "tools.html"},
            {2820, "line-counts.html"}, {2830, "line-counts.html"}, {1220, "line-counts.html"},
            {1560, "line-counts.html"}, {2160, "line-counts.html"},
            {kHelpProductivity, "productivity.html"},
            // Glossary.
            {1980, "glossary-menu.html"}, {2500, "glossary-menu.html"}, {1230, "glossary-menu.html"},
            {1990, "glossary-menu.html"}, {2980, "glossary-menu.html"}, {3050, "glossary-menu.html"},
            {3040, "glossary-menu.html"}, {3060, "glossary-menu.html"}, {3025, "glossary-menu.html"},
            {1390, "glossary-menu.html"}, {1970, "glossary-menu.html"}, {1900, "glossary-menu.html"},
            {1870, "enrich.html"},
            {2670, "compile-wizard.html"}, {2300, "compile-wizard.html"}, {1370, "compile-wizard.html"}, {2210, "compile-wizard.html"},
            {1960, "glossary-merge.html"},
            {2510, "reorder-glossaries.html"},
            // Options pages.
            {2550, "options.html"}, {2560, "options.html"}, {1100, "options.html"}, {2890, "options.html"},
            {2230, "options.html"}, {2710, "options.html"}, {1340, "options.html"}, {2680, "options.html"},
            {1070, "options.html"}, {1090, "options.html"}, {1080, "options.html"}, {2730, "options.html"},
            {1400, "options.html"},
            // View, and the lines popup.
            {3070, "view-menu.html"}, {3020, "view-menu.html"}, {2990, "view-menu.html"},
            {3000, "view-menu.html"}, {3030, "view-menu.html"}, {2180, "view-menu.html"},
            // Help.
            {kHelpContents, "index.html"},
            {kHelpTipOfDay, "tip-of-the-day.html"},
            {kHelpAbout, "about.html"},
            // Windows and dialogs.
            {kHelpClientConfigurator, "client-configurator.html"},
            {2010, "glossary-viewer.html"}, {2465, "glossary-viewer.html"}, {2690, "glossary-viewer.html"},
            {2660, "glossary-viewer.html"}, {2880, "glossary-viewer.html"},
            {2780, "include-editor.html"},
            {2290, "move-entries.html"},
            {1040, "entry-editor.html"}, {1690, "entry-editor.html"}, {1530, "entry-editor.html"},
            {2850, "entry-editor.html"},
            {1030, "entry-commands.html"}, {1240, "entry-commands.html"}, {1250, "entry-commands.html"},
            {1260, "entry-commands.html"}, {1270, "entry-commands.html"}, {1280, "entry-commands.html"},
            {1290, "entry-commands.html"}, {1295, "entry-commands.html"}, {1296, "entry-commands.html"},
            {1300, "entry-commands.html"}, {1310, "entry-commands.html"}, {1320, "entry-commands.html"},
            {1330, "entry-commands.html"},
        }};
    return book;
}

int Cmd_Help_Contents()
{
    // Opens the contents with the main window as owner, then hands the focus back.
    Open_Help_Contents(Quillex_Help_Book(), main_window());
    Return_Focus();
    return -1;
}

// Looks the number up in the same book: context kHelpClientConfigurator (1190) opens
// client-configurator.html.
void Help_Topic(int topic) { Open_Help_Topic(Quillex_Help_Book(), topic, main_window()); }

}  // namespace qx
