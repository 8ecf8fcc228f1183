#pragma once
// The keystroke recorder: while it runs, the keys that the user types into the linked client (which still
// receives them) are written into the entry editor's long form as command text ({Ctrl C}, {Shift End},
// {Alt Num0 Num1 Num5 Num0}) or, for keys that type characters, as the characters themselves.
//
// Contract:
// - `Start_Record_In_Client(target)` makes the target the one that receives text, installs
//   `Record_Client_Keystroke` as the keyboard hook's key recorder and clears the state; `Stop_Record_In_Client`
//   removes the recorder and forgets the target. The target must outlive the recording.
// - The hook calls the recorder for every key event of a linked client that the program did not inject itself,
//   after its own dispatching, with the dispatcher's characters for that key.
// - A finished combination or typed text replaces the target's selection and scrolls its caret into view; the
//   state is then cleared, so no combination lasts past a finish.
// - Main thread only (inside the keyboard hook's callback). `reset_keystroke_recorder()` for tests.
#include "platform/window/messages.h"
#include "windows/glossary/key_combination.h"

#include <cstdint>
#include <string>

namespace qx {

// What the recorder writes into: the entry editor's long form (its Qt rich edit implements it).
class RecordTarget {
public:
    virtual ~RecordTarget() = default;
    // Text is Windows-1252.
    virtual void replace_selection(const std::string& text) = 0;
    virtual void scroll_caret_into_view() = 0;
};

struct KeystrokeRecorder {
    RecordTarget* target = nullptr;
    // The previous call, to tell a key's auto-repeat.
    plat::WParam last_message = 0;
    std::uint32_t last_vk = 0;
    std::uint32_t last_scan = 0;
    KeyCombination combination;
};

KeystrokeRecorder& keystroke_recorder();
void reset_keystroke_recorder();

void Start_Record_In_Client(RecordTarget* target);
void Stop_Record_In_Client();
bool Recording_In_Client();

// The recorder callback: hook message, virtual key, scan code, the characters the key produced (NUL-ended).
void Record_Client_Keystroke(plat::WParam message, std::uint32_t vk, std::uint32_t scan, const char* chars);

}  // namespace qx
