/*
 * Opens a help book's page in the desktop opener. The page is found by context number and checked
 * on disk, with the contents page as the fallback. It is then started either through the test
 * starter or as a real process. A real start hands back a status pipe, and a main-queue timer
 * polls that pipe until the opener ends; any non-zero status is told in a box under the book's
 * caption. The starter slot is the one piece of shared state: Set_Help_Starter fills it, and
 * open_page looks at it on every call.
 */
#include "core/help/help_books.h"

#include "core/install/environment.h"
#include "platform/dialogs/message_box.h"
#include "platform/files/files.h"
#include "platform/process/start_program.h"
#include "platform/text/screen_text.h"
#include "platform/window/message_queue.h"

#include <memory>
#include <unistd.h>

namespace qx {

namespace {

HelpStarter& starter_slot()
{
    // A function-local static, so the slot exists before any caller uses it; while it is empty,
    // the real process start is used.
    static HelpStarter starter;
    return starter;
}

void tell(const HelpBook& book, plat::Hwnd owner, const plat::ScreenText& text)
{
    // Every box has only an OK button and an exclamation icon, and the book's caption is its
    // title.
    plat::message_box(owner, text, book.caption, plat::MB_OK | plat::MB_ICONEXCLAMATION);
}

// What xdg-open's exit status means (its manual's list).
std::string opener_failure(int status)
{
    const std::string opener = kHelpOpener;
    switch (status) {
    case 1: return opener + " was called wrongly";
    case 2: return opener + " found no such page";
    case 3: return opener + " lacks a tool it needs";
    case 4: return opener + " found no browser or other program to show it";
    // Any status outside 1 to 4, negative ones included, is given by its number.
    default: return opener + " ended with status " + std::to_string(status);
    }
}

// Watches the opener until it ends: a browser may run for hours in its place, so the status pipe is looked at
// now and then from the main queue rather than waited for.
void watch_opener(const HelpBook& book, plat::Hwnd owner, const std::string& path, int status_fd)
{
    // The timer id is kept in a shared cell that the callback captures. set_timer answers only
    // after the lambda is built, so the cell lets the callback kill its own timer.
    auto state = std::make_shared<std::uintptr_t>(0);
    *state = plat::set_timer(0, 0, kOpenerWatchMs,
                             [book, owner, path, status_fd, state](plat::Hwnd, plat::MessageId, std::uintptr_t,
                                                                   std::uint32_t) {
                                 int status = 0;
                                 // A false answer means the opener is still running: this tick
                                 // returns, and the timer fires again after kOpenerWatchMs.
                                 if (!plat::read_exit_status(status_fd, status))
                                     return;
                                 // The timer is killed before the status is looked at, so no later
                                 // tick reads the pipe again, whether the run succeeded or not.
                                 plat::kill_timer(0, *state);
                                 if (status == 0)
                                     return;
                                 tell(book, owner,
                                      "The help page " + plat::shown_name(path) + " did not open: " +
                                          opener_failure(status) +
                                          " (exit status " + std::to_string(status) +
                                          "). Set up a web browser for web pages (xdg-settings set " +
                                          "default-web-browser), or open the page in one by hand.");
                             });
    // An id of 0 means no timer was set, so nothing would ever read the pipe; it is closed here
    // instead.
    if (*state == 0)
        ::close(status_fd);
}

bool open_page(const HelpBook& book, const std::string& page, plat::Hwnd owner)
{
    const std::string folder = Help_Book_Folder(book);
    if (!plat::folder_exists(folder)) {
        tell(book, owner, "The help folder " + plat::shown_name(folder) + " is missing.");
        return false;
    }
    // wanted is kept apart from path so that, when the contents page is missing too, the box names
    // the page that was asked for.
    const std::string wanted = folder + "/" + page;
    std::string path = wanted;
    if (!plat::file_exists(path))
        path = folder + "/" + kHelpContentsPage;
    // Without the contents either, the box names the page the user asked for.
    if (!plat::file_exists(path)) {
        tell(book, owner, "The help page " + plat::shown_name(wanted) + " is missing.");
        return false;
    }
    // An empty answer means xdg-open was not found on PATH.
    const std::string opener = plat::find_on_path(kHelpOpener);
    if (opener.empty()) {
        tell(book, owner, std::string(kHelpOpener) + " is missing: the help pages in " + plat::shown_name(folder) +
                              " need it to open in the desktop's browser.");
        return false;
    }
    const std::vector<std::string> argv{opener, path};
    // A test starter replaces the process entirely: no status pipe exists, so nothing is watched,
    // and the starter's answer is returned.
    if (starter_slot()) {
        const bool started = starter_slot()(argv);
        if (!started)
            tell(book, owner, "Starting " + plat::shown_name(opener) + " failed.");
        return started;
    }
    int status_fd = -1;
    if (!plat::start_program(argv, &status_fd).started) {
        tell(book, owner, "Starting " + plat::shown_name(opener) + " failed.");
        return false;
    }
    // True is returned as soon as the process has started; a later failure is told only by the
    // watcher's box.
    watch_opener(book, owner, path, status_fd);
    return true;
}

}  // namespace

std::string Help_Folder()
{
    const std::string& program = installation().Program_Folder;
    // Until the installation is known, Program_Folder is empty and the process's own folder is
    // used; for example "/opt/q" gives "/opt/q/help".
    return (program.empty() ? plat::program_folder() : program) + "/help";
}

std::string Help_Book_Folder(const HelpBook& book)
{
    return book.folder.empty() ? Help_Folder() : Help_Folder() + "/" + book.folder;
}

std::string Help_Page_For(const HelpBook& book, int topic)
{
    // The first table entry with the topic wins; a topic the table lacks gets the contents page.
    for (const HelpContext& c : book.contexts)
        if (c.topic == topic)
            return c.page;
    return kHelpContentsPage;
}

bool Open_Help_Topic(const HelpBook& book, int topic, plat::Hwnd owner)
{
    return open_page(book, Help_Page_For(book, topic), owner);
}

bool Open_Help_Contents(const HelpBook& book, plat::Hwnd owner)
{
    return open_page(book, kHelpContentsPage, owner);
}

void Set_Help_Starter(HelpStarter starter) { starter_slot() = std::move(starter); }

}  // namespace qx
