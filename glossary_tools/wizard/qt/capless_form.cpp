/*
 * Builds the hidden, thin-bordered frame that pages start from, and places a page beside the
 * wizard's button column, using the primary screen's width to choose the margin.
 */
#include "glossary_tools/wizard/qt/capless_form.h"

#include "glossary_tools/wizard/progress_meter.h"

#include <QGuiApplication>
#include <QScreen>

namespace qx {

TCapless_Form::TCapless_Form(QWidget* owner, QSize design_size) : QFrame(owner)
{
    // With an owner the frame is a plain child widget; without one it becomes a frameless
    // top-level window.
    setWindowFlags(owner ? Qt::Widget : Qt::Window | Qt::FramelessWindowHint);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setGeometry(0, 0, design_size.width(), design_size.height());
    hide();
}

int Screen_Width()
{
    if (QScreen* screen = QGuiApplication::primaryScreen())
        return screen->geometry().width();
    return 640;
}

void Place_In_Wizard(QWidget* owner, QWidget* page)
{
    if (!owner || !page)
        return;
    const PageRect r = Wizard_Page_Rect(owner->width(), page->height(), Screen_Width());
    page->setGeometry(r.x, r.y, r.width, r.height);
}

}  // namespace qx
