/*
 * Routes the engine's diagnostics. Trace messages go to a top-level viewer window when one exists,
 * and start-up errors go to a message box. Key-trace lines go to a test sink or, when the
 * environment asks, to standard error. The key trace keeps two pieces of static state, the sink
 * and one pending decision text: the deciding code fills the decision with Note_Key_Decision, and
 * the caller empties it with Take_Key_Decision.
 */
#include "engine/trace.h"

#include "platform/dialogs/message_box.h"
#include "platform/window/message_queue.h"
#include "platform/window/window.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qx {

namespace {

std::function<void(const std::string&)>& key_trace_sink()
{
    // Empty until a test sets one; a set sink wins over the environment in Trace_Key.
    static std::function<void(const std::string&)> sink;
    return sink;
}

std::string& key_decision()
{
    static std::string decision;
    return decision;
}

bool environment_asks()
{
    // Read once, on first use, so a later change to the environment during the run is not seen;
    // only the exact value "2" turns the trace on.
    static const bool asked = [] {
        const char* level = std::getenv("QX_X11_TRACE");
        return level && std::strcmp(level, "2") == 0;
    }();
    return asked;
}

}  // namespace

void Post_Trace(plat::MessageId message, plat::WParam wparam, plat::LParam lparam)
{
    const plat::Hwnd viewer = plat::find_window(kTraceWindowClass);
    // A viewer window that has a parent gets nothing; only a top-level one is posted to.
    if (viewer && !plat::window_parent(viewer))
        plat::post_message(viewer, message, wparam, lparam);
}

void Show_Startup_Error(std::string_view caption, const plat::ScreenText& text)
{
    constexpr unsigned kTaskModalForeground = 0x12010;
    plat::message_box(0, text, caption, kTaskModalForeground);
}

void Show_Startup_Error(std::string_view caption, std::string_view text)
{
    Show_Startup_Error(caption, plat::ScreenText(text));
}

bool Key_Trace_On()
{
    return key_trace_sink() != nullptr || environment_asks();
}

void Trace_Key(const std::string& line)
{
    // The sink gets the bare line, without the "engine: " prefix or the newline.
    if (key_trace_sink()) {
        key_trace_sink()(line);
        return;
    }
    if (!environment_asks())
        return;
    std::fprintf(stderr, "engine: %s\n", line.c_str());
    // Flushed at once so each line appears as its key is handled rather than when a buffer fills.
    std::fflush(stderr);
}

void Set_Key_Trace_Sink(std::function<void(const std::string&)> sink)
{
    key_trace_sink() = std::move(sink);
}

void Note_Key_Decision(std::string decision)
{
    // While the trace is off nothing is kept, so Take_Key_Decision then gives an empty text.
    if (Key_Trace_On())
        key_decision() = std::move(decision);
}

std::string Take_Key_Decision()
{
    std::string decision;
    // The swap leaves the stored decision empty, so a decision is handed out once and never
    // repeated with the next key.
    decision.swap(key_decision());
    return decision;
}

std::string Key_Name(std::uint32_t vk, const char* chars)
{
    char name[32];
    // The character is tried first and the virtual key only when no printable character names it:
    // chars "a" with vk 'A' gives "'a'", null chars with vk 'Q' gives "'Q'", and vk 0x25 with no
    // character gives "vk 0x25"; only the low byte of vk is shown.
    const auto c = static_cast<unsigned char>(chars ? chars[0] : 0);
    if (c == '\r')
        std::snprintf(name, sizeof name, "Return");
    else if (c == 8)
        std::snprintf(name, sizeof name, "BackSpace");
    else if (c == '\t')
        std::snprintf(name, sizeof name, "Tab");
    else if (c == ' ')
        std::snprintf(name, sizeof name, "Space");
    else if (c > ' ' && c < 0x7F)
        std::snprintf(name, sizeof name, "'%c'", c);
    else if (c >= 0x80)
        std::snprintf(name, sizeof name, "0x%02X", c);
    else if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        std::snprintf(name, sizeof name, "'%c'", static_cast<char>(vk));
    else if (vk == 0x0D)
        std::snprintf(name, sizeof name, "Return");
    else if (vk == 0x08)
        std::snprintf(name, sizeof name, "BackSpace");
    else if (vk == 0x1B)
        std::snprintf(name, sizeof name, "Esc");
    else
        std::snprintf(name, sizeof name, "vk 0x%02X", static_cast<unsigned>(vk & 0xFF));
    return name;
}

}  // namespace qx
