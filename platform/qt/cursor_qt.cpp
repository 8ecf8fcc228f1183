/*
 * Maps cursor shapes onto Qt's override cursor; install_qt_cursor registers that mapping as the
 * cursor backend.
 */
#include "platform/qt/cursor_qt.h"

#include "platform/dialogs/cursor.h"

#include <QApplication>

namespace plat {

namespace {

void apply_cursor(CursorShape shape)
{
    if (shape == CursorShape::Wait) {
        // Changing an existing override, rather than pushing another, keeps Qt's stack one entry
        // deep.
        if (QGuiApplication::overrideCursor())
            QGuiApplication::changeOverrideCursor(Qt::WaitCursor);
        else
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        // Qt stacks override cursors, so popping until none remain restores the normal cursor.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }
}

}  // namespace

void install_qt_cursor()
{
    set_cursor_backend(&apply_cursor);
}

}  // namespace plat
