#include "windows/program/qt/main_widget.h"

#include "engine/engine_services.h"
#include "platform/desktop/desktop.h"
#include "platform/qt/ansi_text.h"
#include "platform/richtext/qt/hidden_rich_edit.h"
#include "platform/window/message_queue.h"
#include "platform/window/qt/widget_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeySequence>
#include <QMoveEvent>
#include <QPointer>
#include <QShortcut>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace qx {
namespace {

// How long after the last resize step the user is taken to have let go of the frame.
constexpr int kResizeSettleMs = 300;

class MainWidget : public QWidget {
public:
    MainWidget()
    {
        setWindowTitle(plat::to_qstring(kMainWindowCaption));
        setGeometry(244, 149, 663, 646);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::white);
        setPalette(p);
        QFont f("System");
        f.setBold(true);
        f.setPixelSize(17);
        setFont(f);
        settle_.setParent(this);
        settle_.setObjectName("sizeMoveSettle");
        settle_.setSingleShot(true);
        settle_.setInterval(kResizeSettleMs);
        // A maximised or minimised window was not sized by hand: no end of a size move to report.
        connect(&settle_, &QTimer::timeout, this, [this] {
            if (!(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
                send(plat::WM_EXITSIZEMOVE, 0);
        });
        add_shortcut(QKeySequence(Qt::CTRL | Qt::Key_Period), MainAction::kClientConfigDialog);
        add_shortcut(QKeySequence(Qt::CTRL | Qt::Key_D), MainAction::kToggleDocking);
        add_shortcut(QKeySequence(Qt::CTRL | Qt::Key_L), MainAction::kToggleLinking);
        for (Qt::KeyboardModifiers mod :
             {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::ShiftModifier}) {
            add_shortcut(QKeySequence(QKeyCombination(mod, Qt::Key_P)), MainAction::kPhraseMenu);
            add_shortcut(QKeySequence(QKeyCombination(mod, Qt::Key_W)), MainAction::kWordMenu);
            add_shortcut(QKeySequence(QKeyCombination(mod, Qt::Key_G)), MainAction::kGlossaryMenu);
        }
        add_shortcut(QKeySequence(Qt::Key_F1), MainAction::kHelp);
    }

    plat::Hwnd hwnd = 0;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // The form decides; when it agrees it takes the window down itself. The close goes through the handle
        // like any WM_CLOSE, so that a failure in the middle of it reaches the program's last-chance handler
        // instead of unwinding through Qt.
        event->ignore();
        send(plat::WM_CLOSE, 0);
    }

    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() != QEvent::WindowStateChange)
            return;
        // The handle's record follows the window system's state, so that "is the main window minimised" has
        // one answer for everybody; the record's own change reports WM_SIZE (SIZE_MAXIMIZED arranges the
        // stations).
        if (hwnd && plat::is_window(hwnd) && isVisible()) {
            const int command = isMinimized()   ? plat::SW_SHOWMINNOACTIVE
                                : isMaximized() ? plat::SW_SHOWMAXIMIZED
                                                : plat::SW_RESTORE;
            plat::show_window(hwnd, command);
        }
        // Only the user's minimise and restore through the window system are system commands; the program's own
        // (the output's restore, a second start) do their own part, and must not front or restore the client.
        auto* form = main_form();
        const auto old = static_cast<QWindowStateChangeEvent*>(event)->oldState();
        if (!form || !event->spontaneous())
            return;
        // Coming back from maximised is a restore too: the viewer and the linked client come along.
        const bool restored = (old & Qt::WindowMinimized) || ((old & Qt::WindowMaximized) && !isMaximized());
        if (isMinimized())
            form->Run_Guarded([form] { form->System_Command_Done(plat::SC_MINIMIZE); });
        else if (restored)
            form->Run_Guarded([form] { form->System_Command_Done(plat::SC_RESTORE); });
    }

    // The window system's size and move loops both end in an end of a size move (the new place is saved too).
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        if (event->spontaneous())
            settle_.start();
    }

    void moveEvent(QMoveEvent* event) override
    {
        QWidget::moveEvent(event);
        if (event->spontaneous())
            settle_.start();
    }

    bool event(QEvent* event) override
    {
        if (auto* form = main_form()) {
            if (event->type() == QEvent::WindowBlocked)
                form->ApplicationEventsModalBegin();
            else if (event->type() == QEvent::WindowUnblocked)
                form->ApplicationEventsModalEnd();
            else if (event->type() == QEvent::WindowActivate)
                form->Run_Guarded([form] { form->FormActivate(); });
        }
        return QWidget::event(event);
    }

private:
    void send(plat::MessageId message, plat::WParam wparam)
    {
        if (hwnd && plat::is_window(hwnd))
            plat::send_message(hwnd, message, wparam, 0);
    }

    void add_shortcut(const QKeySequence& keys, MainAction action)
    {
        auto* s = new QShortcut(keys, this);
        connect(s, &QShortcut::activated, this, [action] {
            if (auto* form = main_form())
                form->Run_Guarded([form, action] { form->Run_Action(action); });
        });
    }

    QTimer settle_;
};

// The application's activation, as the application events report it; and the program's own modal dialogs
// stay above the main window when it is kept on top of other windows.
class ApplicationWatch : public QObject {
public:
    explicit ApplicationWatch(QWidget* main) : QObject(main), main_(main) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            keep_above_main(watched);
        if (watched == qApp) {
            if (auto* form = main_form()) {
                if (event->type() == QEvent::ApplicationActivate)
                    form->Run_Guarded([form] { form->ApplicationEventsActivate(); });
                else if (event->type() == QEvent::ApplicationDeactivate)
                    form->Run_Guarded([form] { form->ApplicationEventsDeactivate(); });
            }
        }
        return false;
    }

