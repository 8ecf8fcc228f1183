// Importer: the program entry. Everything from the single-instance guard to the end of the main window or of the
// command line's conversion is Run_Importer's; here only the application and its desktop services are made.
#include "importer/program/program.h"
#include "importer/tables/qt/build_short_form_dialog.h"
#include "importer/tables/qt/csv_fields_dialog.h"
#include "importer/tables/qt/csv_import_dialog.h"
#include "importer/program/qt/file_kind_dialog.h"
#include "importer/program/qt/importer_parts.h"
#include "importer/documents/qt/outlook_import_dialog.h"
#include "importer/documents/qt/word_import_dialog.h"
#include "importer/workshop/qt/workshop_windows.h"
#include "platform/files/private_files.h"
#include "platform/qt/common_dialogs_qt.h"
#include "platform/qt/cursor_qt.h"
#include "platform/qt/program_style.h"
#include "platform/qt/display_choice.h"
#include "platform/qt/message_box_qt.h"
#include "platform/qt/screen_placement.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // A conversion from the command line shows no window, whatever DISPLAY names (a server that is not running
    // too): it never reaches for a display at all.
    const bool command_line = argc >= 2 && *argv[1];
    if (command_line)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    else if (plat::use_offscreen_without_display())
        std::fprintf(stderr, "Importer: no display found; running on Qt's offscreen platform\n");
    // A file-size limit makes a write fail with its reason rather than end the run without a word (first: the
    // signal is one the next call would otherwise take on).
    plat::fail_writes_past_file_size_limit();
    // A run ended by a signal (Ctrl+C, a shutdown) leaves none of its temporary files beside its glossaries.
    plat::remove_private_files_on_signals();
    QApplication app(argc, argv);
    plat::install_qt_message_boxes();
    plat::install_qt_common_dialogs();
    plat::keep_frames_on_screen();
    plat::install_qt_cursor();
    plat::install_qt_style();
    qx::imp::Install_Qt_File_Kind_Runner();
    qx::imp::Install_Build_Short_Form_Dialog();
    qx::imp::Install_Csv_Fields_Dialog();
    qx::imp::Install_Import_Wizard_Dialog();
    qx::imp::Install_Outlook_Import_Dialog();
    qx::imp::Install_Word_Import_Dialog();
    qx::imp::Install_Workshop_Windows();

    const std::vector<std::string> args(argv + 1, argv + argc);
    return qx::imp::Run_Importer(args, qx::imp::Qt_Importer_Parts());
}
