#include "platform/window/qt/widget_window.h"

#include "platform/qt/ansi_text.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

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

// The last keys Qt has handled, in their order, each as often as it was typed: read by a widget that reads its
// keys itself (no window), or handed to one that takes them through the chain (its window).
struct HandledKey {
    ReadKey key;
    Hwnd chain = 0;
};
std::deque<HandledKey>& handled_keys()
{
    static std::deque<HandledKey> keys;
    return keys;
}

// Keys the driver will not ask after (a grabbed press it handed on): not noted when Qt handles them.
std::deque<ReadKey>& unasked_keys()
{
    static std::deque<ReadKey> keys;
    return keys;
}

// How many milliseconds of the server's clock lie from `earlier` to `later` (the clock wraps after 49 days).
std::int32_t gap(unsigned long earlier, unsigned long later)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(later) - static_cast<std::uint32_t>(earlier));
}

// Whether the key of server time `earlier` was typed long before `later`.
bool long_before(unsigned long earlier, unsigned long later) { return gap(earlier, later) > 5000; }

// The server's time of the last key Qt has handled, and who is told of each.
unsigned long g_handled_time = 0;
void (*g_key_handled_hook)() = nullptr;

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
        if (event->type() == QEvent::ShortcutOverride) {
            // Qt offers a press to the window's shortcuts before the window gets it (the window hands the offer on
            // to its focus widget, one event): one a shortcut takes (Alt with a menu's letter) reaches no window
            // and is read so; one no shortcut takes comes on to the window below, noted once.
            const auto* k = static_cast<const QKeyEvent*>(event);
            const ReadKey key{k->nativeScanCode(), true, k->timestamp()};
            const bool handed_on = !watched->isWindowType() && event == offer_event_ && offered_ && key == offer_;
            if (key.keycode && !handed_on) {
                offer_ = key;
                offered_ = true;
                note(key);
                handled(key);
            }
            offer_event_ = event;
            return false;
        }
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        const auto* k = static_cast<const QKeyEvent*>(event);
        const ReadKey key{k->nativeScanCode(), event->type() == QEvent::KeyPress, k->timestamp()};
        if (watched->isWindowType()) {
            // Read, unless its widget takes its keys through the chain: a window behind a modal dialog drops the
            // key, which was typed where it does nothing.
            // The press just offered comes on here at once, or never (a shortcut took it).
            if (!(offered_ && key == offer_))
                note(key);
            offered_ = false;
            begin(event, watched, true);
            // A key Qt would hand to no widget that wants it (see `waking_chain`) is typed where the focus now is,
            // the editor when it is there, and goes no further here: a closed menu would still act on its letter.
            if (const Hwnd h = waking_chain(static_cast<const QWindow*>(watched))) {
                chain(key, h);
                handled(key);
                return true;
            }
            handled(key);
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
                chain(key, static_cast<Hwnd>(widget->property(kChainKeyedProperty).toULongLong()));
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
    // The widget that takes its keys through the chain and that a key reaching this window goes to as Qt's focus
    // stands now, where Qt hands it to no widget that wants it: the window is not yet active again (a pop-up or
    // another program had the keyboard a moment ago), so its focus widget gets no key; or it is a pop-up that
    // has closed since the server gave it the key (it held the keyboard until Qt had handled the click or the
    // Escape that closed it). None while a pop-up is open or a modal dialog of another window is up.
    static Hwnd waking_chain(const QWindow* window)
    {
        if (open_popups > 0 || !window)
            return 0;
        if (window->isVisible() && QApplication::focusWidget())
            return 0;  // Qt hands it to its focus widget itself
        // Qt's focus, else that of the window (a closed pop-up: of the window it was opened over).
        const QWidget* f = QApplication::focusWidget();
        for (const QWidget* top : QApplication::topLevelWidgets()) {
            if (f || top->windowHandle() != window)
                continue;
            if (window->isVisible())
                f = top->focusWidget();
            else if (top->parentWidget())
                f = top->parentWidget()->window()->focusWidget();
        }
        const QWidget* modal = QApplication::activeModalWidget();
        if (!f || (modal && modal != f->window()))
            return 0;
        const auto h = static_cast<Hwnd>(f->property(kChainKeyedProperty).toULongLong());
        return h && is_window(h) ? h : 0;
    }
    static void handled(const ReadKey& key)
    {
        g_handled_time = key.time;  // Qt handles them in the server's order
        if (g_key_handled_hook)
            g_key_handled_hook();
    }
    static void note(const ReadKey& key)
    {
        auto& unasked = unasked_keys();
        if (const auto it = std::find(unasked.begin(), unasked.end(), key); it != unasked.end()) {
            unasked.erase(it);
            return;
        }
        auto& keys = handled_keys();
        keys.push_back(HandledKey{key, 0});
        if (keys.size() > 256)
            keys.pop_front();
    }
    // The key noted last as read went on to a widget that takes its keys through the chain.
    static void chain(const ReadKey& key, Hwnd hwnd)
    {
        auto& keys = handled_keys();
        const auto it = std::find_if(keys.rbegin(), keys.rend(), [&](const HandledKey& k) { return k.key == key && !k.chain; });
        if (it != keys.rend())
            it->chain = hwnd;
    }

    std::set<const QObject*> popups_;  // compared, never read
    const QEvent* event_ = nullptr;  // compared, never read: it may be gone
    QPointer<QObject> last_;         // where the event was last
    bool from_window_ = false;       // and that was the window that took it
    ReadKey offer_;                  // the press last offered to the shortcuts
    bool offered_ = false;           // and no key has reached a window since
    const QEvent* offer_event_ = nullptr;  // compared, never read
};

