#pragma once
// The note panel of the program's dialogs: a sunken frame in the note colour (RGB 230, 226, 218) holding the
// label that tells the user the next step.
#include <QMargins>

class QFrame;
class QLabel;
class QWidget;

namespace qx {

// Fills the widget's background with the note colour.
void Paint_Note_Colour(QWidget* widget);
// A panel holding `label` (set to plain text) within `margins`; both take the note colour.
QFrame* Make_Note_Panel(QLabel* label, const QMargins& margins);

}  // namespace qx
