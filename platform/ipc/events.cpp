/*
 * Any Waitable shares one process-wide lock and condition variable with every other. Each state
 * change goes through Waitable::changed, which edits under the lock and then wakes all waiters.
 * wait_any tests its objects under that same lock on every wake, so a signal cannot slip between
 * its test and its sleep. Named events are kept by weak pointer, so a name finds the same event
 * only while some holder still owns it.
 */
#include "platform/ipc/events.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>

namespace plat {
namespace {

struct WaitState {
    std::mutex mutex;
    std::condition_variable changed;
    // Expired entries are not erased; create_event reuses such a slot for the next event of that
    // name.
    std::map<std::string, std::weak_ptr<Event>> names;
};

WaitState& wait_state()
{
    static WaitState state;
    return state;
}

}  // namespace

void Waitable::changed(const std::function<void()>& change_locked)
{
    auto& s = wait_state();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        change_locked();
    }
    // Notifying after the lock is released is fine because each waiter re-tests its predicate
    // under the lock before it returns.
    s.changed.notify_all();
}

Event::Event(bool manual_reset, bool initially_set) : manual_(manual_reset), set_(initially_set) {}

void Event::set()
{
    changed([this] { set_ = true; });
}

void Event::reset()
{
    changed([this] { set_ = false; });
}

bool Event::is_set() const
{
    std::lock_guard<std::mutex> lock(wait_state().mutex);
    return set_;
}

std::shared_ptr<Event> create_event(std::string_view name, bool manual_reset, bool initially_set, bool* existed)
{
    if (existed)
        *existed = false;
    if (name.empty())
        return std::make_shared<Event>(manual_reset, initially_set);
    auto& s = wait_state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // operator[] inserts an empty weak pointer for a new name, and lock() on it gives null, so
    // both a new and an expired name fall through to creating an event.
    auto& slot = s.names[std::string(name)];
    if (auto event = slot.lock()) {
        if (existed)
            *existed = true;
        return event;
    }
    auto event = std::make_shared<Event>(manual_reset, initially_set);
    slot = event;
    return event;
}

int wait_any(const std::vector<std::shared_ptr<Waitable>>& objects, std::uint32_t timeout_ms)
{
    if (objects.empty())
        return kWaitFailed;
    for (const auto& o : objects) {
        if (!o)
            return kWaitFailed;
    }
    auto& s = wait_state();
    std::unique_lock<std::mutex> lock(s.mutex);
    int found = kWaitTimeout;
    // The scan runs in index order, so the lowest signalled index wins: with objects 1 and 2 both
    // set, found becomes 1.
    auto ready = [&] {
        for (std::size_t i = 0; i < objects.size(); ++i) {
            if (objects[i]->signalled_locked()) {
                found = static_cast<int>(i);
                return true;
            }
        }
        return false;
    };
    if (timeout_ms == kInfinite)
        s.changed.wait(lock, ready);
    else if (!s.changed.wait_for(lock, std::chrono::milliseconds(timeout_ms), ready))
        return kWaitTimeout;
    // Consuming under the same lock as the test means only one of several waiters takes an
    // auto-reset event's single signal.
    objects[static_cast<std::size_t>(found)]->consume_locked();
    return found;
}

}  // namespace plat