// A pop-up holds the pointer until Qt has handled the key that closes it (Escape): a click made in that moment
// reaches the closed pop-up's window, which drops it. That click goes to the window under the pointer, as it
// would a moment later: dropped, it would leave the menu bar, which the Escape left holding the keyboard, with
// every key typed after it (its letters open menus and run their items). The rest of the click (the pointer's
// moves while a button is down, the release) follows it while the server still gives it to the closed pop-up.
class ClosedPopupClicks : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
        if (!press && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove)
            return false;
        if (!watched->isWindowType())
            return false;
        const auto* e = static_cast<const QMouseEvent*>(event);
        QWindow* target = nullptr;
        if (press) {
            if (QApplication::activePopupWidget() || !closed_popup(static_cast<const QWindow*>(watched)))
                return false;
            const QWidget* under = QApplication::widgetAt(e->globalPosition().toPoint());
            target = under ? under->window()->windowHandle() : nullptr;
            if (!target || target == watched)
                return false;
            pressed_ = target;
        } else {
            target = pressed_;
            if (type == QEvent::MouseButtonRelease && e->buttons() == Qt::NoButton)
                pressed_ = nullptr;
            if (!target || target == watched || !closed_popup(static_cast<const QWindow*>(watched)))
                return false;
        }
        const QPointF at = target->mapFromGlobal(e->globalPosition());
        QMouseEvent moved(type, at, at, e->globalPosition(), e->button(), e->buttons(), e->modifiers(),
                          e->pointingDevice());
        moved.setTimestamp(e->timestamp());
        QCoreApplication::sendEvent(target, &moved);  // a visible window: never back here
        return true;
    }

private:
    static bool closed_popup(const QWindow* window)
    {
        for (const QWidget* top : QApplication::topLevelWidgets()) {
            if (top->windowHandle() == window)
                return top->windowType() == Qt::Popup && !top->isVisible();
        }
        return false;
    }

    QPointer<QWindow> pressed_;  // where the click goes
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
        auto* clicks = new ClosedPopupClicks;
        clicks->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(clicks);
    }
}

bool key_read_by_widget(unsigned keycode, bool down, unsigned long time)
{
    auto& keys = handled_keys();
    const ReadKey key{keycode, down, time};
    const auto it = std::find_if(keys.begin(), keys.end(), [&](const HandledKey& k) { return k.key == key && !k.chain; });
    if (it == keys.end())
        return false;
    keys.erase(it);
    return true;
}

// Equal keys typed within one millisecond are answered in the order Qt handled them: the driver asks after each
// key it reads while the program's window is in front, in order, and Qt's answers are taken in theirs.
KeyHandled key_handled(unsigned keycode, bool down, unsigned long time)
{
    KeyHandled answer;
    auto& keys = handled_keys();
    while (!keys.empty() && long_before(keys.front().key.time, time))
        keys.pop_front();  // one the driver read while another program was in front
    const ReadKey key{keycode, down, time};
    const auto it = std::find_if(keys.begin(), keys.end(), [&](const HandledKey& k) { return k.key == key; });
    if (it == keys.end()) {
        answer.passed = gap(time, g_handled_time) > 0;
        return answer;
    }
    answer.kind = it->chain ? KeyHandled::chained : KeyHandled::read;
    answer.hwnd = it->chain;
    keys.erase(it);
    return answer;
}

void key_not_asked(unsigned keycode, bool down, unsigned long time)
{
    auto& keys = handled_keys();
    const ReadKey key{keycode, down, time};
    const auto it = std::find_if(keys.begin(), keys.end(), [&](const HandledKey& k) { return k.key == key; });
    if (it != keys.end()) {
        keys.erase(it);
        return;
    }
    auto& unasked = unasked_keys();
    unasked.push_back(key);
    while (unasked.size() > 16 || long_before(unasked.front().time, time))
        unasked.pop_front();
}

void on_key_handled(void (*hook)()) { g_key_handled_hook = hook; }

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
