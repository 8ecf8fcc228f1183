/*
 * Runs simulated keyboard and mouse input through hook chains and on to windows. Events come from
 * send_input, keybd_event, the feed functions or the detail queue; they become event structs and
 * pass through the low-level hooks newest first, and a hook answering nonzero swallows the event.
 * Otherwise the async key state is updated and delivery is posted to the main thread, where thread
 * hooks see it before the target window gets the message. A low-level hook installed off the main
 * thread is called through a relay window of its own thread. All shared state sits in one
 * InputState under its mutex, and callbacks are copied out and called after the lock is released.
 */
#include "platform/input/input_driver.h"

#include "platform/desktop/desktop.h"
#include "platform/input/keyboard_layout.h"
#include "platform/input/keyboard_state.h"
#include "platform/window/clock.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace plat {
namespace {

using detail::KeyRecord;
using detail::MouseRecord;
using detail::queue_mouse;

// The message a relay window runs a hook on; wParam carries the address of a HookCall on the
// sending thread's stack.
constexpr MessageId kHookCallMessage = WM_USER + 0x3F1;
// How long the calling thread waits on a relay thread before passing its hook over.
constexpr std::uint32_t kHangingHookMs = 5000;

// Virtual keys of the mouse buttons in the key states.
constexpr int kVkLeftButton = 1;
constexpr int kVkRightButton = 2;
constexpr int kVkMiddleButton = 4;

struct HookNode {
    HookHandle id = 0;
    HookKind kind = HookKind::keyboard;
    KeyboardHookProc keyboard;
    MouseHookProc mouse;
    std::function<void(const KeyDelivery&)> key_delivery;
    std::function<void(const MouseDelivery&)> mouse_delivery;
    ThreadId watched = 0;  // thread hooks: the thread (0 every one)
    std::thread::id os_thread;
    Hwnd relay = 0;  // a window of the installing thread, when that is not the main thread
    // Cleared under the state mutex when unhooked or reset; chains already built still hold the
    // node, so it is checked again before each call.
    bool alive = true;
};

using Chain = std::vector<std::shared_ptr<HookNode>>;

// fails marks the hook kinds whose installation is made to fail; the callbacks sit behind
// shared_ptr so they can be copied out and called outside the lock.
struct InputState {
    std::mutex mutex;
    std::vector<std::shared_ptr<HookNode>> hooks;  // in installation order
    // Handles count from 1, so 0 can mean failure.
    HookHandle next_hook = 1;
    std::map<HookKind, bool> fails;
    std::shared_ptr<InputSink> sink;
    std::shared_ptr<InputHold> hold;
    std::shared_ptr<OutputDrop> drop;
    std::shared_ptr<OutputCapsLock> output_caps;
    std::atomic<std::uint32_t> echo_allowance_ms{0};
    HotKeyChoice hot_keys;
    std::shared_ptr<std::function<void()>> hot_key_listener;
};

InputState& input_state()
{
    // Allocated once and never deleted, so it stays usable while static objects are destroyed.
    static InputState* s = new InputState;
    return *s;
}

// The chain being run on this thread: the hooks of the event (latest first) and the one now called.
struct Frame {
    std::shared_ptr<const Chain> chain;
    std::size_t index = 0;
};
// Nested hook calls push in turn, so call_next always continues the innermost chain run on this
// thread.
thread_local std::vector<Frame> tl_frames;

struct FramePush {
    // Pops on destruction, so the frame goes even when the hook throws.
    FramePush(std::shared_ptr<const Chain> chain, std::size_t index) { tl_frames.push_back({std::move(chain), index}); }
    ~FramePush() { tl_frames.pop_back(); }
};

// All that one hook call needs, possibly on another thread; event points to the caller's
// KeyboardEvent or MouseEvent and is cast back by the node's kind.
struct HookCall {
    std::shared_ptr<const Chain> chain;
    std::size_t index = 0;
    int code = 0;
    WParam message = 0;
    const void* event = nullptr;
};

LResult call_node(const HookCall& call)
{
    const HookNode& node = *(*call.chain)[call.index];
    // Pushed before the call so the hook's own call_next finds its place in this chain.
    FramePush frame(call.chain, call.index);
    if (node.kind == HookKind::keyboard)
        return node.keyboard(call.code, call.message, static_cast<const KeyboardEvent*>(call.event));
    return node.mouse(call.code, call.message, static_cast<const MouseEvent*>(call.event));
}

LResult invoke(const std::shared_ptr<const Chain>& chain, std::size_t index, int code, WParam message,
               const void* event)
{
    for (; index < chain->size(); ++index) {
        const auto& node = (*chain)[index];
        {
            auto& s = input_state();
            std::lock_guard lock(s.mutex);
            // A hook removed after the chain was built is skipped and the next one tried.
            if (!node->alive)
                continue;
        }
        HookCall call{chain, index, code, message, event};
        // Called directly when the hook belongs to this thread or has no relay window, as hooks
        // installed on the main thread have none.
        if (node->os_thread == std::this_thread::get_id() || !node->relay)
            return call_node(call);
        LResult result = 0;
        // A blocking send: the HookCall on this stack stays alive while the relay's thread runs
        // it, since the send waits for its answer or the 5000 ms limit.
        if (send_message_timeout(node->relay, kHookCallMessage, reinterpret_cast<WParam>(&call), 0, SMTO_NORMAL,
                                 kHangingHookMs, &result))
            return result;
        // A hook whose thread does not answer is passed over.
    }
    // 0 means pass the event on, so an empty or exhausted chain lets the event through.
    return 0;
}

LResult run_chain(HookKind kind, int code, WParam message, const void* event)
{
    // A snapshot taken under the lock, newest first, so installs and removals during the run do
    // not change a chain already running.
    auto chain = std::make_shared<Chain>();
    {
        auto& s = input_state();
        std::lock_guard lock(s.mutex);
        for (auto it = s.hooks.rbegin(); it != s.hooks.rend(); ++it) {
            if ((*it)->alive && (*it)->kind == kind)
                chain->push_back(*it);
        }
    }
    return invoke(chain, 0, code, message, event);
}

LResult call_next(HookKind kind, int code, WParam message, const void* event)
{
    // Outside any hook call there is no chain to continue, so the event is passed on.
    if (tl_frames.empty())
        return 0;
    const Frame frame = tl_frames.back();
    // A keyboard hook asking for the next mouse hook, or the reverse, gets 0 instead of running
    // the other kind's chain.
    if ((*frame.chain)[frame.index]->kind != kind)
        return 0;
    return invoke(frame.chain, frame.index + 1, code, message, event);
}

HookHandle install(std::shared_ptr<HookNode> node)
{
    auto& s = input_state();
    {
        std::lock_guard lock(s.mutex);
        // Checked before anything is set up; 0 is the failing handle.
        if (s.fails[node->kind])
            return 0;
    }
    node->os_thread = std::this_thread::get_id();
    // Only low-level hooks get a relay: thread hooks are called from deliver_key and handle_mouse
    // on the main thread.
    if ((node->kind == HookKind::keyboard || node->kind == HookKind::mouse) && !on_main_thread()) {
        // The main thread reaches this hook through a window of the installing thread, whose loop runs it.
        attach_thread_queue();
        WindowSpec spec;
        spec.class_name = "QxHookRelay";
        // The relay answers only the hook-call message, running the HookCall whose address came in
        // wParam on the installing thread.
        node->relay = create_window(spec, [](Hwnd, MessageId message, WParam wparam, LParam) -> LResult {
            if (message != kHookCallMessage)
                return 0;
            return call_node(*reinterpret_cast<const HookCall*>(wparam));
        });
    }
    // The node is listed, and gets its id, only after its relay exists.
    std::lock_guard lock(s.mutex);
    node->id = s.next_hook++;
    s.hooks.push_back(node);
    return node->id;
}

std::vector<std::shared_ptr<HookNode>> thread_hooks(HookKind kind, ThreadId thread)
{
    std::vector<std::shared_ptr<HookNode>> out;
    auto& s = input_state();
    std::lock_guard lock(s.mutex);
    for (const auto& h : s.hooks) {
        // watched 0 matches every thread.
        if (h->alive && h->kind == kind && (h->watched == 0 || h->watched == thread))
            out.push_back(h);
    }
    return out;
}

bool is_alive(const HookNode& node)
{
    auto& s = input_state();
    std::lock_guard lock(s.mutex);
    return node.alive;
}

// Key states and wParam use the generic modifier codes, so sided ones are folded into them.
int plain_key(int vk)
{
    switch (vk) {
    case kVkLeftShift:
    case kVkRightShift: return kVkShift;
    case kVkLeftControl:
    case kVkRightControl: return kVkControl;
    case kVkLeftAlt:
    case kVkRightAlt: return kVkAlt;
    default: return vk;
    }
}

bool async_down(int vk)
{
    // A negative answer means the high bit is set: the key is down.
    return get_async_key_state(vk) < 0;
}

// The window a key goes to: the focus, else the foreground window, else none.
Hwnd key_target()
{
    Hwnd target = focus_window();
    if (!target)
        target = foreground_window();
    // A window that no longer exists counts as none.
    return target && is_window(target) ? target : 0;
}

void deliver_key(const KeyRecord& k, MessageId message, bool alt_down)
{
    const Hwnd named = static_cast<Hwnd>(k.target);
    // k.target is a window named by the sender; when it is unset or gone, the focus or foreground
    // window is used.
    const Hwnd target = named && is_window(named) ? named : key_target();
    // With no window to take it, the key still reaches a thread (the program's own), as the system's
    // input always does; only no handler sees it.
    const ThreadId thread = target ? window_thread(target) : main_thread_id();
    post_to_main_thread([k, message, alt_down, target, thread] {
        // The window may have gone between posting and running; the key is then dropped, thread
        // hooks included.
        if (target && !is_window(target))
            return;
        const int plain = plain_key(k.vk);
        // Read before note_thread_key records this event, so it gives the state before it for the
        // previous-state bit.
        const bool was_down = (thread_key_state(thread)[static_cast<std::size_t>(plain & 0xFF)] & 0x80) != 0;
        note_thread_key(thread, k.vk, !k.up);
        // Repeat count 1 in the low word, scan code in bits 16-23, extended 24, Alt 29, previous
        // state 30, release 31. Example: a repeated press of scan 0x1E gives 0x401E0001.
        std::uint32_t lp = 1 | ((k.scan & 0xFF) << 16);
        if (k.extended)
            lp |= 1u << 24;
        if (alt_down)
            lp |= 1u << 29;
        if (k.up)
            lp |= (1u << 30) | (1u << 31);
        else if (was_down)
            lp |= 1u << 30;
        KeyDelivery d{target, thread, message, static_cast<WParam>(plain), static_cast<LParam>(lp), k.extra_info};
        for (const auto& h : thread_hooks(HookKind::thread_keyboard, thread)) {
            // Checked again per call, since an earlier hook may remove a later one.
            if (is_alive(*h))
                h->key_delivery(d);
        }
        if (target)
            dispatch_message(Message{target, message, d.wparam, d.lparam, k.time, cursor_pos(), thread});
    });
}

bool handle_key(const KeyRecord& k)
{
    const bool alt_key = plain_key(k.vk) == kVkAlt;
    // For Alt itself its own press or release decides, as the async state changes only after the
    // hooks have run.
    const bool alt_down = alt_key ? !k.up : async_down(kVkAlt);
    const bool ctrl_down = async_down(kVkControl);
    // Keys with Alt held become system key messages, unless Control is down too.
    const bool sys = (alt_key || alt_down) && !ctrl_down;
    const MessageId message = k.up ? (sys ? WM_SYSKEYUP : WM_KEYUP) : (sys ? WM_SYSKEYDOWN : WM_KEYDOWN);
    KeyboardEvent e;
    e.vk = static_cast<std::uint32_t>(k.vk);
    e.scan = k.scan;
    e.flags = (k.extended ? LLKHF_EXTENDED : 0) | (k.injected ? LLKHF_INJECTED : 0) | (alt_down ? LLKHF_ALTDOWN : 0) |
              (k.up ? LLKHF_UP : 0);
    e.time = k.time;
    e.extra_info = k.extra_info;
    // A nonzero answer swallows the key: neither the async state nor any window sees it, and true
    // tells the caller so.
    if (run_chain(HookKind::keyboard, HC_ACTION, message, &e) != 0)
        return true;
    // Updated after the hooks, so a hook reading the async state sees the state before this event.
    note_async_key(k.vk, !k.up);
    deliver_key(k, message, alt_down);
    return false;
}


int button_key(MessageId message)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: return kVkLeftButton;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: return kVkRightButton;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: return kVkMiddleButton;
    default: return 0;
    }
}

