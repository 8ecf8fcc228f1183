#pragma once
// Events and waits: the link monitor's named auto-reset events, and the wait of a thread on several of them
// together with the end of a (simulated) thread.
//
// Contract:
// - An `Event` is auto-reset (a wait that it ends resets it, so one `set` releases one wait) or manual-reset
//   (it stays set until `reset`). Events are shared objects: every holder of the pointer sees the same one.
// - `create_event(name)`: a named event lives in this process; creating a name that exists gives the same
//   event (`existed` true), as long as someone holds it. Names belong to the user who runs the program
//   (events are never shared with other processes). An empty name makes an unnamed event.
// - `wait_any(objects, timeout)`: blocks the calling thread until one object is signalled and answers its
//   index (the lowest when several are); for an auto-reset event the wait consumes the signal. Answers
//   kWaitTimeout when the timeout (milliseconds, real time; kInfinite never) passes first and kWaitFailed for
//   an empty list or a null object. A timeout of 0 only tests.
// - Any `Waitable` can be waited on: the desktop layer's thread objects are signalled when their thread ends.
// - Safe from any thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

constexpr std::uint32_t kInfinite = 0xFFFFFFFF;
constexpr int kWaitTimeout = -1;
constexpr int kWaitFailed = -2;

class Waitable;
int wait_any(const std::vector<std::shared_ptr<Waitable>>& objects, std::uint32_t timeout_ms = kInfinite);

class Waitable {
public:
    virtual ~Waitable() = default;

protected:
    friend int wait_any(const std::vector<std::shared_ptr<Waitable>>&, std::uint32_t);
    // Both run under the layer's wait lock.
    virtual bool signalled_locked() const = 0;
    virtual void consume_locked() {}
    // Wakes every waiting thread after a change of state (takes the lock).
    static void changed(const std::function<void()>& change_locked);
};

class Event : public Waitable {
public:
    explicit Event(bool manual_reset = false, bool initially_set = false);
    void set();
    void reset();
    bool is_set() const;

protected:
    bool signalled_locked() const override { return set_; }
    void consume_locked() override
    {
        if (!manual_)
            set_ = false;
    }

private:
    bool manual_;
    bool set_;
};

std::shared_ptr<Event> create_event(std::string_view name, bool manual_reset = false, bool initially_set = false,
                                    bool* existed = nullptr);

}  // namespace plat
