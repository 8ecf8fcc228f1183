/*
 * Builds the note panel: a sunken frame filled with the note colour, whose layout holds the label
 * within the given margins.
 */
#include "core/hints/qt/note_panel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

namespace qx {

void Paint_Note_Colour(QWidget* widget)
{
    // Without auto-fill, the palette's Window colour would not be painted behind the widget.
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, QColor(230, 226, 218));
    widget->setPalette(palette);
}

QFrame* Make_Note_Panel(QLabel* label, const QMargins& margins)
{
    auto* panel = new QFrame;
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Paint_Note_Colour(panel);
    label->setTextFormat(Qt::PlainText);
    // The layout belongs to the panel, and adding the label makes it the panel's child; the
    // returned panel has no parent.
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(margins);
    layout->addWidget(label);
    return panel;
}

}  // namespace qx