bool is_button_down(MessageId message)
{
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
}

bool handle_mouse(const MouseRecord& m)
{
    MouseEvent e;
    e.pt = m.pt;
    e.mouse_data = m.mouse_data;
    e.flags = m.injected ? LLMHF_INJECTED : 0;
    e.time = m.time;
    e.extra_info = m.extra_info;
    if (run_chain(HookKind::mouse, HC_ACTION, m.message, &e) != 0)
        return true;
    // The cursor moves only for an event no hook swallowed.
    set_cursor_pos(m.pt);
    if (const int key = button_key(m.message))
        note_async_key(key, is_button_down(m.message));
    const Hwnd target = window_from_point(m.pt);
    // With no window under the point nothing is delivered, though the cursor and button state have
    // already changed.
    if (!target)
        return false;
    post_to_main_thread([m, target] {
        if (!is_window(target))
            return;
        // A button press on a window of another process whose root is not in front activates it
        // and gives it the focus; this process's own windows are left as they are.
        if (is_button_down(m.message) && window_process(target) != current_process_id() &&
            root_window(target) != foreground_window()) {
            set_foreground_window(target);
            set_focus(target);
        }
        const ThreadId thread = window_thread(target);
        MouseDelivery d{target, thread, m.message, screen_to_client(target, m.pt), m.pt, m.extra_info};
        for (const auto& h : thread_hooks(HookKind::thread_mouse, thread)) {
            if (is_alive(*h))
                h->mouse_delivery(d);
        }
        // Client coordinates are cut to 16 bits each, x in the low word and y in the high; a
        // negative value keeps its two's-complement low word.
        const LParam lp = make_lparam(static_cast<std::uint16_t>(d.client.x), static_cast<std::uint16_t>(d.client.y));
        dispatch_message(Message{target, m.message, 0, lp, m.time, m.pt, thread});
    });
    return false;
}


