#pragma once
// Every change of the window the user works in ends here: the client context is refreshed, the client relinked,
// and the program's windows follow (stations, docking, indicators, glossary views) only as far as the change
// asks. Repeated reports of the same windows (a key typed in the same client, the foreground report that follows
// a dialog) are filtered.
#include "platform/window/messages.h"

namespace qx {

enum ContextReason : int {
    kReasonForeground = 1,
    kReasonFocus = 2,
    kReasonLowerLayout = 3,
    kReasonFullScreen = 4,
    kReasonOptionsClosed = 5,
    kReasonAdvisoryLines = 6,
    kReasonLinkRequest = 7,
    kReasonKeyTyped = 8,
    kReasonMouseClick = 9,
};

// The layout settings in force for the current client (its own values when valid, the general ones otherwise).
struct ActiveLayout {
    int alignment = 2;
    int order = 1;
    bool words_visible = true;
    bool phrases_visible = true;
    bool glossary_visible = true;
    int horizontal_lines = 6;
    int word_lines = 6;
    int phrase_lines = 6;
    int glossary_lines = 6;
    bool operator==(const ActiveLayout&) const = default;
};
const ActiveLayout& Active_Layout();
// The active number of horizontal advisory lines (1 to 20), set by the line-count commands.
void Set_Active_Horizontal_Lines(int lines);
// The whole active layout, as the layouts load their defaults or set a line count.
void Set_Active_Layout(const ActiveLayout& layout);

void Context_Changed(int reason, plat::Hwnd top, plat::Hwnd focus);
void Apply_Top_Context(plat::Hwnd window);
void Apply_Focus_Context(plat::Hwnd window);
void Check_Linked_Client();
void Follow_Client_Docking();
bool Arrangement_Pending();

// Tests: forgets the tracking (started flag, last windows) and the active layout.
void reset_context_tracking();

}  // namespace qx
