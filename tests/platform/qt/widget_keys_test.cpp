// Which keys the program's own widgets have read themselves: the desktop driver, which records every key of the
// server, leaves those alone and hands the rest to the chain (and so to the full-screen editor). Keys reach the
// widgets here as Qt hands on the window system's: to the top-level window first, one event object that the next
// key may reuse, with the X keycode as scan code and the server's time in milliseconds.
#include "platform/window/message_queue.h"
#include "platform/window/qt/widget_window.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>

using namespace plat;

namespace {

constexpr unsigned kKeycodeK = 45;

class WidgetKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_window_system();
        auto* layout = new QVBoxLayout(&top_);
        auto* box = new QWidget;
        new QVBoxLayout(box);
        field_ = new QLineEdit;
        box->layout()->addWidget(field_);
        plain_ = new QWidget;  // takes the focus and none of its keys: Qt hands them to its parents
        plain_->setFocusPolicy(Qt::StrongFocus);
        box->layout()->addWidget(plain_);
        layout->addWidget(box);
        editor_ = new QTextEdit;
        layout->addWidget(editor_);
        editor_hwnd_ = register_widget(editor_, "Editor", [](Hwnd, MessageId, WParam, LParam) -> LResult { return 0; });
        take_keys_through_chain(editor_, editor_hwnd_);
        top_.show();
    }

    // A key press or release as Qt makes it of the server's event; each test keeps to times of its own.
    static std::unique_ptr<QKeyEvent> key(bool down, unsigned long time)
    {
        auto e = std::make_unique<QKeyEvent>(down ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_K,
                                             Qt::NoModifier, kKeycodeK, 'k', 0, QStringLiteral("k"));
        e->setTimestamp(time);
        return e;
    }

    void to_window(const std::unique_ptr<QKeyEvent>& e) { QCoreApplication::sendEvent(top_.windowHandle(), e.get()); }

    QWidget top_;
    QLineEdit* field_ = nullptr;
    QWidget* plain_ = nullptr;
    QTextEdit* editor_ = nullptr;
    Hwnd editor_hwnd_ = 0;
};

// "kk" typed within one millisecond: two equal keys, the second in the event object of the first, as Qt reuses
// it. Each was read, so each is answered; a third is not.
TEST_F(WidgetKeys, EqualKeysWithinOneMillisecondAreEachRead)
{
    struct Road {
        const char* name;
        bool through_window;
        unsigned long time;
    };
    const Road roads[] = {{"from the window system", true, 5000}, {"sent to the widget straight", false, 5100}};
    field_->setFocus();
    for (const Road& r : roads) {
        for (bool down : {true, false}) {
            const auto e = key(down, r.time);
            for (int copy = 0; copy < 2; ++copy) {
                if (r.through_window)
                    to_window(e);
                else
                    QCoreApplication::sendEvent(field_, e.get());
            }
        }
        for (bool down : {true, false}) {
            EXPECT_TRUE(key_read_by_widget(kKeycodeK, down, r.time)) << r.name << (down ? ", press" : ", release");
            EXPECT_TRUE(key_read_by_widget(kKeycodeK, down, r.time)) << r.name << (down ? ", press" : ", release");
            EXPECT_FALSE(key_read_by_widget(kKeycodeK, down, r.time)) << r.name << (down ? ", press" : ", release");
        }
    }
    EXPECT_EQ(field_->text(), QStringLiteral("kkkk"));
}

// A key the focused widget leaves goes on to its parents as the same event: one key, read once.
TEST_F(WidgetKeys, KeyPassedOnToParentsIsReadOnce)
{
    plain_->setFocus();
    const auto e = key(true, 6000);
    to_window(e);
    EXPECT_TRUE(key_read_by_widget(kKeycodeK, true, 6000));
    EXPECT_FALSE(key_read_by_widget(kKeycodeK, true, 6000));
}

// The full-screen editor reads none of its keys from Qt: they are the chain's.
TEST_F(WidgetKeys, EditorsKeysAreLeftToTheChain)
{
    editor_->setFocus();
    for (bool down : {true, false}) {
        const auto e = key(down, 7000);
        to_window(e);
        EXPECT_FALSE(key_read_by_widget(kKeycodeK, down, 7000)) << (down ? "press" : "release");
    }
}

// The server can give the keyboard to a window behind a modal dialog; Qt drops the keys it gets there. They were
// typed where they do nothing, and reach the editor of that window neither then nor once the dialog has gone.
TEST_F(WidgetKeys, KeyToAWindowBehindAModalDialogIsNotTheEditors)
{
    editor_->setFocus();
    QDialog dialog(&top_);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    const auto e = key(true, 8000);
    to_window(e);
    dialog.hide();
    EXPECT_TRUE(key_read_by_widget(kKeycodeK, true, 8000));
    EXPECT_TRUE(editor_->toPlainText().isEmpty());
}

