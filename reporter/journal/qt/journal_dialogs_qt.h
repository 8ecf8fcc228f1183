#pragma once
// The Qt faces of the main window's small dialogs (reporter/journal/journal_dialogs.h): "Archive by Date", "Record
// Editor", "Delete Log Files", the calendar and "About the Countbook...". Each runs modally and passes OK to
// its plain object, staying open while the object refuses.
//
// Contract: main thread; `Install_Journal_Dialogs` makes them the backend (the Reporter does at start).
// The `Make_...` routines build a dialog without running it (screenshots and widget tests).
#include "reporter/journal/journal_dialogs.h"

class QDialog;

namespace qx {

void Install_Journal_Dialogs();

QDialog* Make_Archive_Dialog(TArchive_form& form);
QDialog* Make_Record_Editor(TLine_Editor& editor);
QDialog* Make_Log_Range_Dialog(TRTF_Date_form& form);
QDialog* Make_About_Box();

}  // namespace qx