Point input_point(const MouseInput& mi)
{
    // Absolute coordinates run from 0 to 65536 across the screen, multiplied in 64 bits: dx 32768
    // on a 1920-wide screen at left 0 gives x 960.
    if (mi.flags & MOUSEEVENTF_ABSOLUTE) {
        const Rect s = screen_rect();
        return Point{s.left + static_cast<int>(static_cast<long long>(mi.dx) * s.width() / 65536),
                     s.top + static_cast<int>(static_cast<long long>(mi.dy) * s.height() / 65536)};
    }
    const Point c = cursor_pos();
    // A relative move adds to the cursor; without the move flag the point is the cursor.
    if (mi.flags & MOUSEEVENTF_MOVE)
        return Point{c.x + mi.dx, c.y + mi.dy};
    return c;
}

}  // namespace

HookHandle set_keyboard_hook(KeyboardHookProc proc)
{
    // An empty callback is refused with 0.
    if (!proc)
        return 0;
    auto node = std::make_shared<HookNode>();
    node->kind = HookKind::keyboard;
    node->keyboard = std::move(proc);
    return install(node);
}

HookHandle set_mouse_hook(MouseHookProc proc)
{
    if (!proc)
        return 0;
    auto node = std::make_shared<HookNode>();
    node->kind = HookKind::mouse;
    node->mouse = std::move(proc);
    return install(node);
}

