/*
 * Small Qt helpers the table-import dialogs share: a fixed Arial font in 12 pixels, Rgb to QColor
 * conversion, placing widgets by FormRect, finding an owner widget from a window handle, centring
 * a dialog, and painting a widget's background.
 */
#include "importer/tables/qt/dialog_look.h"

#include "platform/window/qt/widget_window.h"

#include <QApplication>
#include <QDialog>
#include <QPalette>
#include <QScreen>
#include <QWidget>

namespace qx::imp {

QFont Dialog_Font(bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    font.setBold(bold);
    return font;
}

QColor To_QColor(Rgb colour)
{
    return QColor(colour.red, colour.green, colour.blue);
}

void Place(QWidget* widget, const FormRect& rect)
{
    widget->setGeometry(rect.left, rect.top, rect.width, rect.height);
}

QWidget* Owner_Widget(plat::Hwnd owner)
{
    // A null handle, or one that maps to no widget, falls back to the active window, which may
    // itself be null.
    if (QWidget* widget = owner ? plat::widget_of(owner) : nullptr)
        return widget;
    return QApplication::activeWindow();
}

void Centre_Dialog(QDialog* dialog, QWidget* owner)
{
    // Centres over the owner's whole top-level frame, or else the screen's available area, or else
    // 0,0,800,600. There QRect's centre is (399,299), so a 360x388 dialog moves to (219,105).
    const QRect around = owner ? owner->window()->frameGeometry()
                               : (dialog->screen() ? dialog->screen()->availableGeometry() : QRect(0, 0, 800, 600));
    dialog->move(around.center() - QPoint(dialog->width() / 2, dialog->height() / 2));
}

void Paint_Background(QWidget* widget, Rgb colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, To_QColor(colour));
    widget->setPalette(palette);
    // Without auto-fill the Window colour set above is not painted behind a child widget.
    widget->setAutoFillBackground(true);
}

}  // namespace qx::imp
