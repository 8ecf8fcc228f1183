#pragma once
// The Qt runner of the file kinds' dialogs: Qt's own (non-native) file dialog, which lists files whatever the
// case of their names ("*.GLO" lists med.glo), titled, filtered and started in the folder the kind asks for,
// and placed one caption height to the right of and two below where it would open, never above or left of
// the screen's origin.
//
// Contract: main thread, after the QApplication exists. `Install_Qt_File_Kind_Runner` makes it the runner of
// every file kind; `Make_File_Kind_Dialog` builds a dialog without running it (tests look at it) and
// `File_Kind_Answer` reads the answer of one that ended.
#include "platform/dialogs/common_dialogs.h"

#include <QPoint>

class QFileDialog;
class QWidget;

namespace qx::imp {

void Install_Qt_File_Kind_Runner();

QFileDialog* Make_File_Kind_Dialog(const plat::FileDialogRequest& request, bool save, QWidget* parent);
plat::DialogAnswer File_Kind_Answer(const QFileDialog& dialog, bool accepted);

// Where the dialog goes from where it was placed.
QPoint File_Kind_Dialog_Position(QPoint placed, int caption_height);

}  // namespace qx::imp
