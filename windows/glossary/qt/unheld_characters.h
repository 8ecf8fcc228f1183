#pragma once
// Characters a glossary cannot keep, in the text boxes of the glossary dialogs. A glossary holds Windows-1252 text:
// what a person types or pastes beyond it (a Greek letter, an arrow, Japanese) would be saved as "?". The boxes
// keep showing it as written, and the dialog says so before anything is saved.
//
// Contract:
// - `Unheld_Characters_Of(boxes)`: the characters of the boxes (QLineEdit, QTextEdit, QPlainTextEdit; others and
//   null are passed over) that a glossary cannot keep, each once, in the order of the boxes and their text.
// - `Select_First_Unheld_Character(boxes)`: in the first box that holds one, the first such character is
//   selected and the box takes the focus; false when no box holds any.
// - `Refuse_Unheld_Characters(owner, boxes)`: the same, then the box that asks to change them (text 4760, caption
//   "Glossary Viewer"); true when it refused, and the dialog then stays open with what was typed.
#include "platform/window/messages.h"

#include <QString>

#include <QList>

class QWidget;

namespace qx {

constexpr unsigned kStrUnheldCharacters = 4760;

QString Unheld_Characters_Of(const QList<QWidget*>& boxes);
bool Select_First_Unheld_Character(const QList<QWidget*>& boxes);
bool Refuse_Unheld_Characters(plat::Hwnd owner, const QList<QWidget*>& boxes);

}  // namespace qx
