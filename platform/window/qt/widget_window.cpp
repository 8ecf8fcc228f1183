#include "platform/window/qt/widget_window.h"

#include "platform/qt/ansi_text.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>

#include <algorithm>
#include <atomic>
#include <deque>
#include <set>
#include <QPointer>
#include <QThread>

namespace plat {
namespace {

Rect rect_of(const QWidget* w)
{
    QRect g = w->geometry();
    return Rect{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

// The widget whose own event the layer's record is being told of: the record follows the widget then, not the
// other way round. A widget hidden with its page (a tab left) is hidden only through its parent; were the
// record's change handed back to it, it would be hidden for good and stay so when the page comes back.
QWidget*& reflecting()
{
    static QWidget* widget = nullptr;
    return widget;
}

// Keeps the layer's record in step with the widget.
class WidgetTracker : public QObject {
public:
    WidgetTracker(QWidget* widget, Hwnd hwnd) : QObject(widget), hwnd_(hwnd) { widget->installEventFilter(this); }
    ~WidgetTracker() override { destroy_window(hwnd_); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* w = static_cast<QWidget*>(watched);
        QWidget* const before = reflecting();
        reflecting() = w;
        reflect(w, event);
        reflecting() = before;
        return false;
    }

private:
    void reflect(QWidget* w, QEvent* event)
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize: move_window(hwnd_, rect_of(w)); break;
        case QEvent::Show: show_window(hwnd_, SW_SHOWNA); break;
        case QEvent::Hide: show_window(hwnd_, SW_HIDE); break;
        case QEvent::WindowTitleChange: set_window_text(hwnd_, from_qstring(w->windowTitle())); break;
        default: break;
        }
    }

    Hwnd hwnd_;
};

constexpr const char* kOwnedProperty = "qx_owned_by_window";

void follow(Hwnd hwnd, WindowChange change, void* native)
{
    auto* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return;
    QPointer<QWidget> w = static_cast<QWidget*>(native);
    if (!w)
        return;
    if (w == reflecting() && (change == WindowChange::moved || change == WindowChange::shown ||
                              change == WindowChange::hidden))
        return;
    switch (change) {
    case WindowChange::moved: {
        const Rect r = window_rect(hwnd);
        const QRect want(r.left, r.top, r.width(), r.height());
        if (w->geometry() != want)
            w->setGeometry(want);
        break;
    }
    case WindowChange::shown:
    case WindowChange::hidden:
        if (!w->isWindow())
            w->setVisible(change == WindowChange::shown);
        break;
    case WindowChange::reparented: {
        auto* parent = static_cast<QWidget*>(window_native(window_parent(hwnd)));
        if (parent == w->parentWidget())
            break;
        const Rect r = window_rect(hwnd);
        const bool visible = is_window_visible(hwnd);
        w->setParent(parent);
        w->setGeometry(r.left, r.top, r.width(), r.height());
        if (parent)
            w->setVisible(visible);
        break;
    }
    case WindowChange::destroyed:
        if (w->property(kOwnedProperty).toBool()) {
            w->hide();
            w->deleteLater();
        }
        break;
    default: break;
    }
}

}  // namespace

void follow_native_widgets() { set_native_follower(follow); }

void attach_widget(Hwnd hwnd, QWidget* widget, bool owned)
{
    follow_native_widgets();
    widget->setProperty(kOwnedProperty, owned);
    set_window_native(hwnd, widget);
}

Hwnd register_widget(QWidget* widget, const std::string& class_name, WindowProc proc, Hwnd parent)
{
    WindowSpec spec;
    spec.class_name = class_name;
    spec.title = from_qstring(widget->windowTitle());
    spec.parent = parent;
    spec.rect = rect_of(widget);
    spec.style = (widget->isVisible() ? WS_VISIBLE : 0) | (parent ? WS_CHILD : 0);
    Hwnd h = create_window(spec, std::move(proc));
    if (!h)
        return 0;
    attach_widget(h, widget, false);
    new WidgetTracker(widget, h);
    return h;
}

QWidget* widget_of(Hwnd hwnd) { return static_cast<QWidget*>(window_native(hwnd)); }

namespace {

constexpr const char* kChainKeyedProperty = "qx_chain_keyed_window";

struct ReadKey {
    unsigned keycode = 0;
    bool down = false;
    unsigned long time = 0;
    bool operator==(const ReadKey&) const = default;
};

// The pop-ups (menus, a combo box's list) on the screen now, counted as they show and hide: Qt's own record of
// its active pop-up was seen empty when the driver asked while a menu was open.
std::atomic<int> open_popups{0};

// The last keys the widgets that read their keys themselves have read, each as often as it was typed.
std::deque<ReadKey>& read_keys()
{
    static std::deque<ReadKey> keys;
    return keys;
}

// Qt hands each key of the window system to one of the program's windows first, then to the widget that window
// gives it to, then on to that widget's parents while none takes it: one event object throughout, which the next
// key may reuse (Qt builds it on the stack). So a key is new where it reaches a window, or a widget that is not a
// parent of the one the same object reached last (a key sent to a widget straight); only its first widget says
// whose it is. Two equal keys (a doubled letter typed within one millisecond) are thus noted twice.
class KeyReader : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->windowType() == Qt::Popup) {
            // One destroyed while shown never hides: it goes all the same, or the editor would take no key again.
            const QObject* popup = watched;
            if (event->type() == QEvent::Show) {
                if (popups_.insert(popup).second)
                    connect(watched, &QObject::destroyed, this, [this, popup] { forget(popup); });
                open_popups = static_cast<int>(popups_.size());
            } else {
                disconnect(watched, &QObject::destroyed, this, nullptr);
                forget(popup);
            }
            return false;
        }
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        const auto* k = static_cast<const QKeyEvent*>(event);
        const ReadKey key{k->nativeScanCode(), event->type() == QEvent::KeyPress, k->timestamp()};
        if (watched->isWindowType()) {
            // Read, unless its widget takes its keys through the chain: a window behind a modal dialog drops the
            // key, which was typed where it does nothing.
            note(key);
            begin(event, watched, true);
            return false;
        }
        if (!watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        const bool chain_keyed = widget->property(kChainKeyedProperty).isValid();
        if (event == event_ && from_window_) {
            from_window_ = false;
            last_ = widget;
            if (chain_keyed)
                unnote(key);
            return false;
        }
        auto* last = qobject_cast<QWidget*>(last_.data());
        if (event == event_ && last && widget != last && widget->isAncestorOf(last)) {
            last_ = widget;
            return false;
        }
        if (!chain_keyed)
            note(key);
        begin(event, watched, false);
        return false;
    }

private:
    void begin(const QEvent* event, QObject* watched, bool from_window)
    {
        event_ = event;
        last_ = watched;
        from_window_ = from_window;
    }
    void forget(const QObject* popup)
    {
        popups_.erase(popup);
        open_popups = static_cast<int>(popups_.size());
    }
    static void note(const ReadKey& key)
    {
        auto& keys = read_keys();
        keys.push_back(key);
        if (keys.size() > 256)
            keys.pop_front();
    }
    static void unnote(const ReadKey& key)
    {
        auto& keys = read_keys();
        const auto it = std::find(keys.rbegin(), keys.rend(), key);
        if (it != keys.rend())
            keys.erase(std::next(it).base());
    }

