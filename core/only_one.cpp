/*
 * Decides whether a starting program should go on: it takes the named guard and, when another
 * process holds it, restores that process's main window and brings it forward.
 */
#include "core/only_one.h"

#include "platform/desktop/desktop.h"
#include "platform/window/message_queue.h"
#include "platform/window/window.h"

namespace qx {

InstanceCheck OnlyOne::Check_Single_Instance(const InstanceNames& names)
{
    // Cleared on every call, so a First or Second answer leaves no window from an earlier call.
    restored_ = 0;
    guard_ = plat::InstanceGuard::take(names.guard);
    if (!guard_->already_exists())
        return InstanceCheck::First;
    const plat::Hwnd running = plat::find_window(names.window_class);
    if (!running)
        return InstanceCheck::Second;
    plat::post_message(running, plat::WM_SYSCOMMAND, plat::SC_RESTORE, 0);
    plat::set_foreground_window(running);
    restored_ = running;
    return InstanceCheck::Ended;
}

}  // namespace qx
