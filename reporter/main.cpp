// Reporter ("Countbook"): the program entry. Everything from the single-instance guard to the end of the main
// window is Run_Reporter's; here only the application and its desktop services are made.
#include "platform/locale/locale_formats.h"
#include "platform/qt/common_dialogs_qt.h"
#include "platform/qt/cursor_qt.h"
#include "platform/qt/display_choice.h"
#include "platform/qt/locale_from_qt.h"
#include "platform/qt/message_box_qt.h"
#include "platform/qt/screen_placement.h"
#include "reporter/program.h"
#include "reporter/qt/reporter_parts.h"

#include <QApplication>
#include <QLocale>
#include <QLoggingCategory>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Qt's web engine (the preview) describes its set-up on standard error at every start: its GL and sandbox
// choices, and Chromium's own log lines. That is for whoever debugs the engine: QX_WEBENGINE_DEBUG=1 lets it
// speak; otherwise only its fatal messages come through. Settings the user gave the engine stay in force.
void quiet_web_engine()
{
    const char* debug = std::getenv("QX_WEBENGINE_DEBUG");
    if (debug && *debug && std::strcmp(debug, "0") != 0)
        return;
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
    std::string flags = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS") ? std::getenv("QTWEBENGINE_CHROMIUM_FLAGS") : "";
    if (flags.find("--log-level") == std::string::npos) {
        flags += flags.empty() ? "--log-level=3" : " --log-level=3";
        setenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.c_str(), 1);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (plat::use_offscreen_without_display())
        std::fprintf(stderr, "Reporter: no display found; running on Qt's offscreen platform\n");
    // The preview's web engine shares its GL contexts with the widgets, and its sandbox cannot start as root.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (::geteuid() == 0)
        setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    quiet_web_engine();
    QApplication app(argc, argv);
    // Journals are read and written in the user's own date, time and number formats.
    plat::set_locale_formats(plat::locale_formats_from_qt(QLocale::system()));
    plat::install_qt_message_boxes();
    plat::install_qt_common_dialogs();
    plat::keep_frames_on_screen();
    plat::install_qt_cursor();
    plat::install_qt_hint_style();

    const std::vector<std::string> args(argv + 1, argv + argc);
    return qx::Run_Reporter(args, qx::Qt_Reporter_Parts());
}