HookHandle set_thread_keyboard_hook(ThreadId thread, std::function<void(const KeyDelivery&)> proc)
{
    if (!proc)
        return 0;
    auto node = std::make_shared<HookNode>();
    node->kind = HookKind::thread_keyboard;
    node->key_delivery = std::move(proc);
    node->watched = thread;
    return install(node);
}

HookHandle set_thread_mouse_hook(ThreadId thread, std::function<void(const MouseDelivery&)> proc)
{
    if (!proc)
        return 0;
    auto node = std::make_shared<HookNode>();
    node->kind = HookKind::thread_mouse;
    node->mouse_delivery = std::move(proc);
    node->watched = thread;
    return install(node);
}

bool unhook(HookHandle hook)
{
    std::shared_ptr<HookNode> node;
    {
        auto& s = input_state();
        std::lock_guard lock(s.mutex);
        auto it = std::find_if(s.hooks.begin(), s.hooks.end(), [&](const auto& h) { return h->id == hook; });
        // 0 is never a live handle; an unknown or already removed handle answers false.
        if (hook == 0 || it == s.hooks.end())
            return false;
        node = *it;
        // Marked dead before leaving the list, so chains already copied skip it.
        node->alive = false;
        s.hooks.erase(it);
    }
    // Destroyed after the lock is released.
    if (node->relay)
        destroy_window(node->relay);
    return true;
}

LResult call_next_keyboard_hook(int code, WParam message, const KeyboardEvent* event)
{
    return call_next(HookKind::keyboard, code, message, event);
}

LResult call_next_mouse_hook(int code, WParam message, const MouseEvent* event)
{
    return call_next(HookKind::mouse, code, message, event);
}

