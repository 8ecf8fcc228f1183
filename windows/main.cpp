// quillex: the main program's entry.
#include "core/install/environment.h"
#include "engine/expansion_preparation.h"
#include "glossary_tools/date_texts.h"
#include "platform/dialogs/message_box.h"
#include "platform/files/files.h"
#include "platform/qt/clipboard_qt.h"
#include "platform/qt/cursor_qt.h"
#include "platform/qt/message_box_qt.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        std::fprintf(stderr, "quillex: no display found; running on Qt's offscreen platform\n");
    }
    plat::set_command_line(argc, argv);
    QApplication app(argc, argv);
    plat::install_qt_message_boxes();
    plat::install_qt_clipboard();
    plat::install_qt_cursor();
    plat::install_qt_hint_style();
    // The engine does not link the glossary tools, so it is handed their date and time texts.
    qx::Set_Date_Texts({&qx::Short_Date_Text, &qx::Long_Date_Text, &qx::Short_Time_Text, &qx::Long_Time_Text});

    // Start-up check (1). Until the main window exists, a passing installation ends here.
    if (!qx::Check_Installation()) {
        plat::message_box(0, "Quillex is not correctly installed.(1)", "Quillex",
                          plat::MB_ICONHAND | plat::MB_TASKMODAL | plat::MB_SETFOREGROUND);
        return 1;
    }
    return 0;
}
