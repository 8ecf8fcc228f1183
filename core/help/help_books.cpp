#include "core/help/help_books.h"

#include "core/install/environment.h"
#include "platform/dialogs/message_box.h"
#include "platform/files/files.h"
#include "platform/process/start_program.h"

namespace qx {

namespace {

HelpStarter& starter_slot()
{
    static HelpStarter starter;
    return starter;
}

void tell(const HelpBook& book, plat::Hwnd owner, const std::string& text)
{
    plat::message_box(owner, text, book.caption, plat::MB_OK | plat::MB_ICONEXCLAMATION);
}

bool open_page(const HelpBook& book, const std::string& page, plat::Hwnd owner)
{
    const std::string folder = Help_Book_Folder(book);
    if (!plat::folder_exists(folder)) {
        tell(book, owner, "The help folder " + folder + " is missing.");
        return false;
    }
    const std::string wanted = folder + "/" + page;
    std::string path = wanted;
    if (!plat::file_exists(path))
        path = folder + "/" + kHelpContentsPage;
    // Without the contents either, the box names the page the user asked for.
    if (!plat::file_exists(path)) {
        tell(book, owner, "The help page " + wanted + " is missing.");
        return false;
    }
    const std::string opener = plat::find_on_path(kHelpOpener);
    if (opener.empty()) {
        tell(book, owner, std::string(kHelpOpener) + " is missing: the help pages in " + folder +
                              " need it to open in the desktop's browser.");
        return false;
    }
    const std::vector<std::string> argv{opener, path};
    const bool started = starter_slot() ? starter_slot()(argv) : plat::start_program(argv).started;
    if (!started)
        tell(book, owner, "Starting " + opener + " failed.");
    return started;
}

}  // namespace

std::string Help_Folder()
{
    const std::string& program = installation().Program_Folder;
    return (program.empty() ? plat::program_folder() : program) + "/help";
}

std::string Help_Book_Folder(const HelpBook& book)
{
    return book.folder.empty() ? Help_Folder() : Help_Folder() + "/" + book.folder;
}

std::string Help_Page_For(const HelpBook& book, int topic)
{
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
