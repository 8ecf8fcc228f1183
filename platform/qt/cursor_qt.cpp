#include "platform/qt/cursor_qt.h"

#include "platform/dialogs/cursor.h"
#include "platform/dialogs/hint_pauses.h"

#include <QApplication>
#include <QProxyStyle>

namespace plat {

namespace {

void apply_cursor(CursorShape shape)
{
    if (shape == CursorShape::Wait) {
        if (QGuiApplication::overrideCursor())
            QGuiApplication::changeOverrideCursor(Qt::WaitCursor);
        else
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }
}

// Hands Qt the hint timing of the layer each time a tool tip is about to show.
class HintStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return hint_pauses().pause_ms;
        if (hint == SH_ToolTip_FallAsleepDelay)
            return hint_pauses().hide_pause_ms;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

}  // namespace

void install_qt_cursor()
{
    set_cursor_backend(&apply_cursor);
}

void install_qt_hint_style()
{
    QApplication::setStyle(new HintStyle);
}

}  // namespace plat
