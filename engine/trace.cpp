#include "engine/trace.h"

#include "platform/dialogs/message_box.h"
#include "platform/window/message_queue.h"
#include "platform/window/window.h"

namespace qx {

void Post_Trace(plat::MessageId message, plat::WParam wparam, plat::LParam lparam)
{
    const plat::Hwnd viewer = plat::find_window(kTraceWindowClass);
    if (viewer && !plat::window_parent(viewer))
        plat::post_message(viewer, message, wparam, lparam);
}

void Show_Startup_Error(std::string_view caption, std::string_view text)
{
    constexpr unsigned kTaskModalForeground = 0x12010;
    plat::message_box(0, text, caption, kTaskModalForeground);
}

}  // namespace qx
