/*
 * Keeps the one link to the client: a static ClientLink holds the linked flag, the client's
 * thread, the thread that attached to it, and the LinkMonitor. Link_To_Client installs Keywatch's
 * mouse hook, attaches input to the focus context's thread and hands that thread to the monitor,
 * and Unlink_Client takes these down again. monitor_loop runs on its own thread and posts
 * kMsgClientThreadEnded to the target when the watched thread ends.
 */
#include "engine/client/client_link.h"

#include "core/program_services.h"
#include "engine/client/client_context.h"
#include "engine/engine_services.h"
#include "engine/trace.h"
#include "platform/desktop/desktop.h"
#include "platform/input/keyboard_state.h"
#include "platform/ipc/events.h"
#include "platform/window/message_queue.h"
#include "platform/window/window.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace qx {

namespace {

constexpr plat::MessageId kTraceLinked = 0x81F4;

struct LinkMonitor {
    std::shared_ptr<plat::Event> stop, begin, end;
    std::thread thread;
    // The watched thread, opened when the link asks (a thread that ends before the monitor wakes is still
    // noticed), or none after an end. A relink signals end and begin back to back, and the monitor may find
    // both set and take them in either order, so whichever wakes it takes the latest request, once.
    std::mutex mutex;
    // The main thread writes to_watch and request under mutex. request counts the requests so the
    // monitor can tell a new one from one it has already taken.
    std::shared_ptr<plat::Waitable> to_watch;
    unsigned request = 0;
    std::atomic<plat::Hwnd> target{0};
};

struct ClientLink {
    bool linked = false;
    plat::ThreadId client_thread = 0;
    plat::ThreadId own_thread = 0;
    LinkMonitor monitor;
};

ClientLink& link_state()
{
    static ClientLink link;
    return link;
}

// The wait list is rebuilt on each pass, so the watched thread is in it, at index 3, only while
// one is held. Stop at index 0 ends the loop. Begin and end both take to_watch only if request has
// moved since the last take. For a relink that sets both, the first wake takes the final request
// and the second finds nothing new.
void monitor_loop(LinkMonitor* monitor)
{
    std::shared_ptr<plat::Waitable> watched;
    unsigned taken = 0;
    for (;;) {
        std::vector<std::shared_ptr<plat::Waitable>> objects{monitor->stop, monitor->begin, monitor->end};
        if (watched)
            objects.push_back(watched);
        const int which = plat::wait_any(objects);
        if (which == 0)
            break;
        if (which == 1 || which == 2) {
            std::lock_guard<std::mutex> lock(monitor->mutex);
            if (monitor->request != taken) {
                watched = monitor->to_watch;
                taken = monitor->request;
            }
        }
        else if (which == 3) {
            // Drop the ended thread so the loop stops waiting on it until a new request comes.
            watched.reset();
            plat::post_message(monitor->target.load(), kMsgClientThreadEnded, 0, 0);
        }
    }
}

const plat::KeywatchApi* keywatch()
{
    return engine_services().keywatch;
}

}  // namespace

