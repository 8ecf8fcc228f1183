#pragma once
// What the table-import dialogs share on the screen: their type (Arial 12 pixels, bold for the dialogs, regular
// for the field lists), colours of the design, placement by the plain classes' rectangles, and the owner a
// dialog is centred on.
#include "importer/kernel/build_short_form.h"
#include "importer/tables/csv_import.h"
#include "platform/window/messages.h"

#include <QColor>
#include <QFont>

class QDialog;
class QWidget;

namespace qx::imp {

QFont Dialog_Font(bool bold = true);
QColor To_QColor(Rgb colour);
void Place(QWidget* widget, const FormRect& rect);
// The owner's widget (the active window when the handle names none).
QWidget* Owner_Widget(plat::Hwnd owner);
// Centres the dialog over its owner, or over the screen without one.
void Centre_Dialog(QDialog* dialog, QWidget* owner);
// The background of a panel or label.
void Paint_Background(QWidget* widget, Rgb colour);

}  // namespace qx::imp
