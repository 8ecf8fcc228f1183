/*
 * Keeps one process-wide set of key states behind a single mutex: a 256-byte state per thread,
 * held through shared_ptr so that attached threads point at the same bytes, plus one asynchronous
 * state. Each public function takes the lock, finds a thread's state through slot (which creates
 * it on first use), then reads or writes it. Key events pass through apply, which also moves the
 * plain modifier when a side key moves and the left key when a plain one does. The test hooks can
 * clear everything or make attaching fail.
 */
#include "platform/input/keyboard_state.h"

#include "platform/input/vk.h"
#include "platform/window/window.h"

#include <map>
#include <memory>
#include <mutex>

namespace plat {
namespace {

struct States {
    std::mutex mutex;
    std::map<ThreadId, std::shared_ptr<KeyStateBytes>> threads;
    KeyStateBytes async{};
    bool attach_fails = false;
};

States& states()
{
    static States s;
    return s;
}

// operator[] inserts an empty pointer for an unknown thread, so any lookup creates the state. The
// returned reference stays valid after later insertions into the std::map, but it must only be
// used while the lock is held.
std::shared_ptr<KeyStateBytes>& slot(States& s, ThreadId thread)
{
    auto& p = s.threads[thread];
    if (!p) {
        // A new thread finds the lock keys as the keyboard has them.
        p = std::make_shared<KeyStateBytes>();
        // Only bit 0x01 is copied, so a new thread sees CapsLock, NumLock and ScrollLock toggled
        // as the asynchronous state has them, but with no key down.
        for (int vk : {kVkCapsLock, kVkNumLock, kVkScrollLock})
            (*p)[static_cast<std::size_t>(vk)] = s.async[static_cast<std::size_t>(vk)] & 0x01;
    }
    return p;
}

// The plain key that a left or right modifier also sets (0: none).
int plain_key(int vk)
{
    switch (vk) {
    case kVkLeftShift:
    case kVkRightShift: return kVkShift;
    case kVkLeftControl:
    case kVkRightControl: return kVkControl;
    case kVkLeftAlt:
    case kVkRightAlt: return kVkAlt;
    default: return 0;
    }
}

// The left key that a plain modifier stands for, so that "left Shift down" is known after a plain Shift.
int side_key(int vk)
{
    switch (vk) {
    case kVkShift: return kVkLeftShift;
    case kVkControl: return kVkLeftControl;
    case kVkAlt: return kVkLeftAlt;
    default: return 0;
    }
}

// The same key on the other side of the keyboard (0 for keys that have no pair).
int other_side(int vk)
{
    switch (vk) {
    case kVkLeftShift: return kVkRightShift;
    case kVkRightShift: return kVkLeftShift;
    case kVkLeftControl: return kVkRightControl;
    case kVkRightControl: return kVkLeftControl;
    case kVkLeftAlt: return kVkRightAlt;
    case kVkRightAlt: return kVkLeftAlt;
    default: return 0;
    }
}

// The toggle flips only when the key goes from up to down, so repeated key downs do not flip it
// again. For example, CapsLock 0x00 becomes 0x81 on the first down, stays 0x81 on a repeat, and
// becomes 0x01 on the up.
void set_key(KeyStateBytes& k, int vk, bool down)
{
    auto& b = k[static_cast<std::size_t>(vk & 0xFF)];
    if (down) {
        if (!(b & 0x80))
            b ^= 0x01;
        b |= 0x80;
    } else {
        b &= 0x7F;
    }
}

void apply(KeyStateBytes& k, int vk, bool down)
{
    set_key(k, vk, down);
    // For example, with left and right Shift both down, releasing left Shift leaves plain Shift
    // down because right Shift's byte still has 0x80.
    if (const int plain = plain_key(vk)) {
        // The plain key stays down while the other side's key is down.
        if (down || !(k[static_cast<std::size_t>(other_side(vk))] & 0x80))
            set_key(k, plain, down);
    } else if (const int side = side_key(vk)) {
        set_key(k, side, down);
    }
}

}  // namespace

bool get_keyboard_state(std::uint8_t out[256])
{
    auto& s = states();
    std::lock_guard lock(s.mutex);
    const auto& k = *slot(s, current_thread_id());
    std::copy(k.begin(), k.end(), out);
    return true;
}

bool set_keyboard_state(const std::uint8_t in[256])
{
    auto& s = states();
    std::lock_guard lock(s.mutex);
    auto& k = *slot(s, current_thread_id());
    std::copy(in, in + 256, k.begin());
    return true;
}

std::int16_t get_key_state(int vk)
{
    auto& s = states();
    std::lock_guard lock(s.mutex);
    const std::uint8_t b = (*slot(s, current_thread_id()))[static_cast<std::size_t>(vk & 0xFF)];
    // For example, a byte of 0x81 gives 0x8001, which is negative as an int16.
    return static_cast<std::int16_t>(((b & 0x80) ? 0x8000 : 0) | (b & 0x01));
}

std::int16_t get_async_key_state(int vk)
{
    auto& s = states();
    std::lock_guard lock(s.mutex);
    return static_cast<std::int16_t>((s.async[static_cast<std::size_t>(vk & 0xFF)] & 0x80) ? 0x8000 : 0);
}

bool async_key_toggled(int vk)
{
    auto& s = states();
    std::lock_guard lock(s.mutex);
    return (s.async[static_cast<std::size_t>(vk & 0xFF)] & 0x01) != 0;
}

void set_async_key_toggled(int vk, bool on)
{
    auto& s = states();
    std::lock_guard lock(s.mutex);
    auto& b = s.async[static_cast<std::size_t>(vk & 0xFF)];
    b = static_cast<std::uint8_t>(on ? (b | 0x01) : (b & 0xFE));
}

bool attach_thread_input(ThreadId from, ThreadId to, bool attach)
{
    auto& s = states();
    std::lock_guard lock(s.mutex);
    if (s.attach_fails || from == 0 || to == 0 || from == to)
        return false;
    if (attach) {
        // Copies of both pointers are taken, and both states are created if missing, before any
        // pointer in the map is replaced.
        auto shared = slot(s, to);
        auto old = slot(s, from);
        if (old == shared)
            return true;
        // Everyone who shared the old state of `from` joins the new group with it.
        for (auto& [t, p] : s.threads) {
            if (p == old)
                p = shared;
        }
        return true;
    }
    auto& mine = slot(s, from);
    // The detached thread gets a copy of its current shared bytes, while the others keep the
    // shared state. This also succeeds when `from` was never attached.
    mine = std::make_shared<KeyStateBytes>(*mine);
    return true;
}

KeyStateBytes thread_key_state(ThreadId thread)
{
    auto& s = states();
    std::lock_guard lock(s.mutex);
    return *slot(s, thread);
}

void note_thread_key(ThreadId thread, int vk, bool down)
{
    auto& s = states();
    std::lock_guard lock(s.mutex);
    apply(*slot(s, thread), vk, down);
}

void note_async_key(int vk, bool down)
{
    auto& s = states();
    std::lock_guard lock(s.mutex);
    apply(s.async, vk, down);
}

void set_attach_thread_input_fails(bool fails)
{
    auto& s = states();
    std::lock_guard lock(s.mutex);
    s.attach_fails = fails;
}

void set_async_key(int vk, bool down)
{
    auto& s = states();
    std::lock_guard lock(s.mutex);
    auto& b = s.async[static_cast<std::size_t>(vk & 0xFF)];
    b = static_cast<std::uint8_t>(down ? (b | 0x80) : (b & 0x7F));
}

void set_key_toggled(int vk, bool on)
{
    auto& s = states();
    std::lock_guard lock(s.mutex);
    auto toggle = [&](KeyStateBytes& k) {
        auto& b = k[static_cast<std::size_t>(vk & 0xFF)];
        b = static_cast<std::uint8_t>(on ? (b | 0x01) : (b & 0xFE));
    };
    toggle(s.async);
    // Threads that share a state reach the same bytes more than once; setting or clearing the bit
    // gives the same result each time.
    for (auto& [t, p] : s.threads)
        toggle(*p);
}

void reset_key_states()
{
    auto& s = states();
    std::lock_guard lock(s.mutex);
    // Dropping the map means that the next lookup recreates each thread's state, seeded from the
    // zeroed asynchronous state.
    s.threads.clear();
    s.async = {};
    s.attach_fails = false;
}

}  // namespace plat
