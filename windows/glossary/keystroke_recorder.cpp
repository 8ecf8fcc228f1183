#include "windows/glossary/keystroke_recorder.h"

#include "engine/keys/key_hooks.h"
#include "platform/input/vk.h"


namespace qx {

namespace {

void put_text(KeystrokeRecorder& r, const std::string& text)
{
    if (r.target) {
        r.target->replace_selection(text);
        r.target->scroll_caret_into_view();
    }
    r.combination.clear();
}

// Writes the combination, when it has a key, and starts afresh.
void finish(KeystrokeRecorder& r)
{
    if (r.combination.has_names())
        put_text(r, r.combination.text());
}

void add_and_finish(KeystrokeRecorder& r, std::uint32_t vk)
{
    r.combination.add_name(Virtual_Key_Name(vk));
    finish(r);
}

// Keys that are a command of their own whatever is held: named and written at once.
bool is_single_key(std::uint32_t vk)
{
    switch (vk) {
    case 3: case 8: case 9: case 13: case 19: case 20: case 27: case 45: case 46: case 93:
    case 106: case 107: case 109: case 110: case 111: case 144: case 145:
        return true;
    default:
        return vk >= 112 && vk <= 135;
    }
}

void key_down(KeystrokeRecorder& r, std::uint32_t vk, std::uint32_t scan, const char* chars)
{
    KeyCombination& k = r.combination;
    // Shift alone does not make a command of a character key: Shift+A is the text "A".
    const bool held = k.ctrl_held() || k.alt_held() || k.win_held();
    const std::string typed = chars ? chars : "";
    if (k.modifier_down(vk))
        return;
    if (is_single_key(vk)) {
        add_and_finish(r, vk);
    } else if (vk >= plat::kVkPageUp && vk <= plat::kVkDown) {
        // Shift+End is one command, written when the last modifier is released.
        k.add_name(Virtual_Key_Name(vk));
        if (!k.any_held())
            finish(r);
    } else if (vk >= 96 && vk <= 105) {
        // Alt with keypad digits is one command, written when Alt is released.
        k.add_name(Virtual_Key_Name(vk));
        if (!k.alt_held())
            finish(r);
    } else if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) {
        if (held)
            add_and_finish(r, vk);
        else
            put_text(r, typed);
    } else if (vk == plat::kVkSpace) {
        if (!held && !typed.empty() && typed != " ")
            put_text(r, typed);
        else
            add_and_finish(r, vk);
    } else if (vk == plat::kVkPrintScreen) {
        // Named on its key up, which is all that some systems deliver.
    } else if (!held) {
        put_text(r, typed);
    } else if (const char c = Key_Alone_Char(vk, scan)) {
        k.add_name(std::string(1, c));
        finish(r);
    }
}

void key_up(KeystrokeRecorder& r, std::uint32_t vk)
{
    KeyCombination& k = r.combination;
    k.modifier_up(vk);
    if (vk == plat::kVkPrintScreen)
        add_and_finish(r, vk);
    else if (!k.any_held())
        finish(r);
}

}  // namespace

KeystrokeRecorder& keystroke_recorder()
{
    static KeystrokeRecorder recorder;
    return recorder;
}

void reset_keystroke_recorder()
{
    keystroke_recorder() = KeystrokeRecorder();
}

void Start_Record_In_Client(RecordTarget* target)
{
    reset_keystroke_recorder();
    keystroke_recorder().target = target;
    Set_Key_Recorder(Record_Client_Keystroke);
}

void Stop_Record_In_Client()
{
    Set_Key_Recorder(nullptr);
    keystroke_recorder().target = nullptr;
}

bool Recording_In_Client()
{
    return keystroke_recorder().target != nullptr;
}

void Record_Client_Keystroke(plat::WParam message, std::uint32_t vk, std::uint32_t scan, const char* chars)
{
    KeystrokeRecorder& r = keystroke_recorder();
    // A key held down repeats its key down with the same scan code: it is recorded once.
    if (message == r.last_message && vk == r.last_vk && scan == r.last_scan)
        return;
    r.last_message = message;
    r.last_vk = vk;
    r.last_scan = scan;
    if (message == plat::WM_KEYDOWN || message == plat::WM_SYSKEYDOWN)
        key_down(r, vk, scan, chars);
    else
        key_up(r, vk);
}

}  // namespace qx
