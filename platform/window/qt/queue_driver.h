#pragma once
// The programs' driver of the window layer's main queue: drains it from Qt's event loop (nested loops of
// modal dialogs included) and fires its timers from the layer's clock. Tests drive the same queue with
// plat::run_until_idle instead; there is one mechanism and these are its two drivers.
//
// Contract:
// - Create one on the main thread after the QApplication; it installs the layer's wakeup and pump hook and
//   removes them when destroyed.
// - Posting from any thread wakes it through a queued Qt call; it handles what is waiting, then re-arms a
//   single-shot Qt timer for the next layer timer.
// - `plat::pump_messages()` (long operations) runs Qt's pending events and then the queue.
// - A WM_QUIT posted to the main thread ends Qt's event loop with its exit code.
#include <QObject>
#include <QTimer>
#include <atomic>
#include <memory>

namespace plat {

class QueueDriver : public QObject {
    Q_OBJECT
public:
    explicit QueueDriver(QObject* parent = nullptr);
    ~QueueDriver() override;

    // Handles everything waiting now and re-arms the timer (also what the wakeup ends in).
    void drain();

private:
    struct Waker;
    void wake();

    std::shared_ptr<Waker> waker_;
    QTimer timer_;
    std::atomic<bool> scheduled_{false};
    bool quit_sent_ = false;
};

}  // namespace plat
