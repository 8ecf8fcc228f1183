#pragma once
// The Qt backend of the common-dialog service: Qt's own (non-native) file and font dialogs, which also run on the
// offscreen platform, Qt's print dialog on the application's printer, and the folder browser, either as a
// dialog of its own or fitted into its owner's window (a frameless folder tree placed by the request's
// geometry). A fitted file dialog stands where its request says, without the places bar, its list and
// controls narrowed within the request's bounds. Each program calls install_qt_common_dialogs() once after creating its QApplication.
#include "platform/dialogs/common_dialogs.h"

class QDialog;
class QFileDialog;
class QPrinter;

namespace plat {

void install_qt_common_dialogs();

// The printer that the print dialog sets up and that printing uses (one per program, made on first use).
QPrinter& application_printer();

// The fitted folder browser, built but not run: tests look at it and answer it themselves. `chosen` receives
// the selected folder's path and display name when OK is pressed.
QDialog* make_fitted_folder_dialog(const FolderDialogRequest& request, DialogAnswer* chosen);

// The open (or save) dialog of a request, built but not run (tests look at a fitted one).
QFileDialog* make_file_dialog(const FileDialogRequest& request, bool save);

// A dialog not fitted to its owner: on its first showing it widens, within the screen, until its list shows every
// column without scrolling sideways.
void fit_file_columns(QFileDialog& dialog);

}  // namespace plat
