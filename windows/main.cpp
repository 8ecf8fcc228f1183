// quillex: the main program's entry. Everything from the single-instance guard to the clean-up after the
// message loop is the program object's; here only the application and its desktop services are made.
#include "platform/files/files.h"
#include "platform/locale/locale_formats.h"
#include "platform/qt/clipboard_qt.h"
#include "platform/qt/common_dialogs_qt.h"
#include "platform/qt/cursor_qt.h"
#include "platform/qt/display_choice.h"
#include "platform/qt/locale_from_qt.h"
#include "platform/qt/message_box_qt.h"
#include "platform/qt/screens_qt.h"
#include "platform/window/qt/font_families.h"
#include "windows/program.h"
#include "windows/qt/program_parts.h"

#include <QApplication>
#include <QLocale>
#include <cstdio>

int main(int argc, char** argv)
{
    if (plat::use_offscreen_without_display())
        std::fprintf(stderr, "quillex: no display found; running on Qt's offscreen platform\n");
    QApplication app(argc, argv);
    plat::install_qt_message_boxes();
    plat::install_qt_common_dialogs();
    plat::install_qt_clipboard();
    plat::install_qt_cursor();
    plat::use_qt_screens();
    plat::install_qt_hint_style();
    plat::use_qt_font_families();
    plat::set_locale_formats(plat::locale_formats_from_qt(QLocale::system()));

    std::vector<std::string> args(argv + 1, argv + argc);
    qx::Program program(qx::Qt_Program_Parts());
    return program.Run(args);
}