// Where Qt put each key, asked once per key in the order they were typed: Alt+K that a shortcut took (Qt offers
// the press to the shortcuts and hands it to no window), then K on its own to the editor and its release, all
// within one millisecond. A key Qt has not handled yet is not yet answered; one typed before the last key Qt
// handled never will be.
TEST_F(WidgetKeys, EachKeyIsAnsweredWhereQtPutIt)
{
    editor_->setFocus();
    const unsigned long t = 9000;
    const auto offer = [&](Qt::KeyboardModifiers modifiers) {
        QKeyEvent e(QEvent::ShortcutOverride, Qt::Key_K, modifiers, kKeycodeK, 'k', 0, QStringLiteral("k"));
        e.setTimestamp(t);
        QCoreApplication::sendEvent(top_.windowHandle(), &e);
    };
    offer(Qt::AltModifier);  // taken: nothing follows
    offer(Qt::NoModifier);
    to_window(key(true, t));
    to_window(key(false, t));

    const struct {
        bool down;
        KeyHandled::Kind kind;
        Hwnd hwnd;
        bool passed;
    } answers[] = {
        {true, KeyHandled::read, 0, false},
        {true, KeyHandled::chained, editor_hwnd_, false},
        {false, KeyHandled::chained, editor_hwnd_, false},
        {true, KeyHandled::unhandled, 0, false},
    };
    int n = 0;
    for (const auto& a : answers) {
        SCOPED_TRACE(++n);
        const KeyHandled h = key_handled(kKeycodeK, a.down, t);
        EXPECT_EQ(h.kind, a.kind);
        EXPECT_EQ(h.hwnd, a.hwnd);
        EXPECT_EQ(h.passed, a.passed);
    }
    EXPECT_TRUE(key_handled(kKeycodeK, true, t - 1).passed);
    // The server's clock wraps after 49 days: a key just after the wrap is later, not long before.
    const unsigned long wrap = 0xFFFFFFF0ul;
    to_window(key(true, wrap));
    to_window(key(true, 5));
    EXPECT_EQ(key_handled(kKeycodeK, true, wrap).kind, KeyHandled::chained);
    EXPECT_FALSE(key_handled(kKeycodeK, true, 6).passed);
    EXPECT_TRUE(key_handled(kKeycodeK, true, 4).passed);
}

// A menu's pop-up holds the keyboard until Qt has handled the click or Escape that closes it: keys typed in the
// meantime reach its window after it has gone. They are the editor's when the focus has come back to it, and the
// closed menu never acts on them (its item's letter); while the pop-up is still open they are the pop-up's.
TEST_F(WidgetKeys, KeysReachingAClosedPopUpGoWhereTheFocusNowIs)
{
    editor_->setFocus();
    QMenu menu(&top_);
    int kept = 0;
    QObject::connect(menu.addAction(QStringLiteral("&Keep")), &QAction::triggered, [&] { ++kept; });
    menu.popup(QPoint(10, 10));
    ASSERT_TRUE(menu.windowHandle());
    const unsigned long open = 9100;
    const auto e = key(true, open);
    QCoreApplication::sendEvent(menu.windowHandle(), e.get());
    EXPECT_EQ(key_handled(kKeycodeK, true, open).kind, KeyHandled::read);
    EXPECT_EQ(kept, 1);

    menu.hide();
    editor_->setFocus();
    const unsigned long closed = 9200;
    for (bool down : {true, false}) {
        const auto k = key(down, closed);
        QCoreApplication::sendEvent(menu.windowHandle(), k.get());
        const KeyHandled h = key_handled(kKeycodeK, down, closed);
        EXPECT_EQ(h.kind, KeyHandled::chained) << (down ? "press" : "release");
        EXPECT_EQ(h.hwnd, editor_hwnd_);
    }
    EXPECT_EQ(kept, 1) << "the closed menu acted on its letter";
    EXPECT_TRUE(editor_->toPlainText().isEmpty());
}

}  // namespace

// A click the server gave a menu in the moment before Qt closed it (the menu held the pointer until Qt had
// handled the Escape typed before the click) reaches the widget under the pointer: dropped, it would leave the
// keyboard where the Escape left it.
TEST_F(WidgetKeys, AClickReachingAClosedPopUpGoesToTheWidgetUnderIt)
{
    QMenu menu(&top_);
    menu.addAction(QStringLiteral("&Keep"));
    menu.popup(QPoint(10, 10));
    ASSERT_TRUE(menu.windowHandle());
    menu.hide();
    plain_->setFocus();
    ASSERT_EQ(top_.focusWidget(), plain_);

    const QPointF at = QPointF(field_->mapToGlobal(field_->rect().center()));
    QMouseEvent press(QEvent::MouseButtonPress, menu.windowHandle()->mapFromGlobal(at),
                      menu.windowHandle()->mapFromGlobal(at), at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(menu.windowHandle(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, menu.windowHandle()->mapFromGlobal(at),
                        menu.windowHandle()->mapFromGlobal(at), at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(menu.windowHandle(), &release);
    EXPECT_EQ(top_.focusWidget(), field_) << "the click never reached the field";
}