    std::set<const QObject*> popups_;  // compared, never read
    const QEvent* event_ = nullptr;  // compared, never read: it may be gone
    QPointer<QObject> last_;         // where the event was last
    bool from_window_ = false;       // and that was the window that took it
};

}  // namespace

void take_keys_through_chain(QWidget* widget, Hwnd hwnd)
{
    widget->setProperty(kChainKeyedProperty, QVariant::fromValue(static_cast<qulonglong>(hwnd)));
    static KeyReader* reader = nullptr;
    if (!reader) {
        reader = new KeyReader;
        reader->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(reader);
    }
}

bool key_read_by_widget(unsigned keycode, bool down, unsigned long time)
{
    auto& keys = read_keys();
    const auto it = std::find(keys.begin(), keys.end(), ReadKey{keycode, down, time});
    if (it == keys.end())
        return false;
    keys.erase(it);
    return true;
}

Hwnd chain_keyed_focus(unsigned long xid)
{
    // Qt hands a key to its own focus window whichever of its windows the server gave it to; between two
    // windows, to the focus of the one the server focuses, as the window will when it takes the focus. A window
    // behind a modal dialog takes no key (the server can focus it while the dialog is up), nor does any while a
    // pop-up is open (a menu, a combo box's list): the pop-up holds the keyboard, yet leaves Qt's focus where it
    // was, so the letter that picks a menu's item would otherwise reach the editor too.
    if (open_popups > 0)
        return 0;
    const QWidget* f = QApplication::focusWidget();
    for (const QWidget* top : QApplication::topLevelWidgets()) {
        if (!f && top->internalWinId() && top->internalWinId() == static_cast<WId>(xid))
            f = top->focusWidget();
    }
    if (!f || (QApplication::activeModalWidget() && QApplication::activeModalWidget() != f->window()))
        return 0;
    const auto h = static_cast<Hwnd>(f->property(kChainKeyedProperty).toULongLong());
    return h && is_window(h) ? h : 0;
}

}  // namespace plat