void set_hook_install_fails(HookKind kind, bool fails)
{
    auto& s = input_state();
    std::lock_guard lock(s.mutex);
    // While set, installing a hook of that kind answers 0; hooks already installed stay.
    s.fails[kind] = fails;
}

namespace {

std::shared_ptr<InputSink> current_sink()
{
    auto& s = input_state();
    std::lock_guard lock(s.mutex);
    return s.sink;
}

void fill_scan(KeyRecord& k)
{
    // The marker key keeps scan 0; any other key takes its scan code from the layout, and a set
    // high byte in the extended mapping marks it extended.
    if (k.scan == 0 && k.vk != kVkMarker) {
        const std::uint32_t full = map_virtual_key(static_cast<std::uint32_t>(k.vk), kMapVkToVscEx);
        k.scan = full & 0xFF;
        if (full & 0xFF00)
            k.extended = true;
    }
}

}  // namespace

void set_input_sink(InputSink sink)
{
    auto& s = input_state();
    std::lock_guard lock(s.mutex);
    // A copy behind shared_ptr lets a caller take it under the lock and call it after, and a later
    // set does not destroy one still being called.
    s.sink = sink ? std::make_shared<InputSink>(std::move(sink)) : nullptr;
}

void set_input_hold(InputHold hold)
{
    auto& s = input_state();
    std::lock_guard lock(s.mutex);
    s.hold = hold ? std::make_shared<InputHold>(std::move(hold)) : nullptr;
}

void hold_person_input(bool held)
{
    std::shared_ptr<InputHold> hold;
    {
        auto& s = input_state();
        std::lock_guard lock(s.mutex);
        hold = s.hold;
    }
    if (hold)
        (*hold)(held);
}

void set_output_drop(OutputDrop drop)
{
    auto& s = input_state();
    std::lock_guard lock(s.mutex);
    s.drop = drop ? std::make_shared<OutputDrop>(std::move(drop)) : nullptr;
}

void set_output_caps_lock(OutputCapsLock caps)
{
    auto& s = input_state();
    std::lock_guard lock(s.mutex);
    s.output_caps = caps ? std::make_shared<OutputCapsLock>(std::move(caps)) : nullptr;
}

std::optional<bool> output_caps_lock()
{
    std::shared_ptr<OutputCapsLock> caps;
    {
        auto& s = input_state();
        std::lock_guard lock(s.mutex);
        caps = s.output_caps;
    }
    if (!caps)
        return std::nullopt;
    return (*caps)();
}

bool drop_unsent_output(bool give_back_key)
{
    std::shared_ptr<OutputDrop> drop;
    {
        auto& s = input_state();
        std::lock_guard lock(s.mutex);
        drop = s.drop;
    }
    // With no drop handler nothing was dropped: false.
    return drop && (*drop)(give_back_key);
}

void set_echo_allowance_ms(std::uint32_t ms)
{
    input_state().echo_allowance_ms = ms;
}

std::uint32_t echo_allowance_ms()
{
    return input_state().echo_allowance_ms;
}

void set_hot_key_choice(HotKeyChoice choice)
{
    std::shared_ptr<std::function<void()>> listener;
    {
        auto& s = input_state();
        std::lock_guard lock(s.mutex);
        // The same choice again does nothing, so the listener hears only changes; it is called
        // after the lock goes, so it may call hot_key_choice without deadlock.
        if (s.hot_keys == choice)
            return;
        s.hot_keys = choice;
        listener = s.hot_key_listener;
    }
    if (listener)
        (*listener)();
}

HotKeyChoice hot_key_choice()
{
    auto& s = input_state();
    std::lock_guard lock(s.mutex);
    return s.hot_keys;
}

void set_hot_key_listener(std::function<void()> listener)
{
    auto& s = input_state();
    std::lock_guard lock(s.mutex);
    s.hot_key_listener = listener ? std::make_shared<std::function<void()>>(std::move(listener)) : nullptr;
}

bool has_input_sink()
{
    return current_sink() != nullptr;
}

bool feed_key_event(KeyRecord key)
{
    fill_scan(key);
    // Time 0 means now; a given time is kept.
    if (key.time == 0)
        key.time = tick_count();
    return handle_key(key);
}

void note_modifier_let_go(int vk)
{
    const Hwnd target = key_target();
    const ThreadId thread = target ? window_thread(target) : main_thread_id();
    // Behind the keys already on their way to the window.
    post_to_main_thread([vk, thread] { note_thread_key(thread, vk, false); });
}

