#pragma once
// The engine's trace: messages posted to a trace viewer, a top-level window of class "GenericTraceFormClass",
// when one is running; nothing otherwise. And the box of a failed start-up check.
//
// Beside it, the key trace: for every key the engine is handed, one line on standard error that says what it made
// of the key (held back for an output, passed and why, a hot key, typed, expanded, or why a marker expanded
// nothing: no word typed since the typing state was reset, no match, lists filled for another word), and each
// reset of the typing state with its cause. A person who sees a short form left as typed can send it as it is.
// It is on while QX_X11_TRACE=2 is in the program's environment, or a test sets a sink of its own.
#include "platform/text/screen_text.h"
#include "platform/window/messages.h"

#include <functional>
#include <string>
#include <string_view>

namespace qx {

constexpr const char* kTraceWindowClass = "GenericTraceFormClass";

void Post_Trace(plat::MessageId message, plat::WParam wparam, plat::LParam lparam);

// A box without owner, hand icon, task-modal, brought to the foreground (flags 0x12010).
void Show_Startup_Error(std::string_view caption, std::string_view text);
// A start-up error naming a file (its name shown as it is written).
void Show_Startup_Error(std::string_view caption, const plat::ScreenText& text);

// Whether key trace lines are wanted (worth building).
bool Key_Trace_On();
// One line of the key trace ("engine: " and a newline are added).
void Trace_Key(const std::string& line);
// Sends the key trace's lines to `sink` instead (tests); null returns to the environment's choice.
void Set_Key_Trace_Sink(std::function<void(const std::string&)> sink);
// What the engine made of the key being handled, said by the part that decided (the dispatcher, the expansion
// engine); the keyboard hook writes it with the key's line. Only while the trace is on.
void Note_Key_Decision(std::string decision);
std::string Take_Key_Decision();
// A key as the trace names it: its character when it types one, else its virtual key.
std::string Key_Name(std::uint32_t vk, const char* chars);

}  // namespace qx
