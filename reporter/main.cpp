// Reporter ("Countbook"): the program entry. Everything from the single-instance guard to the end of the main
// window is Run_Reporter's; here only the application and its desktop services are made.
#include "platform/locale/locale_formats.h"
#include "platform/qt/common_dialogs_qt.h"
#include "platform/qt/cursor_qt.h"
#include "platform/qt/display_choice.h"
#include "platform/qt/locale_from_qt.h"
#include "platform/qt/message_box_qt.h"
#include "reporter/program.h"
#include "reporter/qt/reporter_parts.h"

#include <QApplication>
#include <QLocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv)
{
    if (plat::use_offscreen_without_display())
        std::fprintf(stderr, "Reporter: no display found; running on Qt's offscreen platform\n");
    // The preview's web engine shares its GL contexts with the widgets, and its sandbox cannot start as root.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (::geteuid() == 0)
        setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    QApplication app(argc, argv);
    // Journals are read and written in the user's own date, time and number formats.
    plat::set_locale_formats(plat::locale_formats_from_qt(QLocale::system()));
    plat::install_qt_message_boxes();
    plat::install_qt_common_dialogs();
    plat::install_qt_cursor();
    plat::install_qt_hint_style();

    const std::vector<std::string> args(argv + 1, argv + argc);
    return qx::Run_Reporter(args, qx::Qt_Reporter_Parts());
}
