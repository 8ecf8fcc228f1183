#pragma once
// The programs' help: HTML pages in the "help" folder of the program folder, opened in the desktop's browser.
// Each program has a book of its own: a sub-folder (quillex's pages lie in the help folder itself), its
// contents page "index.html", and a table from the help context numbers its windows use to their pages.
//
// Contract:
// - `Help_Page_For(book, topic)` is the page of a context number, "index.html" (the contents) for a number
//   the table lacks.
// - `Open_Help_Topic` opens that page, `Open_Help_Contents` the contents: the desktop's "xdg-open" (found on
//   PATH) is started by its path with the page's full path as its one argument, and is not waited for. A page
//   file that is missing falls back to the contents.
// - What stands in the way is told in one box under the book's caption, naming what is missing: the help
//   folder, the page (when the contents itself is missing), or xdg-open; a failed start is told as well. The
//   answer is true when xdg-open was started. xdg-open is watched from the main queue until it ends: when it
//   ends with a status other than 0 (4: no browser could show the page) a box names the page, what went wrong
//   and what to do.
// - Tests record instead of starting a process (`Set_Help_Starter`); nullptr goes back to the real start.
// - Main thread only.
#include "platform/window/messages.h"

#include <functional>
#include <string>
#include <vector>

namespace qx {

struct HelpContext {
    int topic;
    const char* page;  // file name inside the book's folder
};

struct HelpBook {
    std::string folder;   // sub-folder of the help folder ("" for quillex)
    std::string caption;  // of the boxes
    std::vector<HelpContext> contexts;
};

constexpr const char* kHelpContentsPage = "index.html";
constexpr const char* kHelpOpener = "xdg-open";
// How often the started xdg-open is looked at until it has ended.
constexpr std::uint32_t kOpenerWatchMs = 200;

// Program_Folder + "/help" (the process's own folder before the installation is known).
std::string Help_Folder();
std::string Help_Book_Folder(const HelpBook& book);
std::string Help_Page_For(const HelpBook& book, int topic);

bool Open_Help_Topic(const HelpBook& book, int topic, plat::Hwnd owner = 0);
bool Open_Help_Contents(const HelpBook& book, plat::Hwnd owner = 0);

// Starts the argument vector (argv[0] the file to run); true when it started.
using HelpStarter = std::function<bool(const std::vector<std::string>& argv)>;
void Set_Help_Starter(HelpStarter starter);

}  // namespace qx
