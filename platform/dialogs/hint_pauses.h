#pragma once
// The application's hint (tool tip) timing: how long the pointer rests before a hint shows, and how long it
// stays. Dialogs lengthen both while they are open. The Qt backend (platform/qt/hint_style.h) applies them.
namespace plat {

struct HintPauses {
    int pause_ms = 500;        // before a hint shows
    int hide_pause_ms = 2500;  // how long it stays
};

HintPauses hint_pauses();
void set_hint_pauses(HintPauses pauses);

}  // namespace plat
