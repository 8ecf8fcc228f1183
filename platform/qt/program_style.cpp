#include "platform/qt/program_style.h"

#include "platform/dialogs/hint_pauses.h"

#include <QApplication>
#include <QLabel>
#include <QProxyStyle>

namespace plat {

namespace {

class ProgramStyle : public QProxyStyle {
public:
    // Hands Qt the hint timing of the layer each time a tool tip is about to show.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return hint_pauses().pause_ms;
        if (hint == SH_ToolTip_FallAsleepDelay)
            return hint_pauses().hide_pause_ms;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }

    using QProxyStyle::polish;
    // A label's text is mostly a name or a text the person wrote (a file, a folder, a report); Qt would take one
    // that looks like markup for rich text and show "<b>" as bold. Every label, the tool tip's own among them, is
    // polished before it is first shown.
    void polish(QWidget* widget) override
    {
        QProxyStyle::polish(widget);
        if (auto* label = qobject_cast<QLabel*>(widget); label && label->textFormat() == Qt::AutoText)
            label->setTextFormat(Qt::PlainText);
    }
};

}  // namespace

void install_qt_style()
{
    QApplication::setStyle(new ProgramStyle);
}

}  // namespace plat
