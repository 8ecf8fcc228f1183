#pragma once
// The engine's trace: messages posted to a trace viewer, a top-level window of class "GenericTraceFormClass",
// when one is running; nothing otherwise. And the box of a failed start-up check.
#include "platform/window/messages.h"

#include <string_view>

namespace qx {

constexpr const char* kTraceWindowClass = "GenericTraceFormClass";

void Post_Trace(plat::MessageId message, plat::WParam wparam, plat::LParam lparam);

// A box without owner, hand icon, task-modal, brought to the foreground (flags 0x12010).
void Show_Startup_Error(std::string_view caption, std::string_view text);

}  // namespace qx
