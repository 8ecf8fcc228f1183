#include "platform/window/qt/queue_driver.h"

#include "platform/window/clock.h"
#include "platform/window/message_queue.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <mutex>

namespace plat {

// Other threads call the wakeup outside the layer's lock, so one may still be on its way in while the driver
// goes away: it reaches the driver only through this, which the destructor empties first.
struct QueueDriver::Waker {
    std::mutex mutex;
    QueueDriver* driver = nullptr;
};

QueueDriver::QueueDriver(QObject* parent) : QObject(parent), waker_(std::make_shared<Waker>())
{
    waker_->driver = this;
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &QueueDriver::drain);
    set_main_queue_wakeup([waker = waker_] {
        std::lock_guard lock(waker->mutex);
        if (waker->driver)
            waker->driver->wake();
    });
    set_pump_hook([this] {
        QCoreApplication::processEvents();
        drain();
    });
    wake();
}

QueueDriver::~QueueDriver()
{
    set_main_queue_wakeup(nullptr);
    set_pump_hook(nullptr);
    std::lock_guard lock(waker_->mutex);
    waker_->driver = nullptr;
}

void QueueDriver::wake()
{
    if (!scheduled_.exchange(true))
        QMetaObject::invokeMethod(this, &QueueDriver::drain, Qt::QueuedConnection);
}

void QueueDriver::drain()
{
    scheduled_ = false;
    process_pending();
    if (quit_requested() && !quit_sent_) {
        // Qt forgets an exit asked for before its loop runs (a pump during start-up sees the quit first), so
        // the quit waits for the loop: the queued wake is handled once it runs.
        if (QThread::currentThread()->loopLevel() > 0) {
            quit_sent_ = true;
            QCoreApplication::exit(quit_code());
        } else {
            wake();
        }
    }
    if (pending_message_count() > 0)
        wake();
    std::uint64_t next = next_main_timer_due();
    if (next) {
        std::uint64_t now = now_ms();
        timer_.start(static_cast<int>(next > now ? std::min<std::uint64_t>(next - now, 1u << 30) : 0));
    } else {
        timer_.stop();
    }
}

}  // namespace plat
