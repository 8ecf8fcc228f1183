#include "core/tables/qt/panel_widget.h"

#include "core/tables/panel.h"
#include "platform/window/qt/widget_window.h"

#include <QFrame>

namespace qx {

void Install_Qt_Panels()
{
    Set_Panel_Maker([](const plat::WindowSpec& spec, plat::WindowProc proc) -> plat::Hwnd {
        QWidget* parent = plat::widget_of(spec.parent);
        if (!parent)
            return plat::create_window(spec, std::move(proc));
        auto* frame = new QFrame(parent);
        if (spec.style & plat::WS_BORDER)
            frame->setFrameStyle(QFrame::Box | QFrame::Plain);
        frame->setGeometry(spec.rect.left, spec.rect.top, spec.rect.width(), spec.rect.height());
        frame->show();
        // The panel is placed through the layer (move_window); the frame follows.
        plat::WindowProc follow = [frame, proc = std::move(proc)](plat::Hwnd h, plat::MessageId m, plat::WParam w,
                                                                   plat::LParam l) {
            if (m == plat::WM_SIZE || m == plat::WM_MOVE) {
                const plat::Rect r = plat::window_rect(h);
                const QRect want(r.left, r.top, r.width(), r.height());
                if (frame->geometry() != want)
                    frame->setGeometry(want);
            }
            return proc(h, m, w, l);
        };
        const plat::Hwnd panel = plat::register_widget(frame, spec.class_name, std::move(follow), spec.parent);
        // The frame goes with its window: a panel made afresh in place of another (a page's table built at each
        // visit) leaves nothing of the old one behind.
        if (panel)
            plat::attach_widget(panel, frame, true);
        return panel;
    });
}

}  // namespace qx