bool Start_Link_Monitor(plat::Hwnd target)
{
    auto& m = link_state().monitor;
    // A second start keeps the running thread; the new target is ignored.
    if (m.thread.joinable())
        return true;
    m.target = target;
    m.stop = plat::create_event(kStopLinkMonitorEvent);
    m.begin = plat::create_event(kBeginMonitorLinkEvent);
    m.end = plat::create_event(kEndMonitorLinkEvent);
    if (!m.stop || !m.begin || !m.end)
        return false;
    try {
        m.thread = std::thread(monitor_loop, &m);
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void Set_Link_Monitor_Target(plat::Hwnd target) { link_state().monitor.target = target; }

void Stop_Link_Monitor()
{
    auto& m = link_state().monitor;
    if (!m.thread.joinable())
        return;
    m.stop->set();
    m.thread.join();
    // The handles are dropped only after join, because the monitor waits on them. With begin and
    // end gone, Monitor_Client_Thread and End_Client_Monitor do nothing until the next start.
    m.to_watch.reset();
    m.stop.reset();
    m.begin.reset();
    m.end.reset();
}

bool Link_Monitor_Running()
{
    return link_state().monitor.thread.joinable();
}

void Monitor_Client_Thread(plat::ThreadId thread)
{
    auto& m = link_state().monitor;
    if (thread == 0 || !m.begin)
        return;
    {
        std::lock_guard<std::mutex> lock(m.mutex);
        // The thread is opened before the signal, so a thread that ends before the monitor wakes
        // is still seen as ended.
        m.to_watch = plat::open_thread(thread);
        ++m.request;
    }
    m.begin->set();
}

void End_Client_Monitor()
{
    auto& m = link_state().monitor;
    if (!m.end)
        return;
    {
        std::lock_guard<std::mutex> lock(m.mutex);
        m.to_watch.reset();
        ++m.request;
    }
    m.end->set();
}

bool Attach_Client_Input()
{
    auto& link = link_state();
    if (!link.client_thread)
        return true;
    // Record the attaching thread so Detach_Client_Input undoes the same pair; without a record it
    // uses the calling thread.
    link.own_thread = plat::current_thread_id();
    return plat::attach_thread_input(link.own_thread, link.client_thread, true);
}

bool Detach_Client_Input()
{
    auto& link = link_state();
    if (!link.client_thread)
        return true;
    const plat::ThreadId own = link.own_thread ? link.own_thread : plat::current_thread_id();
    return plat::attach_thread_input(own, link.client_thread, false);
}

void Link_To_Client(bool clear_modifiers)
{
    if (current_layout() != kLowerLayout)
        return;
    auto& link = link_state();
    link.linked = true;
    // A console client gets thread 0: no attachment, and Monitor_Client_Thread ignores 0.
    link.client_thread = Client_Console() ? 0 : Client_Focus_Context().thread;
    const auto* kw = keywatch();
    if (kw && kw->InstallMouseHook)
        kw->InstallMouseHook(link.client_thread);
    if (link.client_thread) {
        if (!Attach_Client_Input()) {
            if (kw && kw->UninstallMouseHook)
                kw->UninstallMouseHook();
            // On a failed attach the hook is removed and the link is cleared, so Client_Linked
            // stays false.
            link.linked = false;
            link.client_thread = 0;
            return;
        }
        if (clear_modifiers) {
            std::uint8_t keys[256];
            plat::get_keyboard_state(keys);
            // Clear the Ctrl and Alt entries in the snapshot now shared with the client.
            keys[17] = 0;
            keys[18] = 0;
            plat::set_keyboard_state(keys);
        }
    }
    if (kw && kw->ActivateMouseHook)
        kw->ActivateMouseHook();
    Monitor_Client_Thread(link.client_thread);
    Post_Trace(kTraceLinked, clear_modifiers ? 1 : 0, 0);
}

void Unlink_Client()
{
    auto& link = link_state();
    if (!link.linked)
        return;
    // Stop watching before removing the hook, and detach before clearing client_thread, because
    // Detach_Client_Input needs that id.
    End_Client_Monitor();
    const auto* kw = keywatch();
    if (kw && kw->UninstallMouseHook)
        kw->UninstallMouseHook();
    Detach_Client_Input();
    link.linked = false;
    link.client_thread = 0;
}

bool Client_Linked()
{
    return link_state().linked;
}

plat::ThreadId Linked_Client_Thread()
{
    return link_state().client_thread;
}

bool Linked_Client_Gone()
{
    return link_state().linked && !plat::is_window(Client_Focus_Context().window);
}

void reset_client_link()
{
    // Stops the monitor and clears the state without calling Keywatch or detaching input.
    Stop_Link_Monitor();
    auto& link = link_state();
    link.linked = false;
    link.client_thread = 0;
    link.own_thread = 0;
}

}  // namespace qx
