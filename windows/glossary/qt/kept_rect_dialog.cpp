/*
 * Base for the glossary dialogs: F1 goes to the program's help routine with the dialog's topic,
 * and moves and resizes are written through the given writer.
 */
#include "windows/glossary/qt/kept_rect_dialog.h"

#include "windows/program/window_services.h"

#include <QKeyEvent>

namespace qx {

TKeptRectDialog::TKeptRectDialog(QWidget* parent, int help_topic, RectWriter write_rect)
    : QDialog(parent), help_topic_(help_topic), write_rect_(write_rect)
{
}

void TKeptRectDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        if (const auto& help = window_services().help_topic)
            help(help_topic_);
        return;
    }
    QDialog::keyPressEvent(event);
}

void TKeptRectDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    write_rect();
}

void TKeptRectDialog::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    write_rect();
}

void TKeptRectDialog::write_rect()
{
    // Nothing is written before placed() or while hidden, so the sizing done during construction
    // never reaches the settings.
    if (!placed_ || !isVisible())
        return;
    const QRect r = geometry();
    write_rect_(r.x(), r.y(), r.width(), r.height());
}

}  // namespace qx