bool feed_mouse_event(MouseRecord mouse)
{
    if (mouse.time == 0)
        mouse.time = tick_count();
    return handle_mouse(mouse);
}

unsigned send_input(const Input* inputs, unsigned count)
{
    const auto sink = current_sink();
    std::vector<Input> keys;
    for (unsigned i = 0; i < count; ++i) {
        const Input& in = inputs[i];
        // With a sink, keyboard inputs are gathered and given to it together after the loop, in
        // order, and never reach the hooks here; mouse input is handled here either way.
        if (in.type == INPUT_KEYBOARD && sink) {
            keys.push_back(in);
        } else if (in.type == INPUT_KEYBOARD) {
            KeyRecord k;
            k.vk = in.ki.vk;
            k.scan = in.ki.scan;
            // A scan-code input takes its virtual key from the layout, replacing the vk field.
            if ((in.ki.flags & KEYEVENTF_SCANCODE) && in.ki.scan)
                k.vk = static_cast<int>(map_virtual_key(in.ki.scan, kMapVscToVkEx));
            k.up = (in.ki.flags & KEYEVENTF_KEYUP) != 0;
            k.extended = (in.ki.flags & KEYEVENTF_EXTENDEDKEY) != 0;
            k.injected = true;
            k.time = in.ki.time;
            k.extra_info = in.ki.extra_info;
            // Handled later on the main thread, marked injected so hooks see LLKHF_INJECTED.
            post_to_main_thread([k]() mutable {
                if (k.time == 0)
                    k.time = tick_count();
                handle_key(k);
            });
        } else if (in.type == INPUT_MOUSE) {
            const Point pt = input_point(in.mi);
            struct Flag { std::uint32_t flag; MessageId message; };
            static constexpr Flag kFlags[] = {
                {MOUSEEVENTF_MOVE, WM_MOUSEMOVE},          {MOUSEEVENTF_LEFTDOWN, WM_LBUTTONDOWN},
                {MOUSEEVENTF_LEFTUP, WM_LBUTTONUP},        {MOUSEEVENTF_RIGHTDOWN, WM_RBUTTONDOWN},
                {MOUSEEVENTF_RIGHTUP, WM_RBUTTONUP},       {MOUSEEVENTF_MIDDLEDOWN, WM_MBUTTONDOWN},
                {MOUSEEVENTF_MIDDLEUP, WM_MBUTTONUP},
            };
            // One input may carry several flags; each becomes its own record in the table's order,
            // so a move comes before button changes.
            for (const auto& f : kFlags) {
                if (in.mi.flags & f.flag)
                    queue_mouse(MouseRecord{f.message, pt, in.mi.mouse_data, true, in.mi.time, in.mi.extra_info});
            }
        }
    }
    if (!keys.empty())
        (*sink)(keys);
    // Every input counts as sent, whatever its type.
    return count;
}

unsigned send_input(const std::vector<Input>& inputs)
{
    return send_input(inputs.data(), static_cast<unsigned>(inputs.size()));
}

void keybd_event(std::uint8_t vk, std::uint8_t scan, std::uint32_t flags, std::uintptr_t extra_info)
{
    Input in;
    in.type = INPUT_KEYBOARD;
    in.ki.vk = vk;
    in.ki.scan = scan;
    in.ki.flags = flags;
    in.ki.extra_info = extra_info;
    // Goes the same way as send_input, so a sink takes it when one is set.
    send_input(&in, 1);
}


namespace detail {

void queue_key(KeyRecord k)
{
    // The scan code is filled now, the time only when the record is handled.
    fill_scan(k);
    post_to_main_thread([k]() mutable {
        if (k.time == 0)
            k.time = tick_count();
        handle_key(k);
    });
}

void queue_mouse(MouseRecord m)
{
    post_to_main_thread([m]() mutable {
        if (m.time == 0)
            m.time = tick_count();
        handle_mouse(m);
    });
}

void reset_input()
{
    auto& s = input_state();
    std::lock_guard lock(s.mutex);
    // Marked dead first, so a chain running on another thread skips them.
    for (auto& h : s.hooks)
        h->alive = false;
    s.hooks.clear();
    s.fails.clear();
    s.sink = nullptr;
    s.hold = nullptr;
    s.drop = nullptr;
    s.output_caps = nullptr;
    s.echo_allowance_ms = 0;
    s.hot_keys = HotKeyChoice{};
    s.hot_key_listener = nullptr;
}

}  // namespace detail

}  // namespace plat
