/*
 * Supplies the viewer table's Qt panel: a raised frame holding a vertical scroll bar, which is
 * both the panel's widget and its ViewerPanelView. Install_Qt_Viewer_Panels installs a maker that
 * builds it inside the owner's widget and registers it as the panel window. An owner without a
 * widget gets a plain bordered window, and no view is handed back. The viewer pushes its scroll
 * state and geometry in through scroll_bar_changed and place. The user's scroll bar actions go the
 * other way as kWmVScroll messages sent to the panel handle, which set_handle must supply first.
 */
#include "core/tables/qt/viewer_panel.h"

#include "core/tables/viewer_table.h"
#include "platform/window/message_queue.h"
#include "platform/window/qt/widget_window.h"

#include <QFrame>
#include <QScrollBar>

namespace qx {
namespace {

class ViewerPanelWidget : public QFrame, public ViewerPanelView {
public:
    explicit ViewerPanelWidget(QWidget* parent) : QFrame(parent)
    {
        setFrameStyle(QFrame::Panel | QFrame::Raised);
        setLineWidth(1);
        setFocusPolicy(Qt::NoFocus);
        scroll_bar_ = new QScrollBar(Qt::Vertical, this);
        scroll_bar_->setFixedWidth(kViewerScrollBarWidth);
        scroll_bar_->setFocusPolicy(Qt::NoFocus);
        connect(scroll_bar_, &QScrollBar::actionTriggered, this, [this](int action) { on_action(action); });
    }

    void set_handle(plat::Hwnd hwnd) { hwnd_ = hwnd; }
    QScrollBar* scroll_bar() const { return scroll_bar_; }

    void scroll_bar_changed(const ScrollBarState& state) override
    {
        // None of the bar's signals fire while the viewer's state is copied in.
        const QSignalBlocker block(scroll_bar_);
        scroll_bar_->setRange(state.minimum, state.maximum);
        // A page of 0 would be an invalid page step, so it is held at 1 at least.
        scroll_bar_->setPageStep(std::max(state.page, 1));
        scroll_bar_->setSingleStep(1);
        scroll_bar_->setSliderPosition(state.position);
        scroll_bar_->setValue(state.position);
        // Kept so on_action can put the slider back where the viewer last placed the list.
        position_ = state.position;
    }

    void place(const plat::Rect& panel, const plat::Rect& bar) override
    {
        setGeometry(panel.left, panel.top, panel.width(), panel.height());
        scroll_bar_->setGeometry(bar.left, bar.top, bar.width(), bar.height());
    }

private:
    static int code_of(int action)
    {
        switch (action) {
        case QAbstractSlider::SliderSingleStepSub: return SB_LINEUP;
        case QAbstractSlider::SliderSingleStepAdd: return SB_LINEDOWN;
        case QAbstractSlider::SliderPageStepSub: return SB_PAGEUP;
        case QAbstractSlider::SliderPageStepAdd: return SB_PAGEDOWN;
        case QAbstractSlider::SliderToMinimum: return SB_TOP;
        case QAbstractSlider::SliderToMaximum: return SB_BOTTOM;
        case QAbstractSlider::SliderMove: return SB_THUMBTRACK;
        // Any other action gives -1, and on_action ignores it.
        default: return -1;
        }
    }

    // The viewer decides where the list stands; the bar then shows that place, not the one it computed itself.
    void on_action(int action)
    {
        const int code = code_of(action);
        if (code < 0 || !hwnd_)
            return;
        // When actionTriggered fires, the slider position already holds where the action would go.
        // It rides in the high word cut to 16 bits, so code SB_THUMBTRACK with position 300
        // becomes make_wparam(SB_THUMBTRACK, 300).
        const int position = scroll_bar_->sliderPosition();
        plat::send_message(hwnd_, kWmVScroll, plat::make_wparam(static_cast<std::uint16_t>(code),
                                                                 static_cast<std::uint16_t>(position)),
                           0);
        // The viewer updates position_ through scroll_bar_changed while handling the message, so
        // the slider ends where the viewer put the list. For example, a drag past the last top is
        // drawn at the clamped top.
        scroll_bar_->setSliderPosition(position_);
    }

    QScrollBar* scroll_bar_;
    // Zero until set_handle runs; until then actions are dropped.
    plat::Hwnd hwnd_ = 0;
    int position_ = 0;
};

}  // namespace

void Install_Qt_Viewer_Panels()
{
    Set_Viewer_Panel_Maker([](plat::Hwnd owner, plat::WindowProc proc, ViewerPanelView** view) -> plat::Hwnd {
        QWidget* parent = plat::widget_of(owner);
        if (!parent) {
            plat::WindowSpec spec;
            spec.class_name = "TViewerPanel";
            spec.parent = owner;
            spec.style = plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_BORDER;
            return plat::create_window(spec, std::move(proc));
        }
        auto* panel = new ViewerPanelWidget(parent);
        // A starting size only: the viewer's Set_Size later sets the real geometry through
        // place().
        panel->setGeometry(0, 0, 400, 300);
        panel->show();
        const plat::Hwnd hwnd = plat::register_widget(panel, "TViewerPanel", std::move(proc), owner);
        panel->set_handle(hwnd);
        *view = panel;
        return hwnd;
    });
}

QScrollBar* Viewer_Scroll_Bar(plat::Hwnd panel)
{
    // A panel made any other way, or a handle without a widget, gives nullptr.
    auto* widget = dynamic_cast<ViewerPanelWidget*>(plat::widget_of(panel));
    return widget ? widget->scroll_bar() : nullptr;
}

}  // namespace qx
