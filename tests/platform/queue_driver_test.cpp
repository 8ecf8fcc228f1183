#include "platform/window/clock.h"
#include "platform/window/message_queue.h"
#include "platform/window/qt/queue_driver.h"
#include "platform/window/qt/widget_window.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <memory>
#include <thread>
#include <gtest/gtest.h>

using namespace plat;

namespace {

class QueueDriverTest : public ::testing::Test {
protected:
    void SetUp() override { reset_window_system(); }
    void TearDown() override { reset_window_system(); }
    ManualClock clock;
};

TEST_F(QueueDriverTest, QtEventLoopDrainsPostsAndFiresTimers)
{
    QueueDriver driver;
    std::vector<MessageId> seen;
    WindowSpec spec;
    spec.class_name = "Main";
    Hwnd w = create_window(spec, [&](Hwnd, MessageId m, WParam, LParam) -> LResult {
        if (m != WM_CREATE)
            seen.push_back(m);
        return 0;
    });
    post_message(w, WM_USER, 0, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(seen, std::vector<MessageId>{WM_USER});

    set_timer(w, 1, 600);
    QCoreApplication::processEvents();
    EXPECT_EQ(seen.size(), 1u) << "expected no tick before the clock moves";
    clock.advance(600);
    QCoreApplication::processEvents();
    EXPECT_EQ(seen, (std::vector<MessageId>{WM_USER, WM_TIMER}));
}

TEST_F(QueueDriverTest, PostFromAnotherThreadWakesTheQtLoop)
{
    QueueDriver driver;
    QCoreApplication::processEvents();
    int handled = 0;
    WindowSpec spec;
    spec.class_name = "Main";
    Hwnd w = create_window(spec, [&](Hwnd, MessageId m, WParam, LParam) -> LResult {
        handled += m == WM_USER;
        return 0;
    });
    std::thread([w] { post_message(w, WM_USER, 0, 0); }).join();
    EXPECT_EQ(handled, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(handled, 1);
}

// Runs Qt's loop; 99 when only the guard ended it.
int exec_guarded()
{
    QTimer guard;  // only against a hang: the loop ends long before it fires when the driver works
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(60000);
    return QCoreApplication::exec();
}

TEST_F(QueueDriverTest, QuitEndsTheQtLoopWithItsCode)
{
    QueueDriver driver;
    QTimer::singleShot(0, [] { post_quit_message(4); });
    EXPECT_EQ(exec_guarded(), 4);
}

// A quit posted during start-up, and seen by a pump before the loop runs, still ends the loop once it starts.
TEST_F(QueueDriverTest, QuitPumpedBeforeTheLoopStartsEndsItOnceItRuns)
{
    QueueDriver driver;
    post_quit_message(6);
    pump_messages();
    EXPECT_EQ(exec_guarded(), 6);
}

// Threads that outlive the loop (the mouse-hook thread, the link monitor) go on posting while the driver goes
// away; none of their wakeups may reach a driver that is gone (a sanitizer build shows it when one does).
TEST_F(QueueDriverTest, PostsWhileTheDriverGoesAwayNeverReachIt)
{
    WindowSpec spec;
    spec.class_name = "Main";
    Hwnd w = create_window(spec, [](Hwnd, MessageId, WParam, LParam) -> LResult { return 0; });
    std::atomic<bool> stop{false};
    std::thread poster([&] {
        while (!stop)
            post_message(w, WM_USER, 0, 0);
    });
    for (int i = 0; i < 300; ++i) {
        auto driver = std::make_unique<QueueDriver>();
        driver.reset();
    }
    stop = true;
    poster.join();
    QCoreApplication::processEvents();
}

TEST_F(QueueDriverTest, PumpRunsTheQueueInsideALongOperation)
{
    QueueDriver driver;
    int handled = 0;
    WindowSpec spec;
    spec.class_name = "Main";
    Hwnd w = create_window(spec, [&](Hwnd, MessageId m, WParam, LParam) -> LResult {
        handled += m == WM_USER;
        return 0;
    });
    post_message(w, WM_USER, 0, 0);
    pump_messages();
    EXPECT_EQ(handled, 1);
}

// A modal dialog's nested loop keeps serving sends from other threads (the remote channel's among them) while
// the send that opened the dialog waits for its answer.
TEST_F(QueueDriverTest, ANestedModalLoopServesOtherSenders)
{
    QueueDriver driver;
    constexpr MessageId kOpensDialog = WM_USER + 1;
    constexpr MessageId kDuringDialog = WM_USER + 2;
    QEventLoop* dialog = nullptr;
    std::thread second;
    bool served_in_dialog = false;
    WindowSpec spec;
    spec.class_name = "Main";
    Hwnd w = create_window(spec, [&](Hwnd, MessageId m, WParam, LParam) -> LResult {
        if (m == kOpensDialog) {
            QEventLoop loop;
            dialog = &loop;
            second = std::thread([w] { send_message(w, kDuringDialog, 0, 0); });
            QTimer::singleShot(60000, &loop, [&loop] { loop.exit(1); });  // only against a hang
            const int how = loop.exec();
            dialog = nullptr;
            return how == 0 ? 10 : -1;
        }
        if (m == kDuringDialog) {
            served_in_dialog = dialog != nullptr && in_send_message();
            if (dialog)
                dialog->exit(0);
            return 20;
        }
        return 0;
    });
    std::atomic<LResult> first{0};
    std::thread sender([&] {
        first = send_message(w, kOpensDialog, 0, 0);
        QMetaObject::invokeMethod(QCoreApplication::instance(), [] { QCoreApplication::exit(0); },
                                  Qt::QueuedConnection);
    });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    sender.join();
    second.join();
    EXPECT_TRUE(served_in_dialog);
    EXPECT_EQ(first, 10);
}

TEST_F(QueueDriverTest, WidgetHandleFollowsTheWidgetAndGoesWithIt)
{
    Hwnd h = 0;
    {
        QWidget widget;
        widget.setWindowTitle("Quillex");
        h = register_widget(&widget, "Quillex", [](Hwnd, MessageId, WParam, LParam) -> LResult { return 7; });
        ASSERT_NE(h, 0u);
        EXPECT_EQ(widget_of(h), &widget);
        EXPECT_EQ(find_window("Quillex", "Quillex"), h);
        widget.resize(200, 100);
        widget.show();
        EXPECT_TRUE(is_window_visible(h));
        EXPECT_EQ(window_rect(h).width(), 200);
        EXPECT_EQ(send_message(h, WM_USER, 0, 0), 7);
    }
    EXPECT_FALSE(is_window(h));
}

}  // namespace