private:
    // A window kept on top lies above every ordinary window, the dialogs it opens included: a modal dialog
    // shown meanwhile is lifted to the same layer before the window system maps it, so it is never hidden
    // under the strip it belongs to.
    void keep_above_main(QObject* watched) const
    {
        auto* dialog = qobject_cast<QWidget*>(watched);
        if (!dialog || dialog == main_ || !dialog->isWindow() || !dialog->isModal())
            return;
        const QWindow* main_window = main_ ? main_->windowHandle() : nullptr;
        QWindow* window = dialog->windowHandle();
        if (main_window && window && (main_window->flags() & Qt::WindowStaysOnTopHint))
            window->setFlag(Qt::WindowStaysOnTopHint, true);
    }

    QPointer<QWidget> main_;
};

class WidgetView : public MainFormView {
public:
    WidgetView() : widget_(new MainWidget)
    {
        watch_ = new ApplicationWatch(widget_);
        qApp->installEventFilter(watch_);
    }
    ~WidgetView() override { delete widget_.data(); }

    plat::Hwnd create_handle(plat::WindowProc proc) override
    {
        widget_->hwnd = plat::register_widget(widget_, kMainWindowClass, std::move(proc));
        // A hot key or a request that arrives while one of the program's dialogs is up only brings that dialog
        // to the front, without activating anything else.
        engine_services().bring_active_form_forward = [] {
            if (QWidget* form = QApplication::activeModalWidget())
                form->raise();
        };
        // The message API's topmost request reaches the window on the screen as well as the handle's record;
        // the window's flags change in place, so the window neither hides nor takes the activation.
        engine_services().set_main_topmost = [widget = widget_](bool on) {
            if (!widget)
                return;
            const plat::Hwnd hwnd = widget->hwnd;
            if (plat::is_window(hwnd)) {
                const std::uint32_t style = plat::window_ex_style(hwnd);
                plat::set_window_ex_style(hwnd, on ? (style | plat::WS_EX_TOPMOST) : (style & ~plat::WS_EX_TOPMOST));
            }
            if (QWindow* window = widget->windowHandle())
                window->setFlag(Qt::WindowStaysOnTopHint, on);
        };
        return widget_->hwnd;
    }

    void show_command(int command) override
    {
        if (!widget_)
            return;
        switch (command) {
        case plat::SW_HIDE: widget_->hide(); break;
        case plat::SW_MINIMIZE: widget_->showMinimized(); break;
        case plat::SW_RESTORE: widget_->showNormal(); break;
        case plat::SW_MAXIMIZE: widget_->showMaximized(); break;
        default: widget_->show(); break;
        }
    }

    void set_bounds(const plat::Rect& r) override
    {
        if (widget_)
            widget_->setGeometry(r.left, r.top, r.width(), r.height());
    }

    void set_size_limits(const SizeLimits& l) override
    {
        if (!widget_)
            return;
        // The limits come while the window's handle may already have a new size that the widget has not
        // taken yet: the widget takes it first, so that the old size is never clamped into the new limits.
        if (plat::is_window(widget_->hwnd)) {
            const plat::Rect r = plat::window_rect(widget_->hwnd);
            const QRect want(r.left, r.top, r.width(), r.height());
            if (widget_->geometry() != want) {
                widget_->setMinimumSize(0, 0);
                widget_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
                widget_->setGeometry(want);
            }
        }
        widget_->setMinimumSize(std::max(l.min_width, 0), std::max(l.min_height, 0));
        widget_->setMaximumSize(l.max_width > 0 ? l.max_width : QWIDGETSIZE_MAX,
                                l.max_height > 0 ? l.max_height : QWIDGETSIZE_MAX);
    }

    void destroy() override
    {
        if (!widget_)
            return;
        qApp->removeEventFilter(watch_);
        plat::destroy_window(widget_->hwnd);
        widget_->hide();
        widget_->deleteLater();
    }

    void set_caption(const plat::ScreenText& caption) override
    {
        if (widget_)
            widget_->setWindowTitle(plat::title_to_qstring(caption));
    }

    void set_frame(bool caption, bool topmost) override
    {
        if (!widget_)
            return;
        const Qt::WindowFlags before = widget_->windowFlags();
        Qt::WindowFlags flags = before;
        flags.setFlag(Qt::FramelessWindowHint, !caption);
        flags.setFlag(Qt::WindowStaysOnTopHint, topmost);
        if (flags == before)
            return;
        // New window flags hide a shown window: it comes back at once, without taking the activation.
        const bool shown = widget_->isVisible();
        const QRect place = widget_->geometry();
        widget_->setWindowFlags(flags);
        widget_->setGeometry(place);
        if (shown) {
            widget_->setAttribute(Qt::WA_ShowWithoutActivating, true);
            widget_->show();
            widget_->setAttribute(Qt::WA_ShowWithoutActivating, false);
        }
    }

    void start_move() override
    {
        if (widget_ && widget_->windowHandle())
            widget_->windowHandle()->startSystemMove();
    }

    std::string rich_text_to_plain(const std::string& rtf) override
    {
        coulisses_.load(rtf);
        return coulisses_.text();
    }

private:
    QPointer<MainWidget> widget_;
    ApplicationWatch* watch_ = nullptr;
    plat::HiddenRichEdit coulisses_;
};

}  // namespace

std::unique_ptr<MainFormView> Make_Main_Widget() { return std::make_unique<WidgetView>(); }

}  // namespace qx
