// quillex: the main program's entry. Everything from the single-instance guard to the clean-up after the
// message loop is the program object's; here only the application and its desktop services are made.
#include "platform/files/files.h"
#include "platform/files/private_files.h"
#include "platform/locale/locale_formats.h"
#include "platform/qt/clipboard_qt.h"
#include "platform/qt/common_dialogs_qt.h"
#include "platform/qt/cursor_qt.h"
#include "platform/qt/program_style.h"
#include "platform/qt/display_choice.h"
#include "platform/qt/locale_from_qt.h"
#include "platform/qt/message_box_qt.h"
#include "platform/qt/screen_placement.h"
#include "platform/qt/screens_qt.h"
#include "platform/qt/window_front.h"
#include "platform/qt/x11_desktop_qt.h"
#include "platform/dialogs/message_box.h"
#include "platform/window/qt/font_families.h"
#include "windows/program/program.h"
#include "windows/program/qt/program_parts.h"

#include <QApplication>
#include <QLocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace {

constexpr const char* kNoWatchingText =
    "This desktop does not let quillex watch or type into other programs (only an X11 session does). "
    "quillex runs with its own windows only.";

// On an X11 session other programs are watched through the X server; on the offscreen platform (tests, no
// display) the simulated desktop stays; a Wayland session cannot be watched, which the user is told once.
void choose_desktop_driver()
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb")) {
        // Much of what the person does reaches the program through the driver's connection: the windows the
        // person opens take a fresh time of their own, or the window manager would keep them behind.
        plat::front_new_windows();
        std::string error;
        if (plat::start_x11_desktop(&error)) {
            std::fprintf(stderr, "quillex: watching the X11 desktop (X11 driver)\n");
            return;
        }
        std::fprintf(stderr, "quillex: the X11 driver cannot start (%s); other programs are not watched\n",
                     error.c_str());
        return;
    }
    if (platform.startsWith(QLatin1String("wayland"))) {
        std::fprintf(stderr, "quillex: %s\n", kNoWatchingText);
        plat::message_box(0, kNoWatchingText, "quillex", plat::MB_OK | plat::MB_ICONINFORMATION);
        return;
    }
    std::fprintf(stderr, "quillex: simulated desktop (Qt platform %s)\n", platform.toLocal8Bit().constData());
}

}  // namespace

int main(int argc, char** argv)
{
    if (plat::use_offscreen_without_display())
        std::fprintf(stderr, "quillex: no display found; running on Qt's offscreen platform\n");
    // A file-size limit makes a write fail with its reason rather than end the program without a word.
    plat::fail_writes_past_file_size_limit();
    QApplication app(argc, argv);
    plat::install_qt_message_boxes();
    plat::install_qt_common_dialogs();
    plat::keep_frames_on_screen();
    plat::install_qt_clipboard();
    plat::install_qt_cursor();
    plat::use_qt_screens();
    plat::install_qt_style();
    plat::use_qt_font_families();
    plat::set_locale_formats(plat::locale_formats_from_qt(QLocale::system()));

    std::vector<std::string> args(argv + 1, argv + argc);
    qx::ProgramParts parts = qx::Qt_Program_Parts();
    // A second start hands over to the running program before it watches anything.
    parts.start_desktop = choose_desktop_driver;
    qx::Program program(std::move(parts));
    plat::on_x11_display_gone([&program] {
        std::fprintf(stderr, "quillex: the X server has gone; what was changed is kept and quillex ends\n");
        program.Display_Gone();
    });
    const int status = program.Run(args);
    plat::stop_x11_desktop();
    return status;
}
